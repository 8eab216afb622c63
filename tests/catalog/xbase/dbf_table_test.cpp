// Tables: fields, records, real-delete mode, memo files and pack.
#include "catalog/xbase/dbf_format.h"

#include "xbase_test_util.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using xbtest::Id;
using xbtest::People;

// Record i + 1 holds case i. The table is closed and reopened in between, so the comparison is
// with what reached the file.
TEST(DbfTable, FieldsArePaddedAndCutByBytes) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    struct Case {
        std::string value;
        std::string stored;  // the 20-byte NAME field
    } cases[] = {
        {"", std::string(20, ' ')},
        {"abc", "abc" + std::string(17, ' ')},
        {"exactly twenty bytes", "exactly twenty bytes"},
        {"twenty-one bytes long", "twenty-one bytes lon"},
        // Widths count bytes: "é" is two bytes in UTF-8.
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9" + std::string(15, ' ')},
    };
    long id = 1;
    for (const Case& c : cases) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(id++, c.value));
    }
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        ASSERT_EQ(XB_NO_ERROR, p.table.GetRecord(static_cast<long>(i) + 1));
        // Fields are numbered from 0, so NAME, the second one, is field 1; both ways of asking
        // must return all 20 bytes, padding included.
        EXPECT_EQ(cases[i].stored, p.table.GetField("NAME")) << "case " << i;
        EXPECT_EQ(cases[i].stored, p.table.GetField(1));
    }
    // The fields are 0 to 2, which makes 3 the first number out of range.
    EXPECT_EQ(XB_INVALID_FIELDNO, p.table.PutField(3, "x"));
    EXPECT_EQ(XB_INVALID_NAME, p.table.PutField("NOSUCH", "x"));
    // An unknown name gives PutField an error code to return, but GetField can answer only with an
    // empty string.
    EXPECT_EQ("", p.table.GetField("NOSUCH"));
}

// Compares the raw bytes of a closed file with the layout, so that a mistake shared by the table's
// reader and writer would still show.
TEST(DbfTable, HeaderCarriesVersionCountAndLayout) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    for (long i = 1; i <= 3; ++i) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(i, "n"));
    }
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    std::string bytes = lvtest::ReadFile(p.base + ".dbf");
    // Stops here if the file is shorter than a header, before the indexing and substr calls below
    // reach past its end.
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(0x8B, static_cast<unsigned char>(bytes[0]));  // dBASE IV with memo
    EXPECT_EQ(xbtest::Le32(3), bytes.substr(4, 4));
    // Header length: 32 bytes of header, three descriptors and the terminator, 129 in all.
    EXPECT_EQ(xbtest::Le16(32 + 3 * 32 + 1), bytes.substr(8, 2));
    EXPECT_EQ(xbtest::Le16(1 + 10 + 20 + 10), bytes.substr(10, 2));
    EXPECT_EQ(std::string(1, '\0'), bytes.substr(14, 1));  // closed: no change in progress
    // 129 bytes before the records, 3 * 41 = 123 of records and one end-of-file byte: 253.
    EXPECT_EQ(static_cast<std::size_t>(32 + 96 + 1 + 3 * 41 + 1), bytes.size());
    EXPECT_EQ('\x1A', bytes.back());

    xbXBase env;
    xbDbf plain(&env);
    // The same version setting as for a table with memos, but without a memo field the version
    // byte must come out as 0x03.
    plain.SetVersion(4);
    // The entry with the empty name ends the field list.
    const xbSchema schema[] = {{"ID", 'C', 10, 0}, {"", 0, 0, 0}};
    ASSERT_EQ(XB_NO_ERROR, plain.CreateDatabase(dir.File("plain"), schema, 0));
    plain.CloseDatabase();
    EXPECT_EQ(0x03, static_cast<unsigned char>(lvtest::ReadFile(dir.File("plain.dbf"))[0]));
}

// The second field "a" repeats "A", so names are compared without regard to case. Length 255 would
// fit a descriptor's single byte but is refused all the same, while 254 is accepted for the wide
// table further down.
TEST(DbfTable, BadSchemasAreRefused) {
    lvtest::ScopedTempDir dir;
    struct Case {
        const char* what;
        std::vector<xbSchema> fields;
        int version;
        int code;
    } cases[] = {
        {"no fields", {}, 4, XB_INVALID_SCHEMA},
        {"name of 11", {{"", 'C', 5, 0}}, 4, XB_INVALID_SCHEMA},
        {"bad name", {{"A-B", 'C', 5, 0}}, 4, XB_INVALID_NAME},
        {"twice", {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}}, 4, XB_INVALID_SCHEMA},
        {"length 0", {{"A", 'C', 0, 0}}, 4, XB_INVALID_SCHEMA},
        {"length 255", {{"A", 'C', 255, 0}}, 4, XB_INVALID_SCHEMA},
        {"type X", {{"A", 'X', 5, 0}}, 4, XB_UNKNOWN_FIELD_TYPE},
        {"memo of 8", {{"A", 'M', 8, 0}}, 4, XB_INVALID_SCHEMA},
        {"memo in version 3", {{"A", 'M', 10, 0}}, 3, XB_INVALID_OPTION},
    };
    // Bound to the row by its index: a row inserted above "name of 11" would get this name
    // instead. It is copied at run time because a string literal of 11 characters brings a NUL
    // that the array cannot hold.
    std::memcpy(cases[1].fields[0].FieldName, "ABCDEFGHIJK", 11);  // no room for a NUL
    for (const Case& c : cases) {
        std::vector<xbSchema> schema = c.fields;
        // Added here so that the rows need not repeat the closing entry; the "no fields" row
        // becomes a list of just that entry.
        schema.push_back({"", 0, 0, 0});
        xbXBase env;
        xbDbf table(&env);
        table.SetVersion(c.version);
        // The last argument allows overwriting, so a file left by an earlier row could not turn
        // the expected code into XB_FILE_EXISTS.
        EXPECT_EQ(c.code, table.CreateDatabase(dir.File("bad"), schema.data(), 1)) << c.what;
        // A refusal must leave the table object closed and the reason readable in the environment.
        EXPECT_FALSE(table.IsOpen()) << c.what;
        EXPECT_FALSE(env.GetLastErrorText().empty()) << c.what;
    }
}

TEST(DbfTable, CreateWithoutOverwriteKeepsTheExistingTable) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    ASSERT_EQ(XB_NO_ERROR, p.Append(1, "kept"));
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    // A second environment and table aim at the same path with a different schema, so an overwrite
    // would lose both the layout and the record.
    xbXBase env;
    xbDbf again(&env);
    again.SetVersion(4);
    const xbSchema schema[] = {{"X", 'C', 3, 0}, {"", 0, 0, 0}};
    EXPECT_EQ(XB_FILE_EXISTS, again.CreateDatabase(p.base, schema, 0));
    // Opening with the old layout and finding the one record shows that the refused call left the
    // files usable.
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    EXPECT_EQ(1, p.table.NoOfRecords());
}

// Real-delete mode: invariant (4) of dbf.h.
TEST(DbfTable, RealDeleteDropsKeysAndReusesTheSlot) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    for (long i = 1; i <= 4; ++i) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(i, "name" + std::to_string(i)));
    }
    // FindKey also makes the found record current, and DeleteRecord acts on the current record.
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(2)));
    ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    EXPECT_TRUE(p.table.RecordDeleted());
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(3)));
    ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    // Record 3 is still current but already deleted. A second delete must be refused, or the slot
    // could enter the free chain twice.
    EXPECT_EQ(XB_INVALID_RECORD, p.table.DeleteRecord());
    ASSERT_EQ(XB_NO_ERROR, p.table.Flush());

    // Only live records count here, while the file keeps its four slots until they are reused or
    // packed.
    EXPECT_EQ(2, p.table.NoOfRecords());
    EXPECT_EQ(4, p.table.PhysicalNoOfRecords());
    EXPECT_EQ(XB_NOT_FOUND, p.byId.FindKey(Id(2)));
    // A search that misses stops at the next larger key. Both 2 and 3 are gone, so that is 4.
    EXPECT_EQ(4, std::stol(p.table.GetField("ID")));
    EXPECT_EQ((std::vector<long>{1, 4}), p.Walk(p.byId));
    EXPECT_EQ((std::vector<long>{1, 4}), p.Walk(p.byName));

    // A record walk still visits the deleted slots.
    std::vector<bool> deleted;
    for (int rc = p.table.GetFirstRecord(); rc == XB_NO_ERROR; rc = p.table.GetNextRecord())
        deleted.push_back(p.table.RecordDeleted());
    EXPECT_EQ((std::vector<bool>{false, true, true, false}), deleted);

    // The last freed slot is reused first, then the other, then the table grows.
    ASSERT_EQ(XB_NO_ERROR, p.Append(5, "five"));
    // Slot 2 was freed before slot 3, so the chain hands them back as 3, then 2.
    EXPECT_EQ(3, p.table.GetCurRecNo());
    ASSERT_EQ(XB_NO_ERROR, p.Append(6, "six"));
    EXPECT_EQ(2, p.table.GetCurRecNo());
    ASSERT_EQ(XB_NO_ERROR, p.Append(7, "seven"));
    EXPECT_EQ(5, p.table.GetCurRecNo());
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());

    ASSERT_EQ(XB_NO_ERROR, p.Open());
    EXPECT_EQ(5, p.table.NoOfRecords());
    // The slots now hold IDs 1, 6, 5, 4, 7, so the sorted result comes from the index and not from
    // the order of the records.
    EXPECT_EQ((std::vector<long>{1, 4, 5, 6, 7}), p.Walk(p.byId));
    EXPECT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity());
    EXPECT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity());
}

// Reads within a read-ahead scope give what plain reads give, in any order, and see
// every change made through the table while the scope is open.
TEST(DbfTable, ReadAheadReadsWhatPlainReadsReadAndFollowsChanges) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    const long count = 400;  // several windows of every size
    for (long i = 1; i <= count; ++i) ASSERT_EQ(XB_NO_ERROR, p.Append(i, "n" + std::to_string(i)));
    ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
    // Record r holds ID r at first, which makes a read of the wrong slot visible. The lambda
    // returns a value, so it uses EXPECT_EQ; ASSERT_EQ would need a void return.
    auto idAt = [&](long recNo) {
        EXPECT_EQ(XB_NO_ERROR, p.table.GetRecord(recNo)) << recNo;
        return std::stol(p.table.GetField("ID"));
    };
    // In order, backwards, sparse strides and jumps.
    std::vector<long> order;
    // 400 reads forwards, 134 backwards in steps of 3, 11 in strides of 37 and 8 jumps: 553 reads
    // in all.
    for (long r = 1; r <= count; ++r) order.push_back(r);
    for (long r = count; r >= 1; r -= 3) order.push_back(r);
    for (long r = 1; r <= count; r += 37) order.push_back(r);
    for (long r : {200L, 3L, 399L, 4L, 200L, 201L, 1L, 400L}) order.push_back(r);
    std::vector<long> plain, ahead;
    // Read before the scope opens, so this list does not depend on read-ahead.
    for (long r : order) plain.push_back(idAt(r));
    p.table.BeginReadAhead();
    for (long r : order) ahead.push_back(idAt(r));
    EXPECT_EQ(plain, ahead);
    // The scope must not soften the range check: 401 is one past the last record.
    EXPECT_EQ(XB_INVALID_RECORD, p.table.GetRecord(count + 1));

    // Changes of records the window holds: a rewrite, a delete, an append into the
    // freed slot.
    idAt(10);
    p.table.PutField("NAME", "renamed");
    ASSERT_EQ(XB_NO_ERROR, p.table.PutRecord());
    // Moves to another record first, so that record 10 must be fetched again instead of being
    // answered from the current record's buffer.
    idAt(11);
    EXPECT_EQ(10, idAt(10));
    EXPECT_EQ("renamed", p.table.GetField("NAME").substr(0, 7));
    idAt(12);
    ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    // The same step away before looking at the deleted record, whose flag must not come from an
    // older copy.
    idAt(11);
    ASSERT_EQ(XB_NO_ERROR, p.table.GetRecord(12));
    EXPECT_TRUE(p.table.RecordDeleted());
    ASSERT_EQ(XB_NO_ERROR, p.Append(1000, "new"));
    // The append takes the slot just freed, so record 12 changes from live to deleted to live
    // within one scope.
    EXPECT_EQ(12, p.table.GetCurRecNo());
    idAt(13);
    EXPECT_EQ(1000, idAt(12));
    EXPECT_FALSE(p.table.RecordDeleted());
    // Index positioning reads through the window too.
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(1000)));
    EXPECT_EQ(12, p.table.GetCurRecNo());
    p.table.EndReadAhead();
    // Read once more after the scope has ended, to see that the change does not vanish with the
    // window.
    EXPECT_EQ(1000, idAt(12));
    ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
}

TEST(DbfTable, WithoutRealDeleteADeletedRecordKeepsItsKeysAndCount) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    // Set before Create, so the mode applies to the table's whole life.
    p.table.RealDeleteOff();
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    for (long i = 1; i <= 3; ++i) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(i, "n"));
    }
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(2)));
    ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    // The deleted record still counts, and its key still leads to it; callers have to ask
    // RecordDeleted themselves.
    EXPECT_EQ(3, p.table.NoOfRecords());
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(2)));
    EXPECT_TRUE(p.table.RecordDeleted());
    ASSERT_EQ(XB_NO_ERROR, p.Append(4, "n"));
    // Slot 2 is not offered for reuse in this mode, so the table grows to record 4.
    EXPECT_EQ(4, p.table.GetCurRecNo());
}

TEST(DbfTable, UniqueKeysAreRefusedWithoutWritingAnything) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    ASSERT_EQ(XB_NO_ERROR, p.Append(1, "one"));
    ASSERT_EQ(XB_NO_ERROR, p.Append(2, "two"));
    EXPECT_EQ(XB_KEY_NOT_UNIQUE, p.Append(1, "again"));
    // The refused append must not leave a slot behind: the key has to be checked before the file
    // grows.
    EXPECT_EQ(2, p.table.PhysicalNoOfRecords());

    // Rewriting a record with another record's key is refused; with its own it is not.
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(2)));
    // Changes only the record in memory; the refusal comes from PutRecord, since record 1 already
    // has this key.
    p.table.PutField("ID", Id(1));
    EXPECT_EQ(XB_KEY_NOT_UNIQUE, p.table.PutRecord());
    // Puts the record's own key back. A uniqueness check that failed to leave out the record
    // itself would refuse this rewrite.
    p.table.PutField("ID", Id(2));
    p.table.PutField("NAME", "renamed");
    EXPECT_EQ(XB_NO_ERROR, p.table.PutRecord());
    p.table.PutField("ID", Id(9));
    EXPECT_EQ(XB_NO_ERROR, p.table.PutRecord());
    // The key moved from 2 to 9: the old entry must be gone, not just joined by a new one.
    EXPECT_EQ((std::vector<long>{1, 9}), p.Walk(p.byId));
    EXPECT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity());
    // Finds the record by the name written before the ID changed, so the name index still leads to
    // the same record.
    ASSERT_EQ(XB_FOUND, p.byName.FindKey("renamed"));
    EXPECT_EQ(9, std::stol(p.table.GetField("ID")));
}

// Memos of every length read back whole, and writing one never changes another
// (invariant (3) of dbf.h): block boundaries are where memo files usually break.
TEST(DbfTable, MemosOfEveryLengthReadBackWithoutTouchingTheirNeighbours) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    // A block holds 512 bytes, 8 of them the memo's header. 504 fills one block exactly and 505
    // needs a second; 1016 fills two and 1017 needs a third.
    const long lengths[] = {1, 503, 504, 505, 511, 512, 1015, 1016, 1017, 30000, 40000};
    // The letters run in cycles of 26, which does not divide 512, so blocks swapped or shifted by
    // one do not match. Seed 'a' starts at 't' (97 % 26 = 19) and seed 'k' at 'd', so old and new
    // text differ from the first byte.
    auto text = [](long length, char seed) {
        std::string s(static_cast<std::size_t>(length), ' ');
        for (long i = 0; i < length; ++i)
            s[static_cast<std::size_t>(i)] = static_cast<char>('a' + (seed + i) % 26);
        return s;
    };
    const int note = p.table.GetFieldNo("NOTE");
    long id = 1;
    for (long length : lengths) {
        p.table.BlankRecord();
        p.table.PutField("ID", Id(id++));
        std::string memo = text(length, 'a');
        ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, length, memo.data(), xbF_SETLKW));
        ASSERT_EQ(XB_NO_ERROR, p.table.AppendRecord());
    }
    // Rewrite every other memo with another length, shorter or longer.
    for (std::size_t i = 0; i < sizeof lengths / sizeof lengths[0]; i += 2) {
        ASSERT_EQ(XB_NO_ERROR, p.table.GetRecord(static_cast<long>(i) + 1));
        // Each new length is larger than the old one. 1 becomes 2 and stays within its block; 504
        // becomes 757 and needs a second.
        std::string memo = text(lengths[i] * 3 / 2 + 1, 'k');
        ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, static_cast<long>(memo.size()),
                                                      memo.data(), xbF_SETLKW));
        ASSERT_EQ(XB_NO_ERROR, p.table.PutRecord());
    }
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    for (std::size_t i = 0; i < sizeof lengths / sizeof lengths[0]; ++i) {
        // Even positions were rewritten and odd ones were not. The untouched memos show whether a
        // rewrite ran into its neighbours.
        std::string want = i % 2 == 0 ? text(lengths[i] * 3 / 2 + 1, 'k') : text(lengths[i], 'a');
        ASSERT_EQ(XB_NO_ERROR, p.table.GetRecord(static_cast<long>(i) + 1));
        long n = p.table.GetMemoFieldLen(note);
        ASSERT_EQ(static_cast<long>(want.size()), n) << "record " << i + 1;
        std::string got(static_cast<std::size_t>(n), '\0');
        ASSERT_EQ(XB_NO_ERROR, p.table.GetMemoField(note, n, &got[0], xbF_SETLKW));
        EXPECT_EQ(want, got) << "record " << i + 1;
    }
    // Clearing a memo and the answers for fields that are not memos.
    ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, 0, nullptr, XB_NO_LOCK));
    EXPECT_EQ(0, p.table.GetMemoFieldLen(note));
    // Field 0 is ID, a character field.
    EXPECT_EQ(XB_NOT_MEMO_FIELD, p.table.GetMemoFieldLen(0));
    char buf[4];
    // The memo is now empty, so asking for four bytes asks for more than there is.
    EXPECT_EQ(XB_INVALID_DATA, p.table.GetMemoField(note, 4, buf, XB_NO_LOCK));
}

namespace {
// The progress callbacks are plain functions that cannot capture anything, so they collect their
// calls in these globals. A test has to clear them before it packs.
std::vector<std::pair<long, long>> g_packCalls;
std::vector<std::pair<long, long>> g_indexCalls;
void PackCall(long item, long total) {
    g_packCalls.push_back({item, total});
}
void IndexCall(long item, long total) {
    g_indexCalls.push_back({item, total});
}
}  // namespace

TEST(DbfTable, PackRemovesDeletedRecordsAndRebuildsEveryIndex) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path(), 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    const int note = p.table.GetFieldNo("NOTE");
    for (long i = 1; i <= 300; ++i) {
        p.table.BlankRecord();
        p.table.PutField("ID", Id(i));
        // Names fall from n999 to n700 as IDs rise, so the two indexes run in opposite orders and
        // a rebuild that mixed them up would show.
        p.table.PutField("NAME", "n" + std::to_string(1000 - i));
        std::string memo = "memo " + std::to_string(i);
        ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, static_cast<long>(memo.size()),
                                                      memo.data(), XB_NO_LOCK));
        ASSERT_EQ(XB_NO_ERROR, p.table.AppendRecord());
    }
    // Deletes every third record, 100 of the 300.
    for (long i = 3; i <= 300; i += 3) {
        ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(i)));
        ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    }
    g_packCalls.clear();
    g_indexCalls.clear();
    ASSERT_EQ(XB_NO_ERROR, p.table.PackDatabase(xbF_SETLKW, PackCall, IndexCall));
    EXPECT_EQ(200, p.table.NoOfRecords());
    EXPECT_EQ(200, p.table.PhysicalNoOfRecords());
    ASSERT_FALSE(g_packCalls.empty());
    // Progress counts the records examined, not those kept: it ends at 300 of 300 although 200
    // remain.
    EXPECT_EQ(std::make_pair(300L, 300L), g_packCalls.back());
    long ends = 0;
    // Adds 1 for each call whose item equals its total, the report that ends a rebuild.
    for (auto& c : g_indexCalls) ends += c.first == c.second;
    EXPECT_EQ(2, ends);  // one finished rebuild per index

    // Records keep their order and their memos; both indexes agree with the table.
    std::vector<long> expected;
    for (long i = 1; i <= 300; ++i)
        if (i % 3 != 0) expected.push_back(i);
    std::vector<long> inOrder;
    for (int rc = p.table.GetFirstRecord(); rc == XB_NO_ERROR; rc = p.table.GetNextRecord()) {
        long id = std::stol(p.table.GetField("ID"));
        inOrder.push_back(id);
        long n = p.table.GetMemoFieldLen(note);
        std::string got(static_cast<std::size_t>(n), '\0');
        ASSERT_EQ(XB_NO_ERROR, p.table.GetMemoField(note, n, &got[0], XB_NO_LOCK));
        // The memo text names its record's ID, so a memo attached to the wrong record after the
        // move is caught.
        EXPECT_EQ("memo " + std::to_string(id), got);
    }
    EXPECT_EQ(expected, inOrder);
    EXPECT_EQ(expected, p.Walk(p.byId));
    EXPECT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity());
    EXPECT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity());
    ASSERT_EQ(XB_NO_ERROR, p.Append(301, "after"));
    // Packing leaves no free slots, so the append goes after the 200 kept records.
    EXPECT_EQ(201, p.table.GetCurRecNo());
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    EXPECT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity());
}

// Pack rewrites the memo file too: only the memos that kept records point to stay, each
// whole, in record order; the blocks of replaced memos and of deleted records are gone.
// A memo that cannot be read stops the pack, and the table stays as it was.
TEST(DbfTable, PackDropsMemosThatNoRecordPointsTo) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path(), 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    const int note = p.table.GetFieldNo("NOTE");
    // Length grows with the ID and the letter with the round. ID 2 in round 3 gives 174 times 'd'
    // and then "2", 175 bytes. Both the wrong record and an outdated round are recognisable.
    auto memoOf = [](long id, int round) {
        return std::string(static_cast<std::size_t>(100 + id * 37),
                           static_cast<char>('a' + round)) +
               std::to_string(id);
    };
    // Writes the memo for the current record only; the caller must follow with AppendRecord or
    // PutRecord to store the pointer.
    auto put = [&](long id, int round) {
        const std::string memo = memoOf(id, round);
        return p.table.UpdateMemoData(note, static_cast<long>(memo.size()), memo.data(),
                                      XB_NO_LOCK);
    };
    for (long id = 1; id <= 30; ++id) {
        p.table.BlankRecord();
        p.table.PutField("ID", Id(id));
        ASSERT_EQ(XB_NO_ERROR, put(id, 0));
        ASSERT_EQ(XB_NO_ERROR, p.table.AppendRecord());
    }
    for (int round = 1; round <= 3; ++round)  // every even id edited three times
        for (long id = 2; id <= 30; id += 2) {
            ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(id)));
            ASSERT_EQ(XB_NO_ERROR, put(id, round));
            ASSERT_EQ(XB_NO_ERROR, p.table.PutRecord());
        }
    for (long id = 5; id <= 30; id += 5) {  // deleted
        ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(id)));
        ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    }
    // 7 is odd and no multiple of 5, so it was neither edited nor deleted, and clearing is all
    // that happens to it.
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(7)));  // memo cleared
    ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, 0, nullptr, XB_NO_LOCK));
    ASSERT_EQ(XB_NO_ERROR, p.table.PutRecord());
    ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
    const std::string dbt = p.base + ".dbt";
    std::size_t liveBlocks = 1;  // the header
    std::map<long, std::string> want;
    for (long id = 1; id <= 30; ++id) {
        if (id % 5 == 0) continue;
        // Even IDs end with round 3 and odd ones keep round 0. The multiples of 5 were skipped
        // above because they are deleted.
        want[id] = id == 7 ? std::string() : memoOf(id, id % 2 == 0 ? 3 : 0);
        // Rounds up to whole blocks with the 8-byte header included: 175 bytes give (175 + 8 +
        // 511) / 512 = 1, and the 1175 bytes of ID 29 give 3. The cleared memo takes none.
        if (id != 7) liveBlocks += (want[id].size() + 8 + 511) / 512;
    }
    const std::size_t before = lvtest::ReadFile(dbt).size();

    // Both progress callbacks may be null.
    ASSERT_EQ(XB_NO_ERROR, p.table.PackDatabase(xbF_SETLKW, nullptr, nullptr));
    EXPECT_EQ(lvtest::ReadFile(dbt).size(), liveBlocks * 512);
    // Shows that there was plenty to drop; without it, a memo file that had never grown would pass
    // the size check too.
    EXPECT_LT(liveBlocks * 512, before / 2);
    // Reads want by reference, so later changes to it count. Comparing whole maps also catches
    // missing and surplus records, not only wrong memos.
    auto check = [&](const char* when) {
        std::map<long, std::string> got;
        for (int rc = p.table.GetFirstRecord(); rc == XB_NO_ERROR; rc = p.table.GetNextRecord()) {
            const long n = p.table.GetMemoFieldLen(note);
            // A negative length is an error code and must not reach the string's constructor.
            ASSERT_GE(n, 0) << when;
            std::string memo(static_cast<std::size_t>(n), '\0');
            if (n > 0) {
                ASSERT_EQ(XB_NO_ERROR, p.table.GetMemoField(note, n, &memo[0], XB_NO_LOCK));
            }
            got[std::stol(p.table.GetField("ID"))] = memo;
        }
        EXPECT_EQ(got, want) << when;
    };
    check("packed");
    // The packed memo file takes new memos after its last block, and opens again.
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(1)));
    // Stores the memo through the packed file, so its record of where the next free block lies
    // must have been rewritten as well.
    ASSERT_EQ(XB_NO_ERROR, put(1, 9));
    ASSERT_EQ(XB_NO_ERROR, p.table.PutRecord());
    want[1] = memoOf(1, 9);
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    check("reopened");
    // A finished pack must leave none of its working files beside the table.
    for (const char* leftover : {".dbf.pack", ".dbt.pack", ".pack.journal"})
        EXPECT_FALSE(std::ifstream(p.base + leftover).good()) << leftover;

    // A record pointing past the memo file's end: the pack refuses and changes nothing.
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(3)));
    // Writes the pointer as the field's ten characters of text, bypassing the memo functions.
    p.table.PutField("NOTE", "      9999");
    ASSERT_EQ(XB_NO_ERROR, p.table.PutRecord());
    // Flushed so that the snapshots below hold what the pack will find on disk.
    ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
    const std::string table = lvtest::ReadFile(p.base + ".dbf");
    const std::string memos = lvtest::ReadFile(dbt);
    EXPECT_EQ(XB_INVALID_BLOCK_NO, p.table.PackDatabase(xbF_SETLKW, nullptr, nullptr));
    EXPECT_NE(p.env.GetLastErrorText().find("people.dbf"), std::string::npos)
        << p.env.GetLastErrorText();
    EXPECT_EQ(lvtest::ReadFile(p.base + ".dbf"), table);
    EXPECT_EQ(lvtest::ReadFile(dbt), memos);
    // The refused pack also has to clear away the memo file it was building.
    EXPECT_FALSE(std::ifstream(p.base + ".dbt.pack").good());
}

TEST(DbfTable, AScanToldToStopReadsNoFurtherRecord) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    for (long id = 1; id <= 20; ++id) ASSERT_EQ(XB_NO_ERROR, p.Append(id, "n"));
    struct Case {
        // Record numbers start at 1, so 0 matches no visit and the scan runs to its end.
        std::uint32_t stopAt;  // the record whose visit answers "stop"; 0: none
        std::vector<std::uint32_t> visited;
    } const cases[] = {
        {1, {1}},
        {7, {1, 2, 3, 4, 5, 6, 7}},
        {20, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> expected = c.visited;
        // An empty list stands for all 20 records; stopping at the last record and not stopping at
        // all look the same from here.
        if (expected.empty())
            for (std::uint32_t r = 1; r <= 20; ++r) expected.push_back(r);
        std::vector<std::uint32_t> visited;
        // Being told to stop is not a failure, so the code is XB_NO_ERROR in every row.
        EXPECT_EQ(XB_NO_ERROR, p.table.ScanRecordsWhile([&](std::uint32_t recNo, const char*) {
            visited.push_back(recNo);
            return recNo != c.stopAt;
        }));
        EXPECT_EQ(expected, visited) << "stop at " << c.stopAt;
    }
}

// A table of several read chunks (each of about a megabyte, read a chunk ahead of the
// visits): every record once and in order with its own bytes, a stop anywhere reads
// no further visit, and a table cut short while open is an error after the records
// before the cut, never a visit of bytes that are not there.
TEST(DbfTable, AScanAcrossManyChunksVisitsEachRecordOnceOrStopsOrFailsCleanly) {
    lvtest::ScopedTempDir dir;
    const std::string base = dir.Path() + "/wide";
    constexpr std::uint32_t kRecords = 5000;  // about 3.8 MB of records
    {
        // The inner scope ends the writing table and its environment before the file is opened
        // again for the scans.
        xbXBase env;
        xbDbf table(&env);
        static const xbSchema schema[] = {{"ID", 'C', 10, 0},
                                          {"A", 'C', 254, 0},
                                          {"B", 'C', 254, 0},
                                          {"C", 'C', 254, 0},
                                          {"", 0, 0, 0}};
        ASSERT_EQ(XB_NO_ERROR, table.CreateDatabase(base, schema, 1));
        for (std::uint32_t r = 1; r <= kRecords; ++r) {
            table.BlankRecord();
            table.PutField("ID", Id(r));
            table.PutField("C", "record " + std::to_string(r));
            ASSERT_EQ(XB_NO_ERROR, table.AppendRecord());
        }
        table.CloseDatabase();
    }
    xbXBase env;
    xbDbf table(&env);
    ASSERT_EQ(XB_NO_ERROR, table.OpenDatabase(base));
    const int idField = table.GetFieldNo("ID");
    const int cField = table.GetFieldNo("C");
    // A record is 773 bytes, so 1356 whole ones fit in 1,048,576 bytes. 1357 and 2713 = 2 * 1356 +
    // 1 are the first records past one and two such portions; 0 never stops and 5000 stops on the
    // last record.
    for (const std::uint32_t stopAt : {0u, 1u, 1357u, 2000u, 2713u, kRecords}) {
        std::uint32_t expected = 1;
        bool faithful = true;
        EXPECT_EQ(XB_NO_ERROR, table.ScanRecordsWhile([&](std::uint32_t recNo, const char* bytes) {
            // Folded into one flag, so that a broken scan gives one failure per stop instead of
            // thousands. The first 7 characters are "record " and the number follows; the rest of
            // the field is padding.
            faithful = faithful && recNo == expected &&
                       table.FieldIn(bytes, idField) == Id(recNo) &&
                       table.FieldIn(bytes, cField).substr(0, 7 + std::to_string(recNo).size()) ==
                           "record " + std::to_string(recNo);
            ++expected;
            return recNo != stopAt;
        }));
        EXPECT_TRUE(faithful) << "stop at " << stopAt;
        // expected is one past the last record visited: 5001 for a full scan, 1358 for a stop at
        // 1357.
        EXPECT_EQ(stopAt == 0 ? kRecords + 1 : stopAt + 1, expected) << "stop at " << stopAt;
    }
    // Cut inside the last megabyte: the scan ends with the error, having visited
    // whole records from the first on and none at or past the cut.
    const std::uint32_t cutAt = 4500;
    // Deletion flag, ID and three fields of 254 bytes: 773.
    const std::uint64_t recordLength = 1 + 10 + 3 * 254;
    // The records end the file, but for at most an end-of-file byte.
    const std::uint64_t size = std::filesystem::file_size(base + ".dbf");
    // A trailing end-of-file byte shifts this by one. That does not matter, because the cut falls
    // in the middle of a record, hundreds of bytes from either edge.
    const std::uint64_t recordsFrom = size - kRecords * recordLength;
    // Keeps 4499 whole records and 386 bytes of record 4500. The table is already open, so it
    // still expects 5000.
    ASSERT_EQ(0, ::truncate((base + ".dbf").c_str(),
                            static_cast<off_t>(recordsFrom + (cutAt - 1) * recordLength +
                                               recordLength / 2)));
    std::uint32_t visited = 0;
    EXPECT_EQ(XB_READ_ERROR, table.ScanRecordsWhile([&](std::uint32_t recNo, const char*) {
        EXPECT_EQ(visited + 1, recNo);
        visited = recNo;
        return true;
    }));
    // Sets only an upper limit: whole records that share a failed read with the cut may go
    // unvisited.
    EXPECT_LT(visited, cutAt);
    EXPECT_NE(env.GetLastErrorText().find("cannot read records of table wide"), std::string::npos)
        << env.GetLastErrorText();
}
