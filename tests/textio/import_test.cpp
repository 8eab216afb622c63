// Tests of textio/text_import.h and textio/import_inserter.h against real
// catalogs of both storages.
#include "app/meta_data_maps.h"
#include "catalog/image_set.h"
#include "foundation/image.h"
#include "foundation/text_utils.h"
#include "intake/insert_file.h"
#include "intake/meta_data_apply.h"
#include "sqlstore/sql_photheca.h"
#include "textio/import_inserter.h"
#include "textio/text_export.h"
#include "textio/text_import.h"
#include "textio/textio_settings.h"

#include "kill_harness.h"
#include "test_helpers.h"
#include "textio_fixture.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The same pattern is handed to ImportEntries and ExportEntries, so a date written by the export
// can be parsed again by the import. A "Shot" value such as 2005-03-05 14:07:09 fits it, while
// 31.02.2005 does not.
const char kDefaultFormat[] = "%Y-%m-%d %H:%M:%S";

// Matches on a substring, so a test can name the telling part of a log message and ignore what
// surrounds it. An empty list gives false.
bool Contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

class CountingProgress : public TextIoProgress {
public:
    // cancelAtUpdate is a zero-based index of Update calls. The default of -1 matches no call,
    // because the first index is 0.
    explicit CountingProgress(int cancelAtUpdate = -1) : m_cancelAt(cancelAtUpdate) {}
    void Start(long maximum) override { m_maximum = maximum; }
    bool Update(long value, const wxString& message) override {
        m_values.push_back(value);
        m_messages.push_back(message.utf8_string());
        // The value was pushed first, so size minus one is the index of this call. With m_cancelAt
        // at 1, the first call compares 0 with 1 and goes on, and the second compares 1 with 1 and
        // answers false. The cancelling call is recorded too.
        return static_cast<int>(m_values.size()) - 1 != m_cancelAt;
    }
    int m_cancelAt;
    // Stays at -1 until Start is called, which lets a test prove that a refused import did not
    // even begin its progress.
    long m_maximum = -1;
    std::vector<long> m_values;
    std::vector<std::string> m_messages;
};

// Records each insert and accepts it without touching the catalog.
class RecordingInserter : public ImportImageInserter {
public:
    bool InsertImageFile(const wxString& path, bool& stop, const ImportInsertOptions&,
                         ptImageInfo&) override {
        m_paths.push_back(path.utf8_string());
        // Counts from 1, unlike CountingProgress. The insert that raises stop still returns true
        // and has its path recorded, so a stop after 2 leaves two paths.
        if (static_cast<int>(m_paths.size()) == m_stopAfter) stop = true;
        return true;
    }
    int m_stopAfter = -1;
    std::vector<std::string> m_paths;
};

// The insert road into a catalog without a frame: no dialog, and meta-data
// names that no map covers are dropped.
struct Road {
    // Members are initialised in the order they are declared, not in the order of this list. hooks
    // and state must therefore stay above applier, which is given the address of state, and
    // applier above inserter, which is built from it.
    explicit Road(ptPhotheca& catalog, MetaDataMapList* maps = nullptr)
        : applier(&catalog, maps, &state, nullptr), inserter(catalog, hooks, applier) {}
    InsertFileHooks hooks;
    int state = METADATA_IGNORE_ALL;
    MetaDataApplier applier;
    CatalogRoadInserter inserter;
};

// The road with a step of the test's own before each insert (numbered from
// 1); a step that answers false fails that insert without running it.
class SteppedInserter : public ImportImageInserter {
public:
    SteppedInserter(ImportImageInserter& road, std::function<bool(int)> before)
        : m_road(road), m_before(std::move(before)) {}
    bool InsertImageFile(const wxString& path, bool& stop, const ImportInsertOptions& options,
                         ptImageInfo& prepared) override {
        // The number goes up before the step runs, so the first insert is 1 and a failed step uses
        // up its number as well. A step can therefore compare with 0 to mean "at no insert".
        if (!m_before(++m_calls)) return false;
        return m_road.InsertImageFile(path, stop, options, prepared);
    }

private:
    // Held by reference, so the wrapped inserter has to outlive this object. The tests declare the
    // Road first for that reason.
    ImportImageInserter& m_road;
    std::function<bool(int)> m_before;
    int m_calls = 0;
};

// Prepares a four-column import over the catalog and the field and category ids of the base
// fixture. A test adjusts m_settings, writes the import file and calls Run, then looks the entries
// up with Find and Custom.
class ImportRun : public textiotest::CatalogTest {
protected:
    void SetUp() override {
        textiotest::CatalogTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // field maps below would be built from ids that may not have been set.
        if (HasFatalFailure()) return;
        m_settings.Filename = m_dir.File("in.csv");
        // Makes the import pass over one line before the data. Tests that write a file without a
        // header line must switch it off, or their first entry would be lost.
        m_settings.FirstLineIsFieldDefs = true;
        m_settings.UseDefaults = false;
        // The number tells what a column feeds: 13 is the image file name, 1000 plus an attribute
        // id is a custom field, and 100000 plus a category id is a category. The order of the Add
        // calls is the order of the values on a line.
        m_settings.Fields.Add(FieldMap(13, "{Local Image Filename}"));
        m_settings.Fields.Add(FieldMap(1000 + static_cast<int>(m_text), "Author"));
        m_settings.Fields.Add(FieldMap(100000 + static_cast<int>(m_trips), "Category: Trips"));
        m_settings.Fields.Add(FieldMap(1000 + static_cast<int>(m_date), "Shot"));
    }
    // The pixels are left unset because the tests look at the size and not at the picture. The
    // check is an EXPECT since a fatal ASSERT cannot be used in a function that returns a value.
    std::string MakePng(const std::string& name) {
        imImage image(4, 3, "RGB", CharPixel);
        const std::string path = m_dir.File(name);
        EXPECT_TRUE(image.SaveFile(path, "PNG"));
        return path;
    }
    // Reads m_settings as they stand at the call, so a test can change a setting or rewrite the
    // file and run again on the same catalog. An import into another catalog has to call
    // ImportEntries itself.
    ImportResult Run(ImportImageInserter& inserter, TextIoProgress* progress = nullptr) {
        return ImportEntries(m_settings, *m_catalog, inserter, progress, kDefaultFormat);
    }
    // Takes ownership of the record that FindImage returns. The pointer is null when no entry has
    // this path, so callers check it before use.
    std::unique_ptr<ptImageInfo> Find(const std::string& path) {
        return std::unique_ptr<ptImageInfo>(m_catalog->FindImage(path));
    }
    // The result of GetCustomValue is not looked at, and value starts empty. A field without a
    // value therefore reads as "", and a comparison with "" cannot tell a missing value from an
    // empty one.
    wxString Custom(ptImageInfo& record, long attrId) {
        wxString value;
        record.GetCustomValue(attrId, value);
        return value;
    }

    ImportSettings m_settings;
};

// The fixture file: a header line, an escaped quote, a quoted line break, a
// line with one value short, a missing image, an invalid date; relative and
// absolute image paths.
TEST_P(ImportRun, ImportsTheFixtureReportingEachBadLineByNumber) {
    const std::string a = MakePng("a.png");
    const std::string b = MakePng("b.png");
    ASSERT_TRUE(
        lvtest::WriteFile(m_settings.Filename.utf8_string(),
                          "\"{Local Image Filename}\",\"Author\",\"Category: Trips\",\"Shot\"\r\n"
                          "\"a.png\",\"Ann \\\"the\\\" Lee\",\"Y\",\"2005-03-05 14:07:09\"\r\n"
                          "\"" +
                              b +
                              "\",\"two\r\nlines\",\"N\",\"\"\r\n"
                              "\"a.png\",\"one value short\",\"Y\"\r\n"
                              "\"missing.png\",\"x\",\"Y\",\"\"\r\n"
                              "\"b.png\",\"caf\xe9\",\"\",\"31.02.2005\"\r\n"));
    lvtest::LogCapture log;
    Road road(*m_catalog);
    CatalogRoadInserter& inserter = road.inserter;
    CountingProgress progress;
    const ImportResult result = Run(inserter, &progress);

    EXPECT_TRUE(result.ran);
    // The five are a.png, b.png, the short line, missing.png and b.png again. The header is not
    // counted, and the quoted line break does not make a sixth.
    EXPECT_EQ(result.dataLines, 5);
    EXPECT_EQ(result.invalidLines, 1);
    EXPECT_EQ(result.invalidValues, 1) << log.Text();
    // Five data lines less the short one and the missing image leave three. The bad date costs its
    // value but not its entry, and the missing image shows up in the log without raising either of
    // the two invalid counts.
    EXPECT_EQ(result.inserted, 3);  // b.png twice: duplicates are not skipped here
    EXPECT_EQ(m_catalog->GetImageCount(), 3);
    const std::vector<std::string> errors = log.Errors();
    EXPECT_TRUE(Contains(errors, "Line 5: Invalid line in import file! (3 values, 4 expected)"))
        << log.Text();
    // The file says just missing.png. The message holds the full path, which shows that a relative
    // name was resolved in the folder where the import file lies.
    EXPECT_TRUE(Contains(errors, "Invalid or missing image file '" + m_dir.File("missing.png")))
        << log.Text();
    EXPECT_TRUE(Contains(errors, "Line 7: the value '31.02.2005' is not valid for 'Shot'"))
        << log.Text();

    std::unique_ptr<ptImageInfo> first = Find(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetWidth(), 4);
    EXPECT_EQ(first->GetHeight(), 3);
    EXPECT_EQ(Custom(*first, m_text), "Ann \"the\" Lee");
    EXPECT_EQ(Custom(*first, m_date), "20050305140709");
    EXPECT_TRUE(first->IsInCategory(m_trips));
    // b.png has two entries under one path, and Find may give either. Their category values are
    // "N" and blank, so the check below holds for both, whereas the Author values differ and are
    // not compared.
    std::unique_ptr<ptImageInfo> second = Find(b);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsInCategory(m_trips));
    // The progress: maximum 100, "Importing line" counts the accepted lines.
    EXPECT_EQ(progress.m_maximum, 100);
    // Four updates for five data lines: the short line is rejected before it is reported, while
    // the line with the missing image still counts as accepted.
    ASSERT_EQ(progress.m_messages.size(), 4u);
    EXPECT_EQ(progress.m_messages[0], "Importing line 0");
    EXPECT_EQ(progress.m_messages[3], "Importing line 3");
    EXPECT_EQ(progress.m_values[0], 0);
    // Starts at 1 because each value is compared with the one before it. The progress may stand
    // still but must not go back or pass its maximum.
    for (size_t i = 1; i < progress.m_values.size(); ++i) {
        EXPECT_GE(progress.m_values[i], progress.m_values[i - 1]);
        EXPECT_LE(progress.m_values[i], 100);
    }
}

// Each text value lands in its entry: the Windows-1252 line and the line break.
TEST_P(ImportRun, DecodesEachLineAndKeepsQuotedLineBreaks) {
    MakePng("a.png");
    MakePng("b.png");
    m_settings.FirstLineIsFieldDefs = false;
    // The trailing comma supplies an empty fourth value, since a line with three values would be
    // rejected. The first record ends in CR LF and the second in a bare LF, so both endings are
    // covered. The byte E9 before a comma is not valid UTF-8, which is what calls for the
    // Windows-1252 reading.
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(),
                                  "a.png,\"two\r\nlines\",Y,\r\nb.png,caf\xe9,N,\n"));
    Road road(*m_catalog);
    CatalogRoadInserter& inserter = road.inserter;
    EXPECT_EQ(Run(inserter).inserted, 2);
    std::unique_ptr<ptImageInfo> a = Find(m_dir.File("a.png"));
    std::unique_ptr<ptImageInfo> b = Find(m_dir.File("b.png"));
    ASSERT_TRUE(a && b);
    // A raw CR LF inside quotes arrives as a single LF.
    EXPECT_EQ(Custom(*a, m_text), "two\nlines");
    // Byte E9 is é in Windows-1252, and its UTF-8 form is the pair C3 A9.
    EXPECT_EQ(Custom(*b, m_text), wxString::FromUTF8("caf\xc3\xa9"));
}

// Refusals before anything is read: nothing is inserted or locked.
TEST_P(ImportRun, RefusesBadSettingsAndUnreadableFiles) {
    // A readable file has to exist, so that the cases with bad settings are refused for their
    // settings and not for a missing file.
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), "h\r\na.png,x,Y,\r\n"));
    // The last two cases tell two file checks apart. nothing.csv does not exist and already fails
    // at stat, while "." is an existing folder that passes stat and fails at the open.
    struct Case {
        const char* name;
        char delimiter, quote, escape;
        bool withFileColumn;
        const char* file;  // null: the fixture file
        const char* message;
    } cases[] = {
        {"no file-name column", ',', '"', '\\', false, nullptr,
         "Import fields must contain image filename!"},
        {"no delimiter", 0, '"', '\\', true, nullptr, "Must enter field delimiter!"},
        {"delimiter is the quote", '"', '"', '\\', true, nullptr, "must differ"},
        {"delimiter is the escape", '\\', '"', '\\', true, nullptr, "must differ"},
        {"no such file", ',', '"', '\\', true, "nothing.csv", "Unable to stat '"},
        {"a folder", ',', '"', '\\', true, ".", "Unable to open '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case rather than taken from m_settings, so that a bad value from one
        // case cannot cause the refusal expected in the next.
        ImportSettings settings;
        settings.Filename = c.file ? m_dir.File(c.file) : m_settings.Filename.utf8_string();
        settings.FieldDelimiter = c.delimiter;
        settings.QuoteChar = c.quote;
        settings.EscapeChar = c.escape;
        if (c.withFileColumn) settings.Fields.Add(FieldMap(13, "{Local Image Filename}"));
        settings.Fields.Add(FieldMap(1000 + static_cast<int>(m_text), "Author"));
        lvtest::LogCapture log;
        RecordingInserter inserter;
        CountingProgress progress;
        const ImportResult result =
            ImportEntries(settings, *m_catalog, inserter, &progress, kDefaultFormat);
        EXPECT_FALSE(result.ran);
        EXPECT_TRUE(inserter.m_paths.empty());
        // Still the initial -1, so Start was not called.
        EXPECT_EQ(progress.m_maximum, -1);
        EXPECT_FALSE(m_catalog->IsLocked());
        // The file's status is the caller's to show, in its own box.
        if (result.fileStatusError.empty())
            EXPECT_TRUE(Contains(log.Errors(), c.message)) << log.Text();
        else
            EXPECT_NE(result.fileStatusError.Find(c.message), wxNOT_FOUND)
                << result.fileStatusError;
    }
}

// A named pipe is refused at once, never waited on: the open would wait for a
// writer for ever. The watchdog writes to the pipe so that a hanging run ends.
TEST_P(ImportRun, ANamedPipeIsRefusedWithoutWaiting) {
    const std::string fifo = m_dir.File("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    m_settings.Filename = fifo;
    RecordingInserter inserter;
    lvtest::LogCapture log;
    // The import runs on a second thread so that this one can time it. The future from std::async
    // joins its thread when destroyed, so a blocked import would hang the test as well unless the
    // pipe is released below.
    auto run = std::async(std::launch::async, [&] { return Run(inserter); });
    const bool ended = run.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) {
        // Opening the write end releases a reader that is blocked in its open, and closing it
        // again gives that reader end of file, so no data need be sent. With O_NONBLOCK this open
        // fails at once if nobody is reading, instead of blocking in its turn.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    // Waits for the thread to finish before result, inserter and log are examined, since the run
    // uses the inserter by reference.
    const ImportResult result = run.get();
    wxLog::FlushActive();  // messages of other threads wait for the main thread
    EXPECT_TRUE(ended) << "the import waited on the pipe";
    EXPECT_FALSE(result.ran);
    EXPECT_TRUE(inserter.m_paths.empty());
    EXPECT_TRUE(Contains(log.Errors(), "Unable to open '" + fifo + "'")) << log.Text();
}

// Hostile lines: doubled quotes inside quotes are one quote (as spreadsheets
// write them), a file name holding a NUL is refused (the file opened would be
// the part before the NUL), and a value too long for its stored field is
// reported with its line and left out while the entry is still inserted.
TEST_P(ImportRun, HostileLinesAreReadAsMeantOrRefused) {
    MakePng("a.png");
    MakePng("b.png");
    // The name holds both the quote and the delimiter, so it survives only if the doubled quote is
    // undone and the comma inside the quotes does not split the value.
    MakePng("q\"uo,te.png");
    m_settings.FirstLineIsFieldDefs = false;
    const std::string longValue(1000, 'w');
    // The line with the NUL is built with its length, 31 bytes including CR LF. Without the length
    // the string would end at the NUL after "a.png, and the b.png line would be joined to an open
    // quote.
    ASSERT_TRUE(
        lvtest::WriteFile(m_settings.Filename.utf8_string(),
                          "\"a.png\",\"Ann \"\"the\"\" Lee\",\"Y\",\"\"\r\n"
                          "\"q\"\"uo,te.png\",\"\"\"quoted\"\"\",\"N\",\"\"\r\n" +
                              std::string("\"a.png\0evil.png\",\"nul\",\"Y\",\"\"\r\n", 31) +
                              "\"b.png\",\"" + longValue + "\",\"Y\",\"\"\r\n"));
    lvtest::LogCapture log;
    Road road(*m_catalog);
    const ImportResult result = Run(road.inserter);
    // The NUL line has the right number of values, so it is refused for its name and not as an
    // invalid line. That leaves three of the four lines to insert.
    EXPECT_EQ(result.invalidLines, 0) << log.Text();
    EXPECT_EQ(result.inserted, 3) << log.Text();
    EXPECT_EQ(m_catalog->GetImageCount(), 3);

    std::unique_ptr<ptImageInfo> a = Find(m_dir.File("a.png"));
    ASSERT_TRUE(a) << log.Text();
    EXPECT_EQ(a->GetFilename(), "a.png");
    EXPECT_EQ(Custom(*a, m_text), "Ann \"the\" Lee");
    std::unique_ptr<ptImageInfo> quoted = Find(m_dir.File("q\"uo,te.png"));
    ASSERT_TRUE(quoted) << log.Text();
    EXPECT_EQ(Custom(*quoted, m_text), "\"quoted\"");
    EXPECT_TRUE(Contains(log.Errors(), "Line 3: the image file name holds a NUL character"))
        << log.Text();
    // Walks the whole catalog because looking up a.png alone would not reveal a second entry
    // stored under a name with a NUL in it.
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    for (long i = 0; i < all->GetCount(); ++i) {
        std::unique_ptr<ptImageInfo> record(all->GetImageInfo(i));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->GetFilename().find(wxUniChar(0)), wxString::npos);
    }

    std::unique_ptr<ptImageInfo> b = Find(m_dir.File("b.png"));
    ASSERT_TRUE(b) << log.Text();
    EXPECT_TRUE(b->IsInCategory(m_trips));
    if (GetParam() == lvtest::Storage::XBase) {
        // Its fields have byte widths; SQL keeps any length.
        EXPECT_EQ(result.invalidValues, 2);  // the NUL name and the long value
        EXPECT_TRUE(Contains(log.Errors(), "Line 4: the value of 'Author' is too long"))
            << log.Text();
        // The value is left out as a whole and not cut to the width of the field.
        EXPECT_EQ(Custom(*b, m_text), "");
    } else {
        // Just the NUL name counts here, since the long value was stored in full.
        EXPECT_EQ(result.invalidValues, 1);
        EXPECT_EQ(Custom(*b, m_text), wxString(longValue));
    }
}

// Skipped lines, blank lines, trailing blanks in the path, cancel and stop.
TEST_P(ImportRun, SkipsLinesAndStopsWhenAsked) {
    // This is the number of lines passed over, and the header line comes on top of it. skip1,
    // skip2 and header are dropped, which leaves four data lines, the blank one included.
    m_settings.FirstDataLine = 2;
    // Removes Author, the category and Shot. With the file name as the single column, a line
    // without any comma is complete.
    m_settings.Fields.RemoveAt(1, 3);
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(),
                                  "skip1\nskip2\nheader\n/abs/x.png  \n\nrel/y.png\nz.png\n"));
    {
        RecordingInserter inserter;
        const ImportResult result = Run(inserter);
        EXPECT_EQ(result.dataLines, 4);
        // The absolute path is passed on unchanged with its trailing blanks, and relative names
        // are joined to the folder of the import file. The blank line reaches the inserter as an
        // empty path instead of turning into the folder itself.
        EXPECT_EQ(inserter.m_paths,
                  (std::vector<std::string>{"/abs/x.png  ", "", m_dir.File("rel/y.png"),
                                            m_dir.File("z.png")}));
    }
    {
        RecordingInserter inserter;
        CountingProgress progress(1);  // cancelled at the second update
        const ImportResult result = Run(inserter, &progress);
        EXPECT_TRUE(result.cancelled);
        // The update comes before the insert of its line. The first line was reported and
        // inserted, and the second was cancelled at its update, so one path was recorded.
        EXPECT_EQ(inserter.m_paths.size(), 1u);
        EXPECT_FALSE(m_catalog->IsLocked());
    }
    {
        RecordingInserter inserter;
        inserter.m_stopAfter = 2;  // the insert's own Cancel
        const ImportResult result = Run(inserter);
        EXPECT_TRUE(result.cancelled);
        // Here the line that asks for the stop has already gone through the inserter, so it is
        // among the recorded paths and the third line is not.
        EXPECT_EQ(inserter.m_paths.size(), 2u);
    }
}

// Defaults: a blank column keeps the default value; without defaults the
// catalog's default values do not creep in.
TEST_P(ImportRun, DefaultPropertiesStartEachRecord) {
    MakePng("a.png");
    MakePng("b.png");
    std::unique_ptr<ptImageInfo> defaults(m_catalog->GetDefaultImageInfo());
    ASSERT_TRUE(defaults);
    defaults->SetCustomValue(m_text, "Default Author");
    defaults->AddCategory(m_home);
    // The defaults are saved in the catalog as well as set in m_settings, so the run without
    // defaults further down has values that could wrongly creep in.
    ASSERT_TRUE(m_catalog->SetDefaultImageInfo(defaults.get()));
    m_settings.FirstLineIsFieldDefs = false;
    m_settings.DefaultImageInfo = m_catalog->GetDefaultImageInfo();
    m_settings.UseDefaults = true;
    // The Author column holds two blanks and must leave the default alone. The "Y" adds Trips to
    // the Home category that came with the defaults.
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), "a.png,  ,Y,\n"));
    Road road(*m_catalog);
    CatalogRoadInserter& inserter = road.inserter;
    EXPECT_EQ(Run(inserter).inserted, 1);
    // The catalog and m_settings both still hold the default record, so this flag alone decides
    // that b.png starts empty.
    m_settings.UseDefaults = false;
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), "b.png,,N,\n"));
    EXPECT_EQ(Run(inserter).inserted, 1);

    std::unique_ptr<ptImageInfo> a = Find(m_dir.File("a.png"));
    std::unique_ptr<ptImageInfo> b = Find(m_dir.File("b.png"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Custom(*a, m_text), "Default Author");
    EXPECT_TRUE(a->IsInCategory(m_home));
    EXPECT_TRUE(a->IsInCategory(m_trips));
    EXPECT_EQ(Custom(*b, m_text), "");
    EXPECT_FALSE(b->IsInCategory(m_home));
}

// Remove after insert: only a stored, confirmed copy lets the file go; a
// local-file entry or a skipped duplicate keeps it.
TEST_P(ImportRun, RemovesAFileOnlyAfterItsStoredCopyIsConfirmed) {
    const std::string kept = MakePng("kept.png");
    const std::string stored = MakePng("stored.png");
    m_settings.FirstLineIsFieldDefs = false;
    m_settings.RemoveFiles = true;
    Road road(*m_catalog);
    CatalogRoadInserter& inserter = road.inserter;

    m_settings.CopyFiles = false;  // local file: nothing stored, nothing removed
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), "kept.png,,,\n"));
    EXPECT_EQ(Run(inserter).inserted, 1);
    EXPECT_TRUE(wxFileExists(kept));

    m_settings.CopyFiles = true;
    m_settings.SkipDups = true;  // already in the catalog: passed over, kept
    // The import file still names kept.png, which the first run entered. RemoveFiles and CopyFiles
    // are both on now, so the skipped duplicate is the one thing that keeps the file.
    EXPECT_EQ(Run(inserter).inserted, 0);
    EXPECT_TRUE(wxFileExists(kept));

    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), "stored.png,,,\n"));
    EXPECT_EQ(Run(inserter).inserted, 1);
    EXPECT_FALSE(wxFileExists(stored));
    std::unique_ptr<ptImageInfo> entry = Find(stored);
    ASSERT_TRUE(entry);
    // Type 0 would mean that the catalog holds no copy of the picture, and with the file gone it
    // would be lost.
    EXPECT_NE(m_catalog->GetStorageType(entry->GetImageId()), 0);
}

// The import takes the insert road: a meta-data map sends the picture's EXIF
// artist to "Author" (over the prepared record's value) unless the settings
// ignore meta data.
TEST_P(ImportRun, MetaDataMapsApplyAsOnTheInsertRoad) {
    MetaDataMapList maps;
    maps.Add(new MetaDataMap("0\nArtist\nAuthor"));
    m_settings.FirstLineIsFieldDefs = false;
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        // The catalog is shared by both rounds, so each needs a file name of its own for Find to
        // return the right entry.
        const std::string name = ignore ? "ignored.jpg" : "mapped.jpg";
        const std::string jpeg = m_dir.File(name);
        imImage picture(8, 6, "RGB", CharPixel);
        ASSERT_TRUE(picture.SaveFile(jpeg, "JPEG"));
        // Needs exiftool on the PATH, and a missing or failing tool fails the test through a
        // non-zero status. The single quotes keep the shell from splitting the path.
        ASSERT_EQ(
            std::system(("exiftool -q -q -overwrite_original -Artist=Ann '" + jpeg + "'").c_str()),
            0);
        ASSERT_TRUE(
            lvtest::WriteFile(m_settings.Filename.utf8_string(), name + ",From the line,,\n"));
        m_settings.IgnoreMetaData = ignore;
        // A new Road for each round gives the applier a fresh state, so nothing decided in the
        // first round carries over to the second.
        Road road(*m_catalog, &maps);
        EXPECT_EQ(Run(road.inserter).inserted, 1);
        std::unique_ptr<ptImageInfo> entry = Find(jpeg);
        ASSERT_TRUE(entry);
        // The line offers "From the line" both times. The artist replaces it when meta data is
        // applied, and it stays when meta data is ignored.
        EXPECT_EQ(Custom(*entry, m_text), ignore ? "From the line" : "Ann");
        EXPECT_EQ(entry->GetWidth(), 8);
    }
}

// An export read back by the import into a catalog of the other storage gives
// every entry's values back.
TEST_P(ImportRun, ExportedFileImportsIntoTheOtherStorage) {
    // The values cover what the text format has to protect: the quote and the escape character, a
    // line break, letters outside ASCII, and an empty value.
    const std::vector<wxString> authors = {"plain", "quote \" and \\ both", "line\nbreak",
                                           wxString::FromUTF8("Ærø"), ""};
    for (size_t i = 0; i < authors.size(); ++i) {
        const std::string png = MakePng("p" + std::to_string(i) + ".png");
        // The day depends on i, so that values landing in the wrong entry are noticed. For i = 2
        // the date is 3 June 2010 at 08:30, stored as 20100603083000.
        const wxDateTime shot(1 + static_cast<int>(i), wxDateTime::Jun, 2010, 8, 30, 0);
        std::unique_ptr<ptImageInfo> info(m_catalog->CreateImageInfo(
            0, wxFileName(png).GetFullName(), m_dir.Path(), "", 0, 4, 3, 100, 0, shot, shot, shot,
            shot, new CustomValueArray, new wxArrayLong));
        info->SetCustomValue(m_text, authors[i]);
        info->SetCustomValue(m_date, shot.Format("%Y%m%d%H%M%S"));
        if (i % 2) info->AddCategory(m_trips);
        ASSERT_TRUE(m_catalog->AddImage(info.get(), nullptr, nullptr));
    }
    ExportSettings out;
    out.Filename = m_dir.File("round.csv");
    // Exports the whole set, which is why the selection passed to ExportEntries can be empty.
    out.SelOnly = false;
    for (size_t i = 0; i < m_settings.Fields.GetCount(); ++i) out.Fields.Add(m_settings.Fields[i]);
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    ASSERT_TRUE(ExportEntries(out, *all, wxArrayLong(), nullptr, kDefaultFormat));

    const lvtest::Storage other =
        GetParam() == lvtest::Storage::Sql ? lvtest::Storage::XBase : lvtest::Storage::Sql;
    StopWordFilter words;
    std::unique_ptr<ptPhotheca> target = lvtest::NewPhotheca(other, &words);
    ASSERT_TRUE(
        target->Create(m_dir.File(std::string("other.") + lvtest::CatalogExtension(other))));
    // The target hands out its own field and category ids, so the import maps below are built from
    // these and not copied from m_settings.
    const long text = target->AddCustomField("Author", "A40", CUSTOM_FIELD_STRING, 20, 0);
    const long date = target->AddCustomField("Shot", "A14", CUSTOM_FIELD_DATE, 21, 0);
    const long trips = target->AddCategory("Trips", 0);
    ImportSettings in;
    in.Filename = out.Filename;
    in.FirstLineIsFieldDefs = true;
    in.UseDefaults = false;
    in.Fields.Add(FieldMap(13, "{Local Image Filename}"));
    in.Fields.Add(FieldMap(1000 + static_cast<int>(text), "Author"));
    in.Fields.Add(FieldMap(100000 + static_cast<int>(trips), "Category: Trips"));
    in.Fields.Add(FieldMap(1000 + static_cast<int>(date), "Shot"));
    Road road(*target);
    CatalogRoadInserter& inserter = road.inserter;
    const ImportResult result = ImportEntries(in, *target, inserter, nullptr, kDefaultFormat);
    EXPECT_EQ(result.invalidLines, 0);
    ASSERT_EQ(result.inserted, static_cast<long>(authors.size()));

    for (size_t i = 0; i < authors.size(); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<ptImageInfo> source(Find(m_dir.File("p" + std::to_string(i) + ".png")));
        std::unique_ptr<ptImageInfo> copy(
            target->FindImage(m_dir.File("p" + std::to_string(i) + ".png")));
        ASSERT_TRUE(source && copy);
        // Compared with what the source catalog returns and not with authors[i], so the check
        // concerns the export and import alone and not how the source stored the value.
        EXPECT_EQ(Custom(*copy, text), Custom(*source, m_text));
        EXPECT_EQ(Custom(*copy, date), Custom(*source, m_date));
        EXPECT_EQ(copy->IsInCategory(trips), source->IsInCategory(m_trips));
    }
}

// Export and import through the program's own format give every memo back
// exactly, into a fresh catalog of either storage: mixed scripts with carriage
// returns, line feeds, CR LF pairs, quotes, escapes, delimiters and tabs
// anywhere but at the end (no storage keeps trailing white space).
TEST_P(ImportRun, MemosComeBackExactlyThroughTheTextFormat) {
    const long story = m_catalog->AddCustomField("Story", "", CUSTOM_FIELD_MEMO, 30, 0);
    ASSERT_GT(story, 0) << m_catalog->GetLastErrorText();
    // The mix pairs real control characters with their written forms: "\n" is a line feed, while
    // "\\n" is a backslash and the letter n, and the two must not be confused on the way back. The
    // non-ASCII pieces use UTF-8 sequences of two, three and four bytes.
    const char* const pieces[] = {"a",
                                  "Lee",
                                  "\xd0\x96",
                                  "\xe6\x97\xa5\xe6\x9c\xac",
                                  "\xf0\x9f\x99\x82",
                                  "\r",
                                  "\n",
                                  "\r\n",
                                  "\r\r\n",
                                  "\"",
                                  ",",
                                  "\t",
                                  "\\",
                                  "\\n",
                                  "\\r",
                                  "'",
                                  " ",
                                  ";",
                                  "\"\""};
    std::vector<wxString> memos;
    // A fixed seed gives the same memos in every run, so a reported memo number can be reproduced.
    unsigned seed = 12345;
    for (int i = 0; i < 60; ++i) {
        wxString memo;
        // The high half of the state is used because the low bits of such a generator repeat
        // quickly. The count lies between 1 and 12: the first step gives 3554416254, shifted to
        // 54236, whose remainder by 12 is 8, so the first memo has 9 pieces.
        const int count = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 12;
        for (int k = 0; k < count; ++k) {
            seed = seed * 1103515245u + 12345u;
            memo += wxString::FromUTF8(pieces[(seed >> 16) % (sizeof pieces / sizeof *pieces)]);
        }
        // The trim comes before the memo is stored and remembered, so the later comparison does
        // not ask for white space that no storage keeps. A memo of nothing but white space would
        // become empty and is replaced by "x".
        memo = kvTrimRight(memo);
        memos.push_back(memo.empty() ? wxString("x") : memo);
    }
    for (size_t i = 0; i < memos.size(); ++i) {
        const std::string png = MakePng("m" + std::to_string(i) + ".png");
        std::unique_ptr<ptImageInfo> info(m_catalog->CreateImageInfo(
            0, wxFileName(png).GetFullName(), m_dir.Path(), "", 0, 4, 3, 100, 0, wxDateTime::Now(),
            wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(), new CustomValueArray,
            new wxArrayLong));
        info->SetCustomValue(story, memos[i]);
        ASSERT_TRUE(m_catalog->AddImage(info.get(), nullptr, nullptr))
            << m_catalog->GetLastErrorText();
    }
    ExportSettings out;
    out.Filename = m_dir.File("memos.csv");
    out.SelOnly = false;
    out.Fields.Add(FieldMap(13, "{Local Image Filename}"));
    out.Fields.Add(FieldMap(1000 + static_cast<int>(story), "Story"));
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    ASSERT_TRUE(ExportEntries(out, *all, wxArrayLong(), nullptr, kDefaultFormat));

    // Both kinds are tried whatever the source storage is, so the two instantiations together
    // cover all four pairings.
    for (const lvtest::Storage kind : {lvtest::Storage::XBase, lvtest::Storage::Sql}) {
        SCOPED_TRACE(lvtest::StorageName(kind));
        StopWordFilter words;
        std::unique_ptr<ptPhotheca> target = lvtest::NewPhotheca(kind, &words);
        ASSERT_TRUE(
            target->Create(m_dir.File(std::string("fresh.") + lvtest::CatalogExtension(kind))));
        const long memo = target->AddCustomField("Story", "", CUSTOM_FIELD_MEMO, 30, 0);
        ImportSettings in;
        in.Filename = out.Filename;
        in.FirstLineIsFieldDefs = true;
        in.UseDefaults = false;
        in.Fields.Add(FieldMap(13, "{Local Image Filename}"));
        in.Fields.Add(FieldMap(1000 + static_cast<int>(memo), "Story"));
        Road road(*target);
        const ImportResult result =
            ImportEntries(in, *target, road.inserter, nullptr, kDefaultFormat);
        EXPECT_EQ(result.invalidLines, 0);
        ASSERT_EQ(result.inserted, static_cast<long>(memos.size()));
        int changed = 0;
        for (size_t i = 0; i < memos.size(); ++i) {
            std::unique_ptr<ptImageInfo> copy(
                target->FindImage(m_dir.File("m" + std::to_string(i) + ".png")));
            ASSERT_TRUE(copy);
            if (Custom(*copy, memo) != memos[i]) {
                ++changed;
                // Not fatal, so one run lists every damaged memo with its number and the text that
                // came back.
                ADD_FAILURE() << "memo " << i << " came back as \""
                              << Custom(*copy, memo).utf8_string() << "\"";
            }
        }
        EXPECT_EQ(changed, 0);
    }
}

// Entries are committed in groups, and a file to remove goes only once the
// group holding its entry was committed: a file named again in its group is
// gone by its second line (as with one commit per entry), a failing line keeps
// its own file and costs the others nothing, and a group the engine undid
// keeps its files and its entries are not counted.
TEST_P(ImportRun, RemovesFilesOnlyAfterTheirGroupIsCommitted) {
    m_settings.FirstLineIsFieldDefs = false;
    m_settings.CopyFiles = true;
    m_settings.RemoveFiles = true;
    // Null for a storage that is not SQLite, in which case the rollback case is skipped.
    auto* sql = dynamic_cast<sqlitePhotheca*>(m_catalog.get());
    struct Case {
        const char* name;
        bool sqlOnly;
        std::vector<std::string> lines;  // "!" names a file that is no picture
        int undoAtInsert;                // the engine rolls the group back there (0: never)
        long inserted;
        std::vector<std::string> kept;  // files still there afterwards
        const char* error;
    };
    // In the first case a1, a2 and a4 are stored, the repeated a1 finds its file gone and a3 is no
    // picture, so 3 are inserted. In the second, the rollback before insert 3 takes b1 and b2 with
    // it and b3 fails, so the message speaks of 2 entries. b4 then goes into a new group and is
    // the 1 counted.
    const Case cases[] = {
        {"a failing line in the middle",
         false,
         {"a1", "a2", "a1", "!a3", "a4"},
         0,
         3,
         {"a3"},
         "Invalid or missing image file"},
        {"the engine undoes the group",
         true,
         {"b1", "b2", "b3", "b4"},
         3,
         1,
         {"b1", "b2", "b3"},
         "Unable to store the last 2 imported entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sqlOnly && sql == nullptr) continue;
        std::string text;
        for (const std::string& line : c.lines) {
            const std::string name = (line[0] == '!' ? line.substr(1) : line) + ".png";
            if (line[0] == '!')
                ASSERT_TRUE(lvtest::WriteFile(m_dir.File(name), "no picture"));
            else if (!wxFileExists(m_dir.File(name)))
                MakePng(name);
            text += name + ",,,\n";
        }
        ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), text));
        // The cases share one catalog, so growth is measured from here and not from zero.
        const long before = m_catalog->GetImageCount();
        lvtest::LogCapture log;
        Road road(*m_catalog);
        SteppedInserter inserter(road.inserter, [&](int call) {
            // Calls are numbered from 1, so 0 matches none. A non-zero value appears just in the
            // case marked sqlOnly, which keeps the use of sql below from meeting a null pointer.
            if (call != c.undoAtInsert) return true;
            sql->Database().Exec("rollback");  // as the engine does on some errors
            return false;
        });
        const ImportResult result = Run(inserter);
        EXPECT_EQ(result.inserted, c.inserted) << log.Text();
        EXPECT_EQ(m_catalog->GetImageCount() - before, c.inserted);
        EXPECT_TRUE(Contains(log.Errors(), c.error)) << log.Text();
        for (const std::string& line : c.lines) {
            const std::string name = (line[0] == '!' ? line.substr(1) : line);
            bool keep = false;
            for (const std::string& k : c.kept) keep = keep || k == name;
            EXPECT_EQ(wxFileExists(m_dir.File(name + ".png")), keep) << name;
            std::unique_ptr<ptImageInfo> entry = Find(m_dir.File(name + ".png"));
            // Exactly one of the two must hold: the file is still on disk, or the catalog has its
            // entry. Both at once would mean a removal was missed, and neither would mean a lost
            // picture.
            EXPECT_EQ(static_cast<bool>(entry), !keep) << name;
        }
    }
}

// A run killed in the middle of a group: every file is either still there or
// stored in an entry the catalog kept.
TEST_P(ImportRun, AKillInTheMiddleOfAGroupLosesNoFile) {
    m_settings.FirstLineIsFieldDefs = false;
    m_settings.CopyFiles = true;
    m_settings.RemoveFiles = true;
    std::string text;
    for (int i = 0; i < 6; ++i) {
        MakePng("k" + std::to_string(i) + ".png");
        text += "k" + std::to_string(i) + ".png,,,\n";
    }
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), text));
    // Read before Close, because the child process and the check after it open the catalog by this
    // name.
    const std::string file = m_catalog->GetFileName().utf8_string();
    m_catalog->Close();
    // Declared outside the two lambdas, since the first opens the catalog and the second goes on
    // working with it.
    std::unique_ptr<ptPhotheca> changed;
    const lvtest::ChildEnd end = lvtest::RunInChild(
        [&] {
            changed = lvtest::NewPhotheca(GetParam(), &m_stopWords);
            return changed->Open(file);
        },
        [&] {
            Road road(*changed);
            SteppedInserter inserter(road.inserter, [](int call) {
                // SIGKILL cannot be caught, so no destructor runs and nothing is committed on the
                // way out. It strikes before the fourth of six inserts, when at most three entries
                // can exist.
                if (call == 4) ::raise(SIGKILL);
                return true;
            });
            ImportEntries(m_settings, *changed, inserter, nullptr, kDefaultFormat);
            // Reached only if the kill did not happen, and then the check of Killed() below fails.
            return false;
        });
    ASSERT_TRUE(end.Killed()) << "exit code " << end.code << ", signal " << end.signal;

    std::unique_ptr<ptPhotheca> catalog = lvtest::NewPhotheca(GetParam(), &m_stopWords);
    ASSERT_TRUE(catalog->Open(file)) << catalog->GetLastErrorText();
    EXPECT_LE(catalog->GetImageCount(), 3);
    for (int i = 0; i < 6; ++i) {
        const std::string path = m_dir.File("k" + std::to_string(i) + ".png");
        SCOPED_TRACE(path);
        std::unique_ptr<ptImageInfo> entry(catalog->FindImage(path));
        // A file that is still there needs no entry, as its group may not have been committed. A
        // missing file must have an entry with a stored copy.
        if (!wxFileExists(path)) {
            ASSERT_TRUE(entry) << "removed without an entry";
            EXPECT_NE(catalog->GetStorageType(entry->GetImageId()), 0);
        }
    }
}

// Other connections see the entries at each group's commit: never more than
// were inserted, never fewer than a group's size behind.
TEST_P(ImportRun, AnotherConnectionSeesEachCommittedGroup) {
    if (dynamic_cast<sqlitePhotheca*>(m_catalog.get()) == nullptr) GTEST_SKIP();
    MakePng("g.png");
    m_settings.FirstLineIsFieldDefs = false;
    std::string text;
    // More lines than the largest lag allowed below, so the test can pass only if a commit happens
    // during the run. Naming one picture 260 times still gives 260 entries, because duplicates are
    // not skipped.
    for (int i = 0; i < 260; ++i) text += "g.png,,,\n";
    ASSERT_TRUE(lvtest::WriteFile(m_settings.Filename.utf8_string(), text));
    sqlitePhotheca other(&m_stopWords);
    ASSERT_TRUE(other.Open(m_catalog->GetFileName())) << other.GetLastErrorText();
    Road road(*m_catalog);
    long largestLag = 0;
    SteppedInserter inserter(road.inserter, [&](int call) {
        // The step runs before its insert, so call - 1 inserts are done. Before insert 201 with
        // nothing visible yet the lag is 200, still allowed; before insert 202 it would be 201 and
        // fail.
        const long inserted = call - 1;
        const long seen = other.GetImageCount();
        EXPECT_LE(seen, inserted);
        largestLag = std::max(largestLag, inserted - seen);
        return true;
    });
    EXPECT_EQ(Run(inserter).inserted, 260);
    EXPECT_LE(largestLag, 200);
    EXPECT_GT(largestLag, 0);  // not one commit per entry
    // The last, incomplete group must be committed too by the time Run returns.
    EXPECT_EQ(other.GetImageCount(), 260);
}

// A TEST_P body runs only once it is instantiated with parameters. This supplies the storages that
// GetParam returns in the tests above.
TEXTIO_INSTANTIATE_STORAGES(ImportRun);

}  // namespace
