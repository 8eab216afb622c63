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

#include <functional>
#include <memory>
#include <string>

namespace {

using Factory = std::function<imPreviewingDialog*(const imImage&)>;
// The image object's own call with the accessors' values, as the editor's
// command makes it.
using Direct = std::function<imImage(imPreviewingDialog*, imImage&)>;

struct DialogCase {
    const char* name;
    Factory make;
    std::vector<const char*> defaultTexts;
    std::vector<int> defaultSliders;
    Direct direct;  // null: the operation is random (noise)
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

template <typename D>
Factory Make() {
    return [](const imImage& image) { return new D(nullptr, image, wxNullBitmap); };
}

template <typename D>
D* As(imPreviewingDialog* d) {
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
             return i.HSL(h->GetHue(), h->GetSaturation(), h->GetLightness());
         }},
        {"Levels",
         Make<imLevelsDialog>(),
         {"0", "1.0", "255"},
         {0, 10, 255},
         [](imPreviewingDialog* d, imImage& i) {
             auto* l = As<imLevelsDialog>(d);
             return i.Level(l->GetBlackPoint(), l->GetMidPoint(), l->GetWhitePoint());
         }},
        {"Gamma",
         Make<imGammaDialog>(),
         {"1.0", "1.0", "1.0"},
         {100, 100, 100},
         [](imPreviewingDialog* d, imImage& i) {
             auto* g = As<imGammaDialog>(d);
             return i.Gamma(g->GetRed(), g->GetGreen(), g->GetBlue());
         }},
        {"Blur",
         Make<imBlurDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Blur(b->GetRadius(), b->GetSigma());
         }},
        {"Emboss",
         Make<imEmbossDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Emboss(b->GetRadius(), b->GetSigma());
         }},
        {"GaussianBlur",
         Make<imGaussianBlurDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.GaussianBlur(b->GetRadius(), b->GetSigma());
         }},
        {"Sharpen",
         Make<imSharpenDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Sharpen(b->GetRadius(), b->GetSigma());
         }},
        {"Charcoal",
         Make<imCharcoalDialog>(),
         {"    0", "    3"},
         {0, 300},
         [](imPreviewingDialog* d, imImage& i) {
             auto* b = As<imRadiusSigmaDialog>(d);
             return i.Charcoal(b->GetRadius(), b->GetSigma());
         }},
        {"Edge",
         Make<imEdgeDialog>(),
         {"    0"},
         {0},
         [](imPreviewingDialog* d, imImage& i) {
             return i.Edge(As<imRadiusDialog>(d)->GetRadius());
         }},
        {"MedianFilter",
         Make<imMedianFilterDialog>(),
         {"    0"},
         {0},
         [](imPreviewingDialog* d, imImage& i) {
             return i.MedianFilter(As<imRadiusDialog>(d)->GetRadius());
         }},
        {"ReduceNoise",
         Make<imReduceNoiseDialog>(),
         {"    0"},
         {10},
         [](imPreviewingDialog* d, imImage& i) {
             return i.ReduceNoise(As<imRadiusDialog>(d)->GetRadius());
         }},
        {"Spread", Make<imSpreadDialog>(), {"    0"}, {0}, nullptr},
        {"OilPaint",
         Make<imOilPaintDialog>(),
         {"    1"},
         {100},
         [](imPreviewingDialog* d, imImage& i) {
             return i.OilPaint(As<imRadiusDialog>(d)->GetRadius());
         }},
        {"Unsharp",
         Make<imUnsharpDialog>(),
         {"2.0", "2.0", "100", "0"},
         {20, 20, 100, 0},
         [](imPreviewingDialog* d, imImage& i) {
             auto* u = As<imUnsharpDialog>(d);
             return i.UnsharpMask(u->GetRadius(), u->GetSigma(), u->GetAmount(), u->GetThreshold());
         }},
        {"AddNoise", Make<imAddNoiseDialog>(), {}, {}, nullptr},
        {"Implode",
         Make<imImplodeDialog>(),
         {"50.0"},
         {500},
         [](imPreviewingDialog* d, imImage& i) {
             return i.Implode(As<imImplodeDialog>(d)->GetAmount());
         }},
        {"Solarize",
         Make<imSolarizeDialog>(),
         {"127"},
         {127},
         [](imPreviewingDialog* d, imImage& i) {
             return i.Solarize(As<imSolarizeDialog>(d)->GetThreshold());
         }},
        {"Swirl",
         Make<imSwirlDialog>(),
         {"1.0"},
         {1},
         [](imPreviewingDialog* d, imImage& i) {
             return i.Swirl(As<imSwirlDialog>(d)->GetAmount());
         }},
        {"Wave",
         Make<imWaveDialog>(),
         {"1.0", "32"},
         {10, 32},
         [](imPreviewingDialog* d, imImage& i) {
             auto* w = As<imWaveDialog>(d);
             return i.Wave(w->GetAmplitude(), w->GetWavelength());
         }},
        {"Threshold",
         Make<imThresholdDialog>(),
         {"0", "0", "0", "0"},
         {1, 1, 1, 1},
         [](imPreviewingDialog* d, imImage& i) {
             auto* t = As<imThresholdDialog>(d);
             return i.ChannelThreshold(t->GetRed(), t->GetGreen(), t->GetBlue(), t->GetOpacity());
         }},
        {"MotionBlur",
         Make<imMotionBlurDialog>(),
         {"2.0", "2.0", "0"},
         {20, 20, 0},
         [](imPreviewingDialog* d, imImage& i) {
             auto* m = As<imMotionBlurDialog>(d);
             return i.MotionBlur(m->GetRadius(), m->GetSigma(), m->GetAngle());
         }},
        {"Colorize",
         Make<imColorizeDialog>(),
         {"50"},
         {50},
         [](imPreviewingDialog* d, imImage& i) {
             auto* c = As<imColorizeDialog>(d);
             return i.Colorize(c->GetOpacity(), c->GetColour());
         }},
        {"Shade",
         Make<imShadeDialog>(),
         {"180", "180"},
         {180, 180},
         [](imPreviewingDialog* d, imImage& i) {
             auto* s = As<imShadeDialog>(d);
             return i.Shade(s->GetGray(), s->GetAzimuth(), s->GetElevation());
         }},
    };
}

class PreviewingDialogs : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override { image = edtest::GradientImage(64, 48); }
    std::unique_ptr<imPreviewingDialog, void (*)(imPreviewingDialog*)> Open() {
        return {GetParam().make(image), [](imPreviewingDialog* d) { d->Destroy(); }};
    }
    edtest::ScopedConfig config;
    imImage image;
};

void Press(wxWindow* dialog, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(event);
}

void Type(wxTextCtrl* field, const wxString& text) {
    field->SetValue(text);  // raises the text event a keystroke would
}

TEST_P(PreviewingDialogs, FirstUseShowsTheDefaultsWithThePreviewOff) {
    auto dialog = Open();
    const DialogCase& c = GetParam();
    ASSERT_EQ(dialog->GetSettings().rows.size(), c.defaultTexts.size());
    for (size_t i = 0; i < c.defaultTexts.size(); ++i) {
        EXPECT_EQ(dialog->GetFieldText(i), c.defaultTexts[i]) << i;
        EXPECT_EQ(dialog->GetSlider(i)->GetValue(), c.defaultSliders[i]) << i;
    }
    EXPECT_FALSE(dialog->GetPreviewPanel()->IsPreviewEnabled());
    EXPECT_FALSE(dialog->IsPreviewTimerRunning());
}

// The preview and the editor's command use one operation with one set of
// values: the preview of the whole (small) image equals the image object's
// call with the accessors' values.
TEST_P(PreviewingDialogs, PreviewEqualsTheImageObjectsCallWithTheAccessorsValues) {
    auto dialog = Open();
    imImage filtered = dialog->Filter(image, dialog->GetValues());
    ASSERT_TRUE(filtered.Ok()) << filtered.GetErrorReason();
    imImage source(image);
    if (GetParam().direct) {
        imImage direct = GetParam().direct(dialog.get(), source);
        EXPECT_TRUE(edtest::SamePixels(filtered, direct));
    }
    dialog->GetPreviewPanel()->EnablePreview(true);
    dialog->DoPreview(true);
    EXPECT_EQ(dialog->GetPreviewRuns(), 1);
    EXPECT_TRUE(dialog->GetPreviewPanel()->GetPreviewWindow()->HasPreview());
}

TEST_P(PreviewingDialogs, OkStoresTheTextsAndTheNextDialogShowsThem) {
    const DialogCase& c = GetParam();
    {
        auto dialog = Open();
        dialog->GetPreviewPanel()->EnablePreview(true);
        for (size_t i = 0; i < c.defaultTexts.size(); ++i) {
            // Move each slider one step: the field follows in its own form.
            wxSlider* slider = dialog->GetSlider(i);
            int position = slider->GetValue() < slider->GetMax() ? slider->GetValue() + 1
                                                                 : slider->GetValue() - 1;
            slider->SetValue(position);
            wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
            scroll.SetEventObject(slider);
            dialog->GetEventHandler()->ProcessEvent(scroll);
        }
        if (!c.defaultTexts.empty()) {
            EXPECT_TRUE(dialog->IsPreviewTimerRunning());
        }
        std::vector<wxString> texts;
        for (size_t i = 0; i < c.defaultTexts.size(); ++i) texts.push_back(dialog->GetFieldText(i));
        Press(dialog.get(), wxID_OK);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
        EXPECT_FALSE(dialog->IsPreviewTimerRunning());  // no preview after the end
        const imDialogSettings& s = dialog->GetSettings();
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(config->Read(s.group + "/" + s.rows[i].key, "?"), texts[i]);
        }
        EXPECT_EQ(config->ReadLong(s.group + "/DoPreview", 9), 1);
        auto again = Open();
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(again->GetFieldText(i), texts[i]);
        EXPECT_TRUE(again->GetPreviewPanel()->IsPreviewEnabled());
        EXPECT_TRUE(again->IsPreviewTimerRunning());
    }
}

TEST_P(PreviewingDialogs, OkWithABadValueStaysOpenAndStoresNothing) {
    const DialogCase& c = GetParam();
    if (c.defaultTexts.empty()) GTEST_SKIP() << "no typed value";
    auto dialog = Open();
    edtest::ErrorLog log;
    // With "Auto Radius" ticked the radius field is not checked.
    const imDialogSettings& settings = dialog->GetSettings();
    for (size_t i = 0; i < settings.checks.size(); ++i) {
        if (settings.checks[i].key == "AutoRadius") dialog->GetCheck(i)->SetValue(false);
    }
    wxTextCtrl* field = dialog->GetField(c.defaultTexts.size() - 1);
    Type(field, "99999");  // out of every range
    dialog->SetReturnCode(0);
    Press(dialog.get(), wxID_OK);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(log.errors.empty());
    const imDialogSettings& s = dialog->GetSettings();
    EXPECT_FALSE(config->HasEntry(s.group + "/DoPreview"));
}

TEST_P(PreviewingDialogs, UnforcedPreviewSkipsUnchangedValuesAndDefaultsPreviewAtOnce) {
    auto dialog = Open();
    dialog->DoPreview(true);  // preview off: nothing
    EXPECT_EQ(dialog->GetPreviewRuns(), 0);
    dialog->GetPreviewPanel()->EnablePreview(true);
    dialog->DoPreview(false);
    int first = dialog->GetPreviewRuns();
    dialog->DoPreview(false);
    EXPECT_EQ(dialog->GetPreviewRuns(), first);  // same values
    dialog->DoPreview(true);
    EXPECT_EQ(dialog->GetPreviewRuns(), first + 1);  // forced
    const DialogCase& c = GetParam();
    if (c.defaultTexts.empty()) return;
    Type(dialog->GetField(0), dialog->GetSettings().rows[0].defaultText == "1.0" ? "2" : "1");
    EXPECT_TRUE(dialog->IsPreviewTimerRunning());
    int before = dialog->GetPreviewRuns();
    Press(dialog.get(), 4000);  // Defaults: back to the previewed values or not, at once
    EXPECT_EQ(dialog->GetFieldText(0), c.defaultTexts[0]);
    EXPECT_LE(dialog->GetPreviewRuns(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(All, PreviewingDialogs, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Linked fields of single dialogs.

class LinkedFields : public ::testing::Test {
protected:
    edtest::ScopedConfig config;
    imImage image = edtest::GradientImage(64, 48);
};

void Scroll(imPreviewingDialog* dialog, size_t row, int position) {
    wxSlider* slider = dialog->GetSlider(row);
    slider->SetValue(position);
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
    event.SetEventObject(slider);
    dialog->GetEventHandler()->ProcessEvent(event);
}

TEST_F(LinkedFields, GammaLinkMovesTheOtherChannelsByTheSameDifferenceWithinBounds) {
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
        dialog->GetCheck(0)->SetValue(false);
        for (size_t i = 0; i < 3; ++i) Type(dialog->GetField(i), c.start[i]);
        dialog->GetCheck(0)->SetValue(c.link);
        Scroll(dialog, c.row, c.position);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dialog->GetFieldText(i), c.end[i]) << i;
        dialog->Destroy();
    }
    // Typed values: the difference is taken from the slider before the edit.
    auto* dialog = new imGammaDialog(nullptr, image, wxNullBitmap);
    Type(dialog->GetField(0), "");
    EXPECT_EQ(dialog->GetSlider(0)->GetValue(), 20);
    EXPECT_EQ(dialog->GetFieldText(1), "0.20");
    Type(dialog->GetField(0), "2");
    EXPECT_EQ(dialog->GetSlider(0)->GetValue(), 200);
    EXPECT_EQ(dialog->GetFieldText(1), "2.00");
    Type(dialog->GetField(0), "0.29");
    EXPECT_EQ(dialog->GetSlider(0)->GetValue(), 28);
    dialog->Destroy();
}

TEST_F(LinkedFields, SliderAndFieldFormsOfEachDialog) {
    auto* hsl = new imHSLDialog(nullptr, image, wxNullBitmap);
    Scroll(hsl, 0, 5);
    EXPECT_EQ(hsl->GetFieldText(0), "  5.00");
    Scroll(hsl, 1, -100);
    EXPECT_DOUBLE_EQ(hsl->GetSaturation(), 0.0);
    Type(hsl->GetField(0), "-12.7");
    EXPECT_EQ(hsl->GetSlider(0)->GetValue(), -12);
    EXPECT_DOUBLE_EQ(hsl->GetHue(), -12.7);
    hsl->Destroy();

    auto* levels = new imLevelsDialog(nullptr, image, wxNullBitmap);
    Scroll(levels, 1, 37);
    EXPECT_EQ(levels->GetFieldText(1), "3.70");
    Type(levels->GetField(1), "0.25");
    EXPECT_EQ(levels->GetSlider(1)->GetValue(), 3);  // rounded when typed
    Scroll(levels, 0, 7);
    EXPECT_EQ(levels->GetFieldText(0), "  7");
    EXPECT_EQ(levels->GetBlackPoint(), 7);
    levels->Destroy();

    auto* blur = new imBlurDialog(nullptr, image, wxNullBitmap);
    blur->GetCheck(0)->SetValue(false);
    Scroll(blur, 0, 257);
    EXPECT_EQ(blur->GetFieldText(0), "  2.6");
    EXPECT_EQ(blur->GetSlider(0)->GetValue(), 257);
    EXPECT_DOUBLE_EQ(blur->GetRadius(), 2.6);
    blur->GetCheck(0)->SetValue(true);
    EXPECT_DOUBLE_EQ(blur->GetRadius(), 0.0);
    blur->Destroy();

    auto* unsharp = new imUnsharpDialog(nullptr, image, wxNullBitmap);
    Scroll(unsharp, 0, 155);
    EXPECT_EQ(unsharp->GetFieldText(0), "   16");
    Type(unsharp->GetField(2), "50");
    EXPECT_DOUBLE_EQ(unsharp->GetAmount(), 0.5);
    unsharp->Destroy();

    auto* implode = new imImplodeDialog(nullptr, image, wxNullBitmap);
    Scroll(implode, 0, 505);
    EXPECT_EQ(implode->GetFieldText(0), "50.5");
    Scroll(implode, 0, 1);
    EXPECT_DOUBLE_EQ(implode->GetAmount(), 0.001);
    implode->Destroy();

    auto* wave = new imWaveDialog(nullptr, edtest::GradientImage(640, 10), wxNullBitmap);
    EXPECT_EQ(wave->GetFieldText(1), "320");
    EXPECT_EQ(wave->GetSlider(1)->GetMax(), 640);
    Scroll(wave, 0, 1000);
    EXPECT_EQ(wave->GetFieldText(0), "100.0");
    wave->Destroy();

    auto* spread = new imSpreadDialog(nullptr, image, wxNullBitmap);
    imImage two = imImage(image).Spread(2);
    EXPECT_TRUE(spread->Filter(image, {2.9}).Ok());
    EXPECT_EQ(spread->Filter(image, {2.9}).GetWidth(), two.GetWidth());
    spread->Destroy();
}

TEST_F(LinkedFields, AutoRadiusSkipsTheRadiusCheckSoReduceNoiseOpensAndConfirms) {
    auto* dialog = new imReduceNoiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_TRUE(dialog->GetCheck(0)->GetValue());
    EXPECT_EQ(dialog->GetFieldText(0), "    0");  // below the field's minimum of 0.1
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(config->Read("/ReduceNoiseDialog/Radius", "?"), "    0");
    EXPECT_EQ(config->ReadLong("/ReduceNoiseDialog/AutoRadius", 9), 1);
    dialog->Destroy();
    // Unticked, the same text is checked and refused.
    config->Write("/ReduceNoiseDialog/AutoRadius", 0L);
    config->DeleteEntry("/ReduceNoiseDialog/DoPreview");
    dialog = new imReduceNoiseDialog(nullptr, image, wxNullBitmap);
    edtest::ErrorLog log;
    dialog->SetReturnCode(0);
    Press(dialog, wxID_OK);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    dialog->Destroy();
}

TEST_F(LinkedFields, AddNoiseStoresTheListIndexAndHoldsABadOneToTheFirstEntry) {
    config->Write("/AddNoiseDialog/NoiseType", 5L);
    auto* dialog = new imAddNoiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetNoiseTypeCombo()->GetSelection(), 5);
    EXPECT_EQ(dialog->GetNoiseType(), static_cast<int>(PoissonNoise));
    dialog->GetNoiseTypeCombo()->SetSelection(3);
    Press(dialog, wxID_OK);
    EXPECT_EQ(config->ReadLong("/AddNoiseDialog/NoiseType", 0), 3);
    dialog->Destroy();
    config->Write("/AddNoiseDialog/NoiseType", 42L);
    dialog = new imAddNoiseDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetNoiseTypeCombo()->GetSelection(), 0);
    dialog->Destroy();
}

TEST_F(LinkedFields, ColorizeKeepsItsColourInTheBorrowedKeys) {
    config->Write("/ColorizeDialog/Amplitude", 255L);
    config->Write("/ColorizeDialog/Wavelength", 255L);
    config->Write("/ColorizeDialog/Blue", 255L);
    auto* dialog = new imColorizeDialog(nullptr, image, wxNullBitmap);
    EXPECT_EQ(dialog->GetColour(), wxColour(255, 255, 255));
    EXPECT_EQ(dialog->GetColourButton()->GetForegroundColour(), *wxBLACK);
    dialog->ChooseColour(wxColour());  // a cancelled chooser changes nothing
    EXPECT_EQ(dialog->GetColour(), wxColour(255, 255, 255));
    dialog->ChooseColour(wxColour(10, 20, 30));
    Press(dialog, wxID_OK);
    EXPECT_EQ(config->ReadLong("/ColorizeDialog/Amplitude", 0), 10);
    EXPECT_EQ(config->ReadLong("/ColorizeDialog/Wavelength", 0), 20);
    EXPECT_EQ(config->ReadLong("/ColorizeDialog/Blue", 0), 30);
    dialog->Destroy();
}

TEST_F(LinkedFields, ThresholdKeepsItsLevelsInTheBorrowedKeysAndPassesThemUnscaled) {
    auto* dialog = new imThresholdDialog(nullptr, image, wxNullBitmap);
    const char* keys[] = {"Radius", "Sigma", "Amount", "Threshold"};
    const char* texts[] = {"10", "20", "128", "255"};
    for (int i = 0; i < 4; ++i) Type(dialog->GetField(i), texts[i]);
    EXPECT_EQ(dialog->GetOpacity(), 255);
    Press(dialog, wxID_OK);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(config->Read(wxString("/ThresholdDialog/") + keys[i], "?"), texts[i]);
    }
    dialog->Destroy();
}

}  // namespace
