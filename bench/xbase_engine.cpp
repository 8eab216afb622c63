// Benchmark of the XBase engine beside SQLite 3 doing the same work in the same run:
// append 100,000 records to a table with three indexes, look up 100,000 random keys,
// walk one index in order, delete every third record and pack.
//
// Usage: xbase_engine [folder] [records]  (default: a fresh folder in /tmp, 100000)
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"
#include "foundation/memory_setup.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Padding with zeros to ten digits makes text order equal number order and fills the ID field
// exactly: 42 becomes "0000000042".
std::string Id(long n) {
    char b[32];
    std::snprintf(b, sizeof b, "%010ld", n);
    return b;
}

// The multiplication scatters the names, so records are not appended in name order: n = 1 gives
// image_7919.jpg, n = 127 gives image_5710.jpg. As 1000003 is prime, no name repeats among the
// first 1000003 records.
std::string Name(long n) {
    return "image_" + std::to_string((n * 7919) % 1000003) + ".jpg";
}
// There are 250 groups, so 100,000 records put 400 in each; n = 251 falls into group "0000000001".
std::string Group(long n) {
    return Id(n % 250);
}

// This ends the process, so callers carry on after a check without handling the failure
// themselves.
void Die(const char* what, int rc, const std::string& text) {
    std::fprintf(stderr, "%s failed (%d): %s\n", what, rc, text.c_str());
    std::exit(1);
}

// All times are in milliseconds, and both engines fill in the same five.
struct Figures {
    double append, lookup, walk, remove, pack;
};

Figures RunXbase(const std::string& folder, long records, const std::vector<long>& probes) {
    Figures f{};
    xbXBase env;
    xbDbf table(&env);
    table.SetVersion(4);
    table.RealDeleteOn();
    // The position in this list is the number that PutField and GetField take: 0 is ID, 3 is PATH.
    // The entry with the empty name ends the list.
    const xbSchema schema[] = {{"ID", 'C', 10, 0},
                               {"NAME", 'C', 50, 0},
                               {"GRP", 'C', 10, 0},
                               {"PATH", 'C', 100, 0},
                               {"", 0, 0, 0}};
    const std::string base = folder + "/bench";
    int rc = table.CreateDatabase(base, schema, 1);
    if (rc != XB_NO_ERROR) Die("create", rc, env.GetLastErrorText());
    xbNdx byId(&table), byName(&table), byGroup(&table);
    // These match the three SQLite indexes t_id, t_name and t_grp; change them together to keep
    // the work equal.
    const char* keys[] = {"ID", "NAME", "GRP+ID"};
    xbNdx* indexes[] = {&byId, &byName, &byGroup};
    for (int i = 0; i < 3; ++i) {
        indexes[i]->SetNodeSize(4096);
        // The index files are named by their number after the base name, and only the first, on
        // ID, is unique. They exist before the first record, so the append time includes keeping
        // them up to date.
        rc = indexes[i]->CreateIndex(base + std::to_string(i), keys[i], i == 0, 1);
        if (rc != XB_NO_ERROR) Die("index", rc, env.GetLastErrorText());
    }

    auto start = Clock::now();
    for (long n = 1; n <= records; ++n) {
        table.BlankRecord();
        table.PutField(0, Id(n));
        table.PutField(1, Name(n));
        table.PutField(2, Group(n));
        table.PutField(3, "/home/user/Pictures/2024");
        rc = table.AppendRecord();
        if (rc != XB_NO_ERROR) Die("append", rc, env.GetLastErrorText());
    }
    // The flush belongs to the append time, as the COMMIT does on the SQLite side.
    table.Flush();
    f.append = Since(start);

    start = Clock::now();
    long found = 0;
    for (long id : probes) {
        // Reading NAME after the key is found makes the lookup cover the record as well as the
        // index, like the SELECT of `name` in RunSqlite.
        if (byId.FindKey(Id(id)) == XB_FOUND && !table.GetField(1).empty()) ++found;
    }
    f.lookup = Since(start);
    // The probes lie between 1 and `records`, so each must be found; a time for incomplete work
    // would mean nothing.
    if (found != static_cast<long>(probes.size())) Die("lookup", 0, "keys missing");

    start = Clock::now();
    long walked = 0;
    // The loop ends on any code but XB_NO_ERROR, an error included; the count below tells a full
    // walk from one that broke off.
    for (rc = byName.GetFirstKey(); rc == XB_NO_ERROR; rc = byName.GetNextKey())
        walked += !table.GetField(0).empty();
    f.walk = Since(start);
    if (walked != records) Die("walk", 0, "records missing");

    start = Clock::now();
    for (long n = 3; n <= records; n += 3) {
        // FindKey moves the table to the record, and DeleteRecord then acts on that current
        // record. With 100,000 records, 33,333 are deleted, the last being 99999.
        if (byId.FindKey(Id(n)) != XB_FOUND || table.DeleteRecord() != XB_NO_ERROR)
            Die("delete", 0, env.GetLastErrorText());
    }
    table.Flush();
    f.remove = Since(start);

    start = Clock::now();
    rc = table.PackDatabase(xbF_SETLKW, nullptr, nullptr);
    if (rc != XB_NO_ERROR) Die("pack", rc, env.GetLastErrorText());
    f.pack = Since(start);
    // Closing comes after the last figure is taken, so it is not timed.
    table.CloseDatabase();
    return f;
}

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) Die(sql, 0, err ? err : "");
}

Figures RunSqlite(const std::string& folder, long records, const std::vector<long>& probes) {
    Figures f{};
    // A database left in the folder by an earlier run is deleted first, since CREATE TABLE fails
    // when the table exists.
    const std::string path = folder + "/bench.sqlite";
    ::unlink(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Die("sqlite open", 0, path);
    Exec(db, "CREATE TABLE t (id TEXT, name TEXT, grp TEXT, path TEXT)");
    Exec(db, "CREATE UNIQUE INDEX t_id ON t (id)");
    Exec(db, "CREATE INDEX t_name ON t (name)");
    Exec(db, "CREATE INDEX t_grp ON t (grp, id)");

    auto start = Clock::now();
    // One transaction holds all inserts; without it SQLite would commit after every row, and the
    // commits would outweigh the inserts.
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?)", -1, &ins, nullptr);
    for (long n = 1; n <= records; ++n) {
        std::string id = Id(n), name = Name(n), grp = Group(n);
        // SQLITE_TRANSIENT makes SQLite copy the text, which lives only for this pass of the loop;
        // the literal path below lasts for the whole program and can be SQLITE_STATIC.
        sqlite3_bind_text(ins, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, grp.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, "/home/user/Pictures/2024", -1, SQLITE_STATIC);
        if (sqlite3_step(ins) != SQLITE_DONE) Die("insert", 0, sqlite3_errmsg(db));
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    f.append = Since(start);

    start = Clock::now();
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM t WHERE id = ?", -1, &sel, nullptr);
    long found = 0;
    for (long id : probes) {
        std::string key = Id(id);
        sqlite3_bind_text(sel, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(sel) == SQLITE_ROW && sqlite3_column_text(sel, 0) != nullptr) ++found;
        sqlite3_reset(sel);
    }
    sqlite3_finalize(sel);
    f.lookup = Since(start);

    start = Clock::now();
    sqlite3_stmt* walk = nullptr;
    // The order is by name but the id is fetched, which t_name does not hold, so each row is read
    // from the table as in the XBase walk.
    sqlite3_prepare_v2(db, "SELECT id FROM t ORDER BY name", -1, &walk, nullptr);
    long walked = 0;
    while (sqlite3_step(walk) == SQLITE_ROW) walked += sqlite3_column_text(walk, 0) != nullptr;
    sqlite3_finalize(walk);
    f.walk = Since(start);
    // Both counts are checked here, after the clock has been read for the walk.
    if (walked != records || found != static_cast<long>(probes.size()))
        Die("sqlite", 0, "rows missing");

    start = Clock::now();
    Exec(db, "BEGIN");
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM t WHERE id = ?", -1, &del, nullptr);
    for (long n = 3; n <= records; n += 3) {
        std::string key = Id(n);
        sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(del);
        sqlite3_reset(del);
    }
    sqlite3_finalize(del);
    Exec(db, "COMMIT");
    f.remove = Since(start);

    start = Clock::now();
    // VACUUM cannot run inside a transaction, so it has to follow the COMMIT. It rebuilds the file
    // without the space of the deleted rows.
    Exec(db, "VACUUM");
    f.pack = Since(start);
    sqlite3_close(db);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    std::string folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        char pattern[] = "/tmp/xbase-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) Die("mkdtemp", 0, pattern);
        folder = pattern;
    }
    long records = argc > 2 ? std::atol(argv[2]) : 100000;
    // The fixed seed gives the same probes on every run, and both engines get the same list.
    std::mt19937 rng(42);
    std::vector<long> probes(static_cast<std::size_t>(records));
    // The remainder runs from 0 to records - 1, and adding 1 turns it into an id that exists. An
    // id may come up more than once.
    for (long& p : probes) p = 1 + static_cast<long>(rng() % static_cast<unsigned long>(records));

    // The engines run one after the other in the same folder, so both are measured on the same
    // disk.
    Figures x = RunXbase(folder, records, probes);
    Figures s = RunSqlite(folder, records, probes);
    std::printf("%ld records, three indexes, folder %s\n", records, folder.c_str());
    std::printf("%-36s %12s %12s\n", "work", "xbase ms", "sqlite3 ms");
    std::printf("%-36s %12.1f %12.1f\n", "append (one transaction in SQLite)", x.append, s.append);
    std::printf("%-36s %12.1f %12.1f\n", "look up random keys", x.lookup, s.lookup);
    std::printf("%-36s %12.1f %12.1f\n", "walk one index in order", x.walk, s.walk);
    std::printf("%-36s %12.1f %12.1f\n", "delete every third record", x.remove, s.remove);
    std::printf("%-36s %12.1f %12.1f\n", "pack (VACUUM in SQLite)", x.pack, s.pack);
    return 0;
}
