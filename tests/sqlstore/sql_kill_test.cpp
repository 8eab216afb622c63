// SQL Phothecas killed while they change an entry: a child process makes the change
// and is killed with SIGKILL before its n-th write to the database or its journal
// (writes, truncations, syncs and removals all count) or, in an image folder, its
// n-th step there, for n = 0, 1, ... until the change runs to its end. After each
// kill the catalog opens with the entry's picture, record and thumbnail all old or
// all new, never a mix, and the whole Photheca checks out.
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/xbase/io_faults.h"
#include "foundation/image.h"
#include "sqlstore/sql_photheca.h"

#include "command_output.h"
#include "kill_harness.h"
#include "record_builder.h"
#include "sql_test_support.h"
#include "test_env.h"
#include "whole_photheca_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The default file layer of SQLite with every write counted as a step of the
// fault injection (catalog/xbase/io_faults.h), in one sequence with the steps
// the catalog takes in its image folder: the step an armed kill lands on kills
// the process before it reaches the disk.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_counting;

void BeforeWrite() {
    xbfaults::Step();
}

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;  // the default layer's file, allocated behind this one
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buffer, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), buffer, n, at);
}
int Write(sqlite3_file* f, const void* buffer, int n, sqlite3_int64 at) {
    BeforeWrite();
    return Real(f)->pMethods->xWrite(Real(f), buffer, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    BeforeWrite();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    BeforeWrite();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1: no shared memory (the catalog keeps a rollback journal) and no mapping.
sqlite3_io_methods CountingMethods() {
    sqlite3_io_methods methods{};
    methods.iVersion = 1;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    return methods;
}
const sqlite3_io_methods kCountingMethods = CountingMethods();

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    counting->real->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, counting->real, flags, outFlags);
    file->pMethods = counting->real->pMethods != nullptr ? &kCountingMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    BeforeWrite();
    return g_real->xDelete(g_real, name, syncDir);
}

// Makes the counting layer the default while it lives (for the databases opened
// meanwhile: a connection keeps the layer it was opened with).
class CountedWrites {
public:
    CountedWrites() {
        g_real = sqlite3_vfs_find(nullptr);
        g_counting = *g_real;
        g_counting.iVersion = 1;
        g_counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + g_real->szOsFile;
        g_counting.zName = "lv-counting";
        g_counting.xOpen = Open;
        g_counting.xDelete = Delete;
        sqlite3_vfs_register(&g_counting, 1);
    }
    ~CountedWrites() {
        sqlite3_vfs_unregister(&g_counting);
        xbfaults::Disarm();
    }
    CountedWrites(const CountedWrites&) = delete;
    CountedWrites& operator=(const CountedWrites&) = delete;
    // Counts from 0 again; the write numbered `killAt` kills the process (-1: none).
    void Arm(long killAt) {
        xbfaults::Arm(killAt >= 0 ? xbfaults::Kind::kSigKill : xbfaults::Kind::kNone, killAt);
    }
    // The writes since Arm; disarms.
    long Writes() const { return xbfaults::Disarm(); }
};

const wxDateTime kDate(1, wxDateTime::Mar, 2005, 10, 20, 30);

// What the catalog gives of the entry: record fields but the entry modification date
// (each change stamps it anew), thumbnail and picture.
// Runs `run` over the Photheca `file` in a child process killed before its
// write number 1 to `total` in turn, with `fresh` laying the files anew before
// each run and `check` reading them afterwards.
void KillBeforeEveryWrite(const std::string& what, long total, const std::function<void()>& fresh,
                          const std::string& file, const std::function<bool(sqlitePhotheca&)>& run,
                          const std::function<void(const std::string& when)>& check) {
    std::unique_ptr<sqlitePhotheca> changed;
    std::unique_ptr<CountedWrites> counted;
    lvtest::EndBeforeEveryWrite(
        what, total, fresh,
        [&](long writes) {
            return lvtest::RunInChild(
                [&] {
                    counted = std::make_unique<CountedWrites>();
                    changed = std::make_unique<sqlitePhotheca>();
                    return changed->Open(file);
                },
                [&] {
                    counted->Arm(writes);
                    return run(*changed);
                });
        },
        check);
}

std::vector<std::string> Contents(sqlitePhotheca& catalog, long id) {
    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
    if (!record) return {"<no entry>"};
    std::vector<std::string> out = lvtest::FieldTexts(*record);
    out.push_back("thumbnail " + sqltest::Drain(catalog.GetThumbnailStream(id)));
    out.push_back("storage " + std::to_string(catalog.GetStorageType(id)));
    out.push_back("data " + sqltest::Drain(catalog.GetImageStream(id, nullptr)));
    return out;
}

}  // namespace

TEST(SqlKill, AKillWhileAPictureIsReplacedFromAFileLeavesTheOldEntryOrTheNewOne) {
    lvtest::ScopedTempDir base;
    const std::string original = base.File("original.phx");
    const std::string oldData(20000, 'd');
    const std::string oldThumbnail(900, 't');
    const std::string newThumbnail(700, 's');
    long id = 0;
    {
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(original)) << catalog.GetLastErrorText();
        std::unique_ptr<ptImageInfo> info(sqltest::NewEntry(catalog, "old.jpg"));
        info->SetDataSize(static_cast<long>(oldData.size()));
        wxMemoryInputStream data(oldData.data(), oldData.size());
        wxMemoryInputStream thumbnail(oldThumbnail.data(), oldThumbnail.size());
        ASSERT_TRUE(catalog.AddImage(info.get(), &data, &thumbnail)) << catalog.GetLastErrorText();
        id = info->GetImageId();
    }
    const std::string picture = base.File("replacement.png");
    {
        imImage image(48, 24, "RGB", CharPixel);
        ASSERT_TRUE(image.SaveFile(picture, "PNG"));
    }
    const struct {
        const char* what;
        std::function<bool(sqlitePhotheca&)> run;
    } changes[] = {
        // The editor's save back: the catalog makes the thumbnail from the file.
        {"replace the picture from a file",
         [&](sqlitePhotheca& c) { return c.ReplaceImageFromFile(id, picture, {}); }},
        // Update Image from File: its own thumbnail and both image dates.
        {"replace the picture from a file with its dates and a thumbnail",
         [&](sqlitePhotheca& c) {
             wxMemoryInputStream t(newThumbnail.data(), newThumbnail.size());
             ReplaceFromFileOptions options;
             options.imageCreated = wxDateTime(4, wxDateTime::Jun, 2010, 8, 9, 10);
             options.imageModified = wxDateTime(5, wxDateTime::Jul, 2011, 9, 10, 11);
             options.thumbnail = &t;
             return c.ReplaceImageFromFile(id, picture, options);
         }},
    };
    const std::string file = base.File("run.phx");
    auto copyOriginal = [&] {
        std::filesystem::remove(file);
        std::filesystem::remove(file + "-journal");
        std::filesystem::copy_file(original, file);
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        std::vector<std::string> before, after;
        long total = 0;
        {
            copyOriginal();
            CountedWrites counted;
            sqlitePhotheca catalog;
            ASSERT_TRUE(catalog.Open(file)) << catalog.GetLastErrorText();
            before = Contents(catalog, id);
            counted.Arm(-1);
            ASSERT_TRUE(change.run(catalog)) << catalog.GetLastErrorText();
            total = counted.Writes();
            after = Contents(catalog, id);
            ASSERT_TRUE(catalog.Close());
        }
        ASSERT_NE(before, after);
        ASSERT_GT(total, 0);
        int oldSeen = 0, newSeen = 0;
        KillBeforeEveryWrite(
            change.what, total, copyOriginal, file, change.run, [&](const std::string& when) {
                sqlitePhotheca catalog;
                ASSERT_TRUE(catalog.Open(file)) << when << ": " << catalog.GetLastErrorText();
                const std::vector<std::string> now = Contents(catalog, id);
                EXPECT_TRUE(now == before || now == after)
                    << when << ": a mix of the old and the new entry:\n"
                    << ::testing::PrintToString(now);
                lvtest::ExpectWholePhotheca(catalog, when);
                if (now == before) ++oldSeen;
                if (now == after) ++newSeen;
            });
        if (HasFailure()) return;
        EXPECT_GE(oldSeen, 1);
        EXPECT_GE(newSeen, 1);
    }
}

namespace {

// A picture file of the given size and format ("JPEG", "PNG") at `path`.
bool WritePicture(const std::string& path, int width, int height, const char* format) {
    imImage image(width, height, "RGB", CharPixel);
    return image.SaveFile(path, format);
}

// The record of every entry kept in the image folder, as sqlite3 reads it,
// against its file there: its size and what `gm identify` reads from it (one
// run over every file). Empty when every one agrees.
std::string RecordsAgainstFiles(const std::string& catalogFile, const std::string& images) {
    std::string faults, files, wanted;
    std::istringstream rows(lvtest::SqliteRows(
        catalogFile,
        "select imageid, type, width, height, datasize from imageinfo where storagetype = 'F'"));
    std::string row;
    while (std::getline(rows, row)) {
        long id = 0, width = 0, height = 0, bytes = 0;
        char type[16] = {0};
        if (std::sscanf(row.c_str(), "%ld|%15[^|]|%ld|%ld|%ld", &id, type, &width, &height,
                        &bytes) != 5) {
            faults += "unread row " + row + "\n";
            continue;
        }
        char name[64];
        std::snprintf(name, sizeof name, "/photos_%010ld.%s", id,
                      ImageFormatExtension(ImageTypeFromName(type)));
        const std::string file = images + name;
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        if (error || static_cast<long>(size) != bytes)
            faults += row + ": " + file + " holds " + (error ? "nothing" : std::to_string(size)) +
                      " bytes\n";
        files += " " + lvtest::ShellQuoted(file);
        wanted += std::to_string(width) + " " + std::to_string(height) + "\n";
    }
    if (!files.empty()) {
        // One line per file (the last one's line end doubled by gm, dropped).
        std::string seen = lvtest::CommandOutput("gm identify -format '%w %h\n'" + files);
        while (seen.size() > 1 && seen.compare(seen.size() - 2, 2, "\n\n") == 0) seen.pop_back();
        if (seen != wanted) faults += "gm identify reads\n" + seen + "the records say\n" + wanted;
    }
    return faults;
}

// The hidden files a change leaves while it runs ("<name>.new", "<name>.old")
// and journals, in `folder`.
std::string LeftoversIn(const std::string& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const auto ends = [&](const std::string& end) {
            return name.size() >= end.size() &&
                   name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        if (ends(".new") || ends(".old") || ends(".journal")) names += name + " ";
    }
    return names;
}

}  // namespace

// Kills at every write of a change of an entry kept in an image folder (the
// catalog's writes and its steps in the folder, in one count): an add, Update
// Image from File with the type kept and changed, the editor's save back and a
// delete. After each kill the next open settles the folder: the whole Photheca
// checks out, each record's file there is the picture it describes (sqlite3
// against the file's size and `gm identify`), no hidden file is left, and the
// entry and its id take an add, a replace and a delete; another Photheca's
// pictures in the same folder stay byte for byte.
TEST(SqlKill, AKillAtAnyStepOfAChangeInTheImageFolderLeavesAFolderTheNextOpenPutsInLine) {
    lvtest::ScopedTempDir base;
    const std::string run = base.File("run"), saved = base.File("saved");
    const std::string images = run + "/images";
    std::filesystem::create_directories(images);
    const std::string file = run + "/photos.phx";
    const std::string pictures = base.File("pictures");
    std::filesystem::create_directories(pictures);
    const std::string oldJpeg = pictures + "/old.jpg", newJpeg = pictures + "/new.jpg",
                      newPng = pictures + "/new.png", addJpeg = pictures + "/add.jpg";
    ASSERT_TRUE(WritePicture(oldJpeg, 40, 30, "JPEG"));
    ASSERT_TRUE(WritePicture(newJpeg, 64, 48, "JPEG"));
    ASSERT_TRUE(WritePicture(newPng, 32, 32, "PNG"));
    ASSERT_TRUE(WritePicture(addJpeg, 50, 20, "JPEG"));
    const std::string thumbnail(600, 't');

    // Adds the picture at `path` as a new entry (its record as the insert
    // writes it); its id, -1 when refused.
    auto add = [&](ptPhotheca& catalog, const std::string& path) -> long {
        std::unique_ptr<ptImageInfo> info(sqltest::NewEntry(catalog, "p.jpg"));
        const wxSize size = imImage::GetImageSize(path);
        info->SetWidth(size.GetWidth());
        info->SetHeight(size.GetHeight());
        info->SetDataSize(static_cast<long>(std::filesystem::file_size(path)));
        wxFFileInputStream data(path);
        wxMemoryInputStream thumb(thumbnail.data(), thumbnail.size());
        return catalog.AddImage(info.get(), &data, &thumb) ? info->GetImageId() : -1;
    };
    // Two entries (the changes are of the newest, 2, whose id an add takes
    // again once it is deleted), and another Photheca's picture in the folder.
    std::string theirs;
    {
        sqlitePhotheca other;
        ASSERT_TRUE(other.Create(run + "/other.phx"));
        ASSERT_TRUE(other.SetImagePath(images));
        ASSERT_EQ(1, add(other, oldJpeg)) << other.GetLastErrorText();
        sqlitePhotheca photos;
        ASSERT_TRUE(photos.Create(file));
        ASSERT_TRUE(photos.SetImagePath(images));
        ASSERT_EQ(1, add(photos, newPng)) << photos.GetLastErrorText();
        ASSERT_EQ(2, add(photos, oldJpeg)) << photos.GetLastErrorText();
        theirs = lvtest::ReadFile(images + "/other_0000000001.jpg");
        ASSERT_FALSE(theirs.empty());
    }
    std::filesystem::copy(run, saved, std::filesystem::copy_options::recursive);
    auto fresh = [&] {
        std::filesystem::remove_all(run);
        std::filesystem::copy(saved, run, std::filesystem::copy_options::recursive);
    };
    // The changes are of the newest entry, 2, or add entry 3: the id that an add
    // takes next once the entry is gone.
    constexpr long kEntry = 2;
    const struct {
        const char* what;
        long id;  // of the entry the change makes or changes
        std::function<bool(sqlitePhotheca&)> run;
    } changes[] = {
        {"an add", 3, [&](sqlitePhotheca& c) { return add(c, addJpeg) == 3; }},
        {"Update Image from File, the type kept", kEntry,
         [&](sqlitePhotheca& c) {
             wxMemoryInputStream t(thumbnail.data(), thumbnail.size());
             ReplaceFromFileOptions options;
             options.thumbnail = &t;
             return c.ReplaceImageFromFile(kEntry, newJpeg, options);
         }},
        {"Update Image from File, the type changed", kEntry,
         [&](sqlitePhotheca& c) {
             wxMemoryInputStream t(thumbnail.data(), thumbnail.size());
             ReplaceFromFileOptions options;
             options.thumbnail = &t;
             return c.ReplaceImageFromFile(kEntry, newPng, options);
         }},
        {"the editor's save back", kEntry,
         [&](sqlitePhotheca& c) { return c.ReplaceImageFromFile(kEntry, newJpeg, {}); }},
        {"a delete", kEntry, [&](sqlitePhotheca& c) { return c.DeleteImage(kEntry, false); }},
    };
    // The pictures are read by `gm identify` against sqlite3's records at the
    // open after the kill; the changes after it are checked by size.
    auto folderInLine = [&](sqlitePhotheca& catalog, const std::string& when, bool identify) {
        lvtest::ExpectWholePhotheca(catalog, when, {false, true});
        if (identify) {
            EXPECT_EQ("", RecordsAgainstFiles(file, images)) << when;
        }
        EXPECT_EQ("", LeftoversIn(images)) << when;
        EXPECT_EQ(theirs, lvtest::ReadFile(images + "/other_0000000001.jpg")) << when;
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        long total = 0;
        {
            fresh();
            CountedWrites counted;
            sqlitePhotheca catalog;
            ASSERT_TRUE(catalog.Open(file)) << catalog.GetLastErrorText();
            counted.Arm(-1);
            ASSERT_TRUE(change.run(catalog)) << catalog.GetLastErrorText();
            total = counted.Writes();
        }
        ASSERT_GT(total, 0);
        KillBeforeEveryWrite(
            change.what, total, fresh, file, change.run, [&](const std::string& when) {
                sqlitePhotheca catalog;
                ASSERT_TRUE(catalog.Open(file)) << when << ": " << catalog.GetLastErrorText();
                folderInLine(catalog, when + ", at the next open", true);
                // The entry and its id take an add, a replace and a delete: the
                // entry that is there is replaced and deleted, then added again
                // under its id; one that is not is added under it first.
                const long id = change.id;
                auto replaceAndDelete = [&] {
                    EXPECT_TRUE(catalog.ReplaceImageFromFile(id, newPng, {}))
                        << when << ": " << catalog.GetLastErrorText();
                    EXPECT_TRUE(catalog.DeleteImage(id, false))
                        << when << ": " << catalog.GetLastErrorText();
                };
                const bool there =
                    std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(id)) != nullptr;
                if (there) replaceAndDelete();
                EXPECT_EQ(id, add(catalog, newJpeg)) << when << ": " << catalog.GetLastErrorText();
                if (!there) replaceAndDelete();
                folderInLine(catalog, when + ", after an add, a replace and a delete", false);
            });
        if (HasFailure()) return;
    }
}
