// The folder scan: order, hidden names, letter case, the filter, link loops,
// Cancel and its speed on a large tree.
#include "intake/insert_scan.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <unistd.h>

namespace {

// ASSERT needs a void function and on failure leaves only this helper; the caller goes on, with
// the test marked as failed. The content is no picture, so the scan has to judge files by name.
void Touch(const std::string& path) {
    ASSERT_TRUE(lvtest::WriteFile(path, "x"));
}

class ScanTest : public ::testing::Test {
protected:
    // Of the nine files four count: photo.JPG, photo.Tiff, sub/a.png and sub/deeper/b.jpeg. The
    // others have no picture extension at their end, or they or their folder start with a dot.
    // Mkdir makes one level at a time, so sub has to come before sub/deeper.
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
    // Passes no progress callback, so nothing can cancel and the scan must return true.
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
    // The order of files within one folder is not relied on: the two entries from sub-folders are
    // dropped from a copy and the rest is sorted before comparing.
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
    // photo.jpg.bak fits this pattern too but is not counted, so the filter narrows the pictures
    // and does not replace the check of the extension.
    EXPECT_EQ(Scan("*.JP*", true).size(), 2u);  // b.jpeg in the sub-folder too
}

// The callback agrees once and refuses at its second call. A count of exactly 2 shows that it is
// not asked again after the refusal.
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
    // Started after the 10 x 10 x 100 files are written, so only the scan is timed.
    wxStopWatch watch;
    ASSERT_TRUE(ScanFolderForImages(wxString::FromUTF8(dir.Path()), "", true, found,
                                    [&updates](int, const wxString& text) {
                                        ++updates;
                                        // An empty progress text would cancel the scan and fail
                                        // the ASSERT around it, so each update is checked for a
                                        // text.
                                        return !text.empty();
                                    }));
    const long ms = watch.Time();
    EXPECT_EQ(found.size(), 10000u);
    // 10 outer and 100 inner folders give 110, and 10000 files give 100 more; the start folder
    // adds none.
    EXPECT_EQ(updates, 110 + 100);  // every folder entered, every 100 files
    EXPECT_LT(ms, 1000);
}

TEST(ScanText, LongFolderNamesAreShortenedInTheProgressText) {
    lvtest::ScopedTempDir dir;
    // The name alone has 64 characters, so the path is over the limit wherever the temporary
    // folder lies.
    const std::string deep = dir.File(std::string(60, 'x') + "tail");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(deep)));
    Touch(deep + "/a.jpg");
    wxArrayString texts;
    wxArrayString found;
    ASSERT_TRUE(ScanFolderForImages(wxString::FromUTF8(dir.Path()), "", true, found,
                                    [&texts](int, const wxString& text) {
                                        texts.Add(text);
                                        return true;
                                    }));
    ASSERT_EQ(found.size(), 1u);
    // The folder part is cut to 50 characters: its first 3, "...", its tail.
    bool shortened = false;
    for (const wxString& text : texts) {
        // Drops all up to the first comma, then the blank and the word after it; what remains is
        // the folder, blanks included.
        const wxString folder = text.AfterFirst(',').AfterFirst(' ').AfterFirst(' ');
        if (!folder.EndsWith("tail")) continue;
        shortened = true;
        // 3 characters, 3 dots and the last 44 of the path make 50.
        EXPECT_EQ(folder.length(), 50u) << text;
        EXPECT_EQ(folder.Left(6), wxString::FromUTF8(deep).Left(3) + "...") << text;
    }
    // Fails if no text named the folder, since the loop would then have checked nothing.
    EXPECT_TRUE(shortened) << wxJoin(texts, '\n');
}

}  // namespace
