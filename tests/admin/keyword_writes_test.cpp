// An entry's keywords are part of its one change: when the keyword table cannot be
// written, or one of its indexes is damaged, Add Image and Update Image fail with
// the catalog's error, and the entry (values and keywords) reads back as it was,
// read by the outside readers (dbfread for XBase, sqlite3 for SQL).
#include "admin_fixture.h"
#include "no_permission_override.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace admintest;

namespace {

enum class Fault { UnwritableTable, DamagedIndex };

std::string FaultName(Fault fault) {
    return fault == Fault::UnwritableTable ? "UnwritableTable" : "DamagedIndex";
}

// The XBase table file `table` of the catalog.
std::string XbTable(const Catalog& c, const char* table) {
    return c.dir.File(std::string("test_") + table);
}

// Everything the catalog holds for entry `id` (its imageinfo row, custom values,
// categories and keywords) as the outside reader gives it, one line per row.
std::string EntryRows(const Catalog& c, long id) {
    if (c.storage == SQL) {
        std::string rows;
        for (const char* sql :
             {"select * from imageinfo where imageid = %ld",
              "select attrid, value from attrvalue where imageid = %ld order by attrid",
              "select catid from category where imageid = %ld order by catid",
              // Not through the index: it may be the damaged part.
              "select word from fulltext not indexed where imageid = %ld order by word"})
            rows += SqliteRows(c.path, wxString::Format(sql, id).utf8_string()) + "--\n";
        return rows;
    }
    const lvtest::CommandResult result = lvtest::XbaseEntryRows(c.dir.File("test_"), id);
    EXPECT_EQ(0, result.status) << result.output;
    return result.output;
}

// Makes the keyword table of the closed catalog unwritable or damages its word index.
void Break(const Catalog& c, Fault fault) {
    if (c.storage == XBASE) {
        if (fault == Fault::UnwritableTable) {
            ASSERT_EQ(0, ::chmod(XbTable(c, "fulltext.dbf").c_str(), 0444));
            return;
        }
        // The word index of three entries is one leaf, its root: its key count is made
        // to read far more than a node holds.
        std::fstream index(XbTable(c, "fulltext0.ndx"),
                           std::ios::in | std::ios::out | std::ios::binary);
        unsigned char root[4] = {};
        index.read(reinterpret_cast<char*>(root), 4);
        const long node = root[0] | root[1] << 8 | root[2] << 16 | static_cast<long>(root[3]) << 24;
        index.seekp(node * 4096);
        index.write("kkkk", 4);
        ASSERT_TRUE(index.good());
        return;
    }
    std::string sql;
    if (fault == Fault::UnwritableTable) {
        sql =
            "create trigger refuse_insert before insert on fulltext begin "
            "select raise(abort, 'the keyword table is read-only'); end; "
            "create trigger refuse_delete before delete on fulltext begin "
            "select raise(abort, 'the keyword table is read-only'); end;";
        const lvtest::CommandResult run = lvtest::RunCommand(
            "sqlite3 " + lvtest::ShellQuoted(c.path) + " " + lvtest::ShellQuoted(sql) + " 2>&1");
        ASSERT_EQ(0, run.status) << run.output;
        return;
    }
    // Every page of the keyword table's indexes overwritten with bytes no b-tree page has.
    const std::string pageSize = lvtest::Sqlite(c.path, "pragma page_size");
    const std::string roots = lvtest::SqliteRows(
        c.path,
        "select rootpage from sqlite_master where type = 'index' and tbl_name = 'fulltext'");
    ASSERT_NE("", roots);
    std::fstream file(c.path, std::ios::in | std::ios::out | std::ios::binary);
    for (size_t at = 0; at < roots.size();) {
        const size_t end = roots.find('\n', at);
        const long page = std::stol(roots.substr(at, end - at));
        at = end + 1;
        const long size = std::stol(pageSize);
        file.seekp((page - 1) * size);
        const std::string garbage(static_cast<size_t>(size), '\xff');
        file.write(garbage.data(), size);
    }
    ASSERT_TRUE(file.good());
}

class KeywordWrites : public ::testing::TestWithParam<std::tuple<Storage, Fault>> {};

}  // namespace

TEST_P(KeywordWrites, AddAndUpdateFailWholeAndTheEntryStaysAsItWas) {
    const Storage storage = std::get<0>(GetParam());
    const Fault fault = std::get<1>(GetParam());
    Catalog c(storage);
    ASSERT_TRUE(c.Ok());
    const long id = c.ids[1];
    const std::string before = EntryRows(c, id);
    ASSERT_NE(before.find("title"), std::string::npos) << "the entry has keywords\n" << before;
    const long count = c.photheca->GetImageCount();

    c.photheca->Close();
    Break(c, fault);
    {
        lvtest::NoPermissionOverride asUser;
        ASSERT_TRUE(c.photheca->Open(wxString::FromUTF8(c.path))) << c.photheca->GetLastErrorText();
    }

    std::unique_ptr<ptImageInfo> record = c.Read(id);
    ASSERT_TRUE(record);
    record->SetPath("/moved");
    record->SetCustomValue(c.attr[F_TITLE], "lighthouse harbour");
    EXPECT_FALSE(c.photheca->UpdateImage(record.get()));
    EXPECT_NE("", c.photheca->GetLastErrorText());
    EXPECT_EQ(before, EntryRows(c, id)) << "the update changed the entry";

    const wxDateTime when(1, wxDateTime::Mar, 2020, 10, 0, 0);
    std::unique_ptr<ptImageInfo> added(
        c.photheca->CreateImageInfo(0, "new.jpg", "/pictures", "", 1, 640, 480, 1234, 0, when, when,
                                    when, when, new CustomValueArray, new wxArrayLong));
    added->SetCustomValue(c.attr[F_TITLE], "lighthouse harbour");
    EXPECT_FALSE(c.photheca->AddImage(added.get(), nullptr, nullptr));
    EXPECT_NE("", c.photheca->GetLastErrorText());
    EXPECT_EQ(count, c.photheca->GetImageCount());
    if (added->GetImageId() > 0) {
        EXPECT_EQ(EntryRows(c, 999999), EntryRows(c, added->GetImageId()))
            << "the failed add left rows behind";
    }
}

INSTANTIATE_TEST_SUITE_P(BothStorages, KeywordWrites,
                         ::testing::Combine(::testing::Values(XBASE, SQL),
                                            ::testing::Values(Fault::UnwritableTable,
                                                              Fault::DamagedIndex)),
                         [](const ::testing::TestParamInfo<std::tuple<Storage, Fault>>& info) {
                             return std::string(StorageName(std::get<0>(info.param))) + "_" +
                                    FaultName(std::get<1>(info.param));
                         });
