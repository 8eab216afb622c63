// An SQL Photheca's image folder against what else may meet it: a copy of the
// catalog file (which carries the folder's token), the catalog file moved, a
// mark written by an earlier version, an open that cannot write after a kill
// left the folder's journal, and another Photheca's journal in the folder.
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/xbase/io_faults.h"
#include "foundation/image.h"
#include "sqlstore/sql_photheca.h"

#include "command_output.h"
#include "kill_harness.h"
#include "no_permission_override.h"
#include "sql_test_support.h"
#include "test_env.h"
#include "test_helpers.h"
#include "whole_photheca_check.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sqltest::AddEntry;
using sqltest::Drain;
using sqltest::RawFile;

// Every file under `dir` (hidden ones too) whose name starts with one of
// `prefixes` (all when none is given), by its path below `dir`, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& dir,
                                              const std::vector<std::string>& prefixes = {}) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        bool wanted = prefixes.empty();
        for (const std::string& prefix : prefixes) wanted = wanted || name.rfind(prefix, 0) == 0;
        if (wanted)
            files[fs::relative(entry.path(), dir).string()] =
                lvtest::ReadFile(entry.path().string());
    }
    return files;
}

// The names of `files` (for a failure message that shows no bytes).
std::string Names(const std::map<std::string, std::string>& files) {
    std::string names;
    for (const auto& file : files)
        names += file.first + " (" + std::to_string(file.second.size()) + ")\n";
    return names;
}

bool Store(ptPhotheca& catalog, long id, const std::string& bytes) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return catalog.StoreImageData(id, 34, &in);
}

bool Contains(const wxString& text, const char* part) {
    return text.find(wxString::FromUTF8(part)) != wxString::npos;
}

// work/orig/photos.phx with entries 1 to 3, their pictures in work/images.
class SqlImageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.File("orig"));
        fs::create_directories(images);
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(original)) << catalog.GetLastErrorText();
        ASSERT_TRUE(catalog.SetImagePath(wxString::FromUTF8(images)));
        for (int n = 0; n < 3; ++n) {
            pictures.push_back(std::string(1000 + 100 * n, static_cast<char>('a' + n)));
            ASSERT_EQ(n + 1, AddEntry(catalog, "p.jpg", {}, &pictures.back()))
                << catalog.GetLastErrorText();
        }
        ASSERT_TRUE(catalog.Close());
        picture = dir.File("new.png");
        imImage image(48, 24, "RGB", CharPixel);
        ASSERT_TRUE(image.SaveFile(picture, "PNG"));
    }
    // The original's files: its catalog file and what its name names in the folder.
    std::map<std::string, std::string> OriginalsFiles() {
        std::map<std::string, std::string> files = FilesUnder(dir.File("orig"), {"photos."});
        for (const auto& file : FilesUnder(images, {"photos_", ".photos."}))
            files["images/" + file.first] = file.second;
        return files;
    }
    std::string Stored(long id) const {
        return images + "/photos_" + wxString::Format("%010ld", id).utf8_string() + ".jpg";
    }

    lvtest::ScopedTempDir dir;
    std::string original = dir.File("orig/photos.phx");
    std::string images = dir.File("images");
    std::vector<std::string> pictures;
    std::string picture;
};

// A copy of the catalog file carries the folder's token. A copy in another
// folder is told once that it is one, reads the original's pictures and is
// refused every save, replace and delete there, each naming Photheca
// Properties; given a folder of its own it writes there. A copy beside the
// original (another name) keeps pictures of its own name. Either way the
// original's files stay byte for byte and it checks out whole.
TEST_F(SqlImageFolder, ACopyOfTheFileNeverChangesOrRemovesTheOriginalsPictures) {
    const struct {
        const char* what;
        std::string file;
        bool isCopy;  // whether the folder is the original's for it
    } cases[] = {
        {"a copy in another folder", dir.File("copy/photos.phx"), true},
        {"a copy beside the original", dir.File("orig/photos copy.phx"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = OriginalsFiles();
        ASSERT_EQ(5u, before.size()) << Names(before);
        fs::create_directories(fs::path(c.file).parent_path());
        fs::copy_file(original, c.file);
        {
            sqlitePhotheca copy;
            lvtest::LogCapture log;
            ASSERT_TRUE(copy.Open(c.file)) << copy.GetLastErrorText();
            const std::vector<std::string> told = log.Warnings();
            if (c.isCopy) {
                EXPECT_EQ(1u, told.size()) << log.Text();
                const std::string notice = told.empty() ? std::string() : told[0];
                EXPECT_NE(std::string::npos, notice.find(c.file + " is a copy of " + original))
                    << notice;
                EXPECT_NE(std::string::npos, notice.find("File > Photheca Properties")) << notice;
                EXPECT_EQ(pictures[0], Drain(copy.GetImageStream(1, nullptr)));
            } else {
                EXPECT_TRUE(told.empty()) << log.Text();
            }
            const std::string bytes(777, 'z');
            EXPECT_EQ(!c.isCopy, Store(copy, 1, bytes)) << copy.GetLastErrorText();
            if (c.isCopy) {
                EXPECT_TRUE(Contains(copy.GetLastErrorText(), "of which this Photheca is a copy") &&
                            Contains(copy.GetLastErrorText(), "File > Photheca Properties"))
                    << copy.GetLastErrorText();
            }
            EXPECT_EQ(!c.isCopy, copy.ReplaceImageFromFile(2, wxString::FromUTF8(picture), {}))
                << copy.GetLastErrorText();
            EXPECT_EQ(!c.isCopy, copy.DeleteImage(3, false)) << copy.GetLastErrorText();
            if (!c.isCopy) lvtest::ExpectWholePhotheca(copy, std::string(c.what) + ": the copy");
            if (c.isCopy) {
                EXPECT_TRUE(Contains(copy.GetLastErrorText(), "File > Photheca Properties"))
                    << copy.GetLastErrorText();
                EXPECT_EQ(3, copy.GetImageCount());
                EXPECT_EQ(pictures[2], Drain(copy.GetImageStream(3, nullptr)));
                lvtest::ExpectWholePhotheca(copy, std::string(c.what) + ": the copy");
                // A folder of its own: the copy writes there.
                const std::string own = dir.File("copy/images");
                fs::create_directories(own);
                ASSERT_TRUE(copy.SetImagePath(wxString::FromUTF8(own))) << copy.GetLastErrorText();
                EXPECT_TRUE(Store(copy, 1, bytes)) << copy.GetLastErrorText();
                EXPECT_EQ(bytes, lvtest::ReadFile(own + "/photos_0000000001.jpg"));
            }
        }
        const auto after = OriginalsFiles();
        EXPECT_TRUE(before == after) << "before:\n" << Names(before) << "after:\n" << Names(after);
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Open(original)) << catalog.GetLastErrorText();
        for (long id = 1; id <= 3; ++id)
            EXPECT_EQ(pictures[id - 1], Drain(catalog.GetImageStream(id, nullptr))) << id;
        lvtest::ExpectWholePhotheca(catalog, std::string(c.what) + ": the original");
    }
}

// A Photheca whose file was moved (or renamed) is no copy: the file the mark
// names is gone, and the moved one takes the folder as its own and writes. A
// copy of the moved one made after it is a copy again.
TEST_F(SqlImageFolder, AMovedPhothecaTakesItsFolderAndWrites) {
    const std::string moved = dir.File("moved/photos.phx");
    fs::create_directories(dir.File("moved"));
    fs::rename(original, moved);
    const std::string mark = images + "/.photos.owner";
    const std::string markBefore = lvtest::ReadFile(mark);
    // A kill before each step of the folder (the mark's rewrite among them)
    // of the open and a store: the mark is whole, old or new, every time, and
    // the next open takes the folder.
    for (long killAt = 0;; ++killAt) {
        SCOPED_TRACE("killed before folder step " + std::to_string(killAt));
        std::unique_ptr<sqlitePhotheca> killed;
        const lvtest::ChildEnd end = lvtest::RunInChild(
            [&] {
                killed = std::make_unique<sqlitePhotheca>();
                xbfaults::Arm(xbfaults::Kind::kSigKill, killAt);
                return true;
            },
            [&] { return killed->Open(moved) && Store(*killed, 1, pictures[0]); });
        const std::string now = lvtest::ReadFile(mark);
        EXPECT_TRUE(now == markBefore ||
                    now == markBefore.substr(0, markBefore.rfind('\n', markBefore.size() - 2) + 1) +
                               fs::canonical(moved).string() + "\n")
            << now;
        if (!end.Killed()) break;
        ASSERT_LT(killAt, 40);
    }
    // What a kill inside the mark's own write leaves: its ".new", cut short.
    ASSERT_TRUE(lvtest::WriteFile(mark + ".new", "lumivault image folder owner\n"));
    {
        sqlitePhotheca catalog;
        lvtest::LogCapture log;
        ASSERT_TRUE(catalog.Open(moved)) << catalog.GetLastErrorText();
        EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        EXPECT_FALSE(fs::exists(mark + ".new"));
        EXPECT_EQ(fs::canonical(moved).string(),
                  lvtest::ReadFile(mark).substr(markBefore.rfind('\n', markBefore.size() - 2) + 1,
                                                fs::canonical(moved).string().size()));
        const std::string bytes(555, 'm');
        EXPECT_TRUE(Store(catalog, 1, bytes)) << catalog.GetLastErrorText();
        EXPECT_EQ(bytes, lvtest::ReadFile(Stored(1)));
        EXPECT_TRUE(catalog.ReplaceImageFromFile(2, wxString::FromUTF8(picture), {}))
            << catalog.GetLastErrorText();
        EXPECT_TRUE(catalog.DeleteImage(3, false)) << catalog.GetLastErrorText();
        EXPECT_FALSE(fs::exists(Stored(3)));
        lvtest::ExpectWholePhotheca(catalog, "the moved Photheca");
    }
    fs::copy_file(moved, original);
    sqlitePhotheca copy;
    ASSERT_TRUE(copy.Open(original)) << copy.GetLastErrorText();
    EXPECT_FALSE(copy.DeleteImage(1, false));
    EXPECT_TRUE(Contains(copy.GetLastErrorText(), "is a copy")) << copy.GetLastErrorText();
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(moved)) << catalog.GetLastErrorText();
    EXPECT_EQ(2, catalog.GetImageCount());
    lvtest::ExpectWholePhotheca(catalog, "the moved Photheca after its copy");
}

// Marks as an earlier version wrote them: its token and the path the catalog
// was given (absolute in the program: the owner), or no path to go by (a
// relative one, or none): the first open that can write records itself, and
// a copy opened after it is refused.
TEST_F(SqlImageFolder, AnEarlierVersionsMarkKeepsWorking) {
    std::string token;
    {
        RawFile raw(original);
        token = raw.One("select value from config where configkey = 'SYS_FolderOwner'", "value")
                    .utf8_string();
    }
    ASSERT_FALSE(token.empty());
    const std::string mark = images + "/.photos.owner";
    const std::string head = "lumivault image folder owner\n" + token + "\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"the absolute path it was given", head + original + "\n"},
        {"the relative path it was given", head + "photos.phx\n"},
        {"no path", head},
    };
    const std::string copyFile = dir.File("copy/photos.phx");
    fs::create_directories(dir.File("copy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(lvtest::WriteFile(mark, c.text));
        {
            sqlitePhotheca catalog;
            ASSERT_TRUE(catalog.Open(original)) << catalog.GetLastErrorText();
            EXPECT_EQ(head + fs::canonical(original).string() + "\n", lvtest::ReadFile(mark));
            const std::string bytes(321, 'e');
            EXPECT_TRUE(Store(catalog, 1, bytes)) << catalog.GetLastErrorText();
            ASSERT_TRUE(Store(catalog, 1, pictures[0])) << catalog.GetLastErrorText();
        }
        fs::remove(copyFile);
        fs::copy_file(original, copyFile);
        const auto before = OriginalsFiles();
        {
            sqlitePhotheca copy;
            ASSERT_TRUE(copy.Open(copyFile)) << copy.GetLastErrorText();
            EXPECT_FALSE(Store(copy, 1, "the copy's"));
            EXPECT_FALSE(copy.DeleteImage(2, false));
        }
        EXPECT_TRUE(before == OriginalsFiles()) << Names(OriginalsFiles());
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Open(original)) << catalog.GetLastErrorText();
        lvtest::ExpectWholePhotheca(catalog, c.what);
    }
}

// A kill in the middle of a replace leaves the folder's journal (the new
// picture swapped in, the old one waiting under ".old", the record not
// committed). An open that cannot write (the catalog and the folder without
// write permission, only the folder, only the catalog file) opens, shows every
// entry with the picture its committed record names (the old one of entry 1),
// changes nothing on disk and leaves the journal; the next writing open
// settles it and the Photheca checks out whole.
TEST_F(SqlImageFolder, AReadOnlyOpenAfterAKillShowsTheCommittedPicturesAndLeavesTheJournal) {
    const std::string orig = dir.File("orig");
    std::unique_ptr<sqlitePhotheca> killed;
    const std::string replacement(4321, 'R');
    const lvtest::ChildEnd end = lvtest::RunInChild(
        [&] {
            killed = std::make_unique<sqlitePhotheca>();
            return killed->Open(original);
        },
        [&] {
            if (!killed->BeginTransaction() || !Store(*killed, 1, replacement)) return false;
            std::raise(SIGKILL);
            return true;
        });
    ASSERT_TRUE(end.Killed());
    ASSERT_TRUE(fs::exists(images + "/.photos.journal"));
    ASSERT_EQ(replacement, lvtest::ReadFile(Stored(1)));
    ASSERT_EQ(pictures[0], lvtest::ReadFile(images + "/.photos_0000000001.jpg.old"));
    // The engine's own rollback journal is played back by any reader that may
    // write the catalog file: the records are the committed ones.
    {
        RawFile raw(original);
        ASSERT_EQ("3", raw.One("select count(*) as n from imageinfo where imageid > 0", "n"));
    }

    const struct {
        const char* what;
        bool catalogWritable, folderWritable;
    } cases[] = {
        {"the catalog and the folder read-only", false, false},
        {"the folder read-only", true, false},
        {"the catalog file read-only", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = FilesUnder(dir.Path());
        ASSERT_EQ(0, ::chmod(original.c_str(), c.catalogWritable ? 0644 : 0444));
        ASSERT_EQ(0, ::chmod(orig.c_str(), c.catalogWritable ? 0755 : 0555));
        ASSERT_EQ(0, ::chmod(images.c_str(), c.folderWritable ? 0755 : 0555));
        {
            lvtest::NoPermissionOverride asTheirOwner;
            sqlitePhotheca catalog;
            ASSERT_TRUE(catalog.Open(original)) << catalog.GetLastErrorText();
            EXPECT_EQ(3, catalog.GetImageCount());
            for (long id = 1; id <= 3; ++id) {
                SCOPED_TRACE(id);
                std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
                ASSERT_NE(nullptr, record);
                EXPECT_EQ(static_cast<long>(pictures[id - 1].size()), record->GetDataSize());
                EXPECT_EQ(pictures[id - 1], Drain(catalog.GetImageStream(id, nullptr)));
                const wxString file = catalog.LocateImageFile(id, nullptr);
                EXPECT_EQ(pictures[id - 1], lvtest::ReadFile(file.utf8_string()));
            }
            const auto afterReads = FilesUnder(dir.Path());
            EXPECT_TRUE(before == afterReads) << "before:\n"
                                              << Names(before) << "after:\n"
                                              << Names(afterReads);
            // A write is refused, and settles nothing either. (A catalog file
            // that may be written loses the engine's own stale rollback journal
            // that the kill left at the first write transaction.)
            EXPECT_FALSE(Store(catalog, 2, "refused"));
        }
        ASSERT_EQ(0, ::chmod(original.c_str(), 0644));
        ASSERT_EQ(0, ::chmod(orig.c_str(), 0755));
        ASSERT_EQ(0, ::chmod(images.c_str(), 0755));
        auto after = FilesUnder(dir.Path());
        auto expected = before;
        if (c.catalogWritable) {
            after.erase("orig/photos.phx-journal");
            expected.erase("orig/photos.phx-journal");
        }
        EXPECT_TRUE(expected == after) << "before:\n"
                                       << Names(before) << "after:\n"
                                       << Names(after);
    }
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(original)) << catalog.GetLastErrorText();
    EXPECT_FALSE(fs::exists(images + "/.photos.journal"));
    for (long id = 1; id <= 3; ++id)
        EXPECT_EQ(pictures[id - 1], Drain(catalog.GetImageStream(id, nullptr))) << id;
    lvtest::ExpectWholePhotheca(catalog, "after the writing open");
}

// The journal of another Photheca of the same name, copied whole into this
// one's folder, is not settled as this one's: the open stops, naming it, and
// nothing in the folder changes. A journal an earlier version wrote (no token)
// is settled as before.
TEST_F(SqlImageFolder, AnotherPhothecasJournalStopsTheOpenAndChangesNothing) {
    // Another photos.phx, its folder with a change cut short by a kill.
    const std::string other = dir.File("other/photos.phx"), theirs = dir.File("other/images");
    fs::create_directories(theirs);
    {
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(other));
        ASSERT_TRUE(catalog.SetImagePath(wxString::FromUTF8(theirs)));
        // Five changes of its folder: three adds and a delete of the newest,
        // whose id the next add takes again.
        const std::string bytes(900, 'o');
        for (long id = 1; id <= 3; ++id) ASSERT_EQ(id, AddEntry(catalog, "o.jpg", {}, &bytes));
        ASSERT_TRUE(catalog.DeleteImage(3, false));
    }
    std::unique_ptr<sqlitePhotheca> killed;
    const lvtest::ChildEnd end = lvtest::RunInChild(
        [&] {
            killed = std::make_unique<sqlitePhotheca>();
            return killed->Open(other);
        },
        [&] {
            const std::string bytes(800, 'n');
            if (!killed->BeginTransaction() || AddEntry(*killed, "n.jpg", {}, &bytes) != 3)
                return false;
            std::raise(SIGKILL);
            return true;
        });
    ASSERT_TRUE(end.Killed());
    const std::string journal = images + "/.photos.journal";
    // Its journal names the add of picture 3 as its fifth change: settled by
    // this Photheca's count of changes (three), a rolled-back one, it would
    // remove this one's picture 3.
    fs::copy_file(theirs + "/.photos.journal", journal);
    const std::string text = lvtest::ReadFile(journal);
    ASSERT_EQ(0u, text.find("lumivault image folder journal\n5\n")) << text;
    ASSERT_NE(std::string::npos, text.find("swap\nphotos_0000000003.jpg\n\n")) << text;
    const auto before = FilesUnder(images);
    {
        sqlitePhotheca catalog;
        EXPECT_FALSE(catalog.Open(original));
        EXPECT_TRUE(Contains(catalog.GetLastErrorText(),
                             ".photos.journal' was written by another "
                             "Photheca"))
            << catalog.GetLastErrorText();
        EXPECT_TRUE(Contains(catalog.GetLastErrorText(), wxString::FromUTF8(journal).utf8_str()));
    }
    EXPECT_TRUE(before == FilesUnder(images)) << Names(FilesUnder(images));
    // The journal an earlier version wrote of this Photheca's own change (no
    // token): a rolled-back add of entry 4, its file taken out.
    ASSERT_TRUE(
        lvtest::WriteFile(journal,
                          "lumivault image folder journal\n99\nswap\nphotos_0000000004.jpg\n"
                          "\nend\n"));
    ASSERT_TRUE(lvtest::WriteFile(Stored(4), "a rolled-back add"));
    {
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Open(original)) << catalog.GetLastErrorText();
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_FALSE(fs::exists(Stored(4)));
        lvtest::ExpectWholePhotheca(catalog, "this Photheca after its own earlier journal");
    }
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(other)) << catalog.GetLastErrorText();
    lvtest::ExpectWholePhotheca(catalog, "the other Photheca");
}

}  // namespace

namespace {

// Tools > Delete Photheca removes the catalog file and leaves its pictures and
// its folder's mark: a new Photheca of the same name is refused the folder,
// told what holds it (the pictures or mark of another Photheca of its name,
// even a deleted one) and what to do; done so, the folder is taken.
TEST_F(SqlImageFolder, ANewPhothecaOfADeletedOnesNameIsToldWhatHoldsTheFolderAndWhatToDo) {
    ASSERT_TRUE(DeleteSqlitePhothecaFiles(wxString::FromUTF8(original)));
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Create(original)) << catalog.GetLastErrorText();
    EXPECT_FALSE(catalog.SetImagePath(wxString::FromUTF8(images)));
    for (const char* part :
         {"already holds '.photos.owner', which this Photheca did not put there",
          "the pictures or the owner mark of another Photheca of the same name",
          "they stay there after that Photheca is deleted with Tools > Delete Photheca",
          "Choose another folder for this Photheca's pictures",
          "move '.photos.owner' and the pictures of this Photheca's name out of the folder and "
          "choose it again"})
        EXPECT_TRUE(Contains(catalog.GetLastErrorText(), part)) << catalog.GetLastErrorText();
    const std::string away = dir.File("away");
    fs::create_directories(away);
    for (const auto& file : FilesUnder(images))
        fs::rename(images + "/" + file.first, away + "/" + file.first);
    EXPECT_TRUE(catalog.SetImagePath(wxString::FromUTF8(images))) << catalog.GetLastErrorText();
    lvtest::ExpectWholePhotheca(catalog, "the new Photheca in the emptied folder");
}

}  // namespace
