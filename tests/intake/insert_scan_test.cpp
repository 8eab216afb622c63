// The folder scan: order, hidden names, letter case, the filter, link loops,
// Cancel and its speed on a large tree.
#include "intake/insert_scan.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <unistd.h>

namespace {

void Touch(const std::string& path) {
    ASSERT_TRUE(lvtest::WriteFile(path, "x"));
}

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mkdir("sub");
        Mkdir("sub/deeper");
        Mkdir(".hidden");
        for (const char* name : {"photo.JPG", "photo.Tiff", "photo", "photo.jpg.bak", "photo.txt",
                                 ".dot.jpg", "sub/a.png", "sub/deeper/b.jpeg", ".hidden/c.jpg"})
            Touch(dir.File(name));
        // A link back to the top: followed once, never round again.
        ASSERT_EQ(symlink(dir.Path().c_str(), dir.File("sub/loop").c_str()), 0);
    }
    void Mkdir(const char* name) {
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(dir.File(name))));
    }
    wxArrayString Scan(const wxString& filter, bool descend) {
        wxArrayString found;
        EXPECT_TRUE(
            ScanFolderForImages(wxString::FromUTF8(dir.Path()), filter, descend, found, nullptr));
        return found;
    }
    wxString P(const char* name) { return wxString::FromUTF8(dir.File(name)); }

    lvtest::ScopedTempDir dir;
};

TEST_F(ScanTest, SubFoldersComeFirstHiddenNamesAreSkippedAndCaseIsIgnored) {
    const wxArrayString all = Scan("", true);
    ASSERT_EQ(all.size(), 4u) << wxJoin(all, '\n');
    EXPECT_EQ(all[0], P("sub/deeper/b.jpeg"));
    EXPECT_EQ(all[1], P("sub/a.png"));
    wxArrayString top(all);
    top.erase(top.begin(), top.begin() + 2);
    top.Sort();
    EXPECT_EQ(top[0], P("photo.JPG"));
    EXPECT_EQ(top[1], P("photo.Tiff"));

    const wxArrayString flat = Scan("", false);
    EXPECT_EQ(flat.size(), 2u);
    const wxArrayString filtered = Scan("*.jpg", true);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0], P("photo.JPG"));
    EXPECT_EQ(Scan("*.JP*", true).size(), 2u);  // b.jpeg in the sub-folder too
}

TEST_F(ScanTest, CancelStopsTheWalkAndKeepsWhatWasFound) {
    int calls = 0;
    wxArrayString found;
    EXPECT_FALSE(ScanFolderForImages(wxString::FromUTF8(dir.Path()), "", true, found,
                                     [&calls](int, const wxString&) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    EXPECT_LT(found.size(), 4u);
}

TEST(ScanSpeed, TenThousandFilesInNestedFoldersAreListedInUnderASecond) {
    lvtest::ScopedTempDir dir;
    for (int a = 0; a < 10; ++a) {
        const std::string outer = dir.File("d" + std::to_string(a));
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(outer)));
        for (int b = 0; b < 10; ++b) {
            const std::string inner = outer + "/e" + std::to_string(b);
            ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(inner)));
            for (int c = 0; c < 100; ++c)
                ASSERT_TRUE(lvtest::WriteFile(inner + "/img" + std::to_string(c) + ".jpg", ""));
        }
    }
    int updates = 0;
    wxArrayString found;
    wxStopWatch watch;
    ASSERT_TRUE(ScanFolderForImages(wxString::FromUTF8(dir.Path()), "", true, found,
                                    [&updates](int, const wxString& text) {
                                        ++updates;
                                        return !text.empty();
                                    }));
    const long ms = watch.Time();
    EXPECT_EQ(found.size(), 10000u);
    EXPECT_EQ(updates, 110 + 100);  // every folder entered, every 100 files
    EXPECT_LT(ms, 1000);
}

TEST(ScanText, LongPathsAreShortenedToTheLimit) {
    EXPECT_EQ(ShortenForProgress("short", 50), "short");
    const wxString fifty('a', 50);
    EXPECT_EQ(ShortenForProgress(fifty, 50), fifty);
    const wxString longer = "abc" + wxString('x', 50) + "tail";
    const wxString shortened = ShortenForProgress(longer, 50);
    EXPECT_EQ(shortened.length(), 50u);
    EXPECT_TRUE(shortened.StartsWith("abc..."));
    EXPECT_TRUE(shortened.EndsWith("tail"));
}

}  // namespace
