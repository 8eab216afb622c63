// The thumbnail size dialog driven through its controls' events: fields and
// sliders in step, the lock, and what OK and Cancel leave in the caller's
// texts.
#include "admin/thumbnail_size_dialog.h"

#include "admin/photheca_properties.h"

#include "admin_fixture.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

using namespace admintest;

namespace {

// Looks up the dialog's controls once and keeps plain pointers to them. The dialog owns the
// controls, so this object must not be used after the dialog is gone.
struct Controls {
    explicit Controls(wxWindow* dialog)
        : widthText(Find<wxTextCtrl>(dialog, ID_THUMB_WIDTH_TEXT)),
          heightText(Find<wxTextCtrl>(dialog, ID_THUMB_HEIGHT_TEXT)),
          widthSlider(Find<wxSlider>(dialog, ID_THUMB_WIDTH_SLIDER)),
          heightSlider(Find<wxSlider>(dialog, ID_THUMB_HEIGHT_SLIDER)) {
        // The lock is found by its type among the direct children rather than by an id, and stays
        // null if there is no check box.
        for (wxWindow* child : dialog->GetChildren())
            if (auto* box = dynamic_cast<wxCheckBox*>(child)) lock = box;
    }
    // Moves a slider as the user drags it.
    void Drag(wxSlider* slider, int position) {
        // Setting a slider's value from code sends no event, so the scroll event of a drag is
        // built here and handed to the slider's handler.
        slider->SetValue(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    // Gives text/slider for the width and then for the height, so one comparison covers all four
    // controls.
    wxString State() const {
        return wxString::Format("%s/%d %s/%d", widthText->GetValue(), widthSlider->GetValue(),
                                heightText->GetValue(), heightSlider->GetValue());
    }
    wxTextCtrl* widthText;
    wxTextCtrl* heightText;
    wxSlider* widthSlider;
    wxSlider* heightSlider;
    wxCheckBox* lock = nullptr;
};

}  // namespace

TEST(ThumbnailSizeDialogTest, FieldsAndSlidersFollowEachOtherAndTheLock) {
    enum Source { WIDTH_SLIDER, HEIGHT_SLIDER, WIDTH_TEXT, HEIGHT_TEXT };
    // With the lock on, the typed text is copied as it stands, blank included, while the slider
    // takes its number. An empty field counts as 0, and the slider stops at its lower end, 25.
    const struct {
        const char* name;
        bool locked;
        Source source;
        const char* input;  // text typed, or slider position
        const char* expected;
    } cases[] = {
        {"width slider", false, WIDTH_SLIDER, "200", "200/200 96/96"},
        {"height slider", false, HEIGHT_SLIDER, "40", "128/128 40/40"},
        {"width slider, locked", true, WIDTH_SLIDER, "200", "200/200 200/200"},
        {"height slider, locked", true, HEIGHT_SLIDER, "40", "40/40 40/40"},
        {"width typed", false, WIDTH_TEXT, "150", "150/150 96/96"},
        {"height typed, locked", true, HEIGHT_TEXT, "77", "77/77 77/77"},
        {"width typed with blanks, locked", true, WIDTH_TEXT, " 64", " 64/64  64/64"},
        {"height typed, not yet a number", false, HEIGHT_TEXT, "", "128/128 /25"},
    };
    for (const auto& c : cases) {
        wxString width = "128", height = "96";
        ThumbnailSizeDialog dialog(nullptr, &width, &height);
        Controls controls(&dialog);
        ASSERT_NE(nullptr, controls.lock);
        dialog.InitDialog();
        // The lock does not make the caller's two values equal by itself.
        EXPECT_EQ("128/128 96/96", controls.State()) << c.name;
        // Setting the check box from code sends no event, so the lock takes effect only with the
        // change that follows.
        controls.lock->SetValue(c.locked);
        const long position = wxAtol(c.input);
        switch (c.source) {
            case WIDTH_SLIDER:
                controls.Drag(controls.widthSlider, static_cast<int>(position));
                break;
            case HEIGHT_SLIDER:
                controls.Drag(controls.heightSlider, static_cast<int>(position));
                break;
            case WIDTH_TEXT:
                // Unlike the slider, a text control does send its change event when SetValue is
                // called, so nothing has to be sent by hand.
                controls.widthText->SetValue(c.input);
                break;
            case HEIGHT_TEXT:
                controls.heightText->SetValue(c.input);
                break;
        }
        EXPECT_EQ(c.expected, controls.State()) << c.name;
    }
}

TEST(ThumbnailSizeDialogTest, OkHandsBackCheckedTextsAndCancelKeepsThem) {
    // The lock outlives a dialog and earlier tests may have changed it, so the starting state is
    // read instead of assumed.
    const bool lockedBefore = ThumbnailSizeDialog::IsLocked();
    {
        wxString width = "128", height = "128";
        ThumbnailSizeDialog dialog(nullptr, &width, &height);
        Controls controls(&dialog);
        dialog.InitDialog();
        EXPECT_EQ(lockedBefore, controls.lock->GetValue());
        // With the lock off, the width typed next stays out of the height field, and the two can
        // later take different values.
        controls.lock->SetValue(false);
        controls.widthText->SetValue("300");  // above 256
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        EXPECT_TRUE(log.Mentions("between")) << "the field's range is reported";
        EXPECT_EQ("128", width) << "nothing handed back";
        // 25 and 256 are the two ends of the allowed range, and both must be accepted.
        controls.widthText->SetValue("25");
        controls.heightText->SetValue("256");
        Press(&dialog, wxID_OK);  // the framework's Ok: checks, then transfers
        // Compares numbers, so the exact text handed back, such as blanks around it, does not
        // matter.
        EXPECT_EQ(25, LeadingNumber(width));
        EXPECT_EQ(256, LeadingNumber(height));
    }
    EXPECT_FALSE(ThumbnailSizeDialog::IsLocked()) << "the lock is kept for the program run";
    {
        wxString width = "100", height = "90";
        ThumbnailSizeDialog dialog(nullptr, &width, &height);
        Controls controls(&dialog);
        dialog.InitDialog();
        EXPECT_FALSE(controls.lock->GetValue());
        // With the lock on, typing 60 changes both fields, so Cancel has two edited texts and a
        // changed lock to discard.
        controls.lock->SetValue(true);
        controls.widthText->SetValue("60");
        Press(&dialog, wxID_CANCEL);
        EXPECT_EQ("100", width);
        EXPECT_EQ("90", height);
    }
    EXPECT_FALSE(ThumbnailSizeDialog::IsLocked()) << "Cancel keeps the lock as it was";
}

TEST(ThumbSizeLinkTest, LeadingNumberReadsAsAPlainDecimalConversion) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so 12.5 gives 12. Without digits the result is 0, and a number too large for an int
    // ends at 2147483647 instead of wrapping.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"128", 128}, {"  64", 64}, {"-3", -3}, {"+7x", 7},
                 {"12.5", 12}, {"", 0},      {"abc", 0}, {"9999999999999", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(c.value, LeadingNumber(c.text)) << c.text;
}
