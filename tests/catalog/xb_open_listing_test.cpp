// The open of an XBase Photheca after a kill removes what the kill left (the files of the
// id handed out last, the folders' hidden names) without listing the images and
// thumbnails folders, which hold a file per entry: an open of a catalog of a million
// entries would otherwise read a million names first.
//
// The folder listings are seen by standing in for opendir: the catalog and the
// toolkit's folder walker both open a folder through it.
#include "catalog/xb_photheca.h"

#include "test_env.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <dirent.h>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

bool g_recording = false;
std::vector<std::string> g_opened;

}  // namespace

extern "C" DIR* opendir(const char* name) {
    using Real = DIR* (*)(const char*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "opendir"));
    if (g_recording && name != nullptr) g_opened.emplace_back(name);
    return real(name);
}

namespace {

namespace fs = std::filesystem;

bool Add(xbPhotheca& catalog, const wxString& name, const std::string& bytes) {
    std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
        0, name, "/pictures", "", 34, 640, 480, 1000, 0, wxDateTime::Now(), wxDateTime::Now(),
        wxDateTime::Now(), wxDateTime::Now(), new CustomValueArray, new wxArrayLong));
    wxMemoryInputStream data(bytes.data(), bytes.size());
    wxMemoryInputStream thumb(bytes.data(), bytes.size());
    return catalog.AddImage(record.get(), &data, &thumb);
}

void Touch(const fs::path& path) {
    std::ofstream(path) << "left by a kill";
}

}  // namespace

TEST(XbOpen, RemovesWhatAKilledWriterLeftWithoutListingTheEntryFolders) {
    lvtest::ScopedTempDir dir;
    const std::string path = dir.File("cat.phb");
    {
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
        ASSERT_TRUE(Add(catalog, "one.jpg", "first picture"));
        ASSERT_TRUE(Add(catalog, "two.jpg", "second picture"));
        // An add killed after its files were in place, before its record: the id was
        // handed out, the files are there, the entry is not.
        ASSERT_EQ(catalog.NextImageId(), 3);
    }
    const fs::path images = dir.File("cat_images");
    const fs::path thumbs = dir.File("cat_thumbnails");
    Touch(images / "0000000003.jpg");
    Touch(thumbs / "0000000003.jpg");
    // Files cut short while they were written under the folders' hidden name.
    Touch(images / ".pending-file");
    Touch(thumbs / ".pending-file");

    g_opened.clear();
    g_recording = true;
    xbPhotheca catalog;
    const bool opened = catalog.Open(path);
    g_recording = false;
    ASSERT_TRUE(opened) << catalog.GetLastErrorText();
    for (const std::string& folder : g_opened) {
        EXPECT_FALSE(fs::equivalent(folder, images)) << "the open listed " << folder;
        EXPECT_FALSE(fs::equivalent(folder, thumbs)) << "the open listed " << folder;
    }
    for (const fs::path& leftover : {images / "0000000003.jpg", thumbs / "0000000003.jpg",
                                     images / ".pending-file", thumbs / ".pending-file"})
        EXPECT_FALSE(fs::exists(leftover)) << leftover;
    EXPECT_EQ(catalog.GetImageCount(), 2);
    // The entries keep their files.
    EXPECT_EQ(lvtest::DrainStream(catalog.GetImageStream(1, nullptr)), "first picture");
    EXPECT_EQ(lvtest::DrainStream(catalog.GetThumbnailStream(2)), "second picture");
}
