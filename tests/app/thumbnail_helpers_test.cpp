// The thumbnail helpers: fitted sizes, the reductions of MakeThumbnailImage,
// the size-hinted read and the rebuild of a stored thumbnail.
#include "app/thumbnail_helpers.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/xb_photheca.h"

#include "image_fixtures.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <memory>

namespace {

using imtest::WriteFixture;
using imtest::WriteOptions;

// Checks how thumbnails are sized, reduced, read from files and rebuilt in a catalog. The sizes
// are tested on plain numbers. The other tests write small pictures into a temporary folder, run a
// helper on them and look at the frames, colour space and size of the result. Pictures that
// already fit must come back in their own size, and input that is no image must give an image that
// is not Ok.
TEST(ThumbnailHelpers, FittedSizesCutTowardZeroAndNeverEnlarge) {
    const struct {
        wxSize size, box, expected;
    } cases[] = {
        {{100, 80}, {128, 128}, {100, 80}},   {{300, 200}, {100, 100}, {100, 66}},
        {{200, 300}, {100, 100}, {66, 100}},  {{1000, 900}, {160, 120}, {133, 120}},
        {{1000, 1}, {100, 100}, {100, 1}},    {{1, 1000}, {100, 100}, {1, 100}},
        {{128, 128}, {128, 128}, {128, 128}}, {{5000, 2}, {100, 100}, {100, 1}},
    };
    // The tighter side sets the scale and the other is cut: 300 x 200 in a box of 100 gives 200 *
    // 100 / 300 = 66.7, so 66. For 1000 x 900 in 160 x 120 the height is tighter: 1000 * 120 / 900
    // = 133. A side that would be cut to 0 stays at 1, as with 5000 x 2.
    for (const auto& c : cases)
        EXPECT_EQ(FitThumbnailSize(c.size, c.box), c.expected) << c.size.x << "x" << c.size.y;
}

imImage Read(const std::string& path) {
    imImage image;
    image.LoadFile(wxString::FromUTF8(path));
    return image;
}

TEST(ThumbnailHelpers, ReductionsKeepSmallImagesAndMakeLargeOnesOneRgbFrame) {
    lvtest::ScopedTempDir dir;
    WriteOptions cmyk;
    cmyk.format = "JPEG";
    cmyk.cmyk = true;
    ASSERT_TRUE(WriteFixture(imtest::QuadrantImage(300, 200), dir.File("cmyk.jpg"), cmyk));
    WriteOptions gif;
    gif.format = "GIF";
    gif.frames = 3;
    ASSERT_TRUE(WriteFixture(imtest::QuadrantImage(300, 200), dir.File("anim.gif"), gif));
    ASSERT_TRUE(WriteFixture(imtest::QuadrantImage(100, 80), dir.File("small.png"), {}));

    const imImage small = Read(dir.File("small.png"));
    const imImage same = MakeThumbnailImage(small, 128, 128);
    EXPECT_EQ(same.GetWidth(), 100);
    EXPECT_EQ(same.GetHeight(), 80);

    imImage cmykImage = Read(dir.File("cmyk.jpg"));
    // Makes sure the fixture really is CMYK; otherwise the change to RGB checked below would prove
    // nothing.
    ASSERT_EQ(cmykImage.GetImage()->colorspace, CMYKColorspace);
    const imImage rgb = MakeThumbnailImage(cmykImage, 100, 100);
    EXPECT_EQ(rgb.GetImage()->colorspace, RGBColorspace);
    EXPECT_EQ(rgb.GetWidth(), 100);
    EXPECT_EQ(rgb.GetHeight(), 66);
    // The argument is not changed.
    EXPECT_EQ(cmykImage.GetImage()->colorspace, CMYKColorspace);
    EXPECT_EQ(cmykImage.GetWidth(), 300);

    const imImage anim = Read(dir.File("anim.gif"));
    ASSERT_EQ(anim.GetFrameCount(), 3);
    // 300 x 200 fits into 400 x 400, so nothing is reduced and the animation keeps its three
    // frames. The smaller box below forces a reduction, which leaves one frame.
    EXPECT_EQ(MakeThumbnailImage(anim, 400, 400).GetFrameCount(), 3);
    const imImage one = MakeThumbnailImage(anim, 100, 100);
    EXPECT_EQ(one.GetFrameCount(), 1);
    EXPECT_EQ(one.GetWidth(), 100);

    // An empty image gives an empty result and no crash, so callers can test Ok() on what they get
    // back.
    EXPECT_FALSE(MakeThumbnailImage(imImage(), 10, 10).Ok());
}

TEST(ThumbnailHelpers, ReadUsesTheSizeHintAndFailsOnNonImages) {
    lvtest::ScopedTempDir dir;
    WriteOptions jpeg;
    jpeg.format = "JPEG";
    ASSERT_TRUE(WriteFixture(imtest::QuadrantImage(1600, 1200), dir.File("big.jpg"), jpeg));
    ASSERT_TRUE(WriteFixture(imtest::QuadrantImage(60, 40), dir.File("tiny.jpg"), jpeg));
    ASSERT_TRUE(lvtest::WriteFile(dir.File("text.jpg"), "not a picture"));

    const imImage big = ReadThumbnailImage(wxString::FromUTF8(dir.File("big.jpg")), 160, 120);
    ASSERT_TRUE(big.Ok());
    // 1600 x 1200 and 160 x 120 have the same proportions, so both sides fill the box exactly.
    EXPECT_EQ(big.GetWidth(), 160);
    EXPECT_EQ(big.GetHeight(), 120);
    // A hint larger than the picture would double it: it comes back as it is.
    const imImage tiny = ReadThumbnailImage(wxString::FromUTF8(dir.File("tiny.jpg")), 160, 120);
    EXPECT_EQ(tiny.GetWidth(), 60);
    EXPECT_EQ(tiny.GetHeight(), 40);
    // The name ends in jpg but the content decides. A file that does not exist is reported in the
    // same way.
    EXPECT_FALSE(ReadThumbnailImage(wxString::FromUTF8(dir.File("text.jpg")), 160, 120).Ok());
    EXPECT_FALSE(ReadThumbnailImage(wxString::FromUTF8(dir.File("none.jpg")), 160, 120).Ok());
}

TEST(ThumbnailHelpers, RebuildStoresAProfileFreeJpegAndLeavesNoTemporaryFile) {
    lvtest::ScopedTempDir dir;
    xbPhotheca catalog;
    ASSERT_TRUE(catalog.Create(wxString::FromUTF8(dir.File("t.phb"))));
    // A PNG with an embedded colour profile, stored in the catalog.
    const std::string png = dir.File("p.png");
    ASSERT_TRUE(WriteFixture(imtest::QuadrantImage(400, 300), png, {}));
    {
        imImage image = Read(png);
        static const unsigned char icc[] = "fake colour profile bytes";
        // The bytes need not be a real profile; they just have to be there for the rebuild to
        // drop. The size includes the closing zero of the string.
        ASSERT_TRUE(image.Profile("ICM", icc, sizeof icc) != 0);
        // Overwrites the plain PNG, so the file that goes into the catalog below carries the
        // profile.
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(png), "PNG"));
    }
    const wxDateTime now = wxDateTime::Now();
    std::unique_ptr<ptImageInfo> info(
        catalog.CreateImageInfo(0, "p.png", wxString::FromUTF8(dir.Path()), "", 0, 400, 300, 1, 0,
                                now, now, now, now, new CustomValueArray, new wxArrayLong));
    info->SetImageType(ImageTypeFromName("PNG"));
    wxFFileInputStream data(wxString::FromUTF8(png));
    ASSERT_TRUE(catalog.AddImage(info.get(), &data, nullptr));
    const long id = info->GetImageId();

    const wxString cwd = wxGetCwd();
    // The working directory becomes the temporary folder, so a file that the rebuild leaves behind
    // in the current directory raises the count.
    wxSetWorkingDirectory(wxString::FromUTF8(dir.Path()));
    wxArrayString before;
    wxDir::GetAllFiles(".", &before, wxEmptyString, wxDIR_FILES);
    EXPECT_TRUE(RebuildThumbnail(&catalog, id));
    // The catalog holds a single picture, so this id is unknown. The failing call is made before
    // the second listing, so it must leave no file behind either.
    EXPECT_FALSE(RebuildThumbnail(&catalog, id + 100));
    wxArrayString after;
    wxDir::GetAllFiles(".", &after, wxEmptyString, wxDIR_FILES);
    // The working directory belongs to the whole process. It is put back before the next ASSERT,
    // which could leave the test early, and before the temporary folder goes.
    wxSetWorkingDirectory(cwd);
    EXPECT_EQ(before.size(), after.size());

    // The caller owns the stream, so the pointer deletes it at the end of the test.
    std::unique_ptr<wxInputStream> stored(catalog.GetThumbnailStream(id));
    ASSERT_TRUE(stored);
    imImage thumb;
    ASSERT_TRUE(thumb.LoadFile(*stored));
    EXPECT_STREQ(thumb.GetImage()->magick, "JPEG");
    const wxSize box = catalog.GetThumbDimensions();
    // Upper limits are enough here, because a picture of 400 x 300 need not have the proportions
    // of the box.
    EXPECT_LE(thumb.GetWidth(), box.x);
    EXPECT_LE(thumb.GetHeight(), box.y);
    size_t length = 0;
    EXPECT_EQ(GetImageProfile(thumb.GetImage(), "ICM", &length), nullptr);
}

}  // namespace
