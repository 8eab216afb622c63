// The border, frame and raise/lower dialogs (editor/operations/edge_dialogs.h).
#include "editor/operations/edge_dialogs.h"

#include "foundation/rtype_ctrl.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/radiobox.h>

namespace {

void Press(wxWindow* dialog, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(event);
}

class EdgeDialogs : public ::testing::Test {
protected:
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
    dialog->ChooseColour(wxColour(10, 20, 30));
    dialog->ChooseColour(wxColour());  // cancelled chooser
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(config->Read("/BorderDialog/Width", "?"), "12");
    EXPECT_EQ(config->ReadLong("/BorderDialog/Amplitude", 0), 10);
    EXPECT_EQ(config->ReadLong("/BorderDialog/Wavelength", 0), 20);
    EXPECT_EQ(config->ReadLong("/BorderDialog/Blue", 0), 30);
    dialog->Destroy();
    dialog = new imBorderDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetWidth(), 12);
    EXPECT_EQ(dialog->GetColour(), wxColour(10, 20, 30));
    Press(dialog, 4000);
    EXPECT_EQ(dialog->GetWidth(), 10);
    EXPECT_EQ(dialog->GetColour(), wxColour(0, 0, 0));
    dialog->Destroy();
}

TEST_F(EdgeDialogs, FrameWithAZeroBevelStaysOpenAndStoresNothing) {
    auto* dialog = new imFrameDialog(nullptr, image, wxNullBitmap);
    dialog->GetField(2)->SetValue("0");
    lvtest::LogCapture log;
    dialog->SetReturnCode(0);
    Press(dialog, wxID_OK);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_FALSE(config->HasEntry("/FrameDialog/Width"));
    dialog->GetField(2)->SetValue("3");
    dialog->GetField(3)->SetValue("5");
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog->GetInnerBevel(), 3);
    EXPECT_EQ(dialog->GetOuterBevel(), 5);
    EXPECT_EQ(config->Read("/FrameDialog/Inner", "?"), "3");
    EXPECT_EQ(config->Read("/FrameDialog/Outer", "?"), "5");
    dialog->Destroy();
}

TEST_F(EdgeDialogs, RaiseRemembersItsDirection) {
    config->Write("/RaiseDialog/Raise", 0L);
    auto* dialog = new imRaiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_FALSE(dialog->GetRaise());
    Press(dialog, 4000);
    EXPECT_TRUE(dialog->GetRaise());
    dialog->GetDirectionBox()->SetSelection(1);
    Press(dialog, wxID_OK);
    EXPECT_EQ(config->ReadLong("/RaiseDialog/Raise", 9), 0);
    EXPECT_EQ(config->Read("/RaiseDialog/Width", "?"), "10");
    dialog->Destroy();
}

}  // namespace
