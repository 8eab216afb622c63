// The dialogs of the insert road: Yes/No/All, the meta-data action question
// and the Insert Files dialog in both layouts (options stored and restored,
// the list, removal, the wizard's pages and what OK writes).
#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "catalog/vocabulary.h"
#include "foundation/small_widgets.h"
#include "intake/insert_data.h"
#include "intake/insert_files_dialog.h"
#include "intake/meta_data_action_dialog.h"
#include "intake/meta_data_apply.h"
#include "intake/yes_no_all_dialog.h"

#include "dialog_script.h"
#include "frame_fixture.h"
#include "intake_fixture.h"
#include "layout_check.h"
#include "screen_helpers.h"
#include "test_env.h"
#include "toolkit_messages.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace intaketest;

namespace {

// Plays the user's part for every modal dialog while it lives.
// The dialog's result is what `act` ends it with; Cancel when it does not.
class Answer : public lvtest::DialogScript {
public:
    // The return code is set to zero before `act` runs and read after it, so zero means that
    // nothing `act` did ended the dialog. The function is moved into the lambda and lives as long
    // as the script does.
    explicit Answer(std::function<void(wxDialog*)> act)
        : DialogScript([act = std::move(act)](wxDialog* dialog) {
              dialog->SetReturnCode(0);
              act(dialog);
              return dialog->GetReturnCode() == 0 ? static_cast<int>(wxID_CANCEL)
                                                  : dialog->GetReturnCode();
          }) {}
};

// Hands the dialog the key event in which wxDialog looks for Escape. It bypasses the keyboard and
// the focus, so it shows how the dialog treats the key, not whether the key would reach it.
void PressEscape(wxWindow* dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(key);
}

// Flags 15 ask for all four buttons, 7 for the same without Cancel. The close box answers
// YESNOALL_CANCEL even when there is no Cancel button, while Escape needs the button.
TEST(YesNoAll, ButtonsFollowTheFlagsAndAnswerTheirFlag) {
    const struct {
        int flags;
        int press;  // window id, 0: close box, -1: Escape
        int answer;
    } cases[] = {
        {15, wxID_OK, YESNOALL_YES},
        {15, ID_YESNOALL_NO, YESNOALL_NO},
        {15, ID_YESNOALL_YESTOALL, YESNOALL_YESTOALL},
        {15, wxID_CANCEL, YESNOALL_CANCEL},
        {15, -1, YESNOALL_CANCEL},
        {7, 0, YESNOALL_CANCEL},
        {7, -1, 0},  // Escape does nothing without a Cancel button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.press);
        std::vector<int> shown;
        Answer answer([&](wxDialog* dialog) {
            // Looked up before anything is pressed, so the list shows the buttons the flags
            // produced: four ids for 15, three for 7.
            for (int id : {static_cast<int>(wxID_OK), static_cast<int>(ID_YESNOALL_NO),
                           static_cast<int>(ID_YESNOALL_YESTOALL), static_cast<int>(wxID_CANCEL)})
                if (dialog->FindWindow(id) != nullptr) shown.push_back(id);
            if (c.press > 0)
                lvtest::PressButton(dialog, c.press);
            else if (c.press == 0)
                dialog->Close();
            else
                PressEscape(dialog);
        });
        const int result = AskYesNoAll(nullptr, "file exists, overwrite?", "Lumivault",
                                       wxDefaultPosition, wxDefaultSize, c.flags);
        // A row with answer 0 expects the dialog to stay open. The return code is then still zero,
        // Answer turns it into wxID_CANCEL, and that value comes back from AskYesNoAll in place of
        // a YESNOALL_ one.
        EXPECT_EQ(result, c.answer == 0 ? wxID_CANCEL : c.answer);
        EXPECT_EQ(shown.size(), c.flags == 15 ? 4u : 3u);
    }
    // Built directly and never shown. With neither Yes nor Cancel among the flags, no button
    // becomes the default.
    YesNoAllDialog dialog(nullptr, wxID_ANY, "m", "c", wxDefaultPosition, wxDefaultSize,
                          YESNOALL_NO | YESNOALL_YESTOALL);
    ASSERT_NE(dialog.FindWindow(ID_YESNOALL_NO), nullptr);
    EXPECT_EQ(dialog.GetDefaultItem(), nullptr);
}

// A catalog with two custom fields, Camera at position 0 and Lens at position 1, plus the map list
// and the state that the dialog is given by address.
class ActionDialogTest : public ::testing::Test {
protected:
    ActionDialogTest() : catalog(XBASE) {
        catalog.photheca->AddCustomField("Camera", "A40", CUSTOM_FIELD_STRING, 0, 0);
        catalog.photheca->AddCustomField("Lens", "A40", CUSTOM_FIELD_STRING, 1, 0);
        // The config outlives a single test, so maps saved by an earlier one are dropped before
        // the dialog can see them.
        wxConfigBase::Get()->DeleteGroup("/MetaDataMaps");
    }
    lvtest::TestCatalog catalog;
    MetaDataMapList maps;
    // Goes both ways: the dialog starts on this action, and Ok writes the chosen one back into it.
    int state = METADATA_IGNORE;
};

TEST_F(ActionDialogTest, StartsOnTheStateAndEnablesTheFieldOnlyForMapping) {
    MetaDataActionDialog dialog(nullptr, "Model", &state, catalog.photheca.get(), &maps);
    // The METADATA_ values serve directly as positions in the radio box. Changing the order of
    // either one alone would make the dialog report the wrong action.
    EXPECT_EQ(dialog.GetActionBox()->GetSelection(), METADATA_IGNORE);
    // The field choice is enabled through update-UI events, which normally arrive when the event
    // loop is idle. No loop runs here, so they are sent by hand, and again after the selection
    // changes.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.GetFieldChoice()->IsEnabled());
    EXPECT_EQ(dialog.GetFieldChoice()->GetCount(), 2u);
    dialog.GetActionBox()->SetSelection(METADATA_MAP);
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog.GetFieldChoice()->IsEnabled());
}

// Shown, the question's first line, naming the field, ends inside the
// dialog with the border the other rows keep: its drawn pixels, as the X
// server shows them, stop at least 10 pixels short of the right edge.
TEST_F(ActionDialogTest, QuestionLineEndsInsideTheDialog) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    lvtest::ScopedTempDir folder;
    // One short and one very long field name: the long one is the one that could push the text
    // past the border.
    for (const char* name : {"Model", "Exif.Photo.LensSpecificationAndSerialNumber"}) {
        SCOPED_TRACE(name);
        MetaDataActionDialog dialog(nullptr, name, &state, catalog.photheca.get(), &maps);
        dialog.Show();
        // The picture is taken from the screen and not from the window, so another window lying on
        // top would be measured in its place.
        dialog.Raise();
        // The window has to be mapped and painted before there are any pixels to grab.
        lvtest::RunEventLoopFor(300);
        wxWindow* line = nullptr;
        // Takes the first static text in the order the children were created, which is the
        // question's first line.
        for (wxWindow* child : dialog.GetChildren())
            if (line == nullptr && dynamic_cast<wxStaticText*>(child) != nullptr) line = child;
        ASSERT_NE(line, nullptr);
        const wxRect area = line->GetScreenRect();
        const wxRect client(dialog.ClientToScreen(wxPoint(0, 0)), dialog.GetClientSize());
        const std::string png = folder.File("line.png");
        // The strip is as wide as the client area and as high as the text line. An x in the image
        // is thus the distance from the dialog's left edge, and the image width marks its right
        // edge.
        const std::string grab = "gm import -window root -crop " + std::to_string(client.width) +
                                 "x" + std::to_string(area.height) + "+" +
                                 std::to_string(client.x) + "+" + std::to_string(area.y) + " '" +
                                 png + "'";
        ASSERT_EQ(std::system(grab.c_str()), 0) << grab;
        wxImage image(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk());
        int right = -1;  // the rightmost pixel of the blue text
        // Strong blue with weak red picks out the text: on a white or light grey background red is
        // as high as blue, and in black both are low.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetBlue(x, y) > 150 && image.GetRed(x, y) < 120)
                    right = std::max(right, x);
        // Needed beside the next check: with no blue pixel found, right stays -1 and would pass
        // the border test. For a client area 400 pixels wide, the text may reach x = 390 at most.
        EXPECT_GT(right, 0) << "no text seen";
        EXPECT_LE(right, image.GetWidth() - 10) << "the line runs to the dialog's edge";
        lvtest::SaveScreenshot(&dialog,
                               std::string("meta-question-") + (name[0] == 'M' ? "short" : "long"));
        dialog.Hide();
    }
}

// The two single actions, ignore and map, also store a map for the name. The two "all" actions
// change the state alone, and closing by box or Escape leaves both state and maps as they were.
TEST_F(ActionDialogTest, OkWritesTheChoiceAndStoresMapsClosingChangesNothing) {
    const struct {
        int choice;
        int close;  // 0: Ok, 1: close box, 2: Escape
        int state;
        size_t maps;
        bool ignore;
        const char* field;
    } cases[] = {
        {METADATA_IGNORE, 0, METADATA_IGNORE, 1, true, ""},
        {METADATA_MAP, 0, METADATA_MAP, 1, false, "Lens"},
        {METADATA_ADD_ALL, 0, METADATA_ADD_ALL, 0, false, ""},
        {METADATA_IGNORE_ALL, 0, METADATA_IGNORE_ALL, 0, false, ""},
        {METADATA_ADD, 1, METADATA_IGNORE, 0, false, ""},
        {METADATA_ADD, 2, METADATA_IGNORE, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice * 10 + c.close);
        // The rows share the fixture's list and state, so both are put back before each one.
        maps.Clear();
        state = METADATA_IGNORE;
        Answer answer([&](wxDialog* dialog) {
            auto* d = static_cast<MetaDataActionDialog*>(dialog);
            d->GetActionBox()->SetSelection(c.choice);
            // Lens is selected in every row, whatever the action. The empty field expected in the
            // ignore row therefore shows that the selection is recorded for mapping only.
            d->GetFieldChoice()->SetSelection(1);
            if (c.close == 0)
                lvtest::PressButton(d, wxID_OK);
            else if (c.close == 1)
                d->Close();
            else
                PressEscape(d);
        });
        AskMetaDataAction(nullptr, "Model", &state, catalog.photheca.get(), &maps);
        EXPECT_EQ(state, c.state);
        // Stops the test on a wrong count, since maps[0] is read below.
        ASSERT_EQ(maps.GetCount(), c.maps);
        if (c.maps == 0) continue;
        EXPECT_EQ(maps[0]->m_description, "Model");
        EXPECT_EQ(maps[0]->m_ignore, c.ignore);
        EXPECT_EQ(maps[0]->m_customField, c.field);
        // Saved at once.
        MetaDataMapList loaded;
        // A fresh list read back from the config proves that the map was written there during the
        // question and not just kept in memory.
        loaded.Load(wxConfigBase::Get());
        ASSERT_EQ(loaded.GetCount(), 1u);
        EXPECT_EQ(loaded[0]->ToString(), maps[0]->ToString());
    }
}

// The catalog is declared before data because data is built from its photheca; members are
// constructed in that order and destroyed in reverse.
class InsertDialogTest : public ::testing::Test {
protected:
    InsertDialogTest() : catalog(XBASE), data(catalog.photheca.get()) {
        // Removes the options a former dialog stored and the layout entry, so a test starts from
        // the defaults and, unless it writes the entry, from the wizard.
        wxConfigBase::Get()->DeleteGroup("/InsertFilesDialog");
        wxConfigBase::Get()->DeleteEntry("/UseWizards");
    }
    // Asks for a PNG picture of 20 by 10 pixels whatever the ending of the name, so a file called
    // .txt or .psd here has PNG content.
    std::string MakeFile(const std::string& name) {
        const std::string path = files.File(name);
        EXPECT_TRUE(MakePicture(path, "PNG", 20, 10));
        return path;
    }
    lvtest::TestCatalog catalog;
    InsertData data;
    lvtest::ScopedTempDir files;
};

TEST_F(InsertDialogTest, BothLayoutsStartFromTheStoredOptions) {
    {
        InsertFilesDialog wizard(nullptr, &data);
        EXPECT_TRUE(wizard.IsWizard());
        EXPECT_EQ(wizard.GetTitle(), "Insert Images Wizard");
        // The four pages exist from the start and only their visibility changes, so the options on
        // later pages can be read and set without going there.
        EXPECT_TRUE(wizard.GetPage(0)->IsShown());
        for (int i = 1; i < 4; ++i) EXPECT_FALSE(wizard.GetPage(i)->IsShown());
        EXPECT_EQ(wizard.FindWindow(ID_INSERT_NEXT)->GetLabel(), "&Next >>");
        // The wizard has no OK button; its Next button takes that part on the last page.
        EXPECT_EQ(wizard.FindWindow(wxID_OK), nullptr);
        // Checked by default: sub-folders, filter, preview, defaults.
        EXPECT_TRUE(wizard.m_recurseCheck->GetValue());
        EXPECT_TRUE(wizard.m_useFilterCheck->GetValue());
        EXPECT_TRUE(wizard.m_previewCheck->GetValue());
        EXPECT_TRUE(wizard.m_useDefaultsCheck->GetValue());
        for (wxCheckBox* off :
             {wizard.m_editPropertiesCheck, wizard.m_copyFilesCheck, wizard.m_removeFilesCheck,
              wizard.m_skipDupsCheck, wizard.m_ignoreMetaDataCheck})
            EXPECT_FALSE(off->GetValue());
        EXPECT_TRUE(wizard.m_filterText->GetValue().empty());
        // Each of these is set to the opposite of its default, so that the second dialog cannot
        // match by starting from defaults.
        wizard.m_skipDupsCheck->SetValue(true);
        wizard.m_useDefaultsCheck->SetValue(false);
        wizard.m_recurseCheck->SetValue(false);
        wizard.m_filterText->SetValue("*.jpg");
    }  // destroyed without OK: the options are stored all the same
    // The layout is chosen while the dialog is built, so the entry has to be written before the
    // constructor runs.
    wxConfigBase::Get()->Write("/UseWizards", 0L);
    // Built after the wizard is gone, because the options are stored when a dialog is destroyed
    // and read when the next one is made. What was set in one layout must show in the other.
    InsertFilesDialog single(nullptr, &data);
    EXPECT_FALSE(single.IsWizard());
    EXPECT_EQ(single.GetTitle(), "Select Files to Insert");
    ASSERT_NE(single.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(single.GetDefaultItem(), single.FindWindow(wxID_OK));
    EXPECT_EQ(single.FindWindow(ID_INSERT_NEXT), nullptr);
    EXPECT_TRUE(single.m_skipDupsCheck->GetValue());
    EXPECT_FALSE(single.m_recurseCheck->GetValue());
    EXPECT_TRUE(single.m_useDefaultsCheck->GetValue());  // read, never written
    EXPECT_EQ(single.m_filterText->GetValue(), "*.jpg");
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/InsertFilesDialog/UseDefaults"));
}

// Both layouts come up at a size their controls fit in: laid out smaller,
// GTK gives check boxes a negative size and says so on standard error.
TEST_F(InsertDialogTest, BothLayoutsShowWithoutToolkitComplaints) {
    for (long wizards : {1L, 0L}) {
        wxConfigBase::Get()->Write("/UseWizards", wizards);
        // Created before the dialog and so destroyed after it: messages given while the dialog is
        // torn down are caught too.
        lvtest::ToolkitMessageCheck quiet(wizards != 0 ? "wizard" : "single form");
        InsertFilesDialog dialog(nullptr, &data);
        dialog.Show();
        // Ten short rounds let GTK size and paint the window, which is when it would complain.
        // Yield(true) stays quiet if a yield is already running.
        for (int n = 0; n < 10; ++n) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        // The smallest size at which the sizer can give each control its minimum; a client area
        // below it would squeeze them.
        const wxSize minimum = dialog.GetSizer()->GetMinSize();
        EXPECT_GE(dialog.GetClientSize().x, minimum.x);
        EXPECT_GE(dialog.GetClientSize().y, minimum.y);
        dialog.Hide();
    }
}

TEST_F(InsertDialogTest, PreviewShowsTheProgramsPlaceholdersForLargeAndInvalidFiles) {
    ASSERT_TRUE(lvtest::WriteFile(files.File("notes.jpg"), "not a picture"));
    // MakeFile writes a readable PNG under this name, so the placeholder expected for it comes
    // from the .psd ending and not from a failed read.
    const std::string layered = MakeFile("layers.psd");  // never read for a preview
    data.files.Add(wxString::FromUTF8(files.File("notes.jpg")));
    data.files.Add(wxString::FromUTF8(layered));
    data.files.Add(wxString::FromUTF8(MakeFile("small.png")));
    InsertFilesDialog dialog(nullptr, &data);
    dialog.m_previewCheck->SetValue(true);
    const struct {
        int index;
        wxBitmap expected;
    } cases[] = {{0, lvtest::App().MakeInvalidImageBitmap(kInsertPreviewSize, kInsertPreviewSize)},
                 {1, lvtest::App().MakeTooLargeBitmap(kInsertPreviewSize, kInsertPreviewSize)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The list allows several selected entries and SetSelection adds to them, so the previous
        // one is cleared first.
        dialog.m_fileList->DeselectAll();
        dialog.m_fileList->SetSelection(c.index);
        dialog.UpdatePreview();
        // IsSameAs compares the shared bitmap data and not the pixels, so the preview has to hold
        // the application's own bitmap; an equal copy would fail.
        EXPECT_TRUE(dialog.m_preview->GetBitmap().IsSameAs(c.expected));
    }
    dialog.m_fileList->DeselectAll();
    dialog.m_fileList->SetSelection(2);
    dialog.UpdatePreview();
    // The width MakeFile asked for: a small picture is shown at its own size and not enlarged to
    // the preview's.
    EXPECT_EQ(dialog.m_preview->GetBitmap().GetWidth(), 20);
}

TEST_F(InsertDialogTest, NamesAreListedFoldersScannedAndOkWritesTheRecord) {
    const std::string a = MakeFile("a.png");
    const std::string b = MakeFile("b.txt");  // a named file is listed whatever its type
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(files.File("sub"))));
    // The ending in capitals must be found by the folder scan, and d.bak must be left out.
    MakeFile("sub/c.PNG");
    MakeFile("sub/d.bak");
    wxArrayString names;
    // Four names go in and three files come out: a.png, b.txt and, for the folder, sub/c.PNG. The
    // missing file is dropped without a message.
    for (const std::string& name : {a, b, files.File("sub"), files.File("missing.png")})
        names.Add(wxString::FromUTF8(name));
    for (long wizard : {1L, 0L}) {
        SCOPED_TRACE(wizard);
        // OK writes the resulting list and options into data, so the input is put back for the
        // second layout. The flags start as false; finding them true afterwards shows that OK
        // wrote them.
        data.files = names;
        data.copyFiles = data.ignoreMetaData = data.useDefaults = false;
        wxConfigBase::Get()->Write("/UseWizards", wizard);
        InsertFilesDialog dialog(nullptr, &data);
        ASSERT_EQ(dialog.m_fileList->GetCount(), 3u);
        EXPECT_EQ(dialog.m_fileList->GetString(2), wxString::FromUTF8(files.File("sub/c.PNG")));
        EXPECT_TRUE(dialog.m_filesLabel->GetLabel().Contains("(3 files)"));
        dialog.m_copyFilesCheck->SetValue(true);
        dialog.m_ignoreMetaDataCheck->SetValue(true);
        if (wizard != 0) {
            // Three presses lead from page 0 to page 3. The same button is then labelled Finish,
            // and its fourth press does what OK does in the single form.
            for (int page = 0; page < 3; ++page) lvtest::PressButton(&dialog, ID_INSERT_NEXT);
            EXPECT_EQ(dialog.GetCurrentPage(), 3);
            EXPECT_EQ(dialog.FindWindow(ID_INSERT_NEXT)->GetLabel(), "&Finish");
            lvtest::PressButton(&dialog, ID_INSERT_NEXT);
        } else {
            lvtest::PressButton(&dialog, wxID_OK);
        }
        // The dialog is never run modally here; accepting it still sets the return code, which is
        // read directly.
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        ASSERT_EQ(data.files.size(), 3u);
        EXPECT_EQ(data.files[0], wxString::FromUTF8(a));
        EXPECT_TRUE(data.copyFiles);
        EXPECT_TRUE(data.ignoreMetaData);
        EXPECT_TRUE(data.useDefaults);
        EXPECT_FALSE(data.skipDups);
        // The folder came in by name and the chooser was not used, so there is no path to report.
        EXPECT_TRUE(dialog.GetInsertPath().empty());
    }
}

// Each wizard page and the single form as the user sees them: every control
// placed, with room, none over another (the shared layout check).
TEST_F(InsertDialogTest, WizardPagesAndFormAreLaidOutOnScreen) {
    // The list must not be empty, or OK would be disabled. Finishing the wizard writes the file
    // back into data, so the single form starts with it as well.
    data.files.Add(wxString::FromUTF8(MakeFile("a.png")));
    for (long wizard : {1L, 0L}) {
        SCOPED_TRACE(wizard);
        wxConfigBase::Get()->Write("/UseWizards", wizard);
        InsertFilesDialog dialog(nullptr, &data);
        dialog.Show();
        lvtest::Pump();
        const int pages = wizard != 0 ? 4 : 1;
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            lvtest::ExpectCleanLayout(&dialog);
            // Checked first, then pressed: the press moves to the page that the next round checks,
            // and the fourth one finishes the wizard.
            lvtest::PressButton(&dialog, wizard != 0 ? static_cast<int>(ID_INSERT_NEXT)
                                                     : static_cast<int>(wxID_OK));
        }
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
}

// "<< Back" clicked on the second page greys on the first while it has the
// keyboard: the keyboard goes on to the next control, so Escape typed then
// still cancels the wizard (real clicks and keys through the X server).
TEST_F(InsertDialogTest, BackGreyedUnderTheKeyboardHandsItOnAndEscapeCancels) {
    data.files.Add(wxString::FromUTF8(MakeFile("a.png")));
    wxConfigBase::Get()->Write("/UseWizards", 1L);
    InsertFilesDialog dialog(nullptr, &data);
    // A real click in the middle of the window. The pumps let the toolkit take in the pointer's
    // new position before the button goes down, and the click itself before the next step.
    auto click = [](wxWindow* window) {
        const wxRect rect = window->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        lvtest::Pump(3);
        sim.MouseClick();
        lvtest::Pump(3);
    };
    // Polls up to 300 times with a pause of 10 ms, so about three seconds at least before giving
    // up. The condition is evaluated once more at the end, and that value is returned.
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            lvtest::Pump(2);
            wxMilliSleep(10);
        }
        return done();
    };
    bool greyed = false;
    wxTimer steps;
    // ShowModal does not return until the dialog is closed, so the user's steps run from a timer
    // that fires inside its event loop.
    steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* back = dialog.FindWindow(ID_INSERT_BACK);
        waitFor([&] { return dialog.IsShownOnScreen(); });
        click(dialog.FindWindow(ID_INSERT_NEXT));
        EXPECT_TRUE(waitFor([&] { return back->IsEnabled(); })) << "no second page";
        // The click gives Back the keyboard, and going to the first page then disables it: exactly
        // the state in which a typed key could get lost.
        click(back);
        greyed = waitFor([&] { return !back->IsEnabled(); });
        lvtest::Pump(5);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        // If Escape did not close the dialog, it is ended here with wxID_OK. The test then fails
        // on its result and does not hang in ShowModal.
        if (waitFor([&] { return !dialog.IsModal(); })) return;
        dialog.EndModal(wxID_OK);
    });
    steps.StartOnce(100);
    const int result = dialog.ShowModal();
    EXPECT_TRUE(greyed) << "Back did not grey on the first page";
    EXPECT_EQ(result, wxID_CANCEL) << "Escape after Back greyed did not cancel the wizard";
}

TEST_F(InsertDialogTest, RemovingSelectsTheEntryThatTookThePlaceOfTheLastRemoved) {
    wxConfigBase::Get()->Write("/UseWizards", 0L);
    // Entries 2 and 4 are removed. Of f0 to f7, f0 f1 f3 f5 f6 f7 remain, and position 4, where
    // the last removed entry stood, now holds f6. Of f0 to f5 four remain, position 4 is past the
    // end, and the selection falls back to the last one, f5 at 3.
    const struct {
        int entries;
        int expected;  // the selection afterwards, -1: none
    } cases[] = {{8, 4}, {6, 3}};
    for (const auto& c : cases) {
        InsertFilesDialog dialog(nullptr, &data);
        // Put straight into the list box; the names stand for no files and removing them touches
        // none.
        for (int i = 0; i < c.entries; ++i) dialog.m_fileList->Append(wxString::Format("f%d", i));
        dialog.m_fileList->SetSelection(2);
        // Adds to the selection made above, so both entries go with one press.
        dialog.m_fileList->SetSelection(4);
        lvtest::PressButton(&dialog, ID_INSERT_REMOVE);
        wxArrayInt selected;
        ASSERT_EQ(dialog.m_fileList->GetSelections(selected), 1);
        EXPECT_EQ(selected[0], c.expected);
        EXPECT_EQ(dialog.m_fileList->GetString(static_cast<unsigned>(selected[0])),
                  c.entries == 8 ? "f6" : "f5");
    }
    // With its sole entry removed the list has nothing left to select, and the press must cope
    // with that.
    InsertFilesDialog dialog(nullptr, &data);
    dialog.m_fileList->Append("only");
    dialog.m_fileList->SetSelection(0);
    lvtest::PressButton(&dialog, ID_INSERT_REMOVE);
    EXPECT_EQ(dialog.m_fileList->GetCount(), 0u);
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    // Removing files depends on copying them, not on the list: the box is disabled while copying
    // is off and becomes available below, although the list is still empty.
    EXPECT_FALSE(dialog.FindWindow(ID_INSERT_REMOVE_FILES)->IsEnabled());
    dialog.m_copyFilesCheck->SetValue(true);
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog.FindWindow(ID_INSERT_REMOVE_FILES)->IsEnabled());
}

}  // namespace
