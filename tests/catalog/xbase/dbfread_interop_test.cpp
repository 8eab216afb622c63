// Tables this engine writes open in an independent reader: Debian's python3-dbfread
// reads the fields, the live records and the memo texts, and must see what we wrote.
#include "command_output.h"
#include "xbase_test_util.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using xbtest::Id;
using xbtest::People;

namespace {

// Runs the reader over a table; one line per field ("name type length") then one line
// per live record, its values hex-encoded as UTF-8 and joined by "|" ("-" for no memo).
std::string ReadWithDbfread(const std::string& table, std::string& error) {
    const char* script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='utf-8')\n"
        "for f in t.fields: print(f.name, f.type, f.length)\n"
        "for r in t:\n"
        "    print('|'.join('-' if v is None else v.encode('utf-8').hex() for v in r.values()))\n";
    lvtest::ScopedTempDir dir;
    std::string scriptPath = dir.File("read.py");
    lvtest::WriteFile(scriptPath, script);
    // Debian's interpreter, where python3-dbfread is installed.
    const lvtest::CommandResult run =
        lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(scriptPath) + " " +
                           lvtest::ShellQuoted(table) + " 2>&1");
    if (run.status == -1 && run.output.empty()) error = "cannot run /usr/bin/python3";
    return run.output;
}

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// dbfread gives character fields without their trailing blanks.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TEST(DbfreadInterop, IndependentReaderSeesFieldsRecordsAndMemos) {
    if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/python3";
    lvtest::ScopedTempDir dir;
    People p(dir.Path());
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    struct Row {
        long id;
        std::string name;
        std::string memo;  // empty: none
    };
    std::vector<Row> rows = {
        {1, "plain", "a short memo"},
        {2,
         "gr\xC3\xBC\xC3\x9F"
         "e",
         ""},  // UTF-8 bytes
        {3, "to be deleted", std::string(700, 'x')},
        {4, "exactly twenty bytes", std::string(504, 'y')},  // memo ends on a block edge
        {5, "", "line one\nline two\n\xE2\x82\xAC"},
        {6, "long memo", std::string(30000, 'z')},
    };
    const int note = p.table.GetFieldNo("NOTE");
    for (const Row& r : rows) {
        p.table.BlankRecord();
        p.table.PutField("ID", Id(r.id));
        p.table.PutField("NAME", r.name);
        if (!r.memo.empty()) {
            ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, static_cast<long>(r.memo.size()),
                                                          r.memo.data(), XB_NO_LOCK));
        }
        ASSERT_EQ(XB_NO_ERROR, p.table.AppendRecord());
    }
    // Ids 3 and 5 are deleted; id 7 reuses the slot freed last (5's).
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(3)));
    ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(5)));
    ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    ASSERT_EQ(XB_NO_ERROR, p.Append(7, "reused slot"));
    ASSERT_EQ(5, p.table.GetCurRecNo());
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());

    std::string error;
    std::string out = ReadWithDbfread(p.base + ".dbf", error);
    ASSERT_TRUE(error.empty()) << error;
    std::string want = "ID C 10\nNAME C 20\nNOTE M 10\n";
    for (const Row& r : {rows[0], rows[1], rows[3], Row{7, "reused slot", ""}, rows[5]}) {
        want += Hex(Id(r.id)) + "|" + Hex(Trimmed(r.name)) + "|" +
                (r.memo.empty() ? "-" : Hex(r.memo)) + "\n";
    }
    EXPECT_EQ(want, out);
}
