// The storages' shared query table (tests/catalog/query_table.h) against the SQL
// storage: every condition list gives exactly the ids of the in-memory matcher.
#include "sqlstore/sql_photheca.h"

#include "command_output.h"
#include "test_env.h"
#include "tests/catalog/query_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SqlQueryTable, EveryFieldAndOperatorAgreesWithTheMatcher) {
    lvtest::ScopedTempDir dir;
    StopWordFilter stopWords;
    sqlitePhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Create(dir.File("q.phx"))) << catalog.GetLastErrorText();
    lvquery::QueryTable table;
    std::string failure;
    ASSERT_TRUE(lvquery::FillQueryTable(catalog, &table, &failure)) << failure;
    const std::vector<wxString> texts = lvquery::QueryTableTexts(table);
    ASSERT_GT(texts.size(), 300u);
    for (const wxString& text : texts) {
        QueryConditionList conditions("untitled");
        conditions.Parse(text);
        EXPECT_EQ(lvquery::MatcherIds(catalog, conditions), lvquery::QueryIds(catalog, conditions))
            << text;
    }
}

// The walks' own cases give the ids that the sqlite3 program finds in the same file
// with statements of its own: the entries (id 1 and up) whose file name holds the
// text, case included; the entries with a keyword record of exactly that word.
TEST(SqlQueryTable, FileNameAndKeywordCasesAgreeWithTheSqlite3Program) {
    lvtest::ScopedTempDir dir;
    StopWordFilter stopWords;
    sqlitePhotheca catalog(&stopWords);
    const std::string path = dir.File("roads.phx");
    lvquery::RoadTable table;
    std::string got;
    ASSERT_EQ(lvquery::RunRoadTable(catalog, path, true, &table, &got), "");

    const std::string full = table.full.ToStdString();
    auto names = [](const std::string& test) {
        return "select group_concat(imageid, ' ') from (select imageid from imageinfo where "
               "imageid >= 1 and " +
               test + " order by imageid);";
    };
    auto words = [](const std::string& word) {
        return "select group_concat(imageid, ' ') from (select distinct f.imageid from fulltext "
               "as f join imageinfo as i on i.imageid = f.imageid where f.word = '" +
               word + "' and f.imageid >= 1 order by f.imageid);";
    };
    const std::pair<const char*, std::string> statements[] = {
        {"contains 123", names("instr(filename, '123') > 0")},
        {"contains abc", names("instr(filename, 'abc') > 0")},
        {"not contains 123", names("instr(filename, '123') = 0")},
        {"contains full", names("instr(filename, '" + full + "') > 0")},
        {"contains e123", names("instr(filename, '\xC3\xA9"
                                "123') > 0")},
        {"word harbour", words("harbour")},
        {"word harb", words("harb")},
        {"word sky", words("sky")},
    };
    lvtest::ScopedTempDir scripts;
    std::string read;
    for (const auto& statement : statements) {
        lvtest::WriteFile(scripts.File("s.sql"), statement.second + "\n");
        const std::string command = "sqlite3 " + path + " < " + scripts.File("s.sql") + " 2>&1";
        std::string out = lvtest::CommandOutput(command);
        if (!out.empty() && out.back() == '\n') out.pop_back();
        read += std::string(statement.first) + ":" + (out.empty() ? "" : " " + out) + "\n";
    }
    EXPECT_EQ(read, got);
    EXPECT_NE(std::string::npos, read.find("contains 123: 1 3 5 6 8 9\n")) << read;
    EXPECT_NE(std::string::npos, read.find("word harbour: 1 3 6 8 9\n")) << read;
}

}  // namespace
