// The box of the program's log over the modal dialog whose input it refuses,
// as the X server shows it without a window manager: each dialog is refused
// by real input (keys and clicks through the X server), and the box must be
// transient for that dialog (its X window's WM_TRANSIENT_FOR, read with
// xprop), painted within a second (its own window captured, not the root),
// holding the keyboard (the X focus, read with xdotool), closed by Return,
// and the keys typed after it must replace the text of the field at fault:
// that field holds only what was typed. Idle time is given
// inside the box on purpose (as a busy machine gives it at any moment):
// no control of the dialog under it may take the keyboard while it is up.
//
// Each case makes its own Photheca in its own folder; the suite needs no
// other test to run before it. CTest runs it as its own group,
// intake_dialog_boxes. With LV_SCREENSHOT_DIR set, the box's window and the
// dialog's window with the box over it are kept there as PNG files.
#include "admin/custom_field_dialog.h"
#include "admin/photheca_properties.h"
#include "admin/user_dialogs.h"
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/image_set_frame.h"
#include "browser/query_dialog.h"
#include "browser/query_value_panel.h"
#include "catalog/definitions.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/vocabulary.h"
#include "editor/operations/adjust_dialogs.h"
#include "editor/page_setup_dialog.h"
#include "foundation/image.h"
#include "foundation/message_box.h"
#include "foundation/rtype_ctrl.h"
#include "intake/acquire_images_dialog.h"
#include "intake/acquire_insert.h"
#include "intake/extract_data.h"
#include "intake/extract_dialog.h"
#include "intake/image_dialogs.h"
#include "sqlstore/sql_photheca.h"

#include "command_output.h"
#include "frame_keys_fixture.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using lvtest::FocusedWindow;
using lvtest::TransientFor;
using lvtest::XidOf;

// The mean grey level (0 to 255) of the X window `xid` as the server holds its
// pixels, captured into `shot`; -1 when it cannot be captured. A window never
// painted is black: 0.
int MeanGrey(unsigned long xid, const std::string& shot) {
    const lvtest::CommandResult taken = lvtest::RunCommand(
        "gm import -window " + std::to_string(xid) + " " + lvtest::ShellQuoted(shot) +
        " && gm convert " + lvtest::ShellQuoted(shot) +
        " -resize '1x1!' -depth 8 gray:- | od -An -tu1");
    if (taken.status != 0) return -1;
    return std::atoi(taken.output.c_str());
}

// GTK's focus widget of the top-level window `window` (null for none).
void* GtkFocusOf(wxWindow* window) {
    using GetFocus = void* (*)(void*);
    static auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    return window != nullptr && getFocus != nullptr ? getFocus(window->GetHandle()) : nullptr;
}

// Lets the X server deliver what was sent and the program handle it.
void Settle() {
    for (int i = 0; i < 10; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// A left click through the X server at the middle of `control`.
void ClickOn(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    const wxRect rect = control->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetLeft() + rect.width / 2, rect.GetTop() + rect.height / 2);
    Settle();
    sim.MouseClick();
    Settle();
}

// A click into the text box `control`, its text selected and `text` typed.
void TypeInto(wxWindow* control, const char* text) {
    ClickOn(control);
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    Settle();
    sim.Text(text);
    Settle();
}

void PressKey(int key) {
    wxUIActionSimulator().Char(key);
    Settle();
}

// The values of the text boxes below `window`, by box.
void TextsOf(wxWindow* window, std::map<wxWindow*, wxString>& texts) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) texts[text] = text->GetValue();
        TextsOf(child, texts);
    }
}

// The first text box below `window` that is (`password` true) or is not a
// password box.
wxTextCtrl* FindText(wxWindow* window, bool password = false) {
    for (wxWindow* child : window->GetChildren()) {
        auto* text = dynamic_cast<wxTextCtrl*>(child);
        if (text != nullptr && text->HasFlag(wxTE_PASSWORD) == password) return text;
        if (wxTextCtrl* found = FindText(child, password)) return found;
    }
    return nullptr;
}

// What one refusal showed.
struct BoxRecord {
    int boxes = 0;
    wxString message;
    // The box's owner, and the dialog it was expected to belong to.
    wxWindow* parent = nullptr;
    wxDialog* expected = nullptr;
    unsigned long boxXid = 0;
    unsigned long dialogXid = 0;
    unsigned long transientFor = 0;
    int grey = -1;
    // The X window with the keyboard while the box is up.
    unsigned long focus = 0;
    bool closedByReturn = false;
    // Whether a control of the dialog took the keyboard while the box was up.
    bool takenUnderBox = false;
    // A text box of the dialog that took the keys typed after the box closed.
    bool typedReached = false;
    // That text box holds nothing but what was typed: its old text was
    // selected, so the keys replaced it.
    bool typedAlone = false;
    std::string typedTexts;
};

// Watches the dialogs one refusal shows: it refuses the first with
// `refuse`, lets every other run, looks at the log's box a second after it
// comes up, closes it with Return, then types `typed` and cancels the
// dialog under it.
class RefusalWatch : public wxModalDialogHook {
public:
    // `shot` receives the box's window; `screen` (unless empty) the screen.
    RefusalWatch(std::function<void(wxDialog*)> refuse, std::string typed, std::string shot,
                 std::string screen)
        : m_refuse(std::move(refuse)),
          m_typed(std::move(typed)),
          m_shot(std::move(shot)),
          m_screen(std::move(screen)) {
        Register();
    }
    ~RefusalWatch() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
            dialog->GetTitle().EndsWith(" Error")) {
            ++m_record.boxes;
            m_box = dialog;
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
                m_record.message = box->GetMessage();
            m_record.expected = m_open.empty() ? nullptr : m_open.back();
            // Idle time inside the box, as a busy machine gives it at any
            // moment: the idle handlers of the dialog under the box run while
            // the box is up, and nothing of that dialog may take the
            // keyboard then, in the program's view or in GTK's.
            void* before = GtkFocusOf(m_record.expected);
            After(300, [this, before] {
                for (int i = 0; i < 5; ++i) wxTheApp->ProcessIdle();
                wxWindow* focus = wxWindow::FindFocus();
                m_record.takenUnderBox =
                    m_box != nullptr && m_record.expected != nullptr &&
                    (GtkFocusOf(m_record.expected) != before ||
                     (focus != nullptr && wxGetTopLevelParent(focus) == m_record.expected));
            });
            After(1000, [this] { LookAtBox(); });
            return wxID_NONE;
        }
        m_open.push_back(dialog);
        if (!m_refused) {
            m_refused = true;
            After(500, [this, dialog] { m_refuse(dialog); });
            After(15000, [this] { CancelWhatIsLeft(); });
        }
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override {
        if (dialog == m_box) {
            m_box = nullptr;
            m_record.closedByReturn = m_pressedReturn && !m_forced;
            After(500, [this] { TypeAndCancel(); });
            return;
        }
        const auto found = std::find(m_open.begin(), m_open.end(), dialog);
        if (found != m_open.end()) m_open.erase(found);
    }

    const BoxRecord& Record() const { return m_record; }

private:
    // Runs `step` once after `ms` milliseconds, in whatever event loop runs;
    // the watch owns the timer, so no step runs once it is gone.
    void After(int ms, std::function<void()> step) {
        m_timers.push_back(std::make_unique<wxTimer>());
        wxTimer* timer = m_timers.back().get();
        timer->Bind(wxEVT_TIMER, [step](wxTimerEvent&) { step(); });
        timer->StartOnce(ms);
    }

    // A refusal that never shows its box would leave its dialog up: every
    // dialog still open after a while is cancelled.
    void CancelWhatIsLeft() {
        if (m_box != nullptr) return After(2000, [this] { CancelWhatIsLeft(); });
        if (m_open.empty()) return;
        lvtest::PressButton(m_open.back(), wxID_CANCEL);
        After(1000, [this] { CancelWhatIsLeft(); });
    }

    void LookAtBox() {
        wxDialog* box = m_box;
        if (box == nullptr) return;
        m_record.parent = box->GetParent();
        m_record.boxXid = XidOf(box);
        m_record.dialogXid = XidOf(m_record.expected);
        if (m_record.boxXid != 0) {
            m_record.transientFor = TransientFor(m_record.boxXid);
            m_record.grey = MeanGrey(m_record.boxXid, m_shot);
            m_record.focus = FocusedWindow();
        }
        // For a person to look at: the dialog's window, the box over it (a
        // grab of the root shows the toolkit's windows black).
        if (!m_screen.empty() && m_record.dialogXid != 0)
            lvtest::RunCommand("gm import -window " + std::to_string(m_record.dialogXid) + " " +
                               lvtest::ShellQuoted(m_screen));
        m_pressedReturn = true;
        PressKey(WXK_RETURN);
        After(1500, [this, box] {
            if (m_box != box) return;
            // Return went elsewhere: the box is closed as GTK answers its Ok.
            m_forced = true;
            using Respond = void (*)(void*, int);
            auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
            if (dynamic_cast<wxMessageDialogBase*>(box) != nullptr && respond != nullptr)
                respond(box->GetHandle(), -5);  // GTK_RESPONSE_OK
            else
                box->EndModal(wxID_OK);
        });
    }

    void TypeAndCancel() {
        if (m_open.empty()) return;
        wxDialog* dialog = m_open.back();
        std::map<wxWindow*, wxString> before, after;
        TextsOf(dialog, before);
        wxUIActionSimulator().Text(m_typed.c_str());
        Settle();
        TextsOf(dialog, after);
        for (const auto& [box, text] : after) {
            m_record.typedTexts += "'" + text.utf8_string() + "' ";
            if (text == before[box] || !text.Contains(wxString::FromUTF8(m_typed))) continue;
            m_record.typedReached = true;
            m_record.typedAlone = m_record.typedAlone || text == wxString::FromUTF8(m_typed);
        }
        lvtest::PressButton(dialog, wxID_CANCEL);
    }

    std::function<void(wxDialog*)> m_refuse;
    std::string m_typed;
    std::string m_shot;
    std::string m_screen;
    bool m_refused = false;
    bool m_pressedReturn = false;
    bool m_forced = false;
    std::vector<wxDialog*> m_open;
    wxDialog* m_box = nullptr;
    BoxRecord m_record;
    std::vector<std::unique_ptr<wxTimer>> m_timers;
};

class DialogBoxes;

struct RefusalCase {
    const char* name;
    // Shows the dialog modally; returns when every dialog is closed.
    std::function<void(DialogBoxes&)> open;
    // Refuses through the dialog with real input.
    std::function<void(wxDialog*)> refuse;
    const char* message;
    // Typed after the box closed; a text box of the dialog must take it.
    const char* typed;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogBoxes : public lvtest::FrameKeysFixture,
                    public ::testing::WithParamInterface<RefusalCase> {
public:
    using AppUnderTest::Frame;
    using BrowserTest::Command;
    using FrameKeysFixture::OpenNew;

    // An SQL Photheca with the categories "Alpha" and "Beta", open in a frame
    // with "Beta" selected in the category tree.
    ImageSetChildFrame* OpenWithCategories() {
        ImageSetChildFrame* frame = OpenNew("boxes.phx", 2);
        if (frame == nullptr) return nullptr;
        ptPhotheca* catalog = frame->GetPhotheca();
        EXPECT_NE(catalog->AddCategory("Alpha", 0), -1);
        EXPECT_NE(catalog->AddCategory("Beta", 0), -1);
        frame->FillCategoryTree();
        CategoryTreeCtrl* tree = frame->GetCategoryTree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            if (tree->GetItemText(item) == "Beta") tree->SelectItem(item);
        }
        Settle();
        return frame;
    }

    // An SQL Photheca that requires a login, with the user "alice"/"secret";
    // the program started with no Photheca open.
    wxString MakeGuardedPhotheca() {
        const wxString path = wxString::FromUTF8(Folder() + "/guarded.phx");
        {
            sqlitePhotheca catalog(nullptr);
            EXPECT_TRUE(catalog.Create(path));
            EXPECT_TRUE(catalog.SetUserPassword("Administrator", "boss"));
            EXPECT_TRUE(catalog.AddUser("alice", "secret"));
            EXPECT_TRUE(catalog.SetUserPerms("alice", PERM_ALL));
            EXPECT_TRUE(catalog.SetLoginRequired(true));
        }
        if (!m_started) {
            EXPECT_TRUE(Start());
        }
        Frame()->SetSize(1200, 900);
        Settle();
        return path;
    }

    void Settle() { lvtest::FrameKeysFixture::Settle(); }
};

const RefusalCase kCases[] = {
    {"CategoryAddWithAnExistingName",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenWithCategories();
         ASSERT_NE(frame, nullptr);
         t.Command(frame, ID_ADD_CATEGORY);
     },
     [](wxDialog* prompt) {
         TypeInto(FindText(prompt), "Alpha");
         PressKey(WXK_RETURN);
     },
     "Category 'Alpha' already exists!", "zq"},
    {"CategoryEditToAnExistingName",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenWithCategories();
         ASSERT_NE(frame, nullptr);
         t.Command(frame, ID_EDIT_CATEGORY);
     },
     [](wxDialog* prompt) {
         TypeInto(FindText(prompt), "Alpha");
         PressKey(WXK_RETURN);
     },
     "Category 'Alpha' already exists!", "zq"},
    {"AcquireWithTheFolderEmpty",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenNew("acquire.phx", 1);
         ASSERT_NE(frame, nullptr);
         AcquireData data;
         AcquireImagesDialog dialog(frame, &data, frame->GetPhotheca());
         dialog.ShowModal();
     },
     [](wxDialog* dialog) {
         TypeInto(dialog->FindWindow(4001), "");
         PressKey(WXK_DELETE);
         PressKey(WXK_RETURN);
     },
     "Must enter/select a valid folder", "zq"},
    {"AcquireWithTheBaseNameEmpty",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenNew("acquire.phx", 1);
         ASSERT_NE(frame, nullptr);
         AcquireData data;
         AcquireImagesDialog dialog(frame, &data, frame->GetPhotheca());
         dialog.ShowModal();
     },
     [](wxDialog* dialog) {
         // The folder of the test's files exists.
         TypeInto(dialog->FindWindow(4001), getenv("HOME"));
         TypeInto(dialog->FindWindow(4002), "");
         PressKey(WXK_DELETE);
         PressKey(WXK_RETURN);
     },
     "Must enter a base file name", "zq"},
    {"LoginWithAWrongPasswordAndNoPhothecaOpen",
     [](DialogBoxes& t) {
         const wxString path = t.MakeGuardedPhotheca();
         lvtest::App().m_docManager->OpenSilently(path);
     },
     [](wxDialog* dialog) {
         TypeInto(FindText(dialog), "alice");
         TypeInto(FindText(dialog, true), "guess");
         PressKey(WXK_RETURN);
     },
     "Invalid username or password!", "zq"},
    {"LevelsWithTheWhitePointOutOfRange",
     [](DialogBoxes& t) {
         ASSERT_TRUE(t.OpenNew("levels.phx", 1) != nullptr);
         imImage image(64, 48);
         imLevelsDialog dialog(t.Frame(), image, wxNullBitmap);
         dialog.ShowModal();
     },
     [](wxDialog* dialog) {
         TypeInto(static_cast<imLevelsDialog*>(dialog)->GetField(2), "300");
         ClickOn(dialog->FindWindow(wxID_OK));
     },
     "Number must be between 0 and 255", "7"},
    // The editor's Page Setup, shown over its frame as File > Page Setup
    // shows it: a dialog so shown is no box of its own, and its refused
    // field gets the keyboard back.
    {"EditorPageSetupWithTheScaleOutOfRange",
     [](DialogBoxes& t) {
         ASSERT_TRUE(t.OpenNew("pagesetup.phx", 1) != nullptr);
         imImage image(64, 48);
         imImageDocPageSetupDialog dialog(t.Frame(), image);
         kvShowModalOver(dialog, t.Frame());
     },
     [](wxDialog* dialog) {
         TypeInto(dialog->FindWindow(imImageDocPageSetupDialog::ID_SCALE), "200");
         PressKey(WXK_TAB);
     },
     "Number must be between 0.01 and 100", "7"},
    {"NewUserWithTheConfirmationDifferent",
     [](DialogBoxes& t) {
         ASSERT_TRUE(t.OpenNew("newuser.phx", 1) != nullptr);
         UserInfo user;
         UserDialog dialog(t.Frame(), &user, true, true);
         kvShowModalOver(dialog, t.Frame());
     },
     [](wxDialog* dialog) {
         TypeInto(FindText(dialog), "anna");
         // Password, then its confirmation.
         PressKey(WXK_TAB);
         wxUIActionSimulator().Text("pw1");
         PressKey(WXK_TAB);
         wxUIActionSimulator().Text("pw2");
         PressKey(WXK_RETURN);
     },
     "Passwords do not match!", "pw1"},
    {"ChangePasswordWithTheCurrentPasswordWrong",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenNew("password.phx", 1);
         ASSERT_NE(frame, nullptr);
         ptPhotheca* catalog = frame->GetPhotheca();
         ASSERT_TRUE(catalog->SetUserPassword("Administrator", "boss"));
         UserInfo user("Administrator", PERM_ALL);
         ChangePasswordDialog dialog(t.Frame(), &user, catalog, true);
         kvShowModalOver(dialog, t.Frame());
     },
     [](wxDialog* dialog) {
         TypeInto(FindText(dialog, true), "guess");
         PressKey(WXK_RETURN);
     },
     "The current password is not correct!", "boss"},
    {"CustomFieldRangeWithADecimalComma",
     [](DialogBoxes& t) {
         ASSERT_TRUE(t.OpenNew("comma.phx", 1) != nullptr);
         CustomFieldDef def(0, "Rating", "", CUSTOM_FIELD_NUMBER, 0);
         CustomFieldDialog dialog(t.Frame(), &def, nullptr);
         kvShowModalOver(dialog, t.Frame());
     },
     [](wxDialog* dialog) {
         TypeInto(static_cast<CustomFieldDialog*>(dialog)->GetMinValue(), "1,5");
         PressKey(WXK_RETURN);
     },
     "Enter the values with a decimal point, such as 1.5", "1.5"},
    // The boxes the dialogs show themselves go the same road as the log's.
    {"CustomFieldWithTheMinimumAboveTheMaximum",
     [](DialogBoxes& t) {
         ASSERT_TRUE(t.OpenNew("field.phx", 1) != nullptr);
         CustomFieldDef def(0, "Rating", "", CUSTOM_FIELD_NUMBER, 0);
         CustomFieldDialog dialog(t.Frame(), &def, nullptr);
         dialog.ShowModal();
     },
     [](wxDialog* dialog) {
         auto* field = static_cast<CustomFieldDialog*>(dialog);
         TypeInto(field->GetMinValue(), "5");
         TypeInto(field->GetMaxValue(), "1");
         PressKey(WXK_RETURN);
     },
     "Minimum value must be less than maximum", "7"},
    {"ExtractIntoAMissingFolder",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenNew("extract.phx", 1);
         ASSERT_NE(frame, nullptr);
         wxConfigBase::Get()->Write("UseWizards", 0L);
         ExtractData data;
         data.Load();
         ExtractDialog dialog(frame, frame->GetPhotheca(), wxArrayLong(), &data, false);
         dialog.ShowModal();
         wxConfigBase::Get()->DeleteEntry("UseWizards");
     },
     [](wxDialog* dialog) {
         const std::string missing = std::string(getenv("HOME")) + "/no-such-folder";
         TypeInto(static_cast<ExtractDialog*>(dialog)->m_folder, missing.c_str());
         PressKey(WXK_RETURN);
     },
     "does not exist.", "zq"},
    {"QueryOkWithABlankInAKeyword",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenNew("query.phx", 1);
         ASSERT_NE(frame, nullptr);
         SavedQuery query;
         QueryDialog dialog(frame, &query, frame->GetPhotheca(), "Find", "Query", true);
         dialog.ShowModal();
     },
     [](wxDialog* dialog) {
         TypeInto(FindText(static_cast<QueryDialog*>(dialog)->GetValuePanel(0)), "red car");
         PressKey(WXK_RETURN);
     },
     "Keywords cannot contain spaces", "zq"},
    {"MoveWithTheFolderEmpty",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenNew("move.phx", 1);
         ASSERT_NE(frame, nullptr);
         MoveImagesDialog dialog(frame);
         dialog.ShowModal();
     },
     [](wxDialog* dialog) {
         TypeInto(static_cast<MoveImagesDialog*>(dialog)->m_path, " ");
         PressKey(WXK_RETURN);
     },
     "Must enter/select valid folder", "zq"},
    // Ok clicked: the keyboard comes back to the Folder field, not to the button.
    {"MoveWithTheFolderEmptyAndOkClicked",
     [](DialogBoxes& t) {
         ImageSetChildFrame* frame = t.OpenNew("move-click.phx", 1);
         ASSERT_NE(frame, nullptr);
         MoveImagesDialog dialog(frame);
         dialog.ShowModal();
     },
     [](wxDialog* dialog) {
         TypeInto(static_cast<MoveImagesDialog*>(dialog)->m_path, " ");
         ClickOn(dialog->FindWindow(wxID_OK));
     },
     "Must enter/select valid folder", "zq"},
};

TEST_P(DialogBoxes, TheRefusalBoxBelongsToTheDialogIsPaintedAndGivesTheKeysBack) {
    const RefusalCase& c = GetParam();
    // The program's own log target, which shows its messages in boxes.
    wxLog* previous = wxLog::SetActiveTarget(wxTheApp->GetTraits()->CreateLogTarget());
    // With LV_SCREENSHOT_DIR set, the box is kept there for a person to see.
    const char* keep = std::getenv("LV_SCREENSHOT_DIR");
    const std::string shot =
        (keep != nullptr ? std::string(keep) : Folder()) + "/box-" + c.name + ".png";
    BoxRecord seen;
    {
        RefusalWatch watch(
            c.refuse, c.typed, shot,
            keep != nullptr ? std::string(keep) + "/screen-" + c.name + ".png" : std::string());
        c.open(*this);
        seen = watch.Record();
    }
    delete wxLog::SetActiveTarget(previous);

    ASSERT_EQ(seen.boxes, 1) << "the refusal showed no box (or more than one)";
    EXPECT_NE(seen.message.Find(c.message), wxNOT_FOUND) << seen.message.utf8_string();
    ASSERT_NE(seen.expected, nullptr) << "no dialog was open under the box";
    EXPECT_EQ(seen.parent, seen.expected) << "the box belongs to another window";
    ASSERT_NE(seen.boxXid, 0u) << "the box has no X window";
    EXPECT_EQ(seen.transientFor, seen.dialogXid)
        << "the box's X window is transient for another window";
    // White boxes with dark text: far above black.
    EXPECT_GT(seen.grey, 60) << "the box is not painted a second after it came up (" << shot << ")";
    EXPECT_EQ(seen.focus, seen.boxXid) << "the box does not have the keyboard";
    EXPECT_FALSE(seen.takenUnderBox) << "a control of the dialog took the keyboard under the box";
    EXPECT_TRUE(seen.closedByReturn) << "Return did not reach the box";
    EXPECT_TRUE(seen.typedReached)
        << "the keys typed after the box did not reach the dialog: " << seen.typedTexts;
    EXPECT_TRUE(seen.typedAlone) << "the keys typed after the box did not replace the text of "
                                 << "the field at fault: " << seen.typedTexts;
}

INSTANTIATE_TEST_SUITE_P(Refusals, DialogBoxes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
