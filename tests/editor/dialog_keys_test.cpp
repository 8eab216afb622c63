// The editor's dialogs from the keyboard, through real input (keys and
// clicks through the X server, the menus chosen from the keyboard), without
// a window manager: each previewing dialog opens with the keyboard in its
// first value control, Tab goes through its controls in their creation
// order and Return presses Ok; the Page Setup opens with the keyboard in
// its first enabled field, gives a refused field the keyboard back and
// checks the next field left; a button that greys while it holds the
// keyboard hands it on, so Escape still closes the dialog.
#include "app/main_frame.h"
#include "app/settings.h"
#include "editor/filter_preview.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "editor/image_window.h"
#include "editor/operations/geometry_dialogs.h"
#include "editor/operations/operation_dialog.h"
#include "editor/operations/previewing_dialog.h"
#include "editor/page_setup_dialog.h"
#include "foundation/rtype_ctrl.h"

#include "chooser_answers.h"
#include "command_output.h"
#include "editor_fixture.h"
#include "menu_keys.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>

namespace edtest {
namespace {

// A value of the program's settings file as Python's configparser reads
// it; "<none>" when the file has no such key.
std::string StoredSetting(const std::string& group, const std::string& key) {
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.RawConfigParser(strict=False)\n"
        "c.optionxform=str\n"
        "c.read_string('[/]\\n'+open(sys.argv[1],encoding='utf-8').read())\n"
        "print(c.get(sys.argv[2],sys.argv[3],fallback='<none>'),end='')\n";
    return lvtest::RunCommand("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " +
                              lvtest::ShellQuoted(GetSettingsFilePath().utf8_string()) + " " +
                              lvtest::ShellQuoted(group) + " " + lvtest::ShellQuoted(key))
        .output;
}

// The control of top-level window `top` that the keys typed go to: the one
// whose GTK widget holds GTK's focus of the window (without a window
// manager the window need not have the X focus for that, nor does the
// toolkit's FindFocus follow it then); null when no control has it.
// GTK's focus widget of top-level window `top`, or null.
void* KeyboardWidget(wxWindow* top) {
    using GetFocus = void* (*)(void*);
    static auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    return top != nullptr && getFocus != nullptr ? getFocus(top->GetHandle()) : nullptr;
}

using lvtest::KeyboardControl;

// Runs the loop until `done` holds, for at most `ms` milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        lvtest::Pump(2);
        wxMilliSleep(5);
    }
    return true;
}

void Key(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator().Char(key, modifiers);
    lvtest::Pump(3);
}

// A left click through the X server at the middle of `window`.
void ClickOn(wxWindow* window) {
    ASSERT_NE(window, nullptr);
    const wxRect rect = window->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    lvtest::Pump(3);
    sim.MouseClick();
    lvtest::Pump(3);
}

// A click into the text box `field`, its text selected and `text` typed.
void TypeInto(wxWindow* field, const char* text) {
    ClickOn(field);
    Key('a', wxMOD_CONTROL);
    wxUIActionSimulator().Text(text);
    lvtest::Pump(3);
}

class DialogKeys : public EditorTest {
protected:
    imImageChildFrame* OpenFrame(const imImage& picture) {
        m_document = OpenImageDocument(picture, nullptr, true);
        if (m_document == nullptr) return nullptr;
        auto* view = dynamic_cast<imImageView*>(m_document->GetFirstView());
        return view != nullptr ? view->GetImageFrame() : nullptr;
    }

    // Chooses `path` from `frame`'s menu bar with the keyboard; once the
    // dialog it opens is on the screen with the keyboard, `whileUp` drives
    // it. Returns when the dialog has ended; one still up after `whileUp`
    // fails the test and is cancelled.
    void RunDialog(imImageChildFrame* frame, const std::string& path,
                   const std::function<void(wxDialog*)>& whileUp) {
        bool ran = false;
        // Shown at once, as the program shows it: the layout check would show
        // it for a moment first, which settles GTK's focus chain before the
        // dialog comes up.
        m_dialogs.CheckLayout(false);
        wxTimer start;
        m_dialogs.Add([&](wxDialog* dialog) {
            // Driven from a timer of the dialog's loop: the dialog's own
            // steps posted for its start have run by then.
            start.Bind(wxEVT_TIMER, [&, dialog](wxTimerEvent&) {
                ran = true;
                // Until the dialog is the active window: GTK gives a control
                // of its own the keyboard as it maps the window, and the
                // dialog's start control takes it at the activation, before
                // any key reaches the window.
                EXPECT_TRUE(WaitFor(
                    [dialog] {
                        return dialog->IsShownOnScreen() && dialog->IsActive() &&
                               KeyboardControl(dialog) != nullptr;
                    },
                    10000))
                    << "the dialog is not active or has no control with the keyboard";
                whileUp(dialog);
                if (WaitFor([dialog] { return !dialog->IsModal(); })) return;
                ADD_FAILURE() << dialog->GetTitle().utf8_string() << " is still up";
                dialog->EndModal(wxID_CANCEL);
            });
            start.StartOnce(50);
            return static_cast<int>(wxID_NONE);
        });
        Frame()->Raise();
        frame->GetImageWindow()->SetFocus();
        Pump();
        const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(frame, path);
        lvtest::Pump();
        EXPECT_EQ(choice.failure, "");
        EXPECT_TRUE(ran) << "no dialog";
    }

    size_t HistoryLength() const {
        return m_document->GetCommandProcessor()->GetCommands().GetCount();
    }

    imImageDocument* m_document = nullptr;
};

// ---------------------------------------------------------------------------
// The previewing dialogs

// What a focused window of a previewing dialog is, by the names of its
// description: "field:Key", "slider:Key", "check:Label", "preview panel",
// the buttons by label, and "own" for a control of the dialog's own first
// row (a colour button, a list).
std::string StopName(imPreviewingDialog* dialog, wxWindow* window) {
    if (window == nullptr) return "nothing";
    if (wxGetTopLevelParent(window) != dialog) return "another window";
    const imDialogSettings& settings = dialog->GetSettings();
    for (size_t i = 0; i < settings.rows.size(); ++i) {
        if (window == dialog->GetField(i)) return "field:" + settings.rows[i].key.utf8_string();
        if (window == dialog->GetSlider(i)) return "slider:" + settings.rows[i].key.utf8_string();
    }
    for (size_t i = 0; i < settings.checks.size(); ++i) {
        if (window == dialog->GetCheck(i)) return "check:" + settings.checks[i].label.utf8_string();
    }
    // The two views of the picture draw no sign of the keyboard: a stop on
    // them is one the user cannot see.
    if (dynamic_cast<FilterPreviewWindow*>(window) != nullptr) return "preview view";
    for (wxWindow* up = window; up != nullptr && up != dialog; up = up->GetParent()) {
        if (up == dialog->GetPreviewPanel()) return "preview panel";
    }
    switch (window->GetId()) {
        case wxID_HELP:
            return "Help";
        case imID_DEFAULTS:
            return "Defaults";
        case wxID_OK:
            return "Ok";
        case wxID_CANCEL:
            return "Cancel";
        default:
            return "own";
    }
}

// The keyboard's round through a previewing dialog as its creation order
// gives it: the dialog's own first row, each row's field and slider (those
// enabled now), the preview panel's buttons and check box (not its views of
// the picture), the check boxes, "&Help", "&Defaults", "Ok", "Cancel";
// turned to begin at `first`.
std::vector<std::string> CreationRound(imPreviewingDialog* dialog, int ownStops,
                                       const std::string& first) {
    std::vector<std::string> round(ownStops, "own");
    const imDialogSettings& settings = dialog->GetSettings();
    for (size_t i = 0; i < settings.rows.size(); ++i) {
        if (dialog->GetField(i)->IsEnabled())
            round.push_back("field:" + settings.rows[i].key.utf8_string());
        if (dialog->GetSlider(i) != nullptr && dialog->GetSlider(i)->IsEnabled())
            round.push_back("slider:" + settings.rows[i].key.utf8_string());
    }
    round.push_back("preview panel");
    for (const imCheckRow& check : settings.checks)
        round.push_back("check:" + check.label.utf8_string());
    for (const char* button : {"Help", "Defaults", "Ok", "Cancel"}) round.push_back(button);
    const auto start = std::find(round.begin(), round.end(), first);
    if (start != round.end()) std::rotate(round.begin(), start, round.end());
    return round;
}

// The stops Tab reaches from the opening focus until it is back there; a
// control that holds several of GTK's stops (the preview panel, a list) is
// named once.
std::vector<std::string> TabRound(imPreviewingDialog* dialog) {
    void* start = KeyboardWidget(dialog);
    std::vector<std::string> round{StopName(dialog, KeyboardControl(dialog))};
    void* focus = start;
    for (int i = 0; i < 40; ++i) {
        void* before = focus;
        Key(WXK_TAB);
        WaitFor([dialog, before] { return KeyboardWidget(dialog) != before; }, 1000);
        focus = KeyboardWidget(dialog);
        if (focus == start) break;
        if (focus == before) {
            round.push_back("(Tab moves nothing)");
            break;
        }
        const std::string name = StopName(dialog, KeyboardControl(dialog));
        if (name != round.back()) round.push_back(name);
    }
    return round;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

struct PreviewingCase {
    const char* path;
    // Where the keyboard starts, as StopName names it, with the stored
    // settings at their defaults ("Auto Radius" on).
    const char* first;
    // Typed at once ("" for none: no field is enabled); Return then.
    const char* typed;
    // What Ok must have stored: the group, the key and its value.
    const char* group;
    const char* key;
    const char* stored;
    // Stops of the dialog's own first row (Colorize's colour button, Add
    // Noise's list).
    int ownStops;
};

const PreviewingCase kPreviewing[] = {
    {"Image > Enhancements > Adjust Hue/Saturation/Lightness...", "field:Hue", "12", "HSLDialog",
     "Hue", "12", 0},
    {"Image > Enhancements > Adjust Levels...", "field:BlackPoint", "7", "LevelsDialog",
     "BlackPoint", "7", 0},
    {"Image > Enhancements > Gamma Correct...", "field:Red", "2", "GammaDialog", "Red", "2", 0},
    // "Auto Radius" stands for the radius: the keyboard starts at Sigma.
    {"Image > Enhancements > Sharpen...", "field:Sigma", "4", "SharpenDialog", "Sigma", "4", 0},
    {"Image > Enhancements > Unsharp Mask...", "field:Sigma", "3", "UnsharpDialog", "Sigma", "3",
     0},
    {"Image > Enhancements > Blur...", "field:Sigma", "4", "BlurDialog", "Sigma", "4", 0},
    {"Image > Enhancements > Gaussian Blur...", "field:Sigma", "4", "GaussianBlurDialog", "Sigma",
     "4", 0},
    {"Image > Enhancements > Median Filter...", "field:Radius", "2", "MedianFilterDialog", "Radius",
     "2", 0},
    {"Image > Enhancements > Add Noise...", "own", "", "AddNoiseDialog", "NoiseType", "0", 1},
    // No field is enabled: the keyboard starts on "Auto Radius".
    {"Image > Enhancements > Reduce Noise...", "check:Auto Radius", "", "ReduceNoiseDialog",
     "AutoRadius", "1", 0},
    {"Image > Effects > Charcoal...", "field:Sigma", "4", "CharcoalDialog", "Sigma", "4", 0},
    {"Image > Effects > Colorize...", "field:Opacity", "30", "ColorizeDialog", "Opacity", "30", 1},
    {"Image > Effects > Edge Detect...", "check:Auto Radius", "", "EdgeDialog", "AutoRadius", "1",
     0},
    {"Image > Effects > Emboss...", "field:Sigma", "4", "EmbossDialog", "Sigma", "4", 0},
    {"Image > Effects > Implode...", "field:Implode", "20", "ImplodeDialog", "Implode", "20", 0},
    {"Image > Effects > Oil Paint...", "field:Radius", "2", "OilPaintDialog", "Radius", "2", 0},
    {"Image > Effects > Solarize...", "field:Threshold", "99", "SolarizeDialog", "Threshold", "99",
     0},
    {"Image > Effects > Swirl...", "field:Amount", "45", "SwirlDialog", "Amount", "45", 0},
    {"Image > Effects > Threshold...", "field:Radius", "9", "ThresholdDialog", "Radius", "9", 0},
    {"Image > Effects > Wave...", "field:Amplitude", "3", "WaveDialog", "Amplitude", "3", 0},
    {"Image > Effects > Spread...", "field:Radius", "2", "SpreadDialog", "Radius", "2", 0},
    {"Image > Effects > Shade...", "field:Azimuth", "90", "ShadeDialog", "Azimuth", "90", 0},
    {"Image > Effects > Motion Blur...", "field:Sigma", "4", "MotionBlurDialog", "Sigma", "4", 0},
};

// Every previewing dialog of the menus, chosen from the keyboard: a number
// typed at once lands in its first field and Return at once presses Ok (the
// value is in the settings file); opened again, Tab from the opening focus
// goes round its controls in their creation order, each showing that it has
// the keyboard (Add Noise's first Tab from its list goes to "Zoom in", not
// to a view of the picture).
TEST_F(DialogKeys, PreviewingDialogsStartInTheirFirstFieldTabInCreationOrderAndReturnPressesOk) {
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    for (const PreviewingCase& c : kPreviewing) {
        SCOPED_TRACE(c.path);
        RunDialog(frame, c.path, [&c](wxDialog* dialog) {
            auto* previewing = dynamic_cast<imPreviewingDialog*>(dialog);
            ASSERT_NE(previewing, nullptr) << "a previewing dialog";
            EXPECT_EQ(StopName(previewing, KeyboardControl(dialog)), c.first)
                << "where the keyboard is when the dialog opens";
            if (*c.typed != '\0') {
                wxUIActionSimulator().Text(c.typed);
                lvtest::Pump(3);
                auto* field = dynamic_cast<wxTextCtrl*>(KeyboardControl(dialog));
                EXPECT_TRUE(field != nullptr && field->GetValue() == c.typed)
                    << "the number typed is not in the first field";
            }
            Key(WXK_RETURN);
        });
        EXPECT_EQ(StoredSetting(c.group, c.key), c.stored) << "Return did not press Ok";

        std::vector<std::string> expected, walked;
        RunDialog(frame, c.path, [&](wxDialog* dialog) {
            auto* previewing = dynamic_cast<imPreviewingDialog*>(dialog);
            ASSERT_NE(previewing, nullptr);
            expected = CreationRound(previewing, c.ownStops, c.first);
            walked = TabRound(previewing);
            Key(WXK_ESCAPE);
        });
        EXPECT_EQ(Joined(walked), Joined(expected)) << "the keyboard's round through the dialog";
    }
}

// ---------------------------------------------------------------------------
// Page Setup

// The editor's File > Page Setup, chosen from the keyboard, opens with the
// keyboard in its first enabled field (with the stored defaults, "Center
// Image" on, the position fields are greyed: Scale); a digit typed at once
// lands there, and Escape at once closes the dialog storing nothing.
TEST_F(DialogKeys, PageSetupStartsInItsFirstEnabledFieldAndEscapeClosesIt) {
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    RunDialog(frame, "File > Page Setup", [](wxDialog* dialog) {
        wxWindow* scale = dialog->FindWindow(imImageDocPageSetupDialog::ID_SCALE);
        ASSERT_NE(scale, nullptr);
        EXPECT_FALSE(dialog->FindWindow(imImageDocPageSetupDialog::ID_LEFT)->IsEnabled());
        EXPECT_EQ(KeyboardControl(dialog), scale) << "the keyboard is not in Scale";
        wxUIActionSimulator().Text("5");
        lvtest::Pump(3);
        EXPECT_EQ(static_cast<wxTextCtrl*>(scale)->GetValue(), "5");
        Key(WXK_ESCAPE);
    });
    EXPECT_EQ(StoredSetting("ImImageDocPageSetup", "Scale"), "<none>");
}

// In the editor's Page Setup a refused value gets its field back, and the
// next field left is checked: Scale 200 left by Tab is refused in a box
// that Return closes, "0.5" typed then lands in Scale, and Height 99 (the
// fields take 0 to 50) left by a click is refused too.
TEST_F(DialogKeys, PageSetupGivesARefusedFieldTheKeyboardBackAndChecksTheNextFieldLeft) {
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    lvtest::ProgramLog boxes;
    RunDialog(frame, "File > Page Setup", [this](wxDialog* dialog) {
        auto* scale =
            static_cast<wxTextCtrl*>(dialog->FindWindow(imImageDocPageSetupDialog::ID_SCALE));
        wxWindow* height = dialog->FindWindow(imImageDocPageSetupDialog::ID_HEIGHT);
        int shown = m_dialogs.Shown();
        m_dialogs.Add(
            lvtest::PressKeyInMessageBox("Number must be between 0.01 and 100", WXK_RETURN));
        TypeInto(scale, "200");
        Key(WXK_TAB);
        EXPECT_TRUE(WaitFor([&] { return m_dialogs.Shown() > shown; }))
            << "Scale 200 was not refused";
        EXPECT_TRUE(WaitFor([&] { return KeyboardControl(dialog) == scale; }))
            << "the refused Scale did not get the keyboard back";
        wxUIActionSimulator().Text("0.5");
        lvtest::Pump(3);
        EXPECT_EQ(scale->GetValue(), "0.5") << "the value typed after the refusal";

        shown = m_dialogs.Shown();
        m_dialogs.Add(lvtest::PressKeyInMessageBox("Number must be between 0 and 50", WXK_RETURN));
        TypeInto(height, "99");
        ClickOn(dialog->FindWindow(imImageDocPageSetupDialog::ID_WIDTH));
        EXPECT_TRUE(WaitFor([&] { return m_dialogs.Shown() > shown; }))
            << "Height 99 left by a click was not refused";
        if (m_dialogs.Shown() == shown) m_dialogs.Clear();
        EXPECT_TRUE(WaitFor([&] { return KeyboardControl(dialog) == height; }));
        Key(WXK_ESCAPE);
    });
    EXPECT_EQ(StoredSetting("ImImageDocPageSetup", "Scale"), "<none>");
}

// The width GTK gives the text of the entry `field` (its text area).
int TextAreaWidth(wxWindow* field) {
    struct Rectangle {
        int x, y, width, height;
    };
    using GetTextArea = void (*)(void*, Rectangle*);
    static auto getTextArea =
        reinterpret_cast<GetTextArea>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text_area"));
    Rectangle area{0, 0, 0, 0};
    if (getTextArea != nullptr) getTextArea(field->GetHandle(), &area);
    return area.width;
}

// The editor's Page Setup over a picture of 60 x 45 pixels at 72 per inch
// shows Width "0.833" and Height "0.625", and every number field's text
// fits the room the field gives it, its last digit too.
TEST_F(DialogKeys, PageSetupFieldsShowTheirWholeNumbers) {
    imImageChildFrame* frame = OpenFrame(TestPicture(60, 45));
    ASSERT_NE(frame, nullptr);
    RunDialog(frame, "File > Page Setup", [](wxDialog* dialog) {
        const struct {
            const char* name;
            int id;
            const char* shown;  // null: not checked
        } fields[] = {{"Left", imImageDocPageSetupDialog::ID_LEFT, nullptr},
                      {"Top", imImageDocPageSetupDialog::ID_TOP, nullptr},
                      {"Scale", imImageDocPageSetupDialog::ID_SCALE, "1"},
                      {"Width", imImageDocPageSetupDialog::ID_WIDTH, "0.833"},
                      {"Height", imImageDocPageSetupDialog::ID_HEIGHT, "0.625"}};
        for (const auto& f : fields) {
            SCOPED_TRACE(f.name);
            auto* field = static_cast<wxTextCtrl*>(dialog->FindWindow(f.id));
            ASSERT_NE(field, nullptr);
            if (f.shown != nullptr) {
                EXPECT_EQ(field->GetValue(), f.shown);
            }
            // The widest number the field is given: a sign, seven digits.
            for (const wxString& text : {field->GetValue(), wxString("-0.833333")}) {
                EXPECT_LE(field->GetTextExtent(text).x, TextAreaWidth(field))
                    << "\"" << text << "\" is cut";
            }
        }
        Key(WXK_ESCAPE);
    });
}

// The editor's Page Setup, chosen from the keyboard: Tab from Scale goes
// through the enabled fields, then along the button row as it stands on the
// screen (Help, Printer Setup, Cancel, Ok from left to right) and on to
// "Center Image", never stopping on the preview of the page, which shows no
// sign of the keyboard.
TEST_F(DialogKeys, PageSetupTabFollowsTheButtonRowOnTheScreenAndPassesThePreviewBy) {
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> walked, row;
    RunDialog(frame, "File > Page Setup", [&](wxDialog* dialog) {
        auto name = [dialog](wxWindow* window) -> std::string {
            if (window == nullptr) return "nothing";
            if (auto* button = dynamic_cast<wxButton*>(window))
                return wxStripMenuCodes(button->GetLabel()).utf8_string();
            if (auto* check = dynamic_cast<wxCheckBox*>(window))
                return check->GetLabel().utf8_string();
            const struct {
                int id;
                const char* name;
            } ids[] = {{imImageDocPageSetupDialog::ID_SCALE, "Scale"},
                       {imImageDocPageSetupDialog::ID_WIDTH, "Width"},
                       {imImageDocPageSetupDialog::ID_HEIGHT, "Height"},
                       {imImageDocPageSetupDialog::ID_SIZE_UNITS, "size units"}};
            for (const auto& id : ids)
                if (window == dialog->FindWindow(id.id)) return id.name;
            return "a " + wxString(window->GetClassInfo()->GetClassName()).utf8_string();
        };
        void* start = KeyboardWidget(dialog);
        walked.push_back(name(KeyboardControl(dialog)));
        for (int i = 0; i < 20; ++i) {
            void* before = KeyboardWidget(dialog);
            Key(WXK_TAB);
            WaitFor([dialog, before] { return KeyboardWidget(dialog) != before; }, 1000);
            if (KeyboardWidget(dialog) == start || KeyboardWidget(dialog) == before) break;
            walked.push_back(name(KeyboardControl(dialog)));
        }
        // The button row from left to right.
        std::vector<wxButton*> buttons;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child)) buttons.push_back(button);
        std::sort(buttons.begin(), buttons.end(), [](wxButton* a, wxButton* b) {
            return a->GetScreenPosition().x < b->GetScreenPosition().x;
        });
        for (wxButton* button : buttons) row.push_back(name(button));
        Key(WXK_ESCAPE);
    });
    EXPECT_EQ(Joined(row), "Help, Printer Setup, Cancel, Ok") << "the row on the screen";
    EXPECT_EQ(Joined(walked),
              "Scale, Scale to fit, Width, size units, Height, " + Joined(row) + ", Center Image")
        << "the keyboard's round from Scale";
}

// Resize, chosen from the keyboard: each number field shows the longest
// number it takes, and a field that does not share its row's width is no
// wider than that and two digits more ("Maintain Aspect Ratio of" holds at
// most "10000.0000").
TEST_F(DialogKeys, ResizeFieldsAreAsWideAsTheNumbersTheyHold) {
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    RunDialog(frame, "Image > Resize...", [](wxDialog* dialog) {
        // `own`: the field's width is its own; the pixel and percent fields
        // grow to share their box's row.
        const struct {
            const char* name;
            int id;
            const char* widest;
            bool own;
        } fields[] = {{"pixel width", imResizeDialog::ID_PIXEL_WIDTH, "30000", false},
                      {"pixel height", imResizeDialog::ID_PIXEL_HEIGHT, "30000", false},
                      {"percent width", imResizeDialog::ID_PERCENT_WIDTH, "1000.0000", false},
                      {"percent height", imResizeDialog::ID_PERCENT_HEIGHT, "1000.0000", false},
                      {"print width", imResizeDialog::ID_PRINT_WIDTH, "1000.0000", true},
                      {"print height", imResizeDialog::ID_PRINT_HEIGHT, "1000.0000", true},
                      {"resolution", imResizeDialog::ID_RESOLUTION, "20000.0000", true},
                      {"aspect ratio", imResizeDialog::ID_ASPECT_RATIO, "10000.0000", true}};
        for (const auto& f : fields) {
            SCOPED_TRACE(f.name);
            auto* field = static_cast<wxTextCtrl*>(dialog->FindWindow(f.id));
            ASSERT_NE(field, nullptr);
            const int text = field->GetTextExtent(f.widest).x;
            EXPECT_LE(text, TextAreaWidth(field)) << "\"" << f.widest << "\" is cut";
            const int needed = field->GetSizeFromTextSize(text).x;
            const int slack = 2 * field->GetTextExtent("0").x;
            if (!f.own) continue;
            EXPECT_LE(field->GetSize().x, needed + slack)
                << "the field is " << field->GetSize().x << " pixels wide; \"" << f.widest
                << "\" needs " << needed;
        }
        Key(WXK_ESCAPE);
    });
}

// ---------------------------------------------------------------------------
// A control greyed under the keyboard

// Four clicks on "Zoom in" of a previewing dialog reach the largest zoom, and
// the button greys while it holds the keyboard: the keyboard goes on to the
// next control, so Escape still closes the dialog.
TEST_F(DialogKeys, AZoomButtonGreyedUnderTheKeyboardHandsItOnAndEscapeStillCloses) {
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    RunDialog(
        frame, "Image > Enhancements > Adjust Hue/Saturation/Lightness...", [](wxDialog* dialog) {
            wxWindow* zoomIn = dialog->FindWindow(FilterPreviewPanel::ID_ZOOM_IN);
            ASSERT_NE(zoomIn, nullptr);
            for (int i = 0; i < 3; ++i) ClickOn(zoomIn);
            EXPECT_EQ(KeyboardControl(dialog), zoomIn) << "the clicks gave Zoom in the keyboard";
            ClickOn(zoomIn);
            EXPECT_TRUE(WaitFor([zoomIn] { return !zoomIn->IsEnabled(); }))
                << "Zoom in did not grey";
            EXPECT_TRUE(WaitFor([dialog, zoomIn] {
                return KeyboardControl(dialog) != zoomIn && KeyboardControl(dialog) != nullptr;
            })) << "the greyed button kept the keyboard";
            Key(WXK_ESCAPE);
        });
}

}  // namespace
}  // namespace edtest
