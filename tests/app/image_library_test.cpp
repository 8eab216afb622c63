// GraphicsMagick as start-up leaves it: the error reporters and the pruned
// format registry.
#include "app/image_library_setup.h"
#include "catalog/image_types.h"
#include "foundation/image.h"

#include "app_under_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ImageErrorReport, AddsExactlyOneErrorLogEntry) {
    struct Case {
        const char* reason;
        const char* description;
        const char* expected;
    };
    const Case cases[] = {
        {"reason", "description", "ImageMagick Error 425: reason - description"},
        {nullptr, "description", "ImageMagick Error 425:  - description"},
        {"reason", nullptr, "ImageMagick Error 425: reason - "},
    };
    for (const Case& c : cases) {
        lvtest::LogCapture errors;
        AppErrorHandler handler;
        handler.Report(static_cast<ExceptionType>(425), c.reason, c.description);
        ASSERT_EQ(errors.Errors().size(), 1u);
        EXPECT_EQ(errors.Errors()[0], c.expected);
    }
}

class ImageLibrary : public lvtest::ShellTest {};

TEST_F(ImageLibrary, StartUpLeavesOnlyTheFormatsOfTheTableAndHistogram) {
    ASSERT_TRUE(Start());
    const wxArrayString formats = imImage::GetFormatList();
    bool histogram = false;
    for (const wxString& name : formats) {
        if (name.CmpNoCase("HISTOGRAM") == 0) {
            histogram = true;
            continue;
        }
        EXPECT_NE(FindImageFormat(ImageTypeFromName(name)), nullptr) << name.utf8_string();
    }
    EXPECT_TRUE(histogram);
    // The everyday formats survive.
    for (const char* kept : {"JPEG", "PNG", "TIFF", "GIF", "BMP"})
        EXPECT_NE(formats.Index(kept, false), wxNOT_FOUND) << kept;
    // A second pruning finds nothing left to remove.
    EXPECT_TRUE(PruneImageFormats().empty());
}

}  // namespace
