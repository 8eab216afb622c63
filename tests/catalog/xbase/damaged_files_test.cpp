// Damaged files: each row mutates a good table, memo file or index and names the code and
// the words of the message that opening and walking it must give. None may crash, and
// none may change the damaged files.
#include "catalog/xbase/dbf_format.h"
#include "catalog/xbase/dbt_format.h"
#include "catalog/xbase/ndx_format.h"

#include "xbase_test_util.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using xbtest::Id;
using xbtest::Le16;
using xbtest::Le32;
using xbtest::Patch;
using xbtest::People;

namespace {

// At 25 entries to a 512-byte node, 100 keys need at least four leaves, so the ID index has
// interior nodes for the cases that damage child pointers.
constexpr long kRecords = 100;  // with 512-byte nodes: an ID index of several leaves under a root
// One deletion flag byte, then ID (10), NAME (20) and NOTE (10): 1 + 10 + 20 + 10 = 41. NOTE
// therefore starts 31 bytes into a record.
constexpr long kRecordLength = 41;
// File header, three field descriptors and the terminator byte: the first record starts at byte
// 129, and record n at 129 + (n - 1) * 41.
constexpr long kDataStart = 32 + 3 * 32 + 1;

// Builds the good files: records 1..100, a memo of 1,200 bytes on every tenth.
void BuildGood(const std::string& folder) {
    // The node size must stay 512, because the index cases compute their patch offsets as node *
    // 512.
    People p(folder, 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    const int note = p.table.GetFieldNo("NOTE");
    for (long i = 1; i <= kRecords; ++i) {
        p.table.BlankRecord();
        p.table.PutField("ID", Id(i));
        p.table.PutField("NAME", "name " + std::to_string(i));
        if (i % 10 == 0) {
            // With its 8-byte block header such a memo takes 1208 bytes, or three 512-byte blocks.
            // Record 10 has the first one, in blocks 1 to 3, so block 2 lies inside a memo.
            std::string memo(1200, static_cast<char>('a' + i % 26));
            // Comes before AppendRecord, so that the record is stored with its memo pointer.
            // ASSERT_EQ leaves by a plain return, which is why this function returns void.
            ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, 1200, memo.data(), XB_NO_LOCK));
        }
        ASSERT_EQ(XB_NO_ERROR, p.table.AppendRecord());
    }
    // Closed before the cases run, since they patch the files on disk directly.
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
}

// Opens and reads everything; the first failure's code and message.
int OpenAndWalk(const std::string& folder, std::string& message) {
    People p(folder);
    int rc = p.Open();
    if (rc == XB_NO_ERROR) {
        // Each index is walked forwards, then backwards, then searched. A break out of this loop
        // leaves the failing code in rc, which also skips the record stage below.
        for (xbNdx* index : {&p.byId, &p.byName}) {
            for (rc = index->GetFirstKey(); rc == XB_NO_ERROR; rc = index->GetNextKey()) {
            }
            // A complete forward walk ends with XB_EOF and a complete backward one with XB_BOF;
            // another code means that the walk met damage.
            if (rc != XB_EOF) break;
            for (rc = index->GetLastKey(); rc == XB_NO_ERROR; rc = index->GetPrevKey()) {
            }
            if (rc != XB_BOF) break;
            rc = index->FindKey(index == &p.byId ? Id(50) : "name 5");
            if (rc != XB_FOUND && rc != XB_NOT_FOUND) break;
            // XB_FOUND and XB_NOT_FOUND both count as success here, so rc is reset; otherwise the
            // record stage would be skipped.
            rc = XB_NO_ERROR;
        }
    }
    // Runs only after clean index walks, so that reading records cannot replace the message of an
    // earlier failure.
    if (rc == XB_NO_ERROR) {
        const int note = p.table.GetFieldNo("NOTE");
        for (rc = p.table.GetFirstRecord(); rc == XB_NO_ERROR; rc = p.table.GetNextRecord()) {
            long n = p.table.GetMemoFieldLen(note);
            // A negative length is an error code rather than a size, and must be caught before it
            // is cast to size_t for the buffer.
            if (n < 0) {
                rc = static_cast<int>(n);
                break;
            }
            std::string memo(static_cast<std::size_t>(n), '\0');
            // With n of 0 the string is empty, and &memo[0] is still a valid address, that of its
            // terminator.
            rc = p.table.GetMemoField(note, n, &memo[0], xbF_SETLKW);
            if (rc != XB_NO_ERROR) break;
        }
        // Only the normal end of the table becomes success; a code from a broken memo or record
        // passes through unchanged.
        if (rc == XB_EOF) rc = XB_NO_ERROR;
    }
    // Copied while p still exists, because the text comes from its environment.
    message = p.env.GetLastErrorText();
    return rc;
}

// Node 1 gives "512", just after the block that holds the index header. The result is text, so a
// caller turns it back into a number.
std::string NodeOffset(long node) {
    return std::to_string(node * 512);
}

// The root node number of people0.ndx.
long Root(const std::string& folder) {
    std::string h = lvtest::ReadFile(folder + "/people0.ndx");
    // Reads the low two bytes of the little-endian number, enough for root nodes below 65536. The
    // casts keep a byte of 0x80 or more from turning negative.
    return static_cast<unsigned char>(h[0]) | (static_cast<unsigned char>(h[1]) << 8);
}

// One row of damage. mutate gets the folder of closed, freshly built files; code is what
// OpenAndWalk must then return.
struct Case {
    const char* what;
    std::function<void(const std::string& folder)> mutate;
    int code;
    const char* words;  // part of the message
};

}  // namespace

TEST(DamagedFiles, EachDamageGivesItsCodeAndMessage) {
    // Table offsets used below: version at 0, record count at 4, header length at 8, record length
    // at 10, encryption flag at 15. Descriptors start at 32, with the type 11 and the length 16
    // bytes in, so the type of NAME is at 32 + 32 + 11 = 75.
    const Case cases[] = {
        // Tables.
        {"table cut inside its header",
         [](const std::string& f) { ::truncate((f + "/people.dbf").c_str(), 10); }, XB_NOT_XBASE,
         "shorter than its 32-byte header"},
        {"foreign version byte", [](const std::string& f) { Patch(f + "/people.dbf", 0, "\x30"); },
         XB_NOT_XBASE, "version byte 48"},
        {"dBASE III memo table", [](const std::string& f) { Patch(f + "/people.dbf", 0, "\x83"); },
         XB_NOT_XBASE, "dBASE III memo"},
        {"header length past the file",
         [](const std::string& f) { Patch(f + "/people.dbf", 8, Le16(60000)); }, XB_NOT_XBASE,
         "header length of 60000"},
        {"record length that disagrees with the fields",
         [](const std::string& f) { Patch(f + "/people.dbf", 10, Le16(kRecordLength + 5)); },
         XB_INVALID_SCHEMA, "record length 46 of people.dbf disagrees with its fields (41)"},
        {"unknown field type",
         [](const std::string& f) { Patch(f + "/people.dbf", 32 + 32 + 11, "X"); },
         XB_UNKNOWN_FIELD_TYPE, "field NAME of people.dbf has type 'X'"},
        {"field of length 0",
         [](const std::string& f) { Patch(f + "/people.dbf", 32 + 16, std::string(1, '\0')); },
         XB_INVALID_SCHEMA, "field ID of people.dbf has length 0"},
        {"field list without its terminator",
         [](const std::string& f) { Patch(f + "/people.dbf", kDataStart - 1, "A"); }, XB_NOT_XBASE,
         "ends inside a field descriptor"},
        {"record count past the end of the file",
         [](const std::string& f) { Patch(f + "/people.dbf", 4, Le32(kRecords + 1)); },
         XB_INVALID_RECORD, "counts 101 records but the file ends after record 100"},
        {"table cut inside its records",
         [](const std::string& f) {
             ::truncate((f + "/people.dbf").c_str(), kDataStart + 50 * kRecordLength + 7);
         },
         XB_INVALID_RECORD, "counts 100 records but the file ends after record 50"},
        {"encrypted table", [](const std::string& f) { Patch(f + "/people.dbf", 15, "\x01"); },
         XB_NOT_XBASE, "encrypted"},
        // Memo files.
        {"memo file missing", [](const std::string& f) { ::unlink((f + "/people.dbt").c_str()); },
         XB_OPEN_ERROR, "cannot open memo file people.dbt"},
        {"memo file cut inside its header",
         [](const std::string& f) { ::truncate((f + "/people.dbt").c_str(), 100); }, XB_NOT_XBASE,
         "memo file people.dbt is shorter than its header"},
        {"memo pointer past the end",
         [](const std::string& f) {
             // NOTE of record 10: 129 + 9 * 41 + 31 = 529. The pointer is ten characters of
             // right-aligned text, so the replacement must be exactly ten long or it would spill
             // into record 11.
             Patch(f + "/people.dbf", kDataStart + 9 * kRecordLength + 31, "      9999");
         },
         XB_INVALID_BLOCK_NO, "memo pointer 9999 points past the end of people.dbt"},
        {"memo pointer into the middle of a memo",
         [](const std::string& f) {
             // Block 2 exists but lies in the middle of record 10's memo, so a check against the
             // file's size alone would accept it.
             Patch(f + "/people.dbf", kDataStart + 9 * kRecordLength + 31, "         2");
         },
         XB_INVALID_BLOCK_NO, "memo block 2 of people.dbt does not start a memo"},
        {"memo length past the end",
         [](const std::string& f) { Patch(f + "/people.dbt", 512 + 4, Le32(5000000)); },
         XB_INVALID_BLOCK_NO, "claims 5000000 bytes, past the end of the file"},
        {"memo pointer that is not a number",
         [](const std::string& f) {
             // Starts with valid digits, so a parser that stops at the first letter would take it
             // for block 12.
             Patch(f + "/people.dbf", kDataStart + 9 * kRecordLength + 31, "      12ab");
         },
         XB_INVALID_BLOCK_NO, "not a block number"},
        // Indexes.
        {"index cut inside its header",
         [](const std::string& f) { ::truncate((f + "/people0.ndx").c_str(), 100); }, XB_NOT_XBASE,
         "index people0.ndx is shorter than its header"},
        {"index node size that is no node size",
         [](const std::string& f) { Patch(f + "/people0.ndx", 8, Le32(1000)); }, XB_NOT_XBASE,
         "node size of 1000"},
        {"numeric key type", [](const std::string& f) { Patch(f + "/people0.ndx", 16, Le16(1)); },
         XB_INVALID_KEY_TYPE, "numeric or unknown keys"},
        {"key length that disagrees with the expression",
         [](const std::string& f) {
             // The entry size is set to 8 + 12 = 20 so that it suits the patched key length. Only
             // the comparison with the 10-byte field ID can then find the damage.
             Patch(f + "/people0.ndx", 12, Le16(12));
             Patch(f + "/people0.ndx", 18, Le16(20));
         },
         XB_INVALID_KEY, "key length 12 of people0.ndx disagrees with its expression \"ID\" (10)"},
        {"key longer than its index",
         [](const std::string& f) { Patch(f + "/people0.ndx", 12, Le16(400)); }, XB_INVALID_KEY,
         "key length 400 of people0.ndx does not fit its 512-byte nodes"},
        {"entry size that disagrees with the key length",
         [](const std::string& f) { Patch(f + "/people0.ndx", 18, Le16(24)); }, XB_INVALID_KEY,
         "entry size 24"},
        {"expression naming no field",
         [](const std::string& f) { Patch(f + "/people0.ndx", 24, std::string("XY\0", 3)); },
         XB_INVALID_KEY_EXPRESSION, "names no field of the table: XY"},
        {"root node past the end",
         [](const std::string& f) { Patch(f + "/people0.ndx", 0, Le32(77)); }, XB_INVALID_NODE_NO,
         "root node 77 of people0.ndx is past the end of the file"},
        {"node count past the end",
         [](const std::string& f) { Patch(f + "/people0.ndx", 4, Le32(500)); }, XB_INVALID_NODE_NO,
         "counts 500 nodes"},
        {"node with more keys than fit",
         [](const std::string& f) {
             // The key count opens the node. After those 4 bytes, 20-byte entries fit (512 - 4) /
             // 20 = 25 times, while 300 of them would run far past the node.
             Patch(f + "/people0.ndx", std::stol(NodeOffset(1)), Le32(300));
         },
         XB_INVALID_NODELINK, "index node 1 of people0.ndx holds 300 keys, more than its 25"},
        {"index node pointing outside its file",
         [](const std::string& f) {
             // The root is looked up in the built file instead of being assumed. Its first child
             // pointer follows the 4-byte key count.
             long root = Root(f);
             Patch(f + "/people0.ndx", root * 512 + 4, Le32(4000));
         },
         XB_INVALID_NODE_NO, "points past the end of people0.ndx (node 4000)"},
        {"index node pointing to itself",
         [](const std::string& f) {
             // Making the root its own first child gives a descent that never reaches a leaf, so
             // the reader has to notice the repetition itself.
             long root = Root(f);
             Patch(f + "/people0.ndx", root * 512 + 4, Le32(static_cast<unsigned>(root)));
         },
         XB_INVALID_NODELINK, "form a loop"},
        {"index entry pointing past the table",
         [](const std::string& f) { Patch(f + "/people0.ndx", 512 + 8, Le32(9999)); },
         XB_INVALID_RECORD, "index node 1 of people0.ndx points to record 9999"},
    };
    for (const Case& c : cases) {
        // Fresh files for each row, so that one row's damage cannot cause or hide the result of
        // the next.
        lvtest::ScopedTempDir dir;
        BuildGood(dir.Path());
        c.mutate(dir.Path());
        const std::string files[] = {"people.dbf", "people.dbt", "people0.ndx", "people1.ndx"};
        std::string before[4];
        // Taken after the mutation: the damaged bytes are the ones that must survive.
        for (int i = 0; i < 4; ++i) before[i] = lvtest::ReadFile(dir.File(files[i]));
        std::string message;
        EXPECT_EQ(c.code, OpenAndWalk(dir.Path(), message)) << c.what << ": " << message;
        EXPECT_NE(std::string::npos, message.find(c.words)) << c.what << ": " << message;
        // OpenAndWalk has destroyed its table by now, so a write made while closing would show up
        // here as well.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(before[i], lvtest::ReadFile(dir.File(files[i])))
                << c.what << ": " << files[i];
        }
    }
}

// The control for the rows above: it shows that their codes come from the damage and not from
// BuildGood or the walk.
TEST(DamagedFiles, TheUndamagedFilesWalkCleanly) {
    lvtest::ScopedTempDir dir;
    BuildGood(dir.Path());
    std::string message;
    EXPECT_EQ(XB_NO_ERROR, OpenAndWalk(dir.Path(), message)) << message;
}

// A free-record chain that points at a live record must not lead an append over it.
TEST(DamagedFiles, ABrokenFreeChainNeverOverwritesALiveRecord) {
    lvtest::ScopedTempDir dir;
    BuildGood(dir.Path());
    // Record 5 is live, yet the header now offers it as the first free slot.
    Patch(dir.File("people.dbf"), dbf_format::kFreeChainOffset, Le32(5));
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    ASSERT_EQ(XB_NO_ERROR, p.Append(101, "new"));
    // The append has to grow the table to record 101 instead of taking slot 5.
    EXPECT_EQ(kRecords + 1, p.table.GetCurRecNo());
    ASSERT_EQ(XB_NO_ERROR, p.table.GetRecord(5));
    EXPECT_EQ(Id(5), p.table.GetField("ID"));
    EXPECT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity());
}

namespace {

// The child pointer of a node's first entry (0 in a leaf).
unsigned Child(const char* node) {
    // Skips the 4-byte key count and reads a little-endian number: bytes 03 00 00 00 give 3. The
    // cast of b[3] keeps the shift by 24 out of the sign bit of an int.
    const auto* b = reinterpret_cast<const unsigned char*>(node + 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24);
}

// The number of the leaf of people0.ndx that holds `id`, read from the file's bytes.
long LeafHolding(const std::string& folder, long id) {
    const std::string data = lvtest::ReadFile(folder + "/people0.ndx");
    const std::size_t entry = ndx_format::EntrySize(10);
    // Starts after the header block and stops before a partial node at the end of the file.
    for (std::size_t node = 1; (node + 1) * 512 <= data.size(); ++node) {
        const char* b = data.data() + node * 512;
        const unsigned keys = static_cast<unsigned char>(b[0]);
        // An empty node is skipped first, since keys - 1 would wrap around; a node with a child
        // pointer is not a leaf.
        if (keys == 0 || Child(b) != 0) continue;
        // An entry is a child pointer (4), a record number (4) and the key. With 25 keys the last
        // key starts at 4 + 24 * 20 + 8 = 492 and still ends inside the node.
        const std::string first(b + 4 + 8, 10), last(b + 4 + (keys - 1) * entry + 8, 10);
        // Comparing text works because Id gives keys of one fixed width, in which text order
        // agrees with number order.
        if (first <= Id(id) && Id(id) <= last) return static_cast<long>(node);
    }
    return -1;
}

}  // namespace

// A walk over an index's keys that meets damage in a leaf after its first one gives
// that node's code and message, never reads outside the file, and has handed only the
// pairs before the damaged leaf, in order.
TEST(DamagedFiles, AKeyWalkStopsAtItsFirstDamagedLeafWithItsMessage) {
    struct WalkCase {
        const char* what;
        bool afterOpen;  // the damage is done while the index is open
        std::function<void(const std::string& file, long leaf)> mutate;
        int code;
        const char* words;
    } cases[] = {
        {"leaf pointing past the table", false,
         [](const std::string& f, long leaf) { Patch(f, leaf * 512 + 4 + 4, Le32(9999)); },
         XB_INVALID_RECORD, "points to record 9999"},
        {"leaf with more keys than fit", false,
         [](const std::string& f, long leaf) { Patch(f, leaf * 512, Le32(300)); },
         XB_INVALID_NODELINK, "holds 300 keys, more than its 25"},
        {"leaf with a child pointer", false,
         [](const std::string& f, long leaf) {
             // Sets the child pointer of the second entry; the first keeps its 0, so looking at
             // the first entry alone would still call this node a leaf.
             Patch(f, leaf * 512 + 4 + static_cast<long>(ndx_format::EntrySize(10)), Le32(3));
         },
         XB_INVALID_NODELINK, "has a child pointer"},
        {"index cut short while open", true,
         [](const std::string& f, long leaf) { ASSERT_EQ(0, ::truncate(f.c_str(), leaf * 512)); },
         XB_READ_ERROR, "cannot read index node"},
    };
    for (const WalkCase& c : cases) {
        lvtest::ScopedTempDir dir;
        BuildGood(dir.Path());
        // Found before any damage is done. A leaf holds at most 25 keys, so the one with 50 cannot
        // be the first, and intact pairs come before it.
        const long leaf = LeafHolding(dir.Path(), 50);
        ASSERT_GT(leaf, 0) << c.what;
        const std::string file = dir.File("people0.ndx");
        if (!c.afterOpen) c.mutate(file, leaf);
        People p(dir.Path());
        // Opening must succeed even for the cases damaged beforehand; it is the walk that has to
        // report them.
        ASSERT_EQ(XB_NO_ERROR, p.Open()) << c.what << ": " << p.env.GetLastErrorText();
        if (c.afterOpen) c.mutate(file, leaf);
        std::vector<long> ids;
        const int rc = p.byId.VisitKeys(Id(1), [&](std::string_view key, std::uint32_t) {
            // Copied into a string because a string_view need not end in a NUL; stol skips leading
            // blanks.
            ids.push_back(std::stol(std::string(key)));
            return true;
        });
        EXPECT_EQ(c.code, rc) << c.what;
        EXPECT_NE(std::string::npos, p.byId.GetLastErrorText().find(c.words))
            << c.what << ": " << p.byId.GetLastErrorText();
        EXPECT_FALSE(ids.empty()) << c.what;
        // Key 50 itself sits in the damaged leaf, so fewer than 50 keys may have been handed out.
        EXPECT_LT(ids.size(), 50u) << c.what;
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(static_cast<long>(i) + 1, ids[i]);
    }
}
