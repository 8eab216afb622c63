// Indexes: key search answers, stepping, key expressions, and a long random run of
// changes checked against an in-memory model.
#include "catalog/xbase/ndx_format.h"

#include "xbase_test_util.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using xbtest::Id;
using xbtest::People;

TEST(NdxIndex, FindKeyAnswersFoundNotFoundOrPastTheEnd) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    for (long id : {20, 40, 60}) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(id, "n"));
    }
    struct Case {
        std::string key;
        int answer;
        long idThere;  // the record the table's buffer holds, -1 when none
    } cases[] = {
        {Id(40), XB_FOUND, 40},         {Id(39), XB_NOT_FOUND, 40},  // on the next greater key
        {Id(1), XB_NOT_FOUND, 20},      {Id(61), XB_EOF, -1},        // past the last key
        {"000000004", XB_FOUND, 40},  // a shorter key matches the keys it begins
        {"00000000", XB_FOUND, 20},     {"", XB_FOUND, 20},
        {Id(60) + "zzz", XB_FOUND, 60},  // a longer key is cut to the key length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer, p.byId.FindKey(c.key)) << c.key;
        if (c.idThere >= 0) {
            EXPECT_EQ(c.idThere, std::stol(p.table.GetField("ID"))) << c.key;
        }
    }
    // SeekKey answers as FindKey but leaves the position and the buffer where they were.
    for (const Case& c : cases) {
        ASSERT_EQ(XB_NO_ERROR, p.byId.GetFirstKey());
        EXPECT_EQ(c.answer, p.byId.SeekKey(c.key)) << c.key;
        EXPECT_EQ(20, std::stol(p.table.GetField("ID"))) << c.key;
        ASSERT_EQ(XB_NO_ERROR, p.byId.GetNextKey()) << c.key;
        EXPECT_EQ(40, std::stol(p.table.GetField("ID"))) << c.key;
    }
    // Past the end, stepping back reaches the last key and stepping on stays at the end.
    ASSERT_EQ(XB_EOF, p.byId.FindKey(Id(99)));
    EXPECT_EQ(XB_EOF, p.byId.GetNextKey());
    ASSERT_EQ(XB_NO_ERROR, p.byId.GetPrevKey());
    EXPECT_EQ(60, std::stol(p.table.GetField("ID")));
}

TEST(NdxIndex, SteppingReachesBothEndsOfTheIndex) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    EXPECT_EQ(XB_EOF, p.byId.GetFirstKey());
    EXPECT_EQ(XB_EOF, p.byId.GetLastKey());
    EXPECT_EQ(XB_EOF, p.byId.FindKey(Id(1)));
    for (long id : {3, 1, 2}) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(id, "n"));
    }
    ASSERT_EQ(XB_NO_ERROR, p.byId.GetLastKey());
    EXPECT_EQ(Id(3), p.byId.GetCurrentKey());
    ASSERT_EQ(XB_NO_ERROR, p.byId.GetPrevKey());
    ASSERT_EQ(XB_NO_ERROR, p.byId.GetPrevKey());
    EXPECT_EQ(Id(1), p.table.GetField("ID"));
    EXPECT_EQ(XB_BOF, p.byId.GetPrevKey());
    EXPECT_EQ(Id(1), p.byId.GetCurrentKey());
    ASSERT_EQ(XB_NO_ERROR, p.byId.GetNextKey());
    EXPECT_EQ(Id(2), p.table.GetField("ID"));
}

// The walk the catalog uses to remove records while stepping through an index.
TEST(NdxIndex, NextKeyAfterDeletingTheCurrentRecordIsTheFollowingOne) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path(), 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    for (long id = 1; id <= 200; ++id) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(id, "same"));
    }
    std::vector<long> seen;
    for (int rc = p.byName.GetFirstKey(); rc == XB_NO_ERROR; rc = p.byName.GetNextKey()) {
        long id = std::stol(p.table.GetField("ID"));
        seen.push_back(id);
        if (id % 2 == 0) {
            ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
        }
    }
    ASSERT_EQ(200u, seen.size());
    for (long i = 0; i < 200; ++i) {
        EXPECT_EQ(i + 1, seen[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(100, p.table.NoOfRecords());
    EXPECT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity());
    EXPECT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity());
}

TEST(NdxIndex, CompoundAndLeftKeysAreTheFieldBytes) {
    lvtest::ScopedTempDir dir;
    xbXBase env;
    xbDbf table(&env);
    table.SetVersion(4);
    table.RealDeleteOn();
    const xbSchema schema[] = {{"ATTRID", 'C', 10, 0}, {"VALUE", 'C', 100, 0}, {"", 0, 0, 0}};
    ASSERT_EQ(XB_NO_ERROR, table.CreateDatabase(dir.File("v"), schema, 1));
    xbNdx index(&table);
    index.SetNodeSize(4096);
    ASSERT_EQ(XB_NO_ERROR, index.CreateIndex(dir.File("v0"), "ATTRID + LEFT(VALUE, 20)", 0, 1));
    EXPECT_EQ(30, index.GetKeyLen());
    for (const char* value : {"A.jpg", "A-1.jpg", "Apple and a very long tail text", "B"}) {
        table.BlankRecord();
        table.PutField("ATTRID", Id(7));
        table.PutField("VALUE", value);
        ASSERT_EQ(XB_NO_ERROR, table.AppendRecord());
    }
    // The first key beginning with the search text, in byte order ("-" sorts before ".").
    ASSERT_EQ(XB_FOUND, index.FindKey(Id(7) + "A"));
    EXPECT_EQ(Id(7) + "A-1.jpg" + std::string(13, ' '), index.GetCurrentKey());
    ASSERT_EQ(XB_FOUND, index.FindKey(Id(7) + "Apple and a very lon"));
    ASSERT_EQ(XB_NOT_FOUND, index.FindKey(Id(7) + "AZ"));  // "Z" sorts before "p"
    EXPECT_EQ("Apple and a very lon", index.GetCurrentKey().substr(10));
    EXPECT_EQ(XB_EOF, index.FindKey(Id(7) + "a"));  // case matters: "a" sorts after "B"
    EXPECT_EQ(XB_EOF, index.FindKey(Id(8)));
    table.CloseDatabase();

    // The node size is read back from the file.
    xbDbf again(&env);
    again.RealDeleteOn();
    ASSERT_EQ(XB_NO_ERROR, again.OpenDatabase(dir.File("v")));
    xbNdx reopened(&again);
    ASSERT_EQ(XB_NO_ERROR, reopened.OpenIndex(dir.File("v0")));
    EXPECT_EQ(4096, reopened.GetNodeSize());
    EXPECT_EQ("ATTRID + LEFT(VALUE, 20)", reopened.GetKeyExpression());
    EXPECT_EQ(XB_NO_ERROR, reopened.CheckIndexIntegrity());
}

TEST(NdxIndex, BadExpressionsAndOversizedKeysAreRefused) {
    lvtest::ScopedTempDir dir;
    xbXBase env;
    xbDbf table(&env);
    table.SetVersion(4);
    const xbSchema schema[] = {
        {"A", 'C', 254, 0}, {"B", 'C', 254, 0}, {"C", 'C', 5, 0}, {"M", 'M', 10, 0}, {"", 0, 0, 0}};
    ASSERT_EQ(XB_NO_ERROR, table.CreateDatabase(dir.File("t"), schema, 1));
    struct Case {
        const char* expression;
        int nodeSize;
        int code;
    } cases[] = {
        {"", 512, XB_INVALID_KEY_EXPRESSION},
        {"NOPE", 512, XB_INVALID_KEY_EXPRESSION},
        {"C+", 512, XB_INVALID_KEY_EXPRESSION},
        {"M", 512, XB_INVALID_KEY_EXPRESSION},
        {"LEFT(C,0)", 512, XB_INVALID_KEY_EXPRESSION},
        {"LEFT(C,6)", 512, XB_INVALID_KEY_EXPRESSION},
        {"LEFT(C 3)", 512, XB_INVALID_KEY_EXPRESSION},
        {"UPPER(C)", 512, XB_INVALID_KEY_EXPRESSION},
        {"A", 512, XB_INVALID_KEY},  // 254 bytes: fewer than four keys in a 512-byte node
        {"A+B", 4096, XB_NO_ERROR},  // 508 bytes fit 4096-byte nodes
        {"c", 512, XB_NO_ERROR},     // field names ignore case
    };
    for (const Case& c : cases) {
        xbNdx index(&table);
        index.SetNodeSize(c.nodeSize);
        EXPECT_EQ(c.code, index.CreateIndex(dir.File("t0"), c.expression, 0, 1)) << c.expression;
    }
    xbNdx index(&table);
    EXPECT_EQ(XB_INVALID_OPTION, index.SetNodeSize(1000));
}

TEST(NdxIndex, CreatingAUniqueIndexOverDuplicatesFails) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    ASSERT_EQ(XB_NO_ERROR, p.Append(1, "twin"));
    ASSERT_EQ(XB_NO_ERROR, p.Append(2, "twin"));
    xbNdx names(&p.table);
    EXPECT_EQ(XB_KEY_NOT_UNIQUE, names.CreateIndex(dir.File("names"), "NAME", 1, 1));
    EXPECT_FALSE(names.IsOpen());
    ASSERT_EQ(XB_NO_ERROR, names.CreateIndex(dir.File("names"), "NAME", 0, 1));
    EXPECT_EQ(XB_NO_ERROR, names.CheckIndexIntegrity());
}

// Thousands of appends, rewrites and deletes with small nodes (deep trees, many splits)
// against an ordered set of (key, record) pairs.
TEST(NdxIndex, RandomChangesKeepEveryIndexEqualToTheModel) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path(), 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    std::mt19937 rng(12345);
    std::set<std::pair<std::string, long>> model;  // NAME+ID key, record number
    std::map<long, std::string> live;              // record number -> key
    std::set<long> usedIds;
    long nextId = 1;
    auto nameKey = [](const std::string& name, long id) {
        std::string n = name.substr(0, 20);
        return n + std::string(20 - n.size(), ' ') + Id(id);
    };
    auto randomName = [&]() {
        std::string s;
        int len = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < len; ++i) s.push_back(static_cast<char>('a' + rng() % 4));
        return s;
    };
    auto checkAll = [&]() {
        std::vector<std::string> walked;
        for (int rc = p.byName.GetFirstKey(); rc == XB_NO_ERROR; rc = p.byName.GetNextKey())
            walked.push_back(p.byName.GetCurrentKey());
        std::vector<std::string> want;
        for (auto& m : model) want.push_back(m.first);
        ASSERT_EQ(want, walked);
        std::vector<std::string> back;
        for (int rc = p.byName.GetLastKey(); rc == XB_NO_ERROR; rc = p.byName.GetPrevKey())
            back.push_back(p.byName.GetCurrentKey());
        ASSERT_EQ(std::vector<std::string>(want.rbegin(), want.rend()), back);
        ASSERT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity()) << p.byName.GetLastErrorText();
        ASSERT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity()) << p.byId.GetLastErrorText();
    };
    for (int step = 0; step < 6000; ++step) {
        unsigned op = rng() % 10;
        if (op < 5 || live.empty()) {
            long id = nextId++;
            std::string name = randomName();
            ASSERT_EQ(XB_NO_ERROR, p.Append(id, name));
            long rec = p.table.GetCurRecNo();
            model.insert({nameKey(name, id), rec});
            live[rec] = nameKey(name, id);
            usedIds.insert(id);
        } else {
            auto it = live.begin();
            std::advance(it, static_cast<long>(rng() % live.size()));
            long rec = it->first;
            ASSERT_EQ(XB_NO_ERROR, p.table.GetRecord(rec));
            model.erase({it->second, rec});
            if (op < 8) {
                long id = std::stol(p.table.GetField("ID"));
                std::string name = randomName();
                p.table.PutField("NAME", name);
                ASSERT_EQ(XB_NO_ERROR, p.table.PutRecord());
                model.insert({nameKey(name, id), rec});
                it->second = nameKey(name, id);
            } else {
                ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
                live.erase(it);
            }
        }
        if (step % 1500 == 1499) {
            ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
            checkAll();
        }
        // Key search agrees with the model's lower bound on a random prefix.
        if (step % 7 == 0) {
            std::string prefix = randomName();
            auto lb = model.lower_bound({prefix, 0});
            int rc = p.byName.FindKey(prefix);
            if (lb == model.end()) {
                ASSERT_EQ(XB_EOF, rc) << prefix;
            } else {
                ASSERT_EQ(
                    lb->first.compare(0, prefix.size(), prefix) == 0 ? XB_FOUND : XB_NOT_FOUND, rc)
                    << prefix;
                ASSERT_EQ(lb->second, p.table.GetCurRecNo());
            }
        }
    }
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    checkAll();
}

// VisitKeys over indexes of many small leaves: some follow each other in the file (keys
// appended in order), others were split off later between them, and a block of deletes
// leaves empty ones. From every kind of starting key the walk hands exactly the model's
// pairs from that key on, in order, and stops where its visit says; both with every
// node coming from the file (after a reopen) and with changed nodes not yet written.
TEST(NdxIndex, VisitKeysHandsThePairsFromItsKeyOnAcrossEveryLeaf) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path(), 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    using Pairs = std::vector<std::pair<std::string, long>>;
    std::set<std::pair<std::string, long>> byName;  // NAME+ID key, record number
    std::set<std::pair<std::string, long>> byId;
    std::map<long, long> recordOf;  // id -> record number
    auto append = [&](long id, const std::string& name) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(id, name));
        const long rec = p.table.GetCurRecNo();
        byName.insert({name + std::string(20 - name.size(), ' ') + Id(id), rec});
        byId.insert({Id(id), rec});
        recordOf[id] = rec;
    };
    auto remove = [&](long id, const std::string& name) {
        const long rec = recordOf[id];
        ASSERT_EQ(XB_NO_ERROR, p.table.GetRecord(rec));
        ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
        byName.erase({name + std::string(20 - name.size(), ' ') + Id(id), rec});
        byId.erase({Id(id), rec});
    };
    auto name = [](long i, const char* tail) {
        char b[16];
        std::snprintf(b, sizeof b, "k%05ld%s", i, tail);
        return std::string(b);
    };
    for (long i = 1; i <= 1500; ++i) append(i, name(i * 2, ""));
    for (long i = 1; i <= 500; ++i) append(1500 + i, name(i * 6 + 1, "x"));
    for (long i = 300; i < 450; ++i) remove(i, name(i * 2, ""));
    auto visit = [](xbNdx& index, const std::string& from, std::size_t most) {
        Pairs got;
        const int rc = index.VisitKeys(from, [&](std::string_view key, std::uint32_t record) {
            got.emplace_back(std::string(key), static_cast<long>(record));
            return got.size() < most;
        });
        EXPECT_EQ(XB_NO_ERROR, rc) << from << ": " << index.GetLastErrorText();
        return got;
    };
    auto expect = [](const std::set<std::pair<std::string, long>>& model, const std::string& from,
                     std::size_t most) {
        Pairs want;
        for (auto it = model.lower_bound({from, 0}); it != model.end() && want.size() < most; ++it)
            want.push_back(*it);
        return want;
    };
    auto checkAll = [&](const char* when) {
        struct Case {
            xbNdx* index;
            const std::set<std::pair<std::string, long>>* model;
            std::string from;
            std::size_t most;
        } cases[] = {
            {&p.byName, &byName, "", SIZE_MAX},
            {&p.byName, &byName, "k00700", SIZE_MAX},   // inside the deleted block
            {&p.byName, &byName, "k01201x", SIZE_MAX},  // a key split in later
            {&p.byName, &byName, "k02000", 300},        // stopped by its visit
            {&p.byName, &byName, "l", SIZE_MAX},        // past the last key
            {&p.byId, &byId, Id(1), SIZE_MAX},
            {&p.byId, &byId, Id(420), SIZE_MAX},  // a deleted id
            {&p.byId, &byId, Id(1999), SIZE_MAX},
        };
        for (const Case& c : cases) {
            const Pairs want = expect(*c.model, c.from, c.most);
            EXPECT_EQ(want, visit(*c.index, c.from, c.most)) << when << ", from " << c.from;
        }
        EXPECT_EQ(byName.size(), visit(p.byName, "", SIZE_MAX).size()) << when;
    };
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    checkAll("from the file");
    // Changes in leaves across the index, not yet written: the walk hands the changed
    // pairs, not the file's older bytes.
    for (long i = 1; i <= 40; ++i) append(2000 + i, name(i * 97 + 3, "y"));
    for (long i = 1000; i < 1010; ++i) remove(i, name(i * 2, ""));
    checkAll("with changes not yet written");
    ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
}

// A delete that empties a leaf takes it out of the tree, with interior nodes left without
// children: whichever run of keys goes, the index walks the keys that are left, a search
// in the emptied range answers as over the keys left, every check of the index passes
// before and after a reopen, and keys put back into the emptied range are found.
TEST(NdxIndex, KeysDeletedInRunsLeaveNoEmptyLeafBelowTheRoot) {
    constexpr long kKeys = 1000;  // three levels of 512-byte nodes
    const struct {
        const char* what;
        long from, to;
    } cases[] = {{"the first leaves", 1, 400},
                 {"leaves in the middle", 300, 700},
                 {"the last leaves", 600, kKeys},
                 {"every key but one", 1, kKeys - 1},
                 {"every key", 1, kKeys}};
    for (const auto& c : cases) {
        lvtest::ScopedTempDir dir;
        People p(dir.Path(), 512);
        ASSERT_EQ(XB_NO_ERROR, p.Create());
        for (long id = 1; id <= kKeys; ++id)
            ASSERT_EQ(XB_NO_ERROR, p.Append(id, "n" + std::to_string(id % 7)));
        std::set<long> left;
        for (long id = 1; id <= kKeys; ++id) {
            if (id >= c.from && id <= c.to) {
                ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(id))) << c.what << ", id " << id;
                ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord()) << c.what << ", id " << id;
            } else {
                left.insert(id);
            }
        }
        auto check = [&](const std::string& when) {
            const std::string where = std::string(c.what) + ", " + when;
            EXPECT_EQ(std::vector<long>(left.begin(), left.end()), p.Walk(p.byId)) << where;
            EXPECT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity())
                << where << ": " << p.byId.GetLastErrorText();
            EXPECT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity())
                << where << ": " << p.byName.GetLastErrorText();
            for (long id = c.from; id <= c.to; id += 37) {
                const auto next = left.lower_bound(id);
                const int want = next == left.end() ? XB_EOF
                                 : *next == id      ? XB_FOUND
                                                    : XB_NOT_FOUND;
                EXPECT_EQ(want, p.byId.SeekKey(Id(id))) << where << ", id " << id;
            }
        };
        ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
        check("after the deletes");
        ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
        ASSERT_EQ(XB_NO_ERROR, p.Open());
        check("reopened");
        for (long id = c.from; id <= c.to; id += 50) {
            ASSERT_EQ(XB_NO_ERROR, p.Append(id, "back"));
            left.insert(id);
        }
        ASSERT_EQ(XB_NO_ERROR, p.table.Flush());
        check("keys put back");
    }
}

// A zeroed leaf below the root reads as a leaf without keys, which no change leaves
// there: every road that meets it reports the damaged node, and marked found damaged the
// index is rebuilt whole at its next open.
TEST(NdxIndex, AnEmptyLeafBelowTheRootIsReportedAndMendedByTheRebuild) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path(), 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    constexpr long kKeys = 200;  // leaves of 25 keys at most under one root
    std::vector<long> all;
    for (long id = 1; id <= kKeys; ++id) {
        ASSERT_EQ(XB_NO_ERROR, p.Append(id, "n"));
        all.push_back(id);
    }
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    const std::string file = p.base + "0.ndx";
    const std::string bytes = lvtest::ReadFile(file);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::size_t root = u32(0) * 512;
    ASSERT_GE(u32(root), 4u) << "the root is an interior node over several leaves";
    const std::uint32_t leaf = u32(root + 4 + 3 * ndx_format::EntrySize(10));
    const std::size_t leafAt = static_cast<std::size_t>(leaf) * 512;
    const long inLeaf =  // the middle key of that leaf
        std::stol(bytes.substr(leafAt + 4 + u32(leafAt) / 2 * ndx_format::EntrySize(10) + 8, 10));
    xbtest::Patch(file, static_cast<long>(leaf) * 512, std::string(512, '\0'));
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    const struct {
        const char* road;
        std::function<int()> run;
    } roads[] = {
        {"FindKey", [&] { return p.byId.FindKey(Id(inLeaf)); }},
        {"SeekKey", [&] { return p.byId.SeekKey(Id(inLeaf)); }},
        {"VisitKeys",
         [&] {
             return p.byId.VisitKeys(Id(1), [](std::string_view, std::uint32_t) { return true; });
         }},
        {"stepping",
         [&] {
             int rc = p.byId.GetFirstKey();
             while (rc == XB_NO_ERROR) rc = p.byId.GetNextKey();
             return rc;
         }},
        {"stepping back",
         [&] {
             int rc = p.byId.GetLastKey();
             while (rc == XB_NO_ERROR) rc = p.byId.GetPrevKey();
             return rc;
         }},
        {"CheckIndexIntegrity", [&] { return p.byId.CheckIndexIntegrity(); }},
    };
    for (const auto& r : roads) {
        EXPECT_EQ(XB_INVALID_NODELINK, r.run()) << r.road;
        EXPECT_NE(std::string::npos, p.byId.GetLastErrorText().find("empty leaf below the root"))
            << r.road << ": " << p.byId.GetLastErrorText();
    }
    ASSERT_EQ(XB_NO_ERROR, p.byId.MarkFoundDamaged());
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    EXPECT_EQ(all, p.Walk(p.byId));
    EXPECT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity()) << p.byId.GetLastErrorText();
}

// An earlier version's index over several of the pieces the update reads at once (1 MiB),
// with emptied leaves at a piece's end and the next one's start, a run that empties a
// whole interior node, and the file's last node: the update takes out exactly those, so
// every other leaf keeps its bytes and the file its nodes (a rebuild would have packed
// them anew), and the index walks the live records with every check passing.
TEST(NdxIndex, TheUpdateOfAnEarlierIndexTakesOutItsEmptiedLeavesAcrossThePiecesItReads) {
    lvtest::ScopedTempDir dir;
    People p(dir.Path(), 4096);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    constexpr long kKeys = 80000;
    for (long id = 1; id <= kKeys; ++id) ASSERT_EQ(XB_NO_ERROR, p.Append(id, "n"));
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    const std::string file = p.base + "0.ndx";
    std::string earlier = lvtest::ReadFile(file);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(earlier[at + i]);
        return v;
    };
    constexpr std::size_t kNode = 4096;
    constexpr std::uint32_t kPerPiece = 256;  // 1 MiB of 4096-byte nodes, from node 1
    const std::uint32_t nodes = u32(ndx_format::kNodeCountOffset);
    ASSERT_GT(nodes, 2 * kPerPiece + 2) << "the index spans three pieces";
    auto isLeaf = [&](std::uint32_t n) { return u32(n * kNode + 4) == 0; };
    std::set<std::uint32_t> emptied;
    for (std::uint32_t n : {kPerPiece, kPerPiece + 1, nodes - 1})
        if (isLeaf(n)) emptied.insert(n);
    // Every leaf of the second interior node under the root.
    const std::size_t root = u32(0) * kNode;
    ASSERT_GE(u32(root), 2u) << "the root has three children or more";
    const std::size_t second = u32(root + 4 + ndx_format::EntrySize(10)) * kNode;
    ASSERT_FALSE(isLeaf(static_cast<std::uint32_t>(second / kNode))) << "three levels";
    for (std::uint32_t i = 0; i <= u32(second); ++i)
        emptied.insert(u32(second + 4 + i * ndx_format::EntrySize(10)));
    ASSERT_GE(emptied.size(), 5u);
    // The earlier version's delete of a leaf's pairs set its count to 0 and left it in its
    // parent; today's deletes of the same records change the table.
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    std::set<long> left;
    for (long id = 1; id <= kKeys; ++id) left.insert(id);
    for (std::uint32_t leaf : emptied) {
        const std::size_t at = leaf * kNode;
        for (std::uint32_t i = 0; i < u32(at); ++i) {
            const long id =
                std::stol(earlier.substr(at + 4 + i * ndx_format::EntrySize(10) + 8, 10));
            ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(id))) << id;
            ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord()) << id;
            left.erase(id);
        }
        earlier.replace(at, 4, xbtest::Le32(0));
    }
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    earlier[ndx_format::kFormatOffset] = char(ndx_format::kFormatEmptiedLeaves);
    ASSERT_TRUE(lvtest::WriteFile(file, earlier));

    ASSERT_EQ(XB_NO_ERROR, p.Open());
    ASSERT_FALSE(p.byId.HasFormatMark());
    long most = 0;
    bool stopped = true;
    ASSERT_EQ(XB_NO_ERROR, p.byId.UpgradeFormat(
                               [&](long pairs) {
                                   most = std::max(most, pairs);
                                   return true;
                               },
                               stopped));
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(p.byId.HasFormatMark());
    EXPECT_GT(most, 0);
    EXPECT_LE(most, static_cast<long>(left.size())) << "progress past the index's pairs";
    EXPECT_EQ(std::vector<long>(left.begin(), left.end()), p.Walk(p.byId));
    EXPECT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity()) << p.byId.GetLastErrorText();
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
    const std::string after = lvtest::ReadFile(file);
    ASSERT_EQ(earlier.size(), after.size()) << "the index was rebuilt";
    EXPECT_EQ(nodes, xbtest::Get32At(after, ndx_format::kNodeCountOffset));
    int changedLeaves = 0;
    int changedInterior = 0;
    for (std::uint32_t n = 1; n < nodes; ++n) {
        if (earlier.compare(n * kNode, kNode, after, n * kNode, kNode) == 0) continue;
        (isLeaf(n) ? changedLeaves : changedInterior)++;
    }
    EXPECT_EQ(0, changedLeaves) << "the update changed leaves: the index was rebuilt";
    EXPECT_GE(changedInterior, 2) << "the root and the parents of the leaves taken out";
    ASSERT_EQ(XB_NO_ERROR, p.Open());
    EXPECT_EQ(std::vector<long>(left.begin(), left.end()), p.Walk(p.byId));
}
