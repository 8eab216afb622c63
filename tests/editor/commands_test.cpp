// The command table: every edit command does its operation, and its undo
// gives back exactly the pixels it started from.
#include "editor/image_commands.h"
#include "editor/image_document.h"

#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

namespace edtest {
namespace {

// Runs edit commands through a document's command processor, the way undo history is built, and
// checks the pictures that come out. A table pairs each command with the same operation called
// directly on an image, and one parameterized test takes every row through Submit, Undo and Redo.
// A second fixture holds one document and chains single commands on it, so that sizes, resolution
// and channel values can be checked against known numbers. Expected pixels come from
// TestPicture(), so the tests rely on it giving the same picture at each call.
struct CommandCase {
    // Compared with the command's GetName(), and its letters and digits also become the test's
    // name, so two rows must differ in more than punctuation.
    const char* name;  // the display name
    // Returns a new command bound to the given document. The caller submits it and must not delete
    // it, as the command processor takes it over.
    std::function<imImageDocCmd*(imImageDocument*)> make;
    // The image object's own call with the command's values; null for the
    // random operations, whose pixels cannot be foretold.
    std::function<imImage(imImage&)> direct;
};

// Each row writes its values twice, once for the command and once for the direct call, and a
// change to one needs the same change in the other. Where the two interfaces differ, the row shows
// the mapping: Resize with filter 0 must equal Sample(8, 6), and the contrast flag true must equal
// Contrast(1).
const CommandCase kCommands[] = {
    {"Crop", [](imImageDocument* d) { return new imImageCropCmd(d, wxRect(2, 1, 8, 6)); },
     [](imImage& i) { return i.Crop(2, 1, 8, 6); }},
    {"Horizontal Mirror", [](imImageDocument* d) { return new imImageHMirrorCmd(d); },
     [](imImage& i) { return i.Flop(); }},
    {"Vertical Mirror", [](imImageDocument* d) { return new imImageVMirrorCmd(d); },
     [](imImage& i) { return i.Flip(); }},
    {"Rotate", [](imImageDocument* d) { return new imImageRotateCmd(d, 90); },
     [](imImage& i) { return i.Rotate(90); }},
    {"Resize", [](imImageDocument* d) { return new imImageResizeCmd(d, 8, 6, 0, 150, 1); },
     [](imImage& i) { return i.Sample(8, 6); }},
    {"Increase Contrast", [](imImageDocument* d) { return new imImageContrastCmd(d, true); },
     [](imImage& i) { return i.Contrast(1); }},
    {"Decrease Contrast", [](imImageDocument* d) { return new imImageContrastCmd(d, false); },
     [](imImage& i) { return i.Contrast(0); }},
    {"Negate", [](imImageDocument* d) { return new imImageNegateCmd(d, false); },
     [](imImage& i) { return i.Negate(false); }},
    {"Normalize", [](imImageDocument* d) { return new imImageNormalizeCmd(d); },
     [](imImage& i) { return i.Normalize(); }},
    {"Equalize", [](imImageDocument* d) { return new imImageEqualizeCmd(d); },
     [](imImage& i) { return i.Equalize(); }},
    {"Hue/Saturation/Lightness",
     [](imImageDocument* d) { return new imImageHSLCmd(d, 30, 1.2, 0.9); },
     [](imImage& i) { return i.HSL(30, 1.2, 0.9); }},
    {"Levels", [](imImageDocument* d) { return new imImageLevelsCmd(d, 20, 1.0, 220); },
     [](imImage& i) { return i.Level(20, 1.0, 220); }},
    {"Gamma Correction", [](imImageDocument* d) { return new imImageGammaCmd(d, 1.5, 1.0, 0.7); },
     [](imImage& i) { return i.Gamma(1.5, 1.0, 0.7); }},
    {"Blur", [](imImageDocument* d) { return new imImageBlurCmd(d, 1, 0.5); },
     [](imImage& i) { return i.Blur(1, 0.5); }},
    {"Emboss", [](imImageDocument* d) { return new imImageEmbossCmd(d, 1, 0.5); },
     [](imImage& i) { return i.Emboss(1, 0.5); }},
    {"Gaussian Blur", [](imImageDocument* d) { return new imImageGaussianBlurCmd(d, 1, 0.5); },
     [](imImage& i) { return i.GaussianBlur(1, 0.5); }},
    {"Sharpen", [](imImageDocument* d) { return new imImageSharpenCmd(d, 1, 0.5); },
     [](imImage& i) { return i.Sharpen(1, 0.5); }},
    {"Enhance", [](imImageDocument* d) { return new imImageEnhanceCmd(d); },
     [](imImage& i) { return i.Enhance(); }},
    {"Despeckle", [](imImageDocument* d) { return new imImageDespeckleCmd(d); },
     [](imImage& i) { return i.Despeckle(); }},
    {"Edge Detect", [](imImageDocument* d) { return new imImageEdgeCmd(d, 1); },
     [](imImage& i) { return i.Edge(1); }},
    {"Median Filter", [](imImageDocument* d) { return new imImageMedianFilterCmd(d, 1); },
     [](imImage& i) { return i.MedianFilter(1); }},
    {"Reduce Noise", [](imImageDocument* d) { return new imImageReduceNoiseCmd(d, 1); },
     [](imImage& i) { return i.ReduceNoise(1); }},
    {"Spread", [](imImageDocument* d) { return new imImageSpreadCmd(d, 2.9); }, nullptr},
    {"Unsharp Mask",
     [](imImageDocument* d) { return new imImageUnsharpMaskCmd(d, 1, 0.5, 1.0, 0); },
     [](imImage& i) { return i.UnsharpMask(1, 0.5, 1.0, 0); }},
    {"Add Noise", [](imImageDocument* d) { return new imImageAddNoiseCmd(d, GaussianNoise); },
     nullptr},
    {"Oil Paint", [](imImageDocument* d) { return new imImageOilPaintCmd(d, 1); },
     [](imImage& i) { return i.OilPaint(1); }},
    {"Charcoal", [](imImageDocument* d) { return new imImageCharcoalCmd(d, 1, 0.5); },
     [](imImage& i) { return i.Charcoal(1, 0.5); }},
    {"Implode", [](imImageDocument* d) { return new imImageImplodeCmd(d, 0.5); },
     [](imImage& i) { return i.Implode(0.5); }},
    {"Solarize", [](imImageDocument* d) { return new imImageSolarizeCmd(d, 128); },
     [](imImage& i) { return i.Solarize(128); }},
    {"Swirl", [](imImageDocument* d) { return new imImageSwirlCmd(d, 90); },
     [](imImage& i) { return i.Swirl(90); }},
    {"Colorize",
     [](imImageDocument* d) { return new imImageColorizeCmd(d, 50, wxColour(0, 0, 255)); },
     [](imImage& i) { return i.Colorize(50, 0, 0, 255); }},
    {"Wave", [](imImageDocument* d) { return new imImageWaveCmd(d, 2, 8); },
     [](imImage& i) { return i.Wave(2, 8); }},
    {"Threshold", [](imImageDocument* d) { return new imImageThresholdCmd(d, 128, 128, 128, 0); },
     [](imImage& i) { return i.ChannelThreshold(128, 128, 128, 0); }},
    {"Motion Blur", [](imImageDocument* d) { return new imImageMotionBlurCmd(d, 2, 1, 45); },
     [](imImage& i) { return i.MotionBlur(2, 1, 45); }},
    {"Shade", [](imImageDocument* d) { return new imImageShadeCmd(d, true, 30, 30); },
     [](imImage& i) { return i.Shade(true, 30, 30); }},
    {"Border", [](imImageDocument* d) { return new imImageBorderCmd(d, 2, 3, 255, 0, 0, 255); },
     [](imImage& i) { return i.Border(2, 3, 255, 0, 0, 255); }},
    {"Frame",
     [](imImageDocument* d) { return new imImageFrameCmd(d, 6, 6, 1, 1, 128, 128, 128, 255); },
     [](imImage& i) { return i.Frame(6, 6, 1, 1, 128, 128, 128, 255); }},
    {"Raise", [](imImageDocument* d) { return new imImageRaiseCmd(d, 2, 2, true); },
     [](imImage& i) { return i.Raise(2, 2, true); }},
    {"Reduce/Increase Colors",
     [](imImageDocument* d) { return new imImageSetImageTypeCmd(d, PaletteType, 16); },
     [](imImage& i) { return i.Quantize(16, true); }},
};

class Commands : public EditorTest, public ::testing::WithParamInterface<CommandCase> {};

// The steps build on each other: Undo needs the submitted command in the history, and Redo needs
// the undone one. The ASSERTs stop the test where going on would mean nothing.
TEST_P(Commands, DoChangesTheDocumentAndUndoRestoresItExactly) {
    const CommandCase& c = GetParam();
    auto document = std::make_unique<imImageDocument>();
    const imImage original = TestPicture();
    document->SetImage(original);
    // A document constructed directly, not through a document template, has no processor until one
    // is set. The document owns it from here and deletes it, with the commands it stores.
    document->SetCommandProcessor(document->OnCreateCommandProcessor());
    wxCommandProcessor* history = document->GetCommandProcessor();

    // The raw pointer stays usable below only because Submit is asserted: wxCommandProcessor
    // deletes a command whose Do fails and keeps one that succeeds.
    imImageDocCmd* command = c.make(document.get());
    EXPECT_EQ(command->GetName(), c.name);
    ASSERT_TRUE(history->Submit(command)) << c.name;
    const imImage result = document->GetImage();
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(result != original) << "a new picture, the old one untouched";
    if (c.direct) {
        // A fresh picture, because the direct call takes a non-const reference and must not touch
        // the one the document was given.
        imImage source = TestPicture();
        EXPECT_TRUE(SamePixels(result, c.direct(source))) << "the pixels of the direct call";
    } else {
        // Without a foretold result, a random operation can only be held to having changed
        // something.
        EXPECT_FALSE(SamePixels(result, original)) << "the operation changed the pixels";
    }
    // The document was given this same image, so a command that wrote into shared pixels would
    // show here.
    EXPECT_TRUE(SamePixels(original, TestPicture())) << "the before-image keeps its pixels";
    // The charge is the size of the picture kept for undo, not of the result: Crop leaves 8 x 6
    // pixels but is charged for the whole 16 x 12 picture.
    EXPECT_EQ(command->GetCharge(), original.GetMemorySize());

    ASSERT_TRUE(history->Undo());
    EXPECT_TRUE(document->GetImage() == original);
    EXPECT_TRUE(SamePixels(document->GetImage(), TestPicture()));
    ASSERT_TRUE(history->Redo());
    // Only the size is compared after a redo, which holds for the random rows too, even if their
    // pixels are drawn anew.
    EXPECT_EQ(document->GetImage().GetWidth(), result.GetWidth());
    EXPECT_EQ(document->GetImage().GetHeight(), result.GetHeight());
    EXPECT_EQ(command->GetCharge(), original.GetMemorySize()) << "a redo keeps the charge";
}

INSTANTIATE_TEST_SUITE_P(Table, Commands, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "Hue/Saturation/Lightness" becomes "HueSaturationLightness".
                             std::string name;
                             // The cast below matters because isalnum is undefined for negative
                             // char values.
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Each test gets its own document holding the test picture. Commands accumulate on it: each one
// works on the result of the one before, unless the test sets the picture again.
class CommandResults : public EditorTest {
protected:
    // Hands the command over to the history and returns the document's picture afterwards. A
    // failed Submit marks the test as failed but does not stop it, and the picture returned is
    // then whatever the document holds.
    imImage Run(imImageDocCmd* command) {
        EXPECT_TRUE(m_document->GetCommandProcessor()->Submit(command));
        return m_document->GetImage();
    }
    void SetUp() override {
        EditorTest::SetUp();
        m_document = std::make_unique<imImageDocument>();
        m_document->SetImage(TestPicture());
        m_document->SetCommandProcessor(m_document->OnCreateCommandProcessor());
    }
    void TearDown() override {
        // The document goes before the base fixture is torn down; left to the destructor, it would
        // outlive that.
        m_document.reset();
        EditorTest::TearDown();
    }
    std::unique_ptr<imImageDocument> m_document;
};

TEST_F(CommandResults, GeometryAndResolution) {
    const imImage picture = m_document->GetImage();
    imImage mirrored = Run(new imImageHMirrorCmd(m_document.get()));
    EXPECT_EQ(mirrored.GetPixel(15, 5).red, picture.GetPixel(0, 5).red);
    // The picture is 16 x 12, so a 20 x 20 rectangle starting at x = 8 has only 16 - 8 = 8 columns
    // and 12 rows to take.
    imImage cropped = Run(new imImageCropCmd(m_document.get(), wxRect(8, 0, 20, 20)));
    EXPECT_EQ(cropped.GetWidth(), 8) << "cut at the edge";
    EXPECT_EQ(cropped.GetHeight(), 12);
    // The size stays 8 x 12, so this resize changes nothing but the resolution.
    imImage same = Run(new imImageResizeCmd(m_document.get(), 8, 12, 0, 300, 1));
    EXPECT_EQ(same.GetWidth(), 8);
    EXPECT_DOUBLE_EQ(same.GetXResolution(), 300);
    EXPECT_EQ(same.GetResolutionUnits(), PixelsPerInchResolution);
    // Guards against setting the resolution on an image object shared with the earlier picture.
    EXPECT_NE(cropped.GetXResolution(), 300) << "the earlier picture keeps its own";
    imImage filtered = Run(new imImageResizeCmd(m_document.get(), 4, 6, LanczosFilter, 72, 1));
    EXPECT_EQ(filtered.GetWidth(), 4);
    EXPECT_EQ(filtered.GetHeight(), 6);
}

TEST_F(CommandResults, ColourReductions) {
    imImage twoColours = Run(new imImageSetImageTypeCmd(m_document.get(), BilevelType, 2));
    for (const imPixel& p : Pixels(twoColours)) {
        EXPECT_TRUE(p.red == 0 || p.red == 255);
        EXPECT_EQ(p.red, p.blue);
    }
    // Back to the coloured picture: on the two-colour result the channels would already be equal
    // and the grey check would prove nothing.
    m_document->SetImage(TestPicture());
    imImage grey = Run(new imImageSetImageTypeCmd(m_document.get(), GrayscaleType, 0));
    // This pixel starts as 200, 30, 40, so equal channels can only come from the conversion.
    const imPixel p = grey.GetPixel(0, 5);
    EXPECT_EQ(p.red, p.green);
    EXPECT_EQ(p.green, p.blue);
}

TEST_F(CommandResults, ValuesKeepTheirEightBitMeaning) {
    // With a threshold of 100, red 200 goes to 255 while 30 and 40 go to 0. Were 100 applied
    // unscaled to 16-bit samples, where 30 is 7710, green and blue would pass it as well.
    imImage thresholded = Run(new imImageThresholdCmd(m_document.get(), 100, 100, 100, 0));
    const imPixel topLeft = thresholded.GetPixel(0, 5);  // 200, 30, 40
    EXPECT_EQ(topLeft.red, 255);
    EXPECT_EQ(topLeft.green, 0);
    EXPECT_EQ(topLeft.blue, 0);
    m_document->SetImage(TestPicture());
    imImage bordered = Run(new imImageBorderCmd(m_document.get(), 2, 2, 10, 20, 30, 255));
    // The border is 2 pixels wide on each side, so (0, 0) lies in it and the picture's own corner
    // has moved to (2, 2).
    const imPixel edge = bordered.GetPixel(0, 0);
    EXPECT_EQ(edge.red, 10);
    EXPECT_EQ(edge.green, 20);
    EXPECT_EQ(edge.blue, 30);
}

TEST_F(CommandResults, ACommandOnAnEmptyDocumentFails) {
    imImageDocument empty;
    empty.SetCommandProcessor(empty.OnCreateCommandProcessor());
    lvtest::LogCapture errors;
    // The refused command is deleted by the processor, so nothing is left to free here.
    EXPECT_FALSE(empty.GetCommandProcessor()->Submit(new imImageNegateCmd(&empty, false)));
    // A failed command must leave no entry, or Undo would have a step that never happened.
    EXPECT_EQ(empty.GetCommandProcessor()->GetCommands().GetCount(), 0u);
}

}  // namespace
}  // namespace edtest
