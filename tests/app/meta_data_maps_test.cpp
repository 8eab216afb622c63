// The meta-data map list (text form, look-up, configuration) and the map
// file the preferences dialog imports and exports.
#include "app/meta_data_maps.h"

#include "app/meta_data_map_file.h"

#include "file_size_limit.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One row of the text-form table: the text handed to the constructor and the three values that
// have to come out of it.
struct TextCase {
    const char* text;
    bool ignore;
    const char* description;
    const char* field;
};

TEST(MetaDataMap, ReadsTheTextFormByPosition) {
    // Line one is the flag, line two the description and line three the field. Missing lines give
    // empty values, so "1" alone is an ignored map with no texts, and a fourth line is dropped.
    // The flag goes by its leading number: " 1" and "1x" set it, while "2", "-1" and "yes" leave
    // it false.
    const TextCase cases[] = {
        {"1", true, "", ""},
        {"0\n\nKeywords", false, "", "Keywords"},
        {"2\nMake\nCamera", false, "Make", "Camera"},
        {" 1\nMake\nCamera\nextra", true, "Make", "Camera"},
        {"1x\nModel", true, "Model", ""},
        {"-1\nA\nB", false, "A", "B"},
        {"yes\nA\nB", false, "A", "B"},
    };
    for (const TextCase& c : cases) {
        const MetaDataMap map(wxString::FromUTF8(c.text));
        EXPECT_EQ(map.m_ignore, c.ignore) << c.text;
        EXPECT_EQ(map.m_description, wxString::FromUTF8(c.description)) << c.text;
        EXPECT_EQ(map.m_customField, wxString::FromUTF8(c.field)) << c.text;
    }
}

TEST(MetaDataMap, ALineBreakInAValueCannotShiftTheFields) {
    MetaDataMap map;
    map.m_ignore = true;
    map.m_description = "EXIF:Make\r\n";
    map.m_customField = "Ca\nmera";
    // ToString drops CR and LF from the values. Left in, the text would be "1", "EXIF:Make\r", an
    // empty line, "Ca" and "mera", and reading it back by position would take the empty third line
    // as the field.
    EXPECT_EQ(map.ToString(), "1\nEXIF:Make\nCamera");
    const MetaDataMap back(map.ToString());
    EXPECT_EQ(back.m_customField, "Camera");
}

// The map is made on the heap because MetaDataMapList::Add takes a pointer; the tests hand it
// straight to a list and never delete it themselves. The two texts need to live only for the call,
// since FromUTF8 copies them.
MetaDataMap* MakeMap(bool ignore, const char* description, const char* field) {
    auto* map = new MetaDataMap;
    map->m_ignore = ignore;
    map->m_description = wxString::FromUTF8(description);
    map->m_customField = wxString::FromUTF8(field);
    return map;
}

// Trailing white space is ignored on both sides: "Make  " finds the stored "Make", and "Model"
// finds the stored "Model\t". A leading blank or another case is a different name, and of two
// equal descriptions the earlier one wins.
TEST(MetaDataMapList, FindComparesExactlyWithoutTrailingWhiteSpace) {
    MetaDataMapList list;
    list.Add(MakeMap(false, "Make", "first"));
    list.Add(MakeMap(false, "Make", "second"));
    list.Add(MakeMap(false, "Model\t", "model"));
    EXPECT_EQ(list.Find("Make")->m_customField, "first");
    EXPECT_EQ(list.Find("Make  ")->m_customField, "first");
    EXPECT_EQ(list.Find("Model")->m_customField, "model");
    EXPECT_EQ(list.Find(" Make"), nullptr);
    EXPECT_EQ(list.Find("make"), nullptr);
    MetaDataMapList empty;
    EXPECT_EQ(empty.Find("Make"), nullptr);
}

TEST(MetaDataMapList, LoadStopsAtAGapAndSaveReplacesTheGroup) {
    lvtest::ScopedTempDir dir;
    // Only a local file inside the test's folder backs this configuration, so the user's own
    // settings are neither read nor written.
    wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(dir.File("maps.conf")),
                        wxString(), wxCONFIG_USE_LOCAL_FILE);
    // wxConfig replaces environment variables in the strings it reads by default; "$HOME" would
    // then come back as a path and not as the text that was stored.
    config.SetExpandEnvVars(false);
    config.Write("/MetaDataMaps/0", "1\nEXIF:Make\nCamera");
    config.Write("/MetaDataMaps/1", "0\nEXIF:Model\n$HOME");
    // Key 2 is left out on purpose: Load counts up from 0 and ends at the first missing number, so
    // it returns entries 0 and 1 and never reaches this one.
    config.Write("/MetaDataMaps/3", "0\nlost\n");
    MetaDataMapList list;
    ASSERT_TRUE(list.Load(&config));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list[0]->m_ignore);
    EXPECT_EQ(list[1]->m_customField, "$HOME");

    list.RemoveAt(5);  // past the end: nothing
    ASSERT_EQ(list.GetCount(), 2u);
    ASSERT_TRUE(list.Save(&config));
    // Save has to clear the group before writing. If the old entry 3 stayed, a list that later
    // grew to three maps would fill the gap at 2, and the next Load would bring the lost map back.
    EXPECT_FALSE(config.HasEntry("/MetaDataMaps/3"));
    MetaDataMapList again;
    again.Load(&config);
    ASSERT_EQ(again.GetCount(), 2u);
    EXPECT_EQ(again[0]->ToString(), "1\nEXIF:Make\nCamera");
    EXPECT_EQ(again[1]->ToString(), "0\nEXIF:Model\n$HOME");

    // With nothing to write the group itself goes, instead of staying behind empty.
    again.Clear();
    again.Save(&config);
    EXPECT_FALSE(config.HasGroup("/MetaDataMaps"));
}

// ---- The map file ----

class MapFile : public ::testing::Test {
protected:
    // The map file functions take a wxString path, while the test helpers take the std::string
    // from m_dir.File; both name the same file.
    wxString Path(const char* name) const { return wxString::FromUTF8(m_dir.File(name)); }
    lvtest::ScopedTempDir m_dir;
};

TEST_F(MapFile, ExportThenImportGivesTheSameMapsWhateverTheirText) {
    MetaDataMapList maps;
    maps.Add(MakeMap(true, "EXIF:Make", "Camera"));
    maps.Add(MakeMap(false, "Say \"cheese\", \\ please", "Größe"));
    maps.Add(MakeMap(false, "", ""));
    wxString error;
    ASSERT_TRUE(WriteMetaDataMapFile(Path("metamap.csv"), maps, error)) << error;
    const std::string bytes = lvtest::ReadFile(m_dir.File("metamap.csv"));
    // The first line is 25 bytes with its line feed, so 30 bytes end right after the quote that
    // opens the second description. How quotes inside a value are escaped is left to the round
    // trip below.
    EXPECT_EQ(bytes.substr(0, 30), "\"1\",\"EXIF:Make\",\"Camera\"\n\"0\",\"");
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and "\x9Fe" would be read as one number.
    EXPECT_NE(bytes.find("Gr\xC3\xB6\xC3\x9F"
                         "e"),
              std::string::npos)
        << "written as UTF-8";

    MetaDataMapList back;
    std::vector<InvalidMapLine> invalid;
    ASSERT_TRUE(ReadMetaDataMapFile(Path("metamap.csv"), back, invalid, error)) << error;
    EXPECT_TRUE(invalid.empty());
    ASSERT_EQ(back.GetCount(), 3u);
    // ToString holds all three values of a map, so comparing it covers the flag, the quotes, comma
    // and backslash, and the map whose texts are both empty.
    for (size_t n = 0; n < 3; ++n) EXPECT_EQ(back[n]->ToString(), maps[n]->ToString()) << n;
}

// A write whose flush at the close fails (a full disk: the file cannot grow, or the
// full device) is the write's failure: the error names the file, and the old file
// stays byte for byte.
TEST_F(MapFile, AFailedCloseIsReportedAndKeepsTheOldFile) {
    // A line such as "0","EXIF:Tag0","Field 0" takes 26 bytes, so ten maps make 260: more than the
    // limit of 100 set below, while the old 25-byte file fits under it.
    MetaDataMapList maps;
    for (int n = 0; n < 10; ++n)
        maps.Add(
            MakeMap(false, wxString::Format("EXIF:Tag%d", n), wxString::Format("Field %d", n)));
    const struct {
        const char* what;
        const char* name;
        bool device;
    } cases[] = {{"a full disk", "disk.csv", false}, {"the full device", "device.csv", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = m_dir.File(c.name);
        const std::string old = "\"1\",\"EXIF:Make\",\"Camera\"\n";
        if (c.device) {
            struct stat info;
            // Where /dev/full is not a character device this row is passed over without failing
            // the test. On Linux the device opens normally and fails writes for lack of space.
            if (::stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) continue;
            // The link gives the device a name inside the test folder, so the same path building
            // and the same error text apply to both rows.
            ASSERT_EQ(::symlink("/dev/full", file.c_str()), 0);
        } else {
            ASSERT_TRUE(lvtest::WriteFile(file, old));
        }
        wxString error;
        bool written;
        {
            // The limit is held by a pointer because only the disk row needs one, and the inner
            // scope ends it right after the write, before the checks and the reading of the old
            // file.
            std::unique_ptr<lvtest::FileSizeLimit> limit;
            if (!c.device) limit = std::make_unique<lvtest::FileSizeLimit>(100);
            written = WriteMetaDataMapFile(Path(c.name), maps, error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ("Unable to write '" + Path(c.name) + "'", error);
        // The device row has no old content to compare, and reading /dev/full yields zero bytes
        // without end.
        if (!c.device) {
            EXPECT_EQ(old, lvtest::ReadFile(file));
        }
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        (void)entry;
        ++files;
    }
    // The two entries are disk.csv and the device.csv link. With both rows run, a temporary file
    // left by a failed write would be a third.
    EXPECT_LE(files, 2u) << "nothing is left beside the files";
}

TEST_F(MapFile, AnEmptyListWritesAnEmptyFile) {
    MetaDataMapList maps;
    wxString error;
    ASSERT_TRUE(WriteMetaDataMapFile(Path("empty.csv"), maps, error));
    EXPECT_EQ(lvtest::ReadFile(m_dir.File("empty.csv")), "");
    std::vector<InvalidMapLine> invalid;
    ASSERT_TRUE(ReadMetaDataMapFile(Path("empty.csv"), maps, invalid, error));
    EXPECT_EQ(maps.GetCount(), 0u);
    // A missing folder is not created on the way: opening fails and the error says so.
    EXPECT_FALSE(WriteMetaDataMapFile(Path("no/such/folder/x.csv"), maps, error));
    EXPECT_NE(error.Find("Unable to open"), wxNOT_FOUND);
}

TEST_F(MapFile, ImportMergesReadsOldEncodingsAndReportsBadLinesByNumber) {
    // CR LF line ends, an unquoted line, a Windows-1252 line ("Höhe"), a
    // blank line and a four-field line (both invalid), a last line without LF.
    const std::string file =
        "\"0\",\"Make  \",\"Maker\"\r\n"
        "1,EXIF:Model,Model\r\n"
        "\r\n"
        "\"01\",\"H\xF6he\",\"Height\"\n"
        "0,a,b,c\n"
        "\" 1\",\"New\",\"\"";
    ASSERT_TRUE(lvtest::WriteFile(m_dir.File("in.csv"), file));
    MetaDataMapList maps;
    maps.Add(MakeMap(true, "Make", "Camera"));
    maps.Add(MakeMap(false, "Untouched", "Kept"));
    std::vector<InvalidMapLine> invalid;
    wxString error;
    ASSERT_TRUE(ReadMetaDataMapFile(Path("in.csv"), maps, invalid, error)) << error;

    // Two maps were there and three are added. "Make  " matches "Make" without its trailing blanks
    // and updates that map, while EXIF:Model, the Windows-1252 name and New match nothing and go
    // to the end in file order.
    ASSERT_EQ(maps.GetCount(), 5u);
    EXPECT_FALSE(maps[0]->m_ignore);  // updated in place, description kept
    EXPECT_EQ(maps[0]->m_description, "Make");
    EXPECT_EQ(maps[0]->m_customField, "Maker");
    EXPECT_EQ(maps[1]->m_customField, "Kept");
    EXPECT_TRUE(maps[2]->m_ignore);
    EXPECT_EQ(maps[2]->m_description, "EXIF:Model");
    // The flag is read as a number here too, so "01" and, in the last line, " 1" both mean
    // ignored.
    EXPECT_TRUE(maps[3]->m_ignore);
    EXPECT_EQ(maps[3]->m_description, wxString::FromUTF8("H\xC3\xB6he"));
    EXPECT_TRUE(maps[4]->m_ignore);

    // Bad lines do not stop the import or make it return false; they are collected while the lines
    // after them are still read. The blank line counts in the numbering, which is why the
    // four-field line is number 5.
    ASSERT_EQ(invalid.size(), 2u);
    EXPECT_EQ(invalid[0].number, 3);
    EXPECT_EQ(invalid[1].number, 5);
    EXPECT_EQ(invalid[1].text, "0,a,b,c");
    const wxString message = DescribeInvalidMapLines(invalid, "in.csv");
    EXPECT_NE(message.Find("Invalid line '0,a,b,c' in 'in.csv' (line 5)"), wxNOT_FOUND) << message;
}

TEST_F(MapFile, AnUnreadableFileChangesNothing) {
    MetaDataMapList maps;
    maps.Add(MakeMap(false, "Make", "Camera"));
    std::vector<InvalidMapLine> invalid;
    wxString error;
    EXPECT_FALSE(ReadMetaDataMapFile(Path("missing.csv"), maps, invalid, error));
    EXPECT_EQ(error, "Unable to open '" + Path("missing.csv") + "'");
    // The list must not be emptied before the file is known to open, or a mistyped name would cost
    // the user the existing maps.
    EXPECT_EQ(maps.GetCount(), 1u);
}

}  // namespace
