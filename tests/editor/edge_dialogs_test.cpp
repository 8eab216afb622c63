// The border, frame and raise/lower dialogs (editor/operations/edge_dialogs.h).
#include "editor/operations/edge_dialogs.h"

#include "foundation/rtype_ctrl.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/radiobox.h>

#include <functional>

namespace {

// Hands the button event straight to the dialog's handler, so its effects are finished on return
// and the dialog need not be shown or run modally.
void Press(wxWindow* dialog, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(event);
}

class EdgeDialogs : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so the configuration and image are set up
    // anew each time. A dialog reads its stored settings while being constructed, so a test must
    // write them before that.
    edtest::ScopedConfig config;
    imImage image = edtest::GradientImage(20, 20);
};

TEST_F(EdgeDialogs, BorderDefaultsRoundTripAndColour) {
    auto* dialog = new imBorderDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetWidth(), 10);
    EXPECT_EQ(dialog->GetHeight(), 10);
    EXPECT_EQ(dialog->GetColour(), wxColour(0, 0, 0));
    EXPECT_EQ(dialog->GetColourButton()->GetForegroundColour(), *wxWHITE);
    EXPECT_EQ(dialog->GetOpacity(), 255);
    dialog->GetField(0)->SetValue("12");
    dialog->GetField(1)->SetValue("14");
    dialog->ChooseColour(wxColour(10, 20, 30));
    // An invalid colour must leave the earlier choice alone: the entries read below still hold 10,
    // 20 and 30.
    dialog->ChooseColour(wxColour());  // cancelled chooser
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(config->Read("/BorderDialog/Width", "?"), "12");
    EXPECT_EQ(config->Read("/BorderDialog/Height", "?"), "14");
    // Red is stored under Amplitude and green under Wavelength; only blue has a key that matches
    // its meaning.
    EXPECT_EQ(config->ReadLong("/BorderDialog/Amplitude", 0), 10);
    EXPECT_EQ(config->ReadLong("/BorderDialog/Wavelength", 0), 20);
    EXPECT_EQ(config->ReadLong("/BorderDialog/Blue", 0), 30);
    dialog->Destroy();
    dialog = new imBorderDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetWidth(), 12);
    EXPECT_EQ(dialog->GetHeight(), 14);
    EXPECT_EQ(dialog->GetColour(), wxColour(10, 20, 30));
    // Id 4000 restores the defaults without closing the dialog. The stored 12 and 14 give way to
    // 10 and 10, and the colour returns to black.
    Press(dialog, 4000);
    EXPECT_EQ(dialog->GetWidth(), 10);
    EXPECT_EQ(dialog->GetHeight(), 10) << "Defaults left the last field";
    EXPECT_EQ(dialog->GetColour(), wxColour(0, 0, 0));
    dialog->Destroy();
}

// Each dialog takes whole numbers from 1 to 10000 only: a value outside
// keeps it open with the field's message and stores nothing; corrected, the
// value is stored and handed on.
TEST_F(EdgeDialogs, ABadSizeKeepsTheDialogOpenAndStoresNothing) {
    // One loop drives three dialog classes through their common base. The accessors belong to the
    // derived classes, so each row's value function must cast to the type its make function
    // creates. The bad values 0 and 10001 lie just outside the two limits.
    struct Case {
        const char* name;
        std::function<imEdgeDialogBase*(const imImage&)> make;
        size_t field;
        const char* bad;
        const char* key;                                    // the field's setting
        std::function<int(const imEdgeDialogBase*)> value;  // the field's accessor
    };
    const Case cases[] = {
        {"Border height 0",
         [](const imImage& i) { return new imBorderDialog(nullptr, i, wxNullBitmap); }, 1, "0",
         "/BorderDialog/Height",
         [](const imEdgeDialogBase* d) {
             return static_cast<const imBorderDialog*>(d)->GetHeight();
         }},
        {"Frame inner bevel 0",
         [](const imImage& i) { return new imFrameDialog(nullptr, i, wxNullBitmap); }, 2, "0",
         "/FrameDialog/Inner",
         [](const imEdgeDialogBase* d) {
             return static_cast<const imFrameDialog*>(d)->GetInnerBevel();
         }},
        {"Frame outer bevel 10001",
         [](const imImage& i) { return new imFrameDialog(nullptr, i, wxNullBitmap); }, 3, "10001",
         "/FrameDialog/Outer",
         [](const imEdgeDialogBase* d) {
             return static_cast<const imFrameDialog*>(d)->GetOuterBevel();
         }},
        {"Raise/Lower height 10001",
         [](const imImage& i) { return new imRaiseDialog(nullptr, i, wxNullBitmap); }, 1, "10001",
         "/RaiseDialog/Height",
         [](const imEdgeDialogBase* d) {
             return static_cast<const imRaiseDialog*>(d)->GetHeight();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row ends with an accepted Ok that stores settings. Both frame rows use the same
        // group, so leftovers from one could upset the HasEntry check in the next.
        config->DeleteAll();
        imEdgeDialogBase* dialog = c.make(image);
        dialog->GetField(c.field)->SetValue(c.bad);
        {
            lvtest::LogCapture log;
            // Gives the return code a known value other than wxID_OK, so the check after the press
            // shows whether Ok was accepted.
            dialog->SetReturnCode(0);
            Press(dialog, wxID_OK);
            EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
            EXPECT_TRUE(log.Mentions("Number must be between 1 and 10000"));
        }
        EXPECT_FALSE(config->HasEntry(c.key)) << "a refused Ok stored the settings";
        // The same dialog goes on after the refusal: 3 must come back as a number from the
        // accessor and as text from the configuration.
        dialog->GetField(c.field)->SetValue("3");
        Press(dialog, wxID_OK);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
        EXPECT_EQ(c.value(dialog), 3);
        EXPECT_EQ(config->Read(c.key, "?"), "3");
        dialog->Destroy();
    }
}

TEST_F(EdgeDialogs, RaiseRemembersItsDirection) {
    // A stored 0 means lower, and it must be written before the dialog is constructed.
    config->Write("/RaiseDialog/Raise", 0L);
    auto* dialog = new imRaiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_FALSE(dialog->GetRaise());
    Press(dialog, 4000);
    EXPECT_TRUE(dialog->GetRaise());
    // The list index runs opposite to the stored flag: selection 1 is lower, saved as 0.
    dialog->GetDirectionBox()->SetSelection(1);
    Press(dialog, wxID_OK);
    // The fallback 9 tells a missing entry from a stored 0. Width was never typed in, yet Ok
    // stores its default of 10 too.
    EXPECT_EQ(config->ReadLong("/RaiseDialog/Raise", 9), 0);
    EXPECT_EQ(config->Read("/RaiseDialog/Width", "?"), "10");
    dialog->Destroy();
}

}  // namespace
