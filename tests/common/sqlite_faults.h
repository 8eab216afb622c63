// Faults of SQLite's file layer for the tests. While a SqliteFaults lives it is
// the default layer of the process (for the databases opened meanwhile: a
// connection keeps the layer it was opened with), and:
//  - FillDiskAt(n): the disk is full from the write numbered n (from 0) on among
//    the writes that grow a file (a journal's, a database's new pages). Writes
//    inside a file's present size still succeed, as on a full disk, so that the
//    engine's way back (rewriting pages from the journal) works.
//  - the engine's waits for another connection's lock sleep no time: a lock held
//    by another program fails a statement once the busy time-out has passed in
//    the engine's own count of its waits, at once.
#ifndef TESTS_COMMON_SQLITE_FAULTS_H
#define TESTS_COMMON_SQLITE_FAULTS_H

#include <sqlite3.h>

namespace lvtest {

namespace sqlite_faults_detail {

inline sqlite3_vfs* g_real = nullptr;
inline sqlite3_vfs g_faulty;
inline long g_growingWrites = 0;
inline long g_fullAt = -1;

struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;  // the default layer's file, allocated behind this one
};

inline sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

inline int Close(sqlite3_file* f) {
    return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
}
inline int Read(sqlite3_file* f, void* buffer, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), buffer, n, at);
}
inline int Write(sqlite3_file* f, const void* buffer, int n, sqlite3_int64 at) {
    sqlite3_int64 size = 0;
    if (Real(f)->pMethods->xFileSize(Real(f), &size) == SQLITE_OK && at + n > size) {
        if (g_fullAt >= 0 && g_growingWrites >= g_fullAt) return SQLITE_FULL;
        ++g_growingWrites;
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
inline int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
inline int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
inline int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
inline int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1: no shared memory (the catalog keeps a rollback journal) and no mapping.
inline sqlite3_io_methods FaultyMethods() {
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
inline const sqlite3_io_methods kFaultyMethods = FaultyMethods();

inline int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->real->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, faulty->real, flags, outFlags);
    file->pMethods = faulty->real->pMethods != nullptr ? &kFaultyMethods : nullptr;
    return rc;
}

// The engine's busy wait sleeps here: no time passes, and the engine counts
// the wait as slept.
inline int Sleep(sqlite3_vfs*, int microseconds) {
    return microseconds;
}

}  // namespace sqlite_faults_detail

class SqliteFaults {
public:
    SqliteFaults() {
        namespace d = sqlite_faults_detail;
        d::g_real = sqlite3_vfs_find(nullptr);
        d::g_faulty = *d::g_real;
        d::g_faulty.iVersion = 1;
        d::g_faulty.szOsFile = static_cast<int>(sizeof(d::FaultyFile)) + d::g_real->szOsFile;
        d::g_faulty.zName = "lv-faults";
        d::g_faulty.xOpen = d::Open;
        d::g_faulty.xSleep = d::Sleep;
        sqlite3_vfs_register(&d::g_faulty, 1);
        FillDiskAt(-1);
    }
    ~SqliteFaults() {
        sqlite3_vfs_unregister(&sqlite_faults_detail::g_faulty);
        sqlite_faults_detail::g_fullAt = -1;
    }
    SqliteFaults(const SqliteFaults&) = delete;
    SqliteFaults& operator=(const SqliteFaults&) = delete;

    // Counts the growing writes from 0 again; the one numbered `write` and every
    // later one fail with SQLITE_FULL (-1: the disk never fills).
    void FillDiskAt(long write) {
        sqlite_faults_detail::g_growingWrites = 0;
        sqlite_faults_detail::g_fullAt = write;
    }
    // The growing writes since the last FillDiskAt that succeeded.
    long GrowingWrites() const { return sqlite_faults_detail::g_growingWrites; }
};

}  // namespace lvtest

#endif  // TESTS_COMMON_SQLITE_FAULTS_H
