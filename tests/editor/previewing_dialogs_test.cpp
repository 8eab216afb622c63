// The previewing operation dialogs (adjust_dialogs.h, filter_dialogs.h,
// effect_dialogs.h, channel_dialogs.h) on their shared base: first-use
// values, stored settings, OK with a bad value, the preview cycle and each
// dialog's linked fields.
#include "editor/filter_preview.h"
#include "editor/operations/adjust_dialogs.h"
#include "editor/operations/channel_dialogs.h"
#include "editor/operations/effect_dialogs.h"
#include "editor/operations/filter_dialogs.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/slider.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Factory = std::function<imPreviewingDialog*(const imImage&)>;
// The image object's own call with the accessors' values, as the editor's
// command makes it.
using Direct = std::function<imImage(imPreviewingDialog*, imImage&)>;

// One dialog of the parameterised suite. The lists run in step: entry i of each belongs to the
// dialog's row i, and the distinct lists must be as long as the default ones or the typed rows and
// the checks no longer match.
struct DialogCase {
    const char* name;
    Factory make;
    // Compared character by character, so the leading blanks of a padded form such as "    3"
    // count.
    std::vector<const char*> defaultTexts;
    // Whole slider positions, in each dialog's own steps: "    3" stands at 300 in hundredths,
    // "2.0" at 20 in tenths, "127" at 127.
    std::vector<int> defaultSliders;
    Direct direct;  // null: the operation is random (noise)
    // Texts in range that differ from each other and from the defaults, and
    // the accessors' values they stand for, so that two arguments passed
    // swapped or read from the wrong field give another picture.
    std::vector<const char*> distinctTexts;
    // Compared with the leading entries of GetValues(), so a dialog may return further values
    // after those of its rows.
    std::vector<double> distinctValues;
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

template <typename D>
Factory Make() {
    // The dialog has no parent to delete it, so whoever calls the factory must call Destroy() on
    // it.
    return [](const imImage& image) { return new D(nullptr, image, wxNullBitmap); };
}

template <typename D>
D* As(imPreviewingDialog* d) {
    // An unchecked downcast: the D given here must be the class that the same case's Make builds,
    // or one of its bases, as imRadiusSigmaDialog is for the blurs.
    return static_cast<D*>(d);
}

std::vector<DialogCase> Cases() {
    return {
        {"HSL",
         Make<imHSLDialog>(),
         {"0", "0", "0"},
         {0, 0, 0},
         [](imPreviewingDialog* d, imImage& i) {
             auto* h = As<imHSLDialog>(d);
             // The hue passes as typed, while the other two become factors around 1: "-20" gives 1
             // - 20 / 100 = 0.8 and "30" gives 1.3.
             return i.HSL(h->GetHue(), h->GetSaturation(), h->GetLightness());
         },
         {"10", "-20", "30"},
         {10, 0.8, 1.3}},
        {"Levels",
         Make<imLevelsDialog>(),
         {"0", "1.0", "255"},
         {0, 10, 255},
         [](imPreviewingDialog* d, imImage& i) {
             auto* l = As<imLevelsDialog>(d);
             return i.Level(l->GetBlackPoint(), l->GetMidPoint(), l->GetWhitePoint());
         },
         {"20", "1.5", "200"},
         {20, 1.5, 200}},
        {"Gamma",
         Make<imGammaDialog>(),
         {"1.0", "1.0", "1.0"},
         {100, 100, 100},
         [](imPreviewingDialog* d, imImage& i) {
             auto* g = As<imGammaDialog>(d);
             return i.Gamma(g->GetRed(), g->GetGreen(), g->GetBlue());
         },
         {"0.5", "1.5", "2.5"},
         {0.5, 1.5, 2.5}},
        {"Blur",
         Make<imBlurDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Blur(b->GetRadius(), b->GetSigma());
         },
         {"2", "1"},
         {2, 1}},
        {"Emboss",
         Make<imEmbossDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Emboss(b->GetRadius(), b->GetSigma());
         },
         {"2", "1"},
         {2, 1}},
        {"GaussianBlur",
         Make<imGaussianBlurDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.GaussianBlur(b->GetRadius(), b->GetSigma());
         },
         {"2", "1"},
         {2, 1}},
        {"Sharpen",
         Make<imSharpenDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Sharpen(b->GetRadius(), b->GetSigma());
         },
         {"2", "1"},
         {2, 1}},
        {"Charcoal",
         Make<imCharcoalDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Charcoal(b->GetRadius(), b->GetSigma());
         },
         {"2", "1"},
         {2, 1}},
        {"Edge",
         Make<imEdgeDialog>(),
         {"    0"},
         {0},
         [](imPreviewingDialog* d, imImage& i) {
             return i.Edge(As<imRadiusDialog>(d)->GetRadius());
         },
         {"2"},
         {2}},
        {"MedianFilter",
         Make<imMedianFilterDialog>(),
         {"    0"},
         {0},
         [](imPreviewingDialog* d, imImage& i) {
             return i.MedianFilter(As<imRadiusDialog>(d)->GetRadius());
         },
         {"2"},
         {2}},
        {"ReduceNoise",
         Make<imReduceNoiseDialog>(),
         {"    0"},
         {10},
         [](imPreviewingDialog* d, imImage& i) {
             // The text starts at 0 but the slider at 10: 0 lies below this field's minimum of
             // 0.1, which is position 10 in hundredths.
             return i.ReduceNoise(As<imRadiusDialog>(d)->GetRadius());
         },
         {"2"},
         {2}},
        {"Spread", Make<imSpreadDialog>(), {"    0"}, {0}, nullptr, {"2"}, {2}},
        {"OilPaint",
         Make<imOilPaintDialog>(),
         {"    1"},
         {100},
         [](imPreviewingDialog* d, imImage& i) {
             return i.OilPaint(As<imRadiusDialog>(d)->GetRadius());
         },
         {"2"},
         {2}},
        {"Unsharp",
         Make<imUnsharpDialog>(),
         {"2.0", "2.0", "100", "0"},
         {20, 20, 100, 0},
         [](imPreviewingDialog* d, imImage& i) {
             auto* u = As<imUnsharpDialog>(d);
             // The amount is typed in percent and passed as a fraction, "150" as 1.5; the
             // threshold passes unchanged.
             return i.UnsharpMask(u->GetRadius(), u->GetSigma(), u->GetAmount(), u->GetThreshold());
         },
         {"1.5", "3", "150", "10"},
         {1.5, 3, 1.5, 10}},
        {"AddNoise", Make<imAddNoiseDialog>(), {}, {}, nullptr, {}, {}},
        {"Implode",
         Make<imImplodeDialog>(),
         {"50.0"},
         {500},
         [](imPreviewingDialog* d, imImage& i) {
             // The typed percentage is passed as a fraction, "30" as 0.3, while the slider counts
             // tenths of a percent, 500 for "50.0".
             return i.Implode(As<imImplodeDialog>(d)->GetAmount());
         },
         {"30"},
         {0.3}},
        {"Solarize",
         Make<imSolarizeDialog>(),
         {"127"},
         {127},
         [](imPreviewingDialog* d, imImage& i) {
             return i.Solarize(As<imSolarizeDialog>(d)->GetThreshold());
         },
         {"100"},
         {100}},
        {"Swirl",
         Make<imSwirlDialog>(),
         {"1.0"},
         {1},
         [](imPreviewingDialog* d, imImage& i) {
             return i.Swirl(As<imSwirlDialog>(d)->GetAmount());
         },
         {"45"},
         {45}},
        {"Wave",
         Make<imWaveDialog>(),
         {"1.0", "32"},
         {10, 32},
         [](imPreviewingDialog* d, imImage& i) {
             auto* w = As<imWaveDialog>(d);
             // The first-use wavelength of 32 depends on the fixture's image: it is half its width
             // of 64, so another image size needs another default here.
             return i.Wave(w->GetAmplitude(), w->GetWavelength());
         },
         {"3", "20"},
         {3, 20}},
        {"Threshold",
         Make<imThresholdDialog>(),
         {"0", "0", "0", "0"},
         {1, 1, 1, 1},
         [](imPreviewingDialog* d, imImage& i) {
             auto* t = As<imThresholdDialog>(d);
             return i.ChannelThreshold(t->GetRed(), t->GetGreen(), t->GetBlue(), t->GetOpacity());
         },
         {"50", "100", "150", "200"},
         {50, 100, 150, 200}},
        {"MotionBlur",
         Make<imMotionBlurDialog>(),
         {"2.0", "2.0", "0"},
         {20, 20, 0},
         [](imPreviewingDialog* d, imImage& i) {
             auto* m = As<imMotionBlurDialog>(d);
             return i.MotionBlur(m->GetRadius(), m->GetSigma(), m->GetAngle());
         },
         {"3", "1.5", "30"},
         {3, 1.5, 30}},
        {"Colorize",
         Make<imColorizeDialog>(),
         {"50"},
         {50},
         [](imPreviewingDialog* d, imImage& i) {
             auto* c = As<imColorizeDialog>(d);
             // Only the opacity has a text row. The colour is read from the dialog as it opened,
             // so the distinct values do not cover it.
             return i.Colorize(c->GetOpacity(), c->GetColour());
         },
         {"30"},
         {30}},
        {"Shade",
         Make<imShadeDialog>(),
         {"180", "180"},
         {180, 180},
         [](imPreviewingDialog* d, imImage& i) {
             auto* s = As<imShadeDialog>(d);
             // Gray has no text row either; the direct call takes whatever the opened dialog
             // answers, and only the two angles are typed.
             return i.Shade(s->GetGray(), s->GetAzimuth(), s->GetElevation());
         },
         {"30", "60"},
         {30, 60}},
    };
}

class PreviewingDialogs : public ::testing::TestWithParam<DialogCase> {
protected:
    // Small enough to be filtered whole in each case, and wider than high, so that swapped sides
    // would show.
    void SetUp() override { image = edtest::GradientImage(64, 48); }
    std::unique_ptr<imPreviewingDialog, void (*)(imPreviewingDialog*)> Open() {
        // The deleter calls Destroy(), the way wxWidgets ends a top-level window, instead of a
        // plain delete. As a local of the test body, the dialog is released before the fixture's
        // config and image.
        return {GetParam().make(image), [](imPreviewingDialog* d) { d->Destroy(); }};
    }
    // The settings the dialogs read when built and write on Ok. Each test has its own fixture and
    // so its own config, and nothing one case stores reaches the next.
    edtest::ScopedConfig config;
    imImage image;
};

void Press(wxWindow* dialog, int id) {
    // The event goes straight to the dialog's handler and is processed before the call returns. No
    // pointer, visible window or event loop is needed, and the result can be checked on the next
    // line.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(event);
}

void Type(wxTextCtrl* field, const wxString& text) {
    // The whole text is replaced in one step. ChangeValue() would set it without an event, and
    // sliders, linked fields and the preview timer would not follow.
    field->SetValue(text);  // raises the text event a keystroke would
}

TEST_P(PreviewingDialogs, FirstUseShowsTheDefaultsWithThePreviewOff) {
    auto dialog = Open();
    const DialogCase& c = GetParam();
    // An ASSERT, because the loop indexes the dialog's rows by the case's list; a different count
    // has to stop the test before a row that does not exist is asked for.
    ASSERT_EQ(dialog->GetSettings().rows.size(), c.defaultTexts.size());
    for (size_t i = 0; i < c.defaultTexts.size(); ++i) {
        EXPECT_EQ(dialog->GetFieldText(i), c.defaultTexts[i]) << i;
        EXPECT_EQ(dialog->GetSlider(i)->GetValue(), c.defaultSliders[i]) << i;
    }
    EXPECT_FALSE(dialog->GetPreviewPanel()->IsPreviewEnabled());
    EXPECT_FALSE(dialog->IsPreviewTimerRunning());
}

// Unticks the check boxes that tie values together or stand in for one
// ("Auto Radius", "Link"), then types the case's distinct texts.
void TypeDistinctValues(imPreviewingDialog* dialog, const DialogCase& c) {
    // With "Auto Radius" ticked the radius accessor returns 0 whatever the field says, and with
    // "Link" ticked typing one gamma channel shifts the other two. Either would spoil the distinct
    // values, so this has to come before the typing. SetValue() on a check box sends no event; the
    // dialog has to read the new state by itself.
    const imDialogSettings& settings = dialog->GetSettings();
    for (size_t i = 0; i < settings.checks.size(); ++i) {
        if (settings.checks[i].key == "AutoRadius" || settings.checks[i].key == "Link")
            dialog->GetCheck(i)->SetValue(false);
    }
    for (size_t i = 0; i < c.distinctTexts.size(); ++i)
        Type(dialog->GetField(i), c.distinctTexts[i]);
}

// The preview and the editor's command use one operation with one set of
// values: the preview of the whole (small) image equals the image object's
// call with the accessors' values. The values differ from each other, so an
// argument passed in another place gives another picture.
TEST_P(PreviewingDialogs, PreviewEqualsTheImageObjectsCallWithTheAccessorsValues) {
    const DialogCase& c = GetParam();
    auto dialog = Open();
    ASSERT_EQ(c.distinctTexts.size(), c.defaultTexts.size());
    TypeDistinctValues(dialog.get(), c);
    const std::vector<double> values = dialog->GetValues();
    // At least as many, not exactly as many: the loop compares only the values that belong to
    // typed rows.
    ASSERT_GE(values.size(), c.distinctValues.size());
    for (size_t i = 0; i < c.distinctValues.size(); ++i)
        EXPECT_DOUBLE_EQ(values[i], c.distinctValues[i]) << "the accessor of row " << i;
    // Filter is called directly with the values, without the timer or the preview window, so this
    // compares the operation alone.
    imImage filtered = dialog->Filter(image, values);
    ASSERT_TRUE(filtered.Ok()) << filtered.GetErrorReason();
    // The direct call takes a non-const image, so it gets an object of its own; `image` is needed
    // again as the untouched reference.
    imImage source(image);
    // Two runs of a random operation differ, so those cases only have to succeed. For the others
    // the second check matters too: if the values left the picture unchanged, the first would pass
    // even with wrong arguments.
    if (c.direct) {
        imImage direct = c.direct(dialog.get(), source);
        EXPECT_TRUE(edtest::SamePixels(filtered, direct));
        EXPECT_FALSE(edtest::SamePixels(filtered, image)) << "the values change the picture";
    }
    dialog->GetPreviewPanel()->EnablePreview(true);
    // The count of 1 shows that neither typing with the preview off nor switching it on ran
    // anything. No events are pumped before the checks, so the result has to be in place when
    // DoPreview returns.
    dialog->DoPreview(true);
    EXPECT_EQ(dialog->GetPreviewRuns(), 1);
    EXPECT_TRUE(dialog->GetPreviewPanel()->GetPreviewWindow()->HasPreview());
}

TEST_P(PreviewingDialogs, OkStoresTheTextsAndTheNextDialogShowsThem) {
    const DialogCase& c = GetParam();
    {
        auto dialog = Open();
        // Switched on before the sliders move, since the timer is expected to run after a move
        // only while the preview is on. It also gives Ok a switch state that differs from first
        // use.
        dialog->GetPreviewPanel()->EnablePreview(true);
        for (size_t i = 0; i < c.defaultTexts.size(); ++i) {
            // Move each slider one step: the field follows in its own form.
            wxSlider* slider = dialog->GetSlider(i);
            // A slider already at its maximum, such as the white point at 255, steps down instead;
            // stepping up would leave it where it is and test nothing.
            int position = slider->GetValue() < slider->GetMax() ? slider->GetValue() + 1
                                                                 : slider->GetValue() - 1;
            // Setting a slider from code sends no scroll event, so the one a drag would send is
            // built by hand with the same position.
            slider->SetValue(position);
            wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
            scroll.SetEventObject(slider);
            dialog->GetEventHandler()->ProcessEvent(scroll);
        }
        // Add Noise has no rows, so nothing was moved and no timer was started.
        if (!c.defaultTexts.empty()) {
            EXPECT_TRUE(dialog->IsPreviewTimerRunning());
        }
        // Read only after the last move, because the ticked gamma link lets a later slider change
        // an earlier field. Taking the texts from the fields also spares this test the form of
        // each dialog.
        std::vector<wxString> texts;
        for (size_t i = 0; i < c.defaultTexts.size(); ++i) texts.push_back(dialog->GetFieldText(i));
        Press(dialog.get(), wxID_OK);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
        // A timer left running would start a preview for a dialog that has already ended.
        EXPECT_FALSE(dialog->IsPreviewTimerRunning());  // no preview after the end
        const imDialogSettings& s = dialog->GetSettings();
        for (size_t i = 0; i < texts.size(); ++i) {
            // The "?" tells a missing entry from a stored one. The text is stored as shown, blanks
            // included, not as a number formatted anew.
            EXPECT_EQ(config->Read(s.group + "/" + s.rows[i].key, "?"), texts[i]);
        }
        // The fallback 9 is neither switch state, so a missing entry cannot pass for a stored 1.
        EXPECT_EQ(config->ReadLong(s.group + "/DoPreview", 9), 1);
        // A second dialog on the same config shows the stored texts. As the stored switch is on,
        // it also starts its preview timer on opening, without any input.
        auto again = Open();
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(again->GetFieldText(i), texts[i]);
        EXPECT_TRUE(again->GetPreviewPanel()->IsPreviewEnabled());
        EXPECT_TRUE(again->IsPreviewTimerRunning());
    }
}

TEST_P(PreviewingDialogs, OkWithABadValueStaysOpenAndStoresNothing) {
    const DialogCase& c = GetParam();
    // Add Noise has no text field that could hold a bad value.
    if (c.defaultTexts.empty()) GTEST_SKIP() << "no typed value";
    auto dialog = Open();
    lvtest::LogCapture log;
    // With "Auto Radius" ticked the radius field is not checked.
    const imDialogSettings& settings = dialog->GetSettings();
    for (size_t i = 0; i < settings.checks.size(); ++i) {
        if (settings.checks[i].key == "AutoRadius") dialog->GetCheck(i)->SetValue(false);
    }
    // The last row is the one spoiled. In the dialogs with a radius alone that is the radius
    // itself, which is why "Auto Radius" had to be unticked first.
    wxTextCtrl* field = dialog->GetField(c.defaultTexts.size() - 1);
    Type(field, "99999");  // out of every range
    // Cleared first, so that the check after Ok sees what this press did and not a code left from
    // before.
    dialog->SetReturnCode(0);
    Press(dialog.get(), wxID_OK);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(log.Errors().empty());
    const imDialogSettings& s = dialog->GetSettings();
    // Ok also writes this entry when it succeeds, even for a dialog without rows, so its absence
    // stands for nothing having been stored.
    EXPECT_FALSE(config->HasEntry(s.group + "/DoPreview"));
}

TEST_P(PreviewingDialogs, UnforcedPreviewSkipsUnchangedValuesAndDefaultsPreviewAtOnce) {
    auto dialog = Open();
    // Forcing skips the comparison with the last values, but not the "Preview" switch.
    dialog->DoPreview(true);  // preview off: nothing
    EXPECT_EQ(dialog->GetPreviewRuns(), 0);
    dialog->GetPreviewPanel()->EnablePreview(true);
    dialog->DoPreview(false);
    // Recorded instead of expected as a number: the test leaves open whether the first unforced
    // call finds anything new, and only fixes that the second one does not.
    int first = dialog->GetPreviewRuns();
    dialog->DoPreview(false);
    EXPECT_EQ(dialog->GetPreviewRuns(), first);  // same values
    dialog->DoPreview(true);
    EXPECT_EQ(dialog->GetPreviewRuns(), first + 1);  // forced
    const DialogCase& c = GetParam();
    if (c.defaultTexts.empty()) return;
    TypeDistinctValues(dialog.get(), c);
    EXPECT_TRUE(dialog->IsPreviewTimerRunning());
    // This makes the distinct values the last previewed ones. Without it the defaults could still
    // count as already previewed, and the Defaults button would have nothing to run.
    dialog->DoPreview(true);  // the typed values are the previewed ones
    const int before = dialog->GetPreviewRuns();
    Press(dialog.get(), 4000);  // Defaults: other values, previewed at once
    for (size_t i = 0; i < c.defaultTexts.size(); ++i)
        EXPECT_EQ(dialog->GetFieldText(i), c.defaultTexts[i]) << i;
    EXPECT_EQ(dialog->GetPreviewRuns(), before + 1);
    // The second press sets the same defaults again. The count stays, so the button previews
    // through the unforced path that compares values.
    Press(dialog.get(), 4000);  // the previewed values again: nothing to do
    EXPECT_EQ(dialog->GetPreviewRuns(), before + 1);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits; a blank such as in "Gaussian Blur" would be rejected. Cases() only holds factories, so
// no dialog is built while the tests are registered.
INSTANTIATE_TEST_SUITE_P(All, PreviewingDialogs, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Linked fields of single dialogs.

class LinkedFields : public ::testing::Test {
protected:
    // Empty at the start of each test. What a test writes here before it builds a dialog is what
    // that dialog loads.
    edtest::ScopedConfig config;
    imImage image = edtest::GradientImage(64, 48);
};

// Moves a slider as a drag would. The position is set on the control and put in the event as well,
// so a handler sees the same value whichever it reads.
void Scroll(imPreviewingDialog* dialog, size_t row, int position) {
    wxSlider* slider = dialog->GetSlider(row);
    slider->SetValue(position);
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
    event.SetEventObject(slider);
    dialog->GetEventHandler()->ProcessEvent(event);
}

TEST_F(LinkedFields, GammaLinkMovesTheOtherChannelsByTheSameDifferenceWithinBounds) {
    // Positions are hundredths. From 1.00 to position 150 the difference is +0.50, so 4.80 would
    // become 5.30 and is held at 5.00. From 1.00 to 50 it is -0.50, so 0.30 is held at the lower
    // bound of 0.20. Without the link only the moved row changes.
    struct Case {
        bool link;
        const char* start[3];
        size_t row;
        int position;
        const char* end[3];
    } cases[] = {
        {true, {"1.00", "1.00", "1.00"}, 0, 150, {"1.50", "1.50", "1.50"}},
        {true, {"1.00", "4.80", "1.00"}, 0, 150, {"1.50", "5.00", "1.50"}},
        {true, {"1.00", "0.30", "1.00"}, 2, 50, {"0.50", "0.20", "0.50"}},
        {false, {"1.00", "1.00", "1.00"}, 1, 250, {"1.00", "2.50", "1.00"}},
    };
    for (const Case& c : cases) {
        auto* dialog = new imGammaDialog(nullptr, image, wxNullBitmap);
        // The link is off while the start values are typed, or each one would shift the channels
        // set before it. It has to be back in the case's state before the scroll.
        dialog->GetCheck(0)->SetValue(false);
        for (size_t i = 0; i < 3; ++i) Type(dialog->GetField(i), c.start[i]);
        dialog->GetCheck(0)->SetValue(c.link);
        Scroll(dialog, c.row, c.position);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dialog->GetFieldText(i), c.end[i]) << i;
        dialog->Destroy();
    }
    // Typed values: the difference is taken from the slider before the edit,
    // and the linked fields take the typed text's form.
    auto* dialog = new imGammaDialog(nullptr, image, wxNullBitmap);
    // An emptied field puts its slider at the lower bound, 20. That is 80 less than the starting
    // 100, so the linked channels fall from 1.0 to 0.2 as well.
    Type(dialog->GetField(0), "");
    EXPECT_EQ(dialog->GetSlider(0)->GetValue(), 20);
    EXPECT_EQ(dialog->GetFieldText(1), "0.2");
    // The difference now counts from 20, not from the first 100: 200 - 20 = 180, and 0.2 + 1.8 =
    // 2.
    Type(dialog->GetField(0), "2");
    EXPECT_EQ(dialog->GetSlider(0)->GetValue(), 200);
    EXPECT_EQ(dialog->GetFieldText(1), "2");
    Type(dialog->GetField(0), "0.29");
    // 28 and not 29: 0.29 x 100 is slightly below 29 in floating point, and the position is cut to
    // a whole number, not rounded.
    EXPECT_EQ(dialog->GetSlider(0)->GetValue(), 28);
    dialog->Destroy();
    // The typed form, with the hundredths where a linked value has them.
    struct Typed {
        // The linked value decides whether the typed form is enough. 1.00 to 2.2 adds 1.20, so
        // 1.37 becomes 2.57 and keeps both decimals beside "2.2". 4.50 with 1.00 added is held at
        // 5.00 and takes the two decimals of "2.00".
        const char* start[3];
        const char* typed;
        const char* end[3];
    } typedCases[] = {
        {{"1.00", "1.00", "1.00"}, "2.2", {"2.2", "2.2", "2.2"}},
        {{"1.00", "1.37", "1.00"}, "2.2", {"2.2", "2.57", "2.2"}},
        {{"1.00", "1.00", "4.50"}, "2.00", {"2.00", "2.00", "5.00"}},
        {{"1.50", "1.50", "1.50"}, "3", {"3", "3", "3"}},
    };
    for (const Typed& c : typedCases) {
        dialog = new imGammaDialog(nullptr, image, wxNullBitmap);
        dialog->GetCheck(0)->SetValue(false);
        for (size_t i = 0; i < 3; ++i) Type(dialog->GetField(i), c.start[i]);
        dialog->GetCheck(0)->SetValue(true);
        Type(dialog->GetField(0), c.typed);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dialog->GetFieldText(i), c.end[i]) << c.typed;
        dialog->Destroy();
    }
}

TEST_F(LinkedFields, SliderAndFieldFormsOfEachDialog) {
    auto* hsl = new imHSLDialog(nullptr, image, wxNullBitmap);
    // A slider move writes the field in the dialog's own padded form, here six characters with two
    // decimals; a typed text is not padded.
    Scroll(hsl, 0, 5);
    EXPECT_EQ(hsl->GetFieldText(0), "  5.00");
    Scroll(hsl, 1, -100);
    // -100 percent is the factor 1 - 100 / 100 = 0.
    EXPECT_DOUBLE_EQ(hsl->GetSaturation(), 0.0);
    Type(hsl->GetField(0), "-12.7");
    // The slider holds whole degrees and cuts toward zero, but the accessor reads the field, so
    // the fraction is not lost.
    EXPECT_EQ(hsl->GetSlider(0)->GetValue(), -12);
    EXPECT_DOUBLE_EQ(hsl->GetHue(), -12.7);
    hsl->Destroy();

    auto* levels = new imLevelsDialog(nullptr, image, wxNullBitmap);
    // The mid point slider counts tenths, so 37 is 3.70; typing works the other way, where 0.25 x
    // 10 = 2.5 goes to 3.
    Scroll(levels, 1, 37);
    EXPECT_EQ(levels->GetFieldText(1), "3.70");
    Type(levels->GetField(1), "0.25");
    EXPECT_EQ(levels->GetSlider(1)->GetValue(), 3);  // rounded when typed
    Scroll(levels, 0, 7);
    EXPECT_EQ(levels->GetFieldText(0), "  7");
    EXPECT_EQ(levels->GetBlackPoint(), 7);
    levels->Destroy();

    auto* blur = new imBlurDialog(nullptr, image, wxNullBitmap);
    // Unticked first, because the radius accessor gives 0 while "Auto Radius" is on, as the end of
    // this block shows.
    blur->GetCheck(0)->SetValue(false);
    Scroll(blur, 0, 257);
    // Position 257 is 2.57, shown with one decimal. The rewritten text does not pull the slider
    // back to 260, and the accessor returns the shown 2.6, not 2.57, so the user gets the value on
    // the screen.
    EXPECT_EQ(blur->GetFieldText(0), "  2.6");
    EXPECT_EQ(blur->GetSlider(0)->GetValue(), 257);
    EXPECT_DOUBLE_EQ(blur->GetRadius(), 2.6);
    blur->GetCheck(0)->SetValue(true);
    EXPECT_DOUBLE_EQ(blur->GetRadius(), 0.0);
    blur->Destroy();

    auto* unsharp = new imUnsharpDialog(nullptr, image, wxNullBitmap);
    Scroll(unsharp, 0, 155);
    // Position 155 is 15.5 in tenths, but the slider's form has no room for the fraction here and
    // rounds it.
    EXPECT_EQ(unsharp->GetFieldText(0), "   16");
    Type(unsharp->GetField(2), "50");
    EXPECT_DOUBLE_EQ(unsharp->GetAmount(), 0.5);
    unsharp->Destroy();

    auto* implode = new imImplodeDialog(nullptr, image, wxNullBitmap);
    Scroll(implode, 0, 505);
    EXPECT_EQ(implode->GetFieldText(0), "50.5");
    // The lowest step: one tenth of a percent, as a fraction 0.1 / 100 = 0.001.
    Scroll(implode, 0, 1);
    EXPECT_DOUBLE_EQ(implode->GetAmount(), 0.001);
    implode->Destroy();

    // The wavelength row depends on the image: with 640 columns the slider ends at 640 and the
    // first value is half of that, 320. The amplitude slider counts tenths whatever the size, so
    // 1000 is 100.0.
    auto* wave = new imWaveDialog(nullptr, edtest::GradientImage(640, 10), wxNullBitmap);
    EXPECT_EQ(wave->GetFieldText(1), "320");
    EXPECT_EQ(wave->GetSlider(1)->GetMax(), 640);
    Scroll(wave, 0, 1000);
    EXPECT_EQ(wave->GetFieldText(0), "100.0");
    wave->Destroy();

    // Spread is random, so its result is recognised by where its pixels come
    // from: every pixel of the gradient is unique, and each result pixel is
    // one from at most the whole-pixel radius away (2.9 spreads by 2).
    auto* spread = new imSpreadDialog(nullptr, image, wxNullBitmap);
    const imImage spreaded = spread->Filter(image, {2.9});
    ASSERT_TRUE(spreaded.Ok());
    ASSERT_EQ(spreaded.GetWidth(), image.GetWidth());
    ASSERT_EQ(spreaded.GetHeight(), image.GetHeight());
    // Looks up where a colour stood in the source, by red and green alone.
    std::map<std::pair<int, int>, wxPoint> origin;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const imPixel p = image.GetPixel(x, y);
            origin[{p.red, p.green}] = wxPoint(x, y);
        }
    // Proves that the colours are unique: a repeated one would overwrite its entry and leave fewer
    // than 64 x 48 = 3072, and the distances below would mean nothing.
    ASSERT_EQ(origin.size(), static_cast<size_t>(image.GetWidth() * image.GetHeight()));
    int farthest = 0, moved = 0;
    for (int y = 0; y < spreaded.GetHeight(); ++y)
        for (int x = 0; x < spreaded.GetWidth(); ++x) {
            const imPixel p = spreaded.GetPixel(x, y);
            auto found = origin.find({p.red, p.green});
            // An ASSERT, because `found` is dereferenced next. It also fails for a colour that
            // does not occur in the source, so the operation has to move pixels, not mix them.
            ASSERT_NE(found, origin.end()) << "a pixel of the picture at " << x << "," << y;
            // The larger of the two offsets, since the radius bounds each axis by itself: a pixel
            // from 2 across and 2 down is at distance 2, not 2.83.
            const int distance =
                std::max(std::abs(found->second.x - x), std::abs(found->second.y - y));
            farthest = std::max(farthest, distance);
            if (distance > 0) ++moved;
        }
    // Exactly 2: a radius of 2.9 rounded up would reach 3, and one that was ignored would leave 0.
    EXPECT_EQ(farthest, 2);
    // More than 1536 of the 3072 pixels have to come from elsewhere, so a picture with a few moved
    // pixels does not pass.
    EXPECT_GT(moved, image.GetWidth() * image.GetHeight() / 2);
    spread->Destroy();
}

TEST_F(LinkedFields, AutoRadiusSkipsTheRadiusCheckSoReduceNoiseOpensAndConfirms) {
    auto* dialog = new imReduceNoiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_TRUE(dialog->GetCheck(0)->GetValue());
    EXPECT_EQ(dialog->GetFieldText(0), "    0");  // below the field's minimum of 0.1
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    // The text is stored though it would fail the range check, and so the next dialog opens with
    // the same text.
    EXPECT_EQ(config->Read("/ReduceNoiseDialog/Radius", "?"), "    0");
    EXPECT_EQ(config->ReadLong("/ReduceNoiseDialog/AutoRadius", 9), 1);
    dialog->Destroy();
    // Unticked, the same text is checked and refused.
    config->Write("/ReduceNoiseDialog/AutoRadius", 0L);
    // Removes the stored switch, so the second dialog starts with its first-use preview state. The
    // radius entry stays, and the untick is the difference that makes Ok refuse.
    config->DeleteEntry("/ReduceNoiseDialog/DoPreview");
    dialog = new imReduceNoiseDialog(nullptr, image, wxNullBitmap);
    // Set up before the press, so that the range message is captured here.
    lvtest::LogCapture log;
    dialog->SetReturnCode(0);
    Press(dialog, wxID_OK);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    dialog->Destroy();
}

TEST_F(LinkedFields, AddNoiseStoresTheListIndexAndHoldsABadOneToTheFirstEntry) {
    // The entry is a position in the list. GetNoiseType() turns it into the library's constant,
    // PoissonNoise for 5, so reordering the list would change what stored settings mean.
    config->Write("/AddNoiseDialog/NoiseType", 5L);
    auto* dialog = new imAddNoiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetNoiseTypeCombo()->GetSelection(), 5);
    EXPECT_EQ(dialog->GetNoiseType(), static_cast<int>(PoissonNoise));
    dialog->GetNoiseTypeCombo()->SetSelection(3);
    Press(dialog, wxID_OK);
    EXPECT_EQ(config->ReadLong("/AddNoiseDialog/NoiseType", 0), 3);
    dialog->Destroy();
    // An index beyond the list falls back to entry 0, so the combo box still has a selection for
    // GetNoiseType() to translate.
    config->Write("/AddNoiseDialog/NoiseType", 42L);
    dialog = new imAddNoiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetNoiseTypeCombo()->GetSelection(), 0);
    dialog->Destroy();
}

TEST_F(LinkedFields, ColorizeKeepsItsColourInTheBorrowedKeys) {
    // Red is kept under Amplitude and green under Wavelength; only Blue has a key of its own name.
    // Renaming the keys would drop the colours users have stored.
    config->Write("/ColorizeDialog/Amplitude", 255L);
    config->Write("/ColorizeDialog/Wavelength", 255L);
    config->Write("/ColorizeDialog/Blue", 255L);
    auto* dialog = new imColorizeDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetColour(), wxColour(255, 255, 255));
    EXPECT_EQ(dialog->GetColourButton()->GetForegroundColour(), *wxBLACK);
    dialog->ChooseColour(wxColour());  // a cancelled chooser changes nothing
    EXPECT_EQ(dialog->GetColour(), wxColour(255, 255, 255));
    // Three different parts, so that each key read below shows which one it holds; the white used
    // before could not tell them apart.
    dialog->ChooseColour(wxColour(10, 20, 30));
    Press(dialog, wxID_OK);
    EXPECT_EQ(config->ReadLong("/ColorizeDialog/Amplitude", 0), 10);
    EXPECT_EQ(config->ReadLong("/ColorizeDialog/Wavelength", 0), 20);
    EXPECT_EQ(config->ReadLong("/ColorizeDialog/Blue", 0), 30);
    dialog->Destroy();
}

TEST_F(LinkedFields, ThresholdKeepsItsLevelsInTheBorrowedKeysAndPassesThemUnscaled) {
    auto* dialog = new imThresholdDialog(nullptr, image, wxNullBitmap);
    // In row order: red, green, blue and opacity are stored under these four keys. The arrays run
    // in step with the dialog's rows.
    const char* keys[] = {"Radius", "Sigma", "Amount", "Threshold"};
    const char* texts[] = {"10", "20", "128", "255"};
    for (int i = 0; i < 4; ++i) Type(dialog->GetField(i), texts[i]);
    // The typed level comes back as it is, with no scaling to a fraction or to the library's own
    // pixel range.
    EXPECT_EQ(dialog->GetOpacity(), 255);
    Press(dialog, wxID_OK);
    for (int i = 0; i < 4; ++i) {
        // The wxString is needed for the joining, since two plain character pointers cannot be
        // added.
        EXPECT_EQ(config->Read(wxString("/ThresholdDialog/") + keys[i], "?"), texts[i]);
    }
    dialog->Destroy();
}

}  // namespace
