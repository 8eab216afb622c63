// libFuzzer target: opens a table, its memo file and an index made from the input, walks
// them, then changes them (append, rewrite, delete, pack). Every damaged input must give
// error codes, never a crash, a hang or a sanitizer report. An index that passes its
// integrity check before the changes must pass it after them when every change
// succeeded, and after the table is opened again in any case (a change that failed
// half-way leaves the index marked incomplete, and opening rebuilds it).
//
// Input: [4 bytes table length][4 bytes memo length][table][memo][index: the rest].
// The seeds come from xbase_tests (FuzzTarget test), which writes good files of the
// engine in this form and runs this binary for a bounded time.
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"

#include "tests/common/fuzz_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_dir;

void RemoveDir() {
    for (const char* f : {"/t.dbf", "/t.dbt", "/t0.ndx", "/t.dbf.pack"})
        ::unlink((g_dir + f).c_str());
    ::rmdir(g_dir.c_str());
}

using lvfuzz::Get32;
using lvfuzz::WriteAll;

// A broken promise of the engine: report it and stop, so that the fuzzer keeps the input.
void Require(bool ok, const char* what, const xbNdx& index) {
    if (ok) return;
    std::fprintf(stderr, "%s: %s\n", what, index.GetLastErrorText().c_str());
    std::abort();
}

// Opens the table and its index again; the index, whole before the changes, must be
// whole now.
void CheckReopened(const std::string& base) {
    xbXBase env;
    xbDbf table(&env);
    table.RealDeleteOn();
    if (table.OpenDatabase(base) != XB_NO_ERROR) return;
    xbNdx index(&table);
    if (index.OpenIndex(base + "0") == XB_NO_ERROR)
        Require(index.CheckIndexIntegrity() == XB_NO_ERROR,
                "an index that was whole is damaged after the table was opened again", index);
    table.CloseDatabase();
}

void Exercise(const std::string& base, const std::string& someKey) {
    xbXBase env;
    xbDbf table(&env);
    table.RealDeleteOn();
    if (table.OpenDatabase(base) != XB_NO_ERROR) return;
    xbNdx index(&table);
    bool indexed = index.OpenIndex(base + "0") == XB_NO_ERROR;

    // Walk the records and their memos.
    long steps = 0;
    for (int rc = table.GetFirstRecord(); rc == XB_NO_ERROR && steps < 5000;
         rc = table.GetNextRecord(), ++steps) {
        for (int f = 0; f < table.FieldCount(); ++f) {
            std::string v = table.GetField(f);
            if (table.GetFieldType(f) == 'M') {
                long n = table.GetMemoFieldLen(f);
                if (n > 0 && n < (1 << 20)) {
                    std::string memo(static_cast<std::size_t>(n), '\0');
                    table.GetMemoField(f, n, &memo[0], XB_NO_LOCK);
                }
            }
        }
    }
    // Walk the index both ways and search.
    bool whole = false;
    if (indexed) {
        steps = 0;
        for (int rc = index.GetFirstKey(); rc == XB_NO_ERROR && steps < 5000;
             rc = index.GetNextKey(), ++steps) {
        }
        steps = 0;
        for (int rc = index.GetLastKey(); rc == XB_NO_ERROR && steps < 5000;
             rc = index.GetPrevKey(), ++steps) {
        }
        index.FindKey(someKey);
        index.GetNextKey();
        index.GetPrevKey();
        whole = index.CheckIndexIntegrity() == XB_NO_ERROR;
    }
    // Change it. A field the key does not fit is refused by PutField; that is no
    // failed change of the table.
    if (table.FieldCount() > 0) {
        bool changed = true;
        auto note = [&changed](int rc) { changed = changed && rc == XB_NO_ERROR; };
        table.BlankRecord();
        for (int f = 0; f < table.FieldCount(); ++f) {
            if (table.GetFieldType(f) == 'M')
                note(table.UpdateMemoData(f, static_cast<long>(someKey.size()), someKey.data(),
                                          XB_NO_LOCK));
            else
                table.PutField(f, someKey);
        }
        note(table.AppendRecord());
        int rc = table.GetFirstRecord();
        note(rc);
        if (rc == XB_NO_ERROR) {
            table.PutField(0, someKey + "x");
            note(table.PutRecord());
            note(table.DeleteRecord());
        }
        note(table.Flush());
        if (table.PhysicalNoOfRecords() < 2000)
            note(table.PackDatabase(XB_NO_LOCK, nullptr, nullptr));
        if (whole && changed)
            Require(index.CheckIndexIntegrity() == XB_NO_ERROR,
                    "an index that was whole is damaged after changes that all succeeded", index);
    }
    table.CloseDatabase();
    if (whole) CheckReopened(base);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/xbase-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    g_dir = pattern;
    std::atexit(RemoveDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::size_t dbfLen = Get32(data), dbtLen = Get32(data + 4);
    if (dbfLen > size - 8 || dbtLen > size - 8 - dbfLen) return 0;
    const std::uint8_t* dbf = data + 8;
    const std::uint8_t* dbt = dbf + dbfLen;
    const std::uint8_t* ndx = dbt + dbtLen;
    std::size_t ndxLen = size - 8 - dbfLen - dbtLen;
    const std::string base = g_dir + "/t";
    RemoveDir();
    ::mkdir(g_dir.c_str(), 0700);
    if (!WriteAll(base + ".dbf", dbf, dbfLen)) return 0;
    if (dbtLen > 0 && !WriteAll(base + ".dbt", dbt, dbtLen)) return 0;
    if (ndxLen > 0 && !WriteAll(base + "0.ndx", ndx, ndxLen)) return 0;
    // A key from the input's last bytes.
    std::string key(reinterpret_cast<const char*>(data + size - std::min<std::size_t>(size, 6)),
                    std::min<std::size_t>(size, 6));
    Exercise(base, key);
    return 0;
}
