// The rotate and resize dialogs (editor/operations/geometry_dialogs.h) and
// the resize dialog's linked fields (resize_fields.h).
#include "editor/operations/geometry_dialogs.h"

#include "editor/operations/resize_fields.h"
#include "foundation/rtype_ctrl.h"

#include "editor_test_util.h"
#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

// Tests the rotate and resize dialogs in two layers. The ResizeFields tests call the linking
// functions on plain strings: imInitialResizeFields fills all fields, a test overwrites one, and
// imResizeFieldEdited recomputes those that depend on it. The GeometryDialogs tests build real
// dialogs, type or choose values and send a button event through Press, then read the results, the
// return code and what was saved in the configuration. Results such as m_degrees are read after Ok
// has been pressed.
void Press(wxWindow* dialog, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(event);
}

// ---------------------------------------------------------------------------
// Linked fields, without a window.

TEST(ResizeFields, OpeningStateFollowsThePixelSize) {
    // The print size is pixels divided by resolution: 1024 / 72 = 14.2222 and 768 / 72 = 10.6667.
    // Computed numbers have four decimals and are padded to eight characters, so the leading
    // blanks are part of the expected text.
    imResizeFields f = imInitialResizeFields("1024", "768", true, 1024, 768, 72.0);
    EXPECT_EQ(f.pixelHeight, "768");
    EXPECT_EQ(f.percentWidth, "100.0000");
    EXPECT_EQ(f.percentHeight, "100.0000");
    EXPECT_EQ(f.printWidth, " 14.2222");
    EXPECT_EQ(f.printHeight, " 10.6667");
    EXPECT_EQ(f.resolution, " 72.0000");
    EXPECT_EQ(f.aspectRatio, "  1.3333");
    // A remembered width with the ratio kept replaces the remembered height.
    f = imInitialResizeFields("800", "600", true, 2000, 1000, 0.0);
    EXPECT_EQ(f.aspectRatio, "  2.0000");
    EXPECT_EQ(f.pixelHeight, "400");
    EXPECT_EQ(f.percentHeight, " 40.0000");
    f = imInitialResizeFields("800", "600", false, 2000, 1000, 0.0);
    EXPECT_EQ(f.pixelHeight, "600");
    EXPECT_EQ(f.percentHeight, " 60.0000");
}

TEST(ResizeFields, AnEditRewritesTheOtherRepresentations) {
    struct Case {
        imResizeField field;
        const char* text;
        bool keep;
        // Each pair holds the width first, then the height.
        const char* pixel[2];
        // In the resolution case the percentages follow from the rounded print size: 3.4133 x 300
        // = 1023.99, which is 99.9990 percent of 1024, while 2.5600 x 300 is exactly 768.
        const char* percent[2];
        const char* print[2];
    } cases[] = {
        {imResizeField::PixelWidth,
         "800",
         true,
         {"800", "600"},
         {" 78.1250", " 78.1250"},
         {" 11.1111", "  8.3333"}},
        {imResizeField::Resolution,
         "300",
         true,
         {"1024", "768"},
         {" 99.9990", "100.0000"},
         {"  3.4133", "  2.5600"}},
        {imResizeField::PercentWidth,
         "50",
         true,
         {"512", "384"},
         {"50", "50"},
         {"  7.1111", "  5.3333"}},
        {imResizeField::PixelWidth,
         "512",
         false,
         {"512", "768"},
         {" 50.0000", "100.0000"},
         {"  7.1111", " 10.6667"}},
        {imResizeField::PixelWidth,
         "",
         true,
         {"", "768"},
         {"100.0000", "100.0000"},
         {" 14.2222", " 10.6667"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an unscaled 1024 x 768 image at 72 per inch, so an edit never
        // builds on the previous one.
        imResizeFields f = imInitialResizeFields("1024", "768", c.keep, 1024, 768, 72.0);
        // Stands in for typing: the text has to be in its field before imResizeFieldEdited is told
        // which field changed. The edited field keeps the text as typed, so "50" is not padded to
        // " 50.0000".
        switch (c.field) {
            case imResizeField::PixelWidth:
                f.pixelWidth = c.text;
                break;
            case imResizeField::Resolution:
                f.resolution = c.text;
                break;
            case imResizeField::PercentWidth:
                f.percentWidth = c.text;
                break;
            default:
                break;
        }
        imResizeFieldEdited(f, c.field, 1024, 768);
        EXPECT_EQ(f.pixelWidth, c.pixel[0]) << c.text;
        EXPECT_EQ(f.pixelHeight, c.pixel[1]) << c.text;
        EXPECT_EQ(f.percentWidth, c.percent[0]) << c.text;
        EXPECT_EQ(f.percentHeight, c.percent[1]) << c.text;
        EXPECT_EQ(f.printWidth, c.print[0]) << c.text;
        EXPECT_EQ(f.printHeight, c.print[1]) << c.text;
    }
}

TEST(ResizeFields, ZeroDivisorsAndHugeResultsLeaveTheTargetsAlone) {
    imResizeFields f = imInitialResizeFields("1024", "768", true, 1024, 768, 72.0);
    f.resolution = "0";
    // The print size would be pixels divided by zero, so the old text stays.
    imResizeFieldEdited(f, imResizeField::Resolution, 1024, 768);
    EXPECT_EQ(f.printWidth, " 14.2222");
    f.aspectRatio = "0";
    // Here the height would be the width divided by zero, so it stays at 768.
    imResizeFieldEdited(f, imResizeField::AspectRatio, 1024, 768);
    EXPECT_EQ(f.pixelHeight, "768");
    f = imInitialResizeFields("1024", "768", true, 1024, 768, 72.0);
    // 999999999 inches at 20000 per inch are about 2 x 10^13 pixels, far over the int limit of
    // 2147483647.
    f.resolution = "20000";
    f.printWidth = "999999999";
    imResizeFieldEdited(f, imResizeField::PrintWidth, 1024, 768);
    EXPECT_EQ(f.pixelWidth, "1024");  // beyond the int range: not written
    // With an image of 0 x 0 there is nothing to take a percentage of, so the field is left empty.
    imResizeFields empty = imInitialResizeFields("0", "0", true, 0, 0, 72.0);
    EXPECT_EQ(empty.percentWidth, "");
}

// ---------------------------------------------------------------------------
// The windows.

class GeometryDialogs : public ::testing::Test {
protected:
    // Each test gets its own fixture and so an empty configuration. The dialogs work on the global
    // one, which keeps remembered choices from passing between tests.
    edtest::ScopedConfig config;
};

TEST_F(GeometryDialogs, RotateGivesASignedAngleAndRemembersItsChoices) {
    auto* dialog = new imRotateDialog(nullptr);
    EXPECT_TRUE(dialog->GetAngleButton(0)->GetValue());
    EXPECT_EQ(dialog->GetDegreesField()->GetValue(), "1");
    Press(dialog, wxID_OK);
    EXPECT_DOUBLE_EQ(dialog->m_degrees, 90.0);
    // The fallbacks 9 and "?" are values the dialog does not store here, so a key that was never
    // written cannot pass for a saved 0.
    EXPECT_EQ(config->ReadLong("/RotateDialog/Dir", 9), 0);
    EXPECT_EQ(config->ReadLong("/RotateDialog/Option", 9), 0);
    EXPECT_EQ(config->Read("/RotateDialog/Degrees", "?"), "1");
    dialog->Destroy();

    struct Case {
        bool left;
        int option;
        const char* text;
        double degrees;
    } cases[] = {{true, 1, "1", -180.0},
                 {false, 3, "45.5", 45.5},
                 {true, 3, "359.99", -359.99},
                 {false, 2, "12", 270.0}};
    // Left makes the angle negative. Options 1 and 2 give 180 and 270 whatever the text says, and
    // option 3 takes the text itself. The text is saved in either case: with option 2, "12" gives
    // 270 degrees and "12" is still remembered.
    for (const Case& c : cases) {
        dialog = new imRotateDialog(nullptr);
        (c.left ? dialog->GetLeftButton() : static_cast<wxRadioButton*>(dialog->FindWindow(4005)))
            ->SetValue(true);
        dialog->GetAngleButton(c.option)->SetValue(true);
        dialog->GetDegreesField()->SetValue(c.text);
        Press(dialog, wxID_OK);
        EXPECT_DOUBLE_EQ(dialog->m_degrees, c.degrees);
        EXPECT_EQ(config->Read("/RotateDialog/Degrees", "?"), c.text);
        dialog->Destroy();
    }
    // The last run is remembered: Right, 270.
    dialog = new imRotateDialog(nullptr);
    EXPECT_TRUE(dialog->GetAngleButton(2)->GetValue());
    EXPECT_FALSE(dialog->GetLeftButton()->GetValue());
    dialog->Destroy();
}

TEST_F(GeometryDialogs, RotateWithABadAngleStaysOpenAndAStrayOptionMeansFree) {
    // Both values must be stored before the dialog is built, since it reads them then. There is no
    // button 7, so the free angle is chosen, and a direction of 2 counts as left.
    config->Write("/RotateDialog/Option", 7L);
    config->Write("/RotateDialog/Dir", 2L);
    auto* dialog = new imRotateDialog(nullptr);
    EXPECT_TRUE(dialog->GetAngleButton(3)->GetValue());
    EXPECT_TRUE(dialog->GetLeftButton()->GetValue());
    dialog->GetDegreesField()->SetValue("400");
    // Must exist before Ok is pressed, to catch the error message the refusal logs.
    lvtest::LogCapture log;
    // Clears the return code, so the check below sees only what this press sets.
    dialog->SetReturnCode(0);
    Press(dialog, wxID_OK);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(log.Errors().empty());
    // A refused Ok must not save anything either, so the key is still missing.
    EXPECT_EQ(config->Read("/RotateDialog/Degrees", "?"), "?");
    dialog->Destroy();
}

TEST_F(GeometryDialogs, ResizeUnchangedGivesTheImagesOwnSizeAndResolution) {
    imImage image = edtest::GradientImage(40, 30);
    auto* dialog = new imResizeDialog(nullptr, image);
    EXPECT_EQ(dialog->GetPixelSize(), wxSize(40, 30));
    // An image without a resolution shows 72 per inch but hands back its
    // own, so the caller sees nothing to do.
    EXPECT_EQ(dialog->GetFields().resolution, " 72.0000");
    EXPECT_EQ(dialog->GetResolution(), image.GetXResolution());
    EXPECT_EQ(dialog->GetResolutionUnits(), image.GetResolutionUnits());
    EXPECT_EQ(dialog->GetFilter(), 0);
    Press(dialog, wxID_OK);
    // Ok remembers the size even when nothing was edited.
    EXPECT_EQ(config->Read("/imResizeDialog/PixelWidth", "?"), "40");
    EXPECT_EQ(config->ReadLong("/imResizeDialog/MaintainAspectRatio", 9), 1);
    dialog->Destroy();
}

// Every box shows its whole number (a print size of "31.5000" inches and a
// resolution of "20000.0000" included), and the dialog passes the layout check.
TEST_F(GeometryDialogs, ResizeBoxesShowTheirWholeNumbers) {
    // At 72 per inch a width of 2268 pixels prints as exactly 31.5 inches.
    imImage image = edtest::GradientImage(2268, 1500);
    auto* dialog = new imResizeDialog(nullptr, image);
    dialog->Show();
    lvtest::Pump();
    dialog->TypeInto(imResizeDialog::ID_RESOLUTION, "72");
    // 999 percent is just under the tenfold limit, which makes the linked boxes show long numbers
    // while the layout is checked.
    dialog->TypeInto(imResizeDialog::ID_PERCENT_WIDTH, "999");
    lvtest::Pump();
    lvtest::ExpectCleanLayout(dialog);
    for (int id : {imResizeDialog::ID_PIXEL_WIDTH, imResizeDialog::ID_PERCENT_WIDTH,
                   imResizeDialog::ID_PRINT_WIDTH, imResizeDialog::ID_PRINT_HEIGHT,
                   imResizeDialog::ID_RESOLUTION}) {
        auto* box = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
        ASSERT_NE(box, nullptr) << id;
        // Measures the longest text a box has to hold, not its present value, so the check does
        // not depend on the numbers just typed.
        const wxString widest = id == imResizeDialog::ID_RESOLUTION ? "20000.0000" : "1000.0000";
        const int text = box->GetTextExtent(widest).x;
        EXPECT_GE(box->GetClientSize().x, text) << id << ": " << box->GetValue().utf8_string();
    }
    dialog->Destroy();
}

// Rotate and Resize put their buttons in the toolkit's order, as every other
// dialog does: Help at the left, then Cancel, then Ok at the right.
TEST_F(GeometryDialogs, ButtonsFollowTheToolkitsOrder) {
    imImage image = edtest::GradientImage(40, 30);
    // The two dialogs have different types, so the list names the common base. Both are built
    // before the first pass begins.
    for (wxDialog* dialog : std::initializer_list<wxDialog*>{new imRotateDialog(nullptr),
                                                             new imResizeDialog(nullptr, image)}) {
        SCOPED_TRACE(dialog->GetTitle().utf8_string());
        dialog->Show();
        lvtest::Pump();
        wxWindow* help = dialog->FindWindow(wxID_HELP);
        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        ASSERT_TRUE(help != nullptr && cancel != nullptr && ok != nullptr);
        // Screen positions are comparable even if the buttons do not share a parent window.
        EXPECT_LT(help->GetScreenPosition().x, cancel->GetScreenPosition().x);
        EXPECT_LT(cancel->GetScreenPosition().x, ok->GetScreenPosition().x);
        lvtest::ExpectCleanLayout(dialog);
        dialog->Destroy();
        // Destroy only schedules the deletion; running the events lets it happen before the next
        // dialog is shown.
        lvtest::Pump();
    }
}

TEST_F(GeometryDialogs, ResizeLinksWhileTypingAndRefusesAnEnlargementBeyondTenTimes) {
    imImage image = edtest::GradientImage(100, 100);
    auto* dialog = new imResizeDialog(nullptr, image);
    // The image is square, so with the ratio kept the height follows to 50 as well.
    dialog->TypeInto(imResizeDialog::ID_PIXEL_WIDTH, "50");
    EXPECT_EQ(dialog->GetPixelSize(), wxSize(50, 50));
    EXPECT_EQ(dialog->GetFields().percentWidth, " 50.0000");
    dialog->TypeInto(imResizeDialog::ID_RESOLUTION, "300");
    // Once a resolution has been typed, the dialog returns that value in pixels per inch, and no
    // longer the image's own value and units.
    EXPECT_EQ(dialog->GetResolution(), 300.0);
    EXPECT_EQ(dialog->GetResolutionUnits(), static_cast<int>(PixelsPerInchResolution));
    // 2000 pixels are twenty times the image's 100. The field accepts this while typing, and only
    // Ok refuses it, without saving the width.
    dialog->TypeInto(imResizeDialog::ID_PIXEL_WIDTH, "2000");
    EXPECT_EQ(dialog->GetFields().percentWidth, "2000.0000");
    lvtest::LogCapture log;
    dialog->SetReturnCode(0);
    Press(dialog, wxID_OK);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(config->Read("/imResizeDialog/PixelWidth", "?"), "?");
    // Exactly ten times is still allowed, and the same dialog can be corrected and accepted after
    // a refusal.
    dialog->TypeInto(imResizeDialog::ID_PIXEL_WIDTH, "1000");
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(config->Read("/imResizeDialog/PixelWidth", "?"), "1000");
    dialog->Destroy();
}

}  // namespace
