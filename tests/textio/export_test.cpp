// The delimited text format (golden bytes) and the export run over real
// catalogs of both storages, read back by an independent reader (Python's
// csv module with the same dialect).
#include "catalog/image_set.h"
#include "sqlstore/sql_photheca.h"
#include "textio/field_text.h"
#include "textio/text_export.h"

#include "command_output.h"
#include "file_size_limit.h"
#include "test_helpers.h"
#include "textio_fixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kDefaultFormat[] = "%Y-%m-%d %H:%M:%S";

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

TEST(DelimitedFormat, ValuesAreEncodedAsTheFormatSays) {
    struct Case {
        const char* value;
        char quote, escape;
        const char* bytes;
    } cases[] = {
        {"a\"b", '"', '\\', "\"a\\\"b\""},
        {"a\\b", '"', '\\', "\"a\\\\b\""},
        {"a\\\"b", '"', '\\', "\"a\\\\\\\"b\""},
        {"", '"', '\\', "\"\""},
        {"  lead", '"', '\\', "\"  lead\""},
        {"trail \t\r\n\v\f", '"', '\\', "\"trail\""},
        {"x,y", '"', '\\', "\"x,y\""},
        {"a\"b", '"', 0, "\"ab\""},
        {"a\\b", 0, '\\', "a\\\\b"},
        {"a\"b", 0, 0, "a\"b"},
        {"it's", '\'', '\\', "'it\\'s'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(EncodeDelimitedValue(c.value, c.quote, c.escape)), c.bytes) << c.value;
}

TEST(DelimitedFormat, LinesJoinWithOneDelimiterAndEndInCrLf) {
    wxArrayString xy;
    xy.Add("x");
    xy.Add("y");
    EXPECT_EQ(Utf8(FormatDelimitedLine(xy, ',', '"', '\\')), "\"x\",\"y\"\r\n");
    EXPECT_EQ(Utf8(FormatDelimitedLine(xy, 0, '"', '\\')), "\"x\"\"y\"\r\n");
    EXPECT_EQ(Utf8(FormatDelimitedLine(xy, '\t', 0, 0)), "x\ty\r\n");
    EXPECT_EQ(Utf8(FormatDelimitedLine(wxArrayString(), ',', '"', '\\')), "\r\n");
    wxArrayString multi;
    multi.Add("one\ntwo\n");
    multi.Add("");
    EXPECT_EQ(Utf8(FormatDelimitedLine(multi, ',', '"', '\\')), "\"one\r\ntwo\",\"\"\r\n");
}

// Records every step and cancels at a chosen one.
class RecordingProgress : public TextIoProgress {
public:
    explicit RecordingProgress(long cancelAt = -1) : m_cancelAt(cancelAt) {}
    void Start(long maximum) override { m_maximum = maximum; }
    bool Update(long value, const wxString& message) override {
        m_values.push_back(value);
        m_messages.push_back(Utf8(message));
        return value != m_cancelAt;
    }
    long m_cancelAt;
    long m_maximum = -1;
    std::vector<long> m_values;
    std::vector<std::string> m_messages;
};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// Rows as the independent reader gives them, each value hex-encoded.
std::vector<std::string> ReadWithPython(const std::string& path, char d, char q, char e) {
    const std::string command = "python3 " + lvtest::ShellQuoted(TEXTIO_CSV_READER) + " " +
                                lvtest::ShellQuoted(path) + " " + std::to_string(int(d)) + " " +
                                std::to_string(int(q)) + " " + std::to_string(int(e));
    std::vector<std::string> rows;
    const lvtest::CommandResult run = lvtest::RunCommand(command);
    if (run.status == -1 && run.output.empty()) return rows;
    EXPECT_EQ(run.status, 0) << command;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

class ExportRun : public textiotest::CatalogTest {
protected:
    void SetUp() override {
        textiotest::CatalogTest::SetUp();
        if (HasFatalFailure()) return;
        m_settings.Filename = m_dir.File("out.csv");
        m_settings.SelOnly = false;
        m_settings.Fields.Add(FieldMap(1, "ID"));
        m_settings.Fields.Add(FieldMap(2, "Filename"));
        m_settings.Fields.Add(FieldMap(1000 + static_cast<int>(m_text), "Au\"thor"));
        m_settings.Fields.Add(FieldMap(1000 + static_cast<int>(m_date), "Shot"));
        m_settings.Fields.Add(FieldMap(100000 + static_cast<int>(m_trips), "Category: Trips"));
        m_settings.Fields.Add(FieldMap(9, "Image Create Date"));
    }

    ExportSettings m_settings;
};

TEST_P(ExportRun, EveryValueSurvivesAnIndependentReader) {
    const std::vector<wxString> tricky = {
        "plain",
        "quote \" inside",
        "back\\slash and \\\" both",
        "comma, and; semicolon",
        "line\nbreak",
        wxString::FromUTF8("Ærø Ünïcödé"),
        "",
        "  leading blanks",
    };
    std::vector<long> ids;
    for (size_t i = 0; i < tricky.size(); ++i) {
        const long id = AddEntry(wxString::Format("f%d.tif", int(i)), {{m_text, tricky[i]}},
                                 i % 2 ? std::vector<long>{m_trips} : std::vector<long>{});
        ASSERT_GT(id, 0) << m_catalog->GetLastErrorText();
        ids.push_back(id);
    }
    for (const char* dialect : {",\"\\", "\t\"\\", ";'\\", ",\"/"}) {
        m_settings.FieldDelimiter = dialect[0];
        m_settings.QuoteChar = dialect[1];
        m_settings.EscapeChar = dialect[2];
        std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
        RecordingProgress progress;
        ASSERT_TRUE(ExportEntries(m_settings, *all, wxArrayLong(), &progress, kDefaultFormat));
        EXPECT_EQ(progress.m_maximum, static_cast<long>(tricky.size()));

        const std::vector<std::string> rows =
            ReadWithPython(m_settings.Filename.utf8_string(), dialect[0], dialect[1], dialect[2]);
        ASSERT_EQ(rows.size(), tricky.size() + 1) << dialect;
        EXPECT_EQ(rows[0], Hex("ID") + " " + Hex("Filename") + " " + Hex("Au\"thor") + " " +
                               Hex("Shot") + " " + Hex("Category: Trips") + " " +
                               Hex("Image Create Date"));
        for (size_t i = 0; i < tricky.size(); ++i) {
            wxString expected = tricky[i];
            expected.Replace("\n", "\r\n");
            std::string row = Hex(Utf8(wxString::Format("%010ld", ids[i]))) + " " +
                              Hex(Utf8(wxString::Format("f%d.tif", int(i)))) + " " +
                              Hex(Utf8(expected)) + " - " + Hex(i % 2 ? "Y" : "N") + " " +
                              Hex("2005-03-05 14:07:09");
            EXPECT_EQ(rows[i + 1], row) << dialect << " entry " << i;
        }
    }
}

TEST_P(ExportRun, GoldenBytesOfASelection) {
    const long a =
        AddEntry("a.tif", {{m_text, "Ann \"A\""}, {m_date, "20050305140709"}}, {m_trips});
    const long b = AddEntry("b.tif", {}, {});
    ASSERT_TRUE(a > 0 && b > 0);
    m_settings.SelOnly = true;
    wxArrayLong selection;
    selection.Add(b);
    selection.Add(99999);  // no such entry: left out without a line
    selection.Add(a);
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    RecordingProgress progress;
    ASSERT_TRUE(ExportEntries(m_settings, *all, selection, &progress, kDefaultFormat));
    const std::string expected =
        "\"ID\",\"Filename\",\"Au\\\"thor\",\"Shot\",\"Category: Trips\","
        "\"Image Create Date\"\r\n" +
        Utf8(wxString::Format("\"%010ld\"", b)) +
        ",\"b.tif\",\"\",\"\",\"N\",\"2005-03-05 14:07:09\"\r\n" +
        Utf8(wxString::Format("\"%010ld\"", a)) +
        ",\"a.tif\",\"Ann \\\"A\\\"\",\"2005-03-05 14:07:09\",\"Y\",\"2005-03-05 14:07:09\"\r\n";
    EXPECT_EQ(lvtest::ReadFile(m_settings.Filename.utf8_string()), expected);
    EXPECT_EQ(progress.m_maximum, 3);
    EXPECT_EQ(progress.m_values, (std::vector<long>{0, 2}));
    EXPECT_EQ(progress.m_messages[0], Utf8(wxString::Format("Exporting %010ld", b)));
    EXPECT_FALSE(m_catalog->IsLocked());
}

TEST_P(ExportRun, EmptySelectionCancelAndUnopenableFile) {
    ASSERT_GT(AddEntry("a.tif", {}, {}), 0);
    ASSERT_GT(AddEntry("b.tif", {}, {}), 0);
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    m_settings.Fields.Clear();
    m_settings.Fields.Add(FieldMap(2, "Filename"));

    m_settings.SelOnly = true;
    ASSERT_TRUE(ExportEntries(m_settings, *all, wxArrayLong(), nullptr, kDefaultFormat));
    EXPECT_EQ(lvtest::ReadFile(m_settings.Filename.utf8_string()), "\"Filename\"\r\n");
    m_settings.FieldDefsFirstLine = false;
    ASSERT_TRUE(ExportEntries(m_settings, *all, wxArrayLong(), nullptr, kDefaultFormat));
    EXPECT_EQ(lvtest::ReadFile(m_settings.Filename.utf8_string()), "");

    // A cancel keeps the lines written before it.
    m_settings.SelOnly = false;
    RecordingProgress cancelAtSecond(1);
    ASSERT_TRUE(ExportEntries(m_settings, *all, wxArrayLong(), &cancelAtSecond, kDefaultFormat));
    EXPECT_EQ(lvtest::ReadFile(m_settings.Filename.utf8_string()), "\"a.tif\"\r\n");
    EXPECT_FALSE(m_catalog->IsLocked());

    m_settings.Filename = m_dir.File("no/such/folder/out.csv");
    lvtest::LogCapture log;
    EXPECT_FALSE(ExportEntries(m_settings, *all, wxArrayLong(), nullptr, kDefaultFormat));
    const std::vector<std::string> errors = log.Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Unable to open '" + m_settings.Filename.utf8_string() + "'");
    EXPECT_FALSE(m_catalog->IsLocked());
}

// A write whose flush at the close fails (a full disk: the file cannot grow, or the
// full device) fails the export with the file named, and the old file stays byte for
// byte with nothing left beside it.
TEST_P(ExportRun, AFailedCloseIsReportedAndKeepsTheOldFile) {
    for (int i = 0; i < 20; ++i) ASSERT_GT(AddEntry(wxString::Format("p%03d.tif", i), {}, {}), 0);
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    m_settings.Fields.Clear();
    m_settings.Fields.Add(FieldMap(2, "Filename"));
    lvtest::ScopedTempDir out;
    const struct {
        const char* what;
        const char* name;
        bool device;
    } cases[] = {{"a full disk", "disk.csv", false}, {"the full device", "device.csv", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = out.File(c.name);
        const std::string old = "\"old\"\r\n";
        if (c.device) {
            struct stat info;
            if (::stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) continue;
            ASSERT_EQ(::symlink("/dev/full", file.c_str()), 0);
        } else {
            ASSERT_TRUE(lvtest::WriteFile(file, old));
        }
        m_settings.Filename = wxString::FromUTF8(file);
        lvtest::LogCapture log;
        bool exported;
        {
            std::unique_ptr<lvtest::FileSizeLimit> limit;
            if (!c.device) limit = std::make_unique<lvtest::FileSizeLimit>(100);
            exported = ExportEntries(m_settings, *all, wxArrayLong(), nullptr, kDefaultFormat);
        }
        EXPECT_FALSE(exported);
        const std::vector<std::string> errors = log.Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), "Unable to write '" + file + "'");
        if (!c.device) {
            EXPECT_EQ(old, lvtest::ReadFile(file));
        }
        EXPECT_FALSE(m_catalog->IsLocked());
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_LE(files, 2u) << "nothing is left beside the files";
}

// The run reads in groups of transactions (the SQL storage) and leaves none
// open: not after a run over more than one group, not after a cancel; a
// transaction of the caller stays the caller's.
TEST_P(ExportRun, ReadsInGroupsAndLeavesNoTransactionOpen) {
    auto* sql = dynamic_cast<sqlitePhotheca*>(m_catalog.get());
    if (sql == nullptr) GTEST_SKIP();
    ASSERT_TRUE(m_catalog->BeginTransaction());
    for (int i = 0; i < 450; ++i) ASSERT_GT(AddEntry(wxString::Format("p%03d.tif", i), {}, {}), 0);
    ASSERT_TRUE(m_catalog->CommitTransaction());
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    m_settings.Fields.Clear();
    m_settings.Fields.Add(FieldMap(2, "Filename"));
    m_settings.FieldDefsFirstLine = false;
    std::string expected;
    for (int i = 0; i < 450; ++i)
        expected += wxString::Format("\"p%03d.tif\"\r\n", i).utf8_string();

    ASSERT_TRUE(ExportEntries(m_settings, *all, wxArrayLong(), nullptr, kDefaultFormat));
    EXPECT_EQ(lvtest::ReadFile(m_settings.Filename.utf8_string()), expected);
    EXPECT_EQ(sql->Database().Depth(), 0);
    RecordingProgress cancel(300);
    ASSERT_TRUE(ExportEntries(m_settings, *all, wxArrayLong(), &cancel, kDefaultFormat));
    EXPECT_EQ(lvtest::ReadFile(m_settings.Filename.utf8_string()), expected.substr(0, 300 * 12));
    EXPECT_EQ(sql->Database().Depth(), 0);
    ASSERT_TRUE(m_catalog->BeginTransaction());
    ASSERT_TRUE(ExportEntries(m_settings, *all, wxArrayLong(), nullptr, kDefaultFormat));
    EXPECT_EQ(sql->Database().Depth(), 1);
    EXPECT_TRUE(m_catalog->CommitTransaction());
}

TEXTIO_INSTANTIATE_STORAGES(ExportRun);

}  // namespace
