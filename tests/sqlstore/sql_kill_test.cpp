// An SQL Photheca killed while an entry's picture is replaced from a file: a child
// process replaces it and is killed with SIGKILL before its n-th write to the database
// or its journal (writes, truncations, syncs and removals all count), for n = 0, 1, ...
// until the change runs to its end. After each kill the catalog opens with the entry's
// picture, record and thumbnail all old or all new, never a mix.
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "foundation/image.h"
#include "sqlstore/sql_photheca.h"

#include "kill_harness.h"
#include "record_builder.h"
#include "sql_test_support.h"
#include "test_env.h"
#include "whole_photheca_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/mstream.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The default file layer of SQLite with every write counted: the write numbered
// g_killAt (from 0) kills the process before it reaches the disk.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_counting;
long g_writes = 0;
long g_killAt = -1;

void BeforeWrite() {
    if (g_killAt >= 0 && g_writes == g_killAt) std::raise(SIGKILL);
    ++g_writes;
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
        g_killAt = -1;
    }
    CountedWrites(const CountedWrites&) = delete;
    CountedWrites& operator=(const CountedWrites&) = delete;
    // Counts from 0 again; the write numbered `killAt` kills the process (-1: none).
    void Arm(long killAt) {
        g_writes = 0;
        g_killAt = killAt;
    }
    long Writes() const { return g_writes; }
};

const wxDateTime kDate(1, wxDateTime::Mar, 2005, 10, 20, 30);

// What the catalog gives of the entry: record fields but the entry modification date
// (each change stamps it anew), thumbnail and picture.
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
        std::unique_ptr<sqlitePhotheca> changed;
        std::unique_ptr<CountedWrites> counted;
        lvtest::EndBeforeEveryWrite(
            change.what, total, copyOriginal,
            [&](long writes) {
                return lvtest::RunInChild(
                    [&] {
                        counted = std::make_unique<CountedWrites>();
                        changed = std::make_unique<sqlitePhotheca>();
                        return changed->Open(file);
                    },
                    [&] {
                        counted->Arm(writes);
                        return change.run(*changed);
                    });
            },
            [&](const std::string& when) {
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
