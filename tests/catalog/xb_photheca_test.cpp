// The XBase Photheca beyond the shared contract: its files as other readers see them,
// text encodings, pack, the image-id counter, file names and the Create rules.
#include "catalog/xb_photheca.h"

#include "catalog/query_conditions.h"
#include "catalog/xbase/dbf.h"

#include "command_output.h"
#include "record_builder.h"
#include "test_env.h"
#include "test_helpers.h"
#include "tests/catalog/recording_progress.h"
#include "tests/catalog/xb_catalog_fixture.h"
#include "whole_photheca_check.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Removes the ".cpg" files of the fixture's folder.
template <class Fixture>
void RemoveCodePageFiles(const Fixture& f) {
    wxArrayString pages;
    wxDir::GetAllFiles(wxFileName(wxString::FromUTF8(f.path)).GetPath(), &pages, "*.cpg",
                       wxDIR_FILES);
    for (const wxString& page : pages) wxRemoveFile(page);
}

// A fresh folder with a new Photheca "cat.phb" in it; its entries' pictures
// are dated 1 March 2004 and 2 April 2005.
struct Fixture : xbcatalogtest::XbCatalogFixture {
    Fixture() {
        imageCreated = wxDateTime(1, wxDateTime::Mar, 2004, 10, 20, 30);
        imageModified = wxDateTime(2, wxDateTime::Apr, 2005);
    }
    std::vector<long> Ids(ptImageSet* set) {
        std::unique_ptr<ptImageSet> owned(set);
        std::vector<long> ids;
        for (long i = 0; i < set->GetCount(); ++i) ids.push_back(set->GetId(i));
        return ids;
    }
};

std::string RunPython(const std::string& script, const std::string& arg) {
    lvtest::ScopedTempDir dir;
    lvtest::WriteFile(dir.File("s.py"), script);
    return lvtest::CommandOutput("/usr/bin/python3 " + lvtest::ShellQuoted(dir.File("s.py")) + " " +
                                 lvtest::ShellQuoted(arg) + " 2>&1");
}

}  // namespace

TEST(XbPhotheca, FilesOpenInAnIndependentDbfReader) {
    Fixture f;
    const long place = f.catalog->GetCustomFieldId(DefaultCustomFieldName(3));
    const long cat = f.catalog->AddCategory("Beach", 0);
    const long id = f.Add("sunset.jpg", "/pics", {{place, "Harbour view"}}, {cat});
    ASSERT_GT(id, 0);
    f.catalog->Close();
    const char* script =
        "import sys, dbfread\n"
        "p = sys.argv[1]\n"
        "for t in "
        "['imageinfo','fulltext','attr','attrvalue','attrstring','catdef','category','query','id']:"
        "\n"
        "    d = dbfread.DBF(p + '_' + t + '.dbf', encoding='utf-8')\n"
        "    print(t, len(list(d)), ','.join(f.name for f in d.fields))\n"
        "r = list(dbfread.DBF(p + '_imageinfo.dbf', encoding='utf-8'))[1]\n"
        "print(r['IMAGEID'], r['FILENAME'], r['PATH'], r['TYPE'], r['ICDATE'], r['THUMBROT'])\n"
        "print(sorted(x['WORD'] for x in dbfread.DBF(p + '_fulltext.dbf', encoding='utf-8')))\n";
    const std::string out = RunPython(script, f.File("cat"));
    EXPECT_EQ(
        "imageinfo 2 "
        "IMAGEID,FILENAME,PATH,VOLUME,TYPE,WIDTH,HEIGHT,DATASIZE,ICDATE,IMDATE,ECDATE,EMDATE,"
        "THUMBROT\n"
        "fulltext 2 WORD,IMAGEID\n"
        "attr 7 ATTRID,DESC,RTYPE,TYPE,ORDER\n"
        "attrvalue 1 ATTRID,IMAGEID,VALUE,MEMO\n"
        "attrstring 0 ATTRID,STRING\n"
        "catdef 1 CATID,DESC\n"
        "category 1 CATID,IMAGEID\n"
        "query 0 DESC,QUERY\n"
        "id 2 ID\n"
        "0000000001 sunset.jpg /pics JPEG 20040301102030 0\n"
        "['harbour', 'view']\n",
        out);
}

// New catalogs store UTF-8 and say so; one without the key is Windows-1252.
TEST(XbPhotheca, TextIsStoredInTheCatalogsEncoding) {
    Fixture f;
    EXPECT_TRUE(f.catalog->IsUtf8());
    const wxString name = wxString::FromUTF8("Caf\xC3\xA9.jpg");
    f.Add(name);
    f.catalog->Close();
    EXPECT_NE(std::string::npos,
              lvtest::ReadFile(f.File("cat_imageinfo.dbf")).find("Caf\xC3\xA9.jpg"));
    {
        wxFileConfig settings(wxEmptyString, wxEmptyString, f.path, wxEmptyString,
                              wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ("UTF-8", settings.Read("/Encoding", ""));
        settings.DeleteEntry("/Encoding");
    }
    // A catalog of the older versions has no code page files either (they would
    // say UTF-8 and be believed).
    RemoveCodePageFiles(f);
    // Now a Windows-1252 catalog: its bytes are read and written as such.
    xbPhotheca legacy;
    ASSERT_TRUE(legacy.Open(f.path)) << legacy.GetLastErrorText();
    EXPECT_FALSE(legacy.IsUtf8());
    const wxString older = wxString::FromUTF8("\xC3\x89t\xC3\xA9 \xE2\x82\xAC.jpg");  // "Été €.jpg"
    std::unique_ptr<ptImageInfo> record =
        lvtest::RecordBuilder().Name(older).Path("/pics").BuildFor(legacy);
    ASSERT_TRUE(legacy.AddImage(record.get(), nullptr, nullptr)) << legacy.GetLastErrorText();
    const long id = record->GetImageId();
    legacy.Close();
    EXPECT_NE(std::string::npos,
              lvtest::ReadFile(f.File("cat_imageinfo.dbf")).find("\xC9t\xE9 \x80.jpg"));
    ASSERT_TRUE(legacy.Open(f.path));
    std::unique_ptr<ptImageInfo> back(legacy.GetImageInfo(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(older, back->GetFilename().Trim(true));
}

// A UTF-8 catalog's text fields hold their character limits in bytes; what still does
// not fit, and a number wider than its field, is refused whole, never stored cut.
TEST(XbPhotheca, UnicodeTextsAreStoredWholeAndWhatCannotFitIsRefused) {
    Fixture f;
    const long place = f.catalog->GetCustomFieldId(DefaultCustomFieldName(3));
    const wxString e = wxString::FromUTF8("\xC3\xA9");          // two bytes
    const wxString kanji = wxString::FromUTF8("\xE6\x97\xA5");  // three bytes
    wxString value, name;
    for (int i = 0; i < 100; ++i) value += e;
    for (int i = 0; i < 46; ++i) name += kanji;
    name += ".jpg";
    const wxString word = wxString::FromUTF8(
        "\xD0\xB4\xD0\xBE\xD1\x81\xD1\x82\xD0\xBE\xD0\xBF\xD1\x80\xD0\xB8\xD0"
        "\xBC\xD0\xB5\xD1\x87\xD0\xB0\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBD"
        "\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8");  // 19 Cyrillic letters
    const long id = f.Add(name, "/pics", {{place, value + " " + word}});
    ASSERT_GT(id, 0);
    std::unique_ptr<ptImageInfo> back(f.catalog->GetImageInfo(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(name, back->GetFilename().Trim(true));
    wxString stored;
    ASSERT_TRUE(f.catalog->GetCustomValue(id, place, stored));
    EXPECT_EQ(value + " " + word, stored.Trim(true));
    EXPECT_TRUE(f.catalog->HasKeyword(id, word));
    std::unique_ptr<ptImageInfo> found(f.catalog->FindImage(name, "/pics"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetImageId(), id);

    // 100 three-byte letters cannot fit 254 bytes: the entry is refused and named.
    wxString tooLong;
    for (int i = 0; i < 100; ++i) tooLong += kanji;
    struct Case {
        const char* what;
        std::function<void(ptImageInfo&)> change;
        int field;
    } cases[] = {
        {"custom text", [&](ptImageInfo& r) { r.SetCustomValue(place, tooLong); },
         CUSTOM_FIELD_INDEX_BASE + static_cast<int>(place)},
        {"file name", [&](ptImageInfo& r) { r.SetFilename(tooLong); }, FIELD_FILENAME},
        {"data size", [&](ptImageInfo& r) { r.SetDataSize(10000000000L); }, FIELD_DATASIZE},
    };
    for (const Case& c : cases) {
        const long before = f.catalog->GetImageCount();
        std::unique_ptr<ptImageInfo> record =
            lvtest::RecordBuilder().Name("new.jpg").Path("/pics").BuildFor(*f.catalog);
        c.change(*record);
        EXPECT_FALSE(f.catalog->AddImage(record.get(), nullptr, nullptr)) << c.what;
        EXPECT_EQ(before, f.catalog->GetImageCount()) << c.what;
        EXPECT_EQ(PHOTHECA_ERR_DATABASE, f.catalog->GetLastError()) << c.what;
        const wxString text = f.catalog->GetLastErrorText();
        EXPECT_NE(wxNOT_FOUND, text.Find(f.catalog->GetFieldName(c.field)))
            << c.what << ": " << text;
        // An update that would not fit leaves the stored entry as it was.
        std::unique_ptr<ptImageInfo> old(f.catalog->GetImageInfo(id));
        ASSERT_NE(old, nullptr);
        c.change(*old);
        EXPECT_FALSE(f.catalog->UpdateImage(old.get())) << c.what;
        std::unique_ptr<ptImageInfo> kept(f.catalog->GetImageInfo(id));
        EXPECT_EQ(name, kept->GetFilename().Trim(true)) << c.what;
        EXPECT_EQ(1000, kept->GetDataSize()) << c.what;
    }
}

// Other readers find the encoding without being told: the language driver id of a
// Windows-1252 table and the ".cpg" file beside a UTF-8 one.
TEST(XbPhotheca, TablesTellOtherReadersTheirEncoding) {
    Fixture f;
    const wxString name = wxString::FromUTF8("Caf\xC3\xA9.jpg");
    f.Add(name);
    f.catalog->Close();
    EXPECT_EQ("UTF-8", lvtest::ReadFile(f.File("cat_imageinfo.cpg")));
    const std::string ogr = lvtest::CommandOutput(
        "ogrinfo -ro -al -q " + lvtest::ShellQuoted(f.File("cat_imageinfo.dbf")) + " 2>&1");
    EXPECT_NE(std::string::npos, ogr.find("FILENAME (String) = Caf\xC3\xA9.jpg")) << ogr;

    {
        wxFileConfig settings(wxEmptyString, wxEmptyString, f.path, wxEmptyString,
                              wxCONFIG_USE_LOCAL_FILE);
        settings.DeleteEntry("/Encoding");
    }
    // A catalog of the older versions has no code page files either (they would
    // say UTF-8 and be believed).
    RemoveCodePageFiles(f);
    xbPhotheca legacy;
    ASSERT_TRUE(legacy.Open(f.path)) << legacy.GetLastErrorText();
    std::unique_ptr<ptImageInfo> record =
        lvtest::RecordBuilder()
            .Name(wxString::FromUTF8("\xC3\x89t\xC3\xA9 \xE2\x82\xAC.jpg"))
            .Path("/pics")
            .BuildFor(legacy);
    ASSERT_TRUE(legacy.AddImage(record.get(), nullptr, nullptr)) << legacy.GetLastErrorText();
    legacy.Close();
    const char* script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1] + '_imageinfo.dbf')\n"
        "print(t.encoding, [r['FILENAME'] for r in t][-1])\n";
    EXPECT_EQ("cp1252 \xC3\x89t\xC3\xA9 \xE2\x82\xAC.jpg\n", RunPython(script, f.File("cat")));
}

TEST(XbPhotheca, CreateOverAnOldCatalogRemovesItsPicturesAndRefusesWhileOpen) {
    Fixture f;
    const std::string data = "old picture", thumb = "old thumb";
    const long id = f.Add("a.jpg", "/pics", {}, {}, &data, &thumb);
    ASSERT_EQ(1, id);
    const std::string stranger = f.File("cat_images/notes.txt");
    lvtest::WriteFile(stranger, "not ours");

    xbPhotheca second;
    EXPECT_FALSE(second.Create(f.path));
    EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, second.GetLastError());
    EXPECT_NE(wxNOT_FOUND, second.GetLastErrorText().Find("open in this program"));

    f.catalog->WriteConfig("Kept", "yes");
    f.catalog->Close();
    ASSERT_TRUE(second.Create(f.path)) << second.GetLastErrorText();
    EXPECT_EQ("", second.GetConfig("Kept", ""));
    EXPECT_FALSE(wxFileName::FileExists(f.File("cat_images/0000000001.jpg")));
    EXPECT_FALSE(wxFileName::FileExists(f.File("cat_thumbnails/0000000001.jpg")));
    EXPECT_TRUE(wxFileName::FileExists(stranger));
    EXPECT_EQ(nullptr, second.GetThumbnailStream(1));
}

// Create over what the user chose to replace starts as clean as in an empty folder:
// no message about the old file, and its settings file and tables, read by another
// program, are those of a new Photheca given the same entry, whatever was there: a
// file of someone else's under the settings file's name, or an old Photheca with a
// page setup, entries with keywords, values and categories, a saved query and the
// journal of a delete cut short (which would take the new Photheca's first entry).
TEST(XbPhotheca, CreateOverAnExistingFileKeepsNothingOfIt) {
    const char* dump =
        "import sys, dbfread\n"
        "p = sys.argv[1]\n"
        "for t in ['imageinfo','fulltext','attr','attrvalue','attrstring','catdef','category',"
        "'query']:\n"
        "    rows = [dict(r) for r in dbfread.DBF(p + '_' + t + '.dbf', encoding='utf-8')]\n"
        "    for r in rows:\n"
        "        for k in ('ICDATE', 'IMDATE', 'ECDATE', 'EMDATE'): r.pop(k, None)\n"
        "    print(t, rows)\n";
    // The new Photheca the user means, made in a folder of its own.
    auto makeNew = [](const std::string& path) {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        lvtest::LogCapture log;
        EXPECT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
        EXPECT_EQ("", log.Text()) << path;
        std::unique_ptr<ptImageInfo> record =
            lvtest::RecordBuilder().Name("new.jpg").Path("/new").BuildFor(catalog);
        EXPECT_TRUE(catalog.AddImage(record.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
        EXPECT_EQ(1, record->GetImageId());
    };
    lvtest::ScopedTempDir cleanDir;
    makeNew(cleanDir.File("cat.phb"));
    const std::string clean = RunPython(dump, cleanDir.File("cat"));
    ASSERT_NE(std::string::npos, clean.find("new.jpg")) << clean;

    struct Case {
        const char* what;
        std::function<void(Fixture&)> leave;
    } cases[] = {
        {"a file of someone else's",
         [](Fixture& f) {
             f.catalog->Close();
             for (const char* file : {"cat.phb", "cat_imageinfo.dbf", "cat_attr0.ndx"})
                 wxRemoveFile(f.File(file));
             lvtest::WriteFile(f.path, "user bytes\n");
         }},
        {"an old Photheca",
         [](Fixture& f) {
             const long place = f.catalog->GetCustomFieldId(DefaultCustomFieldName(3));
             const long beach = f.catalog->AddCategory("Beach", 0);
             for (const char* name : {"harbour west.jpg", "quay boats.jpg"})
                 f.Add(name, "/old", {{place, "Old town"}}, {beach});
             ASSERT_GT(f.catalog->AddCustomField("Lens", "", CUSTOM_FIELD_STRING, 9, 0), 0);
             SavedQuery query;
             query.SetDescription("Old ones");
             query.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "harbour"));
             ASSERT_TRUE(f.catalog->SaveQuery(query));
             f.catalog->WriteConfig("ImageSetPrintout/Header", "Old header");
             f.catalog->WriteConfigLong("ImageSetPrintout/Rows", 9);
             f.catalog->Close();
             lvtest::WriteFile(f.File("cat_entry.journal"), "change 6\ndelete\nid 1\n1\nend 0\n\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.leave(f);
        const std::string before = lvtest::ReadFile(f.path);
        makeNew(f.path);
        const std::string settings = lvtest::ReadFile(f.path);
        EXPECT_EQ(lvtest::ReadFile(cleanDir.File("cat.phb")), settings) << "before:\n" << before;
        EXPECT_FALSE(wxFileName::FileExists(f.File("cat_entry.journal")));
        EXPECT_EQ(clean, RunPython(dump, f.File("cat")));
        // The next open finds the entry added and nothing to finish.
        lvtest::LogCapture log;
        ASSERT_TRUE(f.Reopen()) << f.catalog->GetLastErrorText();
        EXPECT_EQ(1, f.catalog->GetImageCount());
        EXPECT_EQ("", f.catalog->GetConfig("ImageSetPrintout/Header", ""));
        EXPECT_EQ("", log.Text());
    }
}

// Every file and link under `folder` whose path inside it starts with `start`, with
// its bytes (a link: where it points).
std::map<std::string, std::string> FilesStartingWith(const std::string& folder,
                                                     const std::string& start) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string inside = entry.path().lexically_relative(folder).string();
        if (inside.compare(0, start.size(), start) != 0 || entry.is_directory()) continue;
        files[inside] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).string()
                                           : lvtest::ReadFile(entry.path().string());
    }
    return files;
}

// The names of `before` missing, changed or added in `after`, one a line; empty when
// they hold the same files with the same bytes.
std::string ChangedFiles(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after) {
    std::string changed;
    for (const auto& file : before) {
        const auto found = after.find(file.first);
        if (found == after.end())
            changed += file.first + " is gone\n";
        else if (found->second != file.second)
            changed += file.first + " was changed\n";
    }
    for (const auto& file : after)
        if (before.count(file.first) == 0) changed += file.first + " is new\n";
    return changed;
}

// Names that differ in letter case only are other files: creating, replacing and
// deleting a Photheca removes the names of its own set, spelt exactly, and never a file
// that another settings file of the folder takes as its own. Beside "photos.phb" (with
// entries, pictures, the journal of a change cut short and a pack's leftover), a new
// "Photos.phb" and its deletion leave every file of photos as it was; a settings file
// whose name differs in its extension's case ("photos.PHB") would share photos' table
// names, and one made on a file system that ignores case ("FAMILY.PHB" over
// Family_*.dbf) takes the files of Family.phb's names: Create refuses both, naming the
// file and its owner, and Delete of the stray settings file removes only that file.
TEST(XbPhotheca, CreateAndDeleteRemoveOnlyTheSetsOwnNamesSpeltExactly) {
    lvtest::ScopedTempDir dir;
    const std::string photos = dir.File("photos.phb");
    const std::string data = "picture", thumb = "thumb";
    {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_TRUE(catalog.Create(photos)) << catalog.GetLastErrorText();
        for (const char* name : {"harbour.jpg", "quay.jpg", "boats.jpg"}) {
            std::unique_ptr<ptImageInfo> record =
                lvtest::RecordBuilder().Name(name).Path("/pics").BuildFor(catalog);
            wxMemoryInputStream in(data.data(), data.size()), thumbIn(thumb.data(), thumb.size());
            ASSERT_TRUE(catalog.AddImage(record.get(), &in, &thumbIn))
                << catalog.GetLastErrorText();
        }
    }
    ASSERT_TRUE(lvtest::WriteFile(dir.File("photos_entry.journal"), "change 6\ndelete\nid 1\n"));
    ASSERT_TRUE(lvtest::WriteFile(dir.File("photos_imageinfo.dbf.pack"), "packed rows"));
    const auto before = FilesStartingWith(dir.Path(), "photos");
    ASSERT_GT(before.size(), 35u);

    {
        SCOPED_TRACE("a new Photos.phb, then its deletion");
        const std::string other = dir.File("Photos.phb");
        EXPECT_TRUE(ExistingXbPhothecaFiles(other).empty());
        {
            StopWordFilter words;
            xbPhotheca catalog(&words);
            ASSERT_TRUE(catalog.Create(other)) << catalog.GetLastErrorText();
            std::unique_ptr<ptImageInfo> record =
                lvtest::RecordBuilder().Name("new.jpg").Path("/new").BuildFor(catalog);
            wxMemoryInputStream in(data.data(), data.size());
            ASSERT_TRUE(catalog.AddImage(record.get(), &in, nullptr)) << catalog.GetLastErrorText();
        }
        EXPECT_EQ("", ChangedFiles(before, FilesStartingWith(dir.Path(), "photos")));
        EXPECT_TRUE(wxFileName::FileExists(dir.File("Photos_imageinfo.dbf")));
        EXPECT_TRUE(wxFileName::FileExists(dir.File("Photos_images/0000000001.jpg")));
        wxArrayString notRemoved;
        EXPECT_TRUE(DeleteXbPhothecaFiles(other, &notRemoved));
        EXPECT_TRUE(notRemoved.empty()) << notRemoved[0];
        EXPECT_EQ("", ChangedFiles(before, FilesStartingWith(dir.Path(), "photos")));
        EXPECT_EQ("", ChangedFiles({}, FilesStartingWith(dir.Path(), "Photos")));
    }

    const std::string family = dir.File("FAMILY.PHB");
    {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_TRUE(catalog.Create(dir.File("Family.phb"))) << catalog.GetLastErrorText();
    }
    ASSERT_EQ(0, std::rename(dir.File("Family.phb").c_str(), family.c_str()));
    const auto familyBefore = FilesStartingWith(dir.Path(), "Family");
    struct Case {
        std::string path;
        std::string owner;
        std::string start;  // the owner's files
        std::map<std::string, std::string> files;
    } cases[] = {
        {dir.File("photos.PHB"), "photos.phb", "photos", before},
        {dir.File("Family.phb"), "FAMILY.PHB", "Family", familyBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        {
            StopWordFilter words;
            xbPhotheca catalog(&words);
            lvtest::LogCapture log;
            EXPECT_FALSE(catalog.Create(c.path));
            EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, catalog.GetLastError());
            EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find("belongs to " + c.owner +
                                                                   ", another Photheca"))
                << catalog.GetLastErrorText();
        }
        EXPECT_EQ("", ChangedFiles(c.files, FilesStartingWith(dir.Path(), c.start)));
        EXPECT_TRUE(ExistingXbPhothecaFiles(c.path).empty());
        ASSERT_TRUE(lvtest::WriteFile(c.path, "[Config]\n"));
        EXPECT_EQ(1u, ExistingXbPhothecaFiles(c.path).size());
        EXPECT_TRUE(DeleteXbPhothecaFiles(c.path));
        EXPECT_FALSE(wxFileName::FileExists(c.path));
        EXPECT_EQ("", ChangedFiles(c.files, FilesStartingWith(dir.Path(), c.start)));
    }
}

// An open takes a file of its set found only under another letter case (tables copied
// from a system that ignores case) unless another settings file of the folder takes that
// file as its own: beside Photos.phb, a photos.phb that lost its own tables, an index or
// a folder is refused in the words of a missing file, naming the other's file and its
// owner, and no file of the folder is read into it or changed, whether Photos.phb is
// open or not. A photos.phb whose own files are there opens them, and with no other
// settings file the files of another letter case are its own.
TEST(XbPhotheca, AnOpenNeverTakesAFileThatAnotherSettingsFileTakesAsItsOwn) {
    auto build = [](const std::string& path, int entries) {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
        const std::string data = "picture of " + path, thumb = "thumbnail of " + path;
        for (int n = 1; n <= entries; ++n) {
            std::unique_ptr<ptImageInfo> record =
                lvtest::RecordBuilder().Name(wxString::Format("n%d.jpg", n)).BuildFor(catalog);
            wxMemoryInputStream in(data.data(), data.size()), thumbIn(thumb.data(), thumb.size());
            ASSERT_TRUE(catalog.AddImage(record.get(), &in, &thumbIn))
                << catalog.GetLastErrorText();
        }
    };
    auto removeTables = [](const lvtest::ScopedTempDir& dir) {
        for (const auto& file : FilesStartingWith(dir.Path(), "photos_")) {
            if (file.first.find('/') == std::string::npos) {
                ASSERT_TRUE(wxRemoveFile(dir.File(file.first))) << file.first;
            }
        }
    };
    struct Case {
        const char* what;
        std::function<void(const lvtest::ScopedTempDir&)> arrange;
        // After "Unable to open <folder>/": photos.phb's refusal (null: it opens), and the
        // refusal of the other settings file (null: it opens).
        const char* refusal;
        const char* otherRefusal;
        long count;            // the entries photos.phb shows when it opens
        const char* pictures;  // the settings file its pictures were made for
    } cases[] = {
        {"photos' tables moved away", removeTables,
         "photos_imageinfo\nphotos_imageinfo.dbf is missing; Photos_imageinfo.dbf belongs to "
         "Photos.phb, another Photheca in this folder",
         nullptr, 0, nullptr},
        {"one index of photos gone",
         [](const lvtest::ScopedTempDir& dir) {
             ASSERT_TRUE(wxRemoveFile(dir.File("photos_category1.ndx")));
         },
         "photos_category1\nphotos_category1.ndx is missing; Photos_category1.ndx belongs to "
         "Photos.phb, another Photheca in this folder",
         nullptr, 0, nullptr},
        {"photos' thumbnails folder gone",
         [](const lvtest::ScopedTempDir& dir) {
             std::filesystem::remove_all(dir.File("photos_thumbnails"));
         },
         "photos_thumbnails\nphotos_thumbnails is missing; Photos_thumbnails belongs to "
         "Photos.phb, another Photheca in this folder",
         nullptr, 0, nullptr},
        // Each of the two finds the set only in another letter case, as the other does:
        // neither takes it.
        {"the other settings file spelt PHOTOS.phb, photos' tables moved away",
         [&](const lvtest::ScopedTempDir& dir) {
             ASSERT_EQ(0,
                       std::rename(dir.File("Photos.phb").c_str(), dir.File("PHOTOS.phb").c_str()));
             removeTables(dir);
         },
         "photos_imageinfo\nphotos_imageinfo.dbf is missing; Photos_imageinfo.dbf belongs to "
         "PHOTOS.phb, another Photheca in this folder",
         "PHOTOS_imageinfo\nPHOTOS_imageinfo.dbf is missing; Photos_imageinfo.dbf belongs to "
         "photos.phb, another Photheca in this folder",
         0, nullptr},
        // A third settings file finds Photos' set only by another letter case: the
        // refusal names Photos.phb, whose own exact names they are, whichever of the
        // two the folder lists first (three spellings, so that some come before it).
        {"a third settings file PHOTOS.phb, photos' tables moved away",
         [&](const lvtest::ScopedTempDir& dir) {
             std::filesystem::copy_file(dir.File("Photos.phb"), dir.File("PHOTOS.phb"));
             removeTables(dir);
         },
         "photos_imageinfo\nphotos_imageinfo.dbf is missing; Photos_imageinfo.dbf belongs to "
         "Photos.phb, another Photheca in this folder",
         nullptr, 0, nullptr},
        {"a third settings file PhotoS.phb, photos' tables moved away",
         [&](const lvtest::ScopedTempDir& dir) {
             std::filesystem::copy_file(dir.File("Photos.phb"), dir.File("PhotoS.phb"));
             removeTables(dir);
         },
         "photos_imageinfo\nphotos_imageinfo.dbf is missing; Photos_imageinfo.dbf belongs to "
         "Photos.phb, another Photheca in this folder",
         nullptr, 0, nullptr},
        {"a third settings file pHOTOS.phb, photos' tables moved away",
         [&](const lvtest::ScopedTempDir& dir) {
             std::filesystem::copy_file(dir.File("Photos.phb"), dir.File("pHOTOS.phb"));
             removeTables(dir);
         },
         "photos_imageinfo\nphotos_imageinfo.dbf is missing; Photos_imageinfo.dbf belongs to "
         "Photos.phb, another Photheca in this folder",
         nullptr, 0, nullptr},
        {"photos whole beside Photos.phb", [](const lvtest::ScopedTempDir&) {}, nullptr, nullptr, 2,
         "photos.phb"},
        {"no other settings file: the set in another letter case is photos' own",
         [&](const lvtest::ScopedTempDir& dir) {
             ASSERT_TRUE(wxRemoveFile(dir.File("Photos.phb")));
             removeTables(dir);
             for (const char* folder : {"photos_images", "photos_thumbnails"})
                 std::filesystem::remove_all(dir.File(folder));
         },
         nullptr, nullptr, 3, "Photos.phb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lvtest::ScopedTempDir dir;
        ASSERT_NO_FATAL_FAILURE(build(dir.File("photos.phb"), 2));
        ASSERT_NO_FATAL_FAILURE(build(dir.File("Photos.phb"), 3));
        ASSERT_NO_FATAL_FAILURE(c.arrange(dir));
        const auto before = FilesStartingWith(dir.Path(), "");
        if (c.refusal == nullptr) {
            StopWordFilter words;
            xbPhotheca catalog(&words);
            ASSERT_TRUE(catalog.Open(dir.File("photos.phb"))) << catalog.GetLastErrorText();
            EXPECT_EQ(c.count, catalog.GetImageCount());
            EXPECT_EQ("picture of " + dir.File(c.pictures),
                      lvtest::DrainStream(catalog.GetImageStream(1, nullptr)));
            lvtest::ExpectWholePhotheca(catalog, c.what);
            continue;
        }
        const std::string otherName =
            wxFileName::FileExists(dir.File("Photos.phb")) ? "Photos.phb" : "PHOTOS.phb";
        for (bool otherOpen : {false, true}) {
            SCOPED_TRACE(otherOpen ? otherName + " opened first" : otherName + " closed");
            StopWordFilter words;
            xbPhotheca other(&words);
            if (otherOpen && c.otherRefusal == nullptr) {
                ASSERT_TRUE(other.Open(dir.File(otherName))) << other.GetLastErrorText();
            } else if (otherOpen) {
                EXPECT_FALSE(other.Open(dir.File(otherName)));
                EXPECT_EQ("Unable to open " + dir.Path() + "/" + c.otherRefusal,
                          other.GetLastErrorText().utf8_string());
            }
            xbPhotheca catalog(&words);
            EXPECT_FALSE(catalog.Open(dir.File("photos.phb")));
            EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, catalog.GetLastError());
            EXPECT_EQ("Unable to open " + dir.Path() + "/" + c.refusal,
                      catalog.GetLastErrorText().utf8_string());
            EXPECT_EQ(nullptr, std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(1)));
            if (otherOpen && c.otherRefusal == nullptr) {
                EXPECT_EQ(3, other.GetImageCount());
                lvtest::ExpectWholePhotheca(other, otherName);
            }
            other.Close();
            EXPECT_EQ("", ChangedFiles(before, FilesStartingWith(dir.Path(), "")));
        }
    }
}

// The hidden names the catalog writes its code page files and its journal under
// before renaming them into place are the same on every run; a link someone put at
// one of them in a shared folder is never written through: the file it names stays
// as it was, and the catalog's own file is written whole in its place.
TEST(XbPhotheca, ALinkAtAHiddenNameIsNeverWrittenThrough) {
    Fixture f;
    const long place = f.catalog->GetCustomFieldId(DefaultCustomFieldName(3));
    const long id = f.Add("quay.jpg", "/pics", {{place, "Old town"}});
    f.catalog->Close();
    const std::string victim = f.File("victim.txt");
    const std::string victimBytes = "another file, not to be touched\n";
    ASSERT_TRUE(lvtest::WriteFile(victim, victimBytes));
    ASSERT_TRUE(wxRemoveFile(f.File("cat_imageinfo.cpg")));
    ASSERT_EQ(0, ::symlink(victim.c_str(), f.File(".pending-cat_imageinfo.cpg").c_str()));
    ASSERT_TRUE(f.Reopen()) << f.catalog->GetLastErrorText();
    ASSERT_EQ(0, ::symlink(victim.c_str(), f.File(".pending-cat_entry.journal").c_str()));
    std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(id));
    ASSERT_NE(nullptr, record);
    record->SetCustomValue(place, "Harbour");
    ASSERT_TRUE(f.catalog->UpdateImage(record.get())) << f.catalog->GetLastErrorText();

    EXPECT_EQ(victimBytes, lvtest::ReadFile(victim));
    struct stat info;
    ASSERT_EQ(0, ::lstat(f.File("cat_imageinfo.cpg").c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the code page file is a link";
    EXPECT_EQ("UTF-8", lvtest::ReadFile(f.File("cat_imageinfo.cpg")));
    for (const char* left :
         {".pending-cat_imageinfo.cpg", ".pending-cat_entry.journal", "cat_entry.journal"})
        EXPECT_NE(0, ::lstat(f.File(left).c_str(), &info)) << left << " is left";
    ASSERT_TRUE(f.Reopen()) << f.catalog->GetLastErrorText();
    std::unique_ptr<ptImageInfo> back(f.catalog->GetImageInfo(id));
    ASSERT_NE(nullptr, back);
    wxString value;
    EXPECT_TRUE(back->GetCustomValue(place, value));
    EXPECT_EQ("Harbour", value);
}

// The hidden names the images and thumbnails folders' files are written under, and
// those of a table's packed copies and of the pack's journal, are the same on every
// run. A link planted at one of them while the Photheca is open (a shared folder) is
// never written through by an add, a new picture for an entry or a pack: the file it
// names keeps its bytes, no link takes the place of a file of the catalog, and the
// catalog holds what the step wrote.
TEST(XbPhotheca, ALinkAtAFixedNameOfTheFoldersOrOfAPackIsNeverWrittenThrough) {
    struct Case {
        const char* planted;
        const char* step;
    } cases[] = {
        {"cat_images/.pending-file", "add"},
        {"cat_thumbnails/.pending-file", "add"},
        {"cat_images/.pending-file", "new picture"},
        {"cat_thumbnails/.pending-file", "new picture"},
        {"cat_imageinfo.dbf.pack", "pack"},
        {"cat_query.dbf.pack", "pack"},
        {"cat_query.dbt.pack", "pack"},
        {"cat_query.pack.journal.tmp", "pack"},
    };
    lvtest::ScopedTempDir outside;
    const std::string victim = outside.File("victim.txt");
    const std::string victimBytes = "a file outside the catalog\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.planted) + ", " + c.step);
        Fixture f;
        const std::string data = "old picture", thumb = "old thumb";
        const long id = f.Add("quay.jpg", "/pics", {}, {}, &data, &thumb);
        SavedQuery query;
        query.SetDescription("Harbour");
        query.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "harbour"));
        ASSERT_TRUE(f.catalog->SaveQuery(query)) << f.catalog->GetLastErrorText();
        ASSERT_TRUE(lvtest::WriteFile(victim, victimBytes));
        ASSERT_EQ(0, ::symlink(victim.c_str(), f.File(c.planted).c_str()));

        const std::string newData = "new picture bytes", newThumb = "new thumbnail bytes";
        long changed = id;
        if (std::string(c.step) == "add") {
            changed = f.Add("boats.jpg", "/pics", {}, {}, &newData, &newThumb);
            ASSERT_GT(changed, id);
        } else if (std::string(c.step) == "new picture") {
            std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(id));
            ASSERT_NE(nullptr, record);
            wxMemoryInputStream in(newData.data(), newData.size());
            wxMemoryInputStream thumbIn(newThumb.data(), newThumb.size());
            ASSERT_TRUE(f.catalog->ReplaceImage(record.get(), &in, &thumbIn))
                << f.catalog->GetLastErrorText();
        } else {
            ASSERT_TRUE(f.catalog->Pack(PHOTHECA_PACK_ALL_TABLES)) << f.catalog->GetLastErrorText();
        }

        EXPECT_EQ(victimBytes, lvtest::ReadFile(victim));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(f.dir.Path()))
            EXPECT_FALSE(entry.is_symlink()) << entry.path() << " is a link";
        const bool pack = std::string(c.step) == "pack";
        ASSERT_TRUE(f.Reopen()) << f.catalog->GetLastErrorText();
        EXPECT_EQ(pack ? data : newData,
                  lvtest::DrainStream(f.catalog->GetImageStream(changed, nullptr)));
        EXPECT_EQ(pack ? thumb : newThumb,
                  lvtest::DrainStream(f.catalog->GetThumbnailStream(changed)));
        std::unique_ptr<SavedQuery> saved(f.catalog->LoadQuery("Harbour"));
        EXPECT_NE(nullptr, saved) << "the saved query is lost";
    }
}

TEST(XbPhotheca, AnUnreadableIdCounterFailsWithoutStoringIdMinusOne) {
    Fixture f;
    f.catalog->Close();
    {
        xbXBase env;
        xbDbf ids(&env);
        ids.RealDeleteOn();
        ASSERT_EQ(XB_NO_ERROR, ids.OpenDatabase(f.File("cat_id")));
        ASSERT_EQ(XB_NO_ERROR, ids.GetRecord(2));
        ids.PutField("ID", "garbage");
        ASSERT_EQ(XB_NO_ERROR, ids.PutRecord());
        ids.CloseDatabase();
    }
    ASSERT_TRUE(f.catalog->Open(f.path));
    std::unique_ptr<ptImageInfo> record = lvtest::RecordBuilder().BuildFor(*f.catalog);
    EXPECT_FALSE(f.catalog->AddImage(record.get(), nullptr, nullptr));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, f.catalog->GetLastError());
    EXPECT_NE(wxNOT_FOUND, f.catalog->GetLastErrorText().Find("counter"))
        << f.catalog->GetLastErrorText();
    EXPECT_EQ(0, f.catalog->GetImageCount());
    EXPECT_EQ(nullptr, std::unique_ptr<ptImageInfo>(f.catalog->GetImageInfo(-1)));
}

TEST(XbPhotheca, MissingIdsGiveDatabaseErrorsWithAText) {
    Fixture f;
    f.Add("a.jpg");
    std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(1));
    ASSERT_NE(record, nullptr);
    record->SetImageId(77);
    struct Case {
        const char* what;
        bool result;
    } cases[] = {
        {"update", f.catalog->UpdateImage(record.get())},
        {"delete", f.catalog->DeleteImage(77, true)},
        {"custom field", f.catalog->UpdateCustomField(4242, "x", "A", 0, 0)},
        {"category", f.catalog->UpdateCategory(4242, "x")},
        {"query", f.catalog->DeleteQuery("nothing")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(f.File("cat_entry.journal")))
        << "the delete of an id without an entry left its journal";
    EXPECT_FALSE(f.catalog->DeleteImage(77, false));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, f.catalog->GetLastError());
    EXPECT_TRUE(f.catalog->GetLastErrorText().StartsWith("Xbase error -114 - "))
        << f.catalog->GetLastErrorText();
    EXPECT_EQ(1, f.catalog->GetImageCount());
}

// A lookup of an id without an entry answers "no such entry" only on the imageinfo
// table's word, which the catalog keeps from its first such lookup on: after each step
// (entries added into freed slots and at the end, deleted, packed) every id answers as
// the table holds it, a deleted one as missing (error -114, no damaged-index message)
// and a live one with its entry.
TEST(XbPhotheca, LookupsOfIdsWithoutAnEntryFollowEveryAddAndDelete) {
    Fixture f;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) f.Add(name);
    std::set<long> live = {1, 2, 3, 4};
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"an entry deleted",
         [&] {
             ASSERT_TRUE(f.catalog->DeleteImage(2, false));
             live.erase(2);
         }},
        {"another deleted after the first lookup",
         [&] {
             ASSERT_TRUE(f.catalog->DeleteImage(4, false));
             live.erase(4);
         }},
        {"an entry added into a freed slot", [&] { live.insert(f.Add("e.jpg")); }},
        {"the newest deleted, one added at the end",
         [&] {
             ASSERT_TRUE(f.catalog->DeleteImage(5, false));
             live.erase(5);
             ASSERT_TRUE(f.catalog->DeleteImage(1, false));
             live.erase(1);
             live.insert(f.Add("f.jpg"));
             live.insert(f.Add("g.jpg"));
         }},
        {"packed, one more deleted",
         [&] {
             ASSERT_TRUE(f.catalog->Pack(PHOTHECA_PACK_ALL_TABLES));
             ASSERT_TRUE(f.catalog->DeleteImage(3, false));
             live.erase(3);
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_NO_FATAL_FAILURE(s.step());
        for (long id = 1; id <= 8; ++id) {
            std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(id));
            EXPECT_EQ(live.count(id) == 1, record != nullptr) << id;
            if (record) continue;
            EXPECT_TRUE(f.catalog->GetLastErrorText().StartsWith("Xbase error -114 - "))
                << id << ": " << f.catalog->GetLastErrorText();
            EXPECT_FALSE(f.catalog->IsImageDeleted(id));
            EXPECT_TRUE(f.catalog->GetLastErrorText().StartsWith("Xbase error -114 - "))
                << id << ": " << f.catalog->GetLastErrorText();
        }
    }
}

TEST(XbPhotheca, FindImageWalksEveryEntryOfTheName) {
    Fixture f;
    f.Add("A-1.jpg", "/x");
    f.Add("A.jpg", "/y");
    const long wanted = f.Add("A.jpg", "/z");
    f.Add("A.jpeg", "/z");
    struct Case {
        const char* path;
        long id;  // 0: not found
    } cases[] = {
        {"/z/A.jpg", wanted}, {"/Z/A.JPG", 0},  // folder and extension compare exactly
        {"/z/a.jpg", 0},  // the base name is searched in the index, which keeps case
        {"/z/A.jpeg", 4},     {"/q/A.jpg", 0}, {"/z/B.jpg", 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ptImageInfo> found(f.catalog->FindImage(c.path));
        EXPECT_EQ(c.id, found ? found->GetImageId() : 0) << c.path;
    }
}

TEST(XbPhotheca, StoredWindowsPathsStayTextAndNamesJoinWithSlash) {
    Fixture f;
    const long win = f.Add("a.jpg", "C:\\Photos");
    const long unix = f.Add("b.jpg", "/home/me/");
    const long bare = f.Add("c.jpg", "");
    EXPECT_EQ("C:\\Photos/a.jpg", f.catalog->LocateImageFile(win, nullptr));
    EXPECT_EQ("/home/me/b.jpg", f.catalog->LocateImageFile(unix, nullptr));
    EXPECT_EQ("c.jpg", f.catalog->LocateImageFile(bare, nullptr));
    EXPECT_EQ(wxString(f.File("cat_thumbnails/0000000001.jpg")),
              f.catalog->GetThumbnailFileName(1));
    EXPECT_EQ(wxString(f.File("cat_images/0000000042.jpg")), f.catalog->ImageDataFileName(42, 34));
}

TEST(XbPhotheca, PackKeepsEveryLiveEntryAndRemovesWhatBelongsToNone) {
    Fixture f;
    const long memoField = f.catalog->GetCustomFieldId(DefaultCustomFieldName(0));
    const long cat = f.catalog->AddCategory("Kept", 0);
    const std::string data = "image bytes", thumb = "thumb bytes";
    std::vector<long> ids;
    for (int i = 0; i < 30; ++i)
        ids.push_back(f.Add(wxString::Format("p%02d.jpg", i), "/pics",
                            {{memoField, wxString::Format("memo text %d", i)}}, {cat}, &data,
                            &thumb));
    for (size_t i = 0; i < ids.size(); i += 3) ASSERT_TRUE(f.catalog->DeleteImage(ids[i], false));
    // Files of no entry, and files that are not the catalog's.
    lvtest::WriteFile(f.File("cat_images/0000000999.jpg"), "orphan");
    lvtest::WriteFile(f.File("cat_images/.hidden"), "hidden");
    lvtest::WriteFile(f.File("cat_images/readme.txt"), "not ours");
    ASSERT_TRUE(wxFileName::Mkdir(f.File("cat_thumbnails/sub")));

    ASSERT_TRUE(f.catalog->Pack(PHOTHECA_PACK_ALL_TABLES)) << f.catalog->GetLastErrorText();
    EXPECT_FALSE(f.catalog->IsLocked());
    EXPECT_EQ(20, f.catalog->GetImageCount());
    for (size_t i = 0; i < ids.size(); ++i) {
        std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(ids[i]));
        if (i % 3 == 0) {
            EXPECT_EQ(nullptr, record) << ids[i];
            continue;
        }
        ASSERT_NE(nullptr, record) << ids[i];
        wxString value;
        EXPECT_TRUE(record->GetCustomValue(memoField, value));
        EXPECT_EQ(wxString::Format("memo text %d", static_cast<int>(i)), value);
        EXPECT_TRUE(record->IsInCategory(cat));
        EXPECT_EQ(STORAGE_PHOTHECA, f.catalog->GetStorageType(ids[i]));
        EXPECT_EQ(11, f.catalog->GetThumbnailFileSize(ids[i]));
        EXPECT_TRUE(f.catalog->HasKeyword(ids[i], "memo"));
    }
    EXPECT_FALSE(wxFileName::FileExists(f.File("cat_images/0000000999.jpg")));
    EXPECT_TRUE(wxFileName::FileExists(f.File("cat_images/.hidden")));
    EXPECT_TRUE(wxFileName::FileExists(f.File("cat_images/readme.txt")));
    EXPECT_TRUE(wxFileName::DirExists(f.File("cat_thumbnails/sub")));
    std::unique_ptr<ptImageSet> all(
        f.catalog->Query(QueryConditionList("untitled"), true, nullptr));
    EXPECT_EQ(20, all->GetCount());
    // After a pack the catalog reopens whole and adds entries after the old ids.
    f.catalog->Close();
    ASSERT_TRUE(f.catalog->Open(f.path)) << f.catalog->GetLastErrorText();
    EXPECT_EQ(31, f.Add("next.jpg"));
}

TEST(XbPhotheca, PackReportsEveryStepAndOpensNoWindow) {
    Fixture f;
    f.Add("a.jpg");
    lvtest::RecordingProgress progress;
    const size_t windows = wxTopLevelWindows.GetCount();
    ASSERT_TRUE(f.catalog->Pack(PHOTHECA_PACK_ALL_TABLES)) << f.catalog->GetLastErrorText();
    EXPECT_EQ(windows, wxTopLevelWindows.GetCount());
    ASSERT_EQ(1u, progress.reports.size());
    const auto& report = *progress.reports[0];
    EXPECT_EQ(nullptr, report.parent);
    EXPECT_EQ(1, report.begins);
    EXPECT_TRUE(report.ended);
    EXPECT_EQ("Packing Photheca", report.title);
    EXPECT_EQ((std::vector<int>{100, 12}), report.ranges);
    EXPECT_EQ(PROGRESS_WHOLE_PROGRAM, report.flags);
    EXPECT_EQ(std::vector<std::string>{"Overall progress"},
              lvtest::RecordingProgress::Texts(report, 1));
    std::vector<int> overall;
    for (const auto& step : report.steps)
        if (step.row == 1) overall.push_back(step.position);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), overall);
    const std::vector<std::string> texts = lvtest::RecordingProgress::Texts(report, 0);
    for (const char* text : {"Packing Image Info table...", "Rebuilding Image Info index 0...",
                             "Removing unattached records from Keywords",
                             "Packing Saved Queries table...", "Removing unattached images..."})
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), text)) << text;
    EXPECT_EQ("Removing unattached images...", texts.back());
    for (const auto& step : report.steps) {
        EXPECT_GE(step.position, 0);
        EXPECT_LE(step.position, report.ranges[static_cast<size_t>(step.row)]);
    }

    // The short pack has two overall steps.
    progress.reports.clear();
    ASSERT_TRUE(f.catalog->Pack(0)) << f.catalog->GetLastErrorText();
    ASSERT_EQ(1u, progress.reports.size());
    EXPECT_EQ((std::vector<int>{100, 2}), progress.reports[0]->ranges);
}

TEST(XbPhotheca, PackToldToStopEndsAtTheNextOverallStepAndSucceeds) {
    Fixture f;
    f.Add("a.jpg");
    lvtest::WriteFile(f.File("cat_images/0000000999.jpg"), "orphan");
    lvtest::RecordingProgress progress;
    progress.stopAtUpdate = 1;  // the first overall update
    EXPECT_TRUE(f.catalog->Pack(PHOTHECA_PACK_ALL_TABLES)) << f.catalog->GetLastErrorText();
    EXPECT_FALSE(f.catalog->IsLocked());
    EXPECT_TRUE(wxFileName::FileExists(f.File("cat_images/0000000999.jpg")));
    ASSERT_EQ(1u, progress.reports.size());
    EXPECT_EQ(1u, progress.reports[0]->steps.size());
    EXPECT_TRUE(progress.reports[0]->ended);
    EXPECT_EQ(1, f.catalog->GetImageCount());
}

namespace {

// Writes `bytes` over a file at `offset`.
void PatchFile(const std::string& path, long offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

unsigned ReadLe(const std::string& bytes, size_t at, size_t size) {
    unsigned v = 0;
    for (size_t i = size; i-- > 0;) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The file offset of field `name` of record `record` (1-based) of a table.
long FieldOffset(const std::string& table, long record, const std::string& name) {
    const std::string bytes = lvtest::ReadFile(table);
    const unsigned headerLength = ReadLe(bytes, 8, 2), recordLength = ReadLe(bytes, 10, 2);
    long at = 1;  // the deletion flag
    for (size_t d = 32; d + 32 <= headerLength && bytes[d] != '\x0D'; d += 32) {
        if (bytes.compare(d, name.size() + 1, name + std::string(1, '\0')) == 0)
            return static_cast<long>(headerLength + (record - 1) * recordLength) + at;
        at += static_cast<unsigned char>(bytes[d + 16]);
    }
    return -1;
}

}  // namespace

// Damaged catalogs at the storage level: the engine's own account of the fault (which
// file, node or record) reaches GetLastErrorText behind the code's fixed text.
TEST(XbPhotheca, TheEnginesDetailOfADamagedFileReachesTheErrorText) {
    struct Case {
        const char* name;
        // Damages the catalog; `reopen` when the damage is done while it is closed.
        std::function<void(Fixture&)> damage;
        bool reopen;
        // The operation that meets the damage; false when it failed.
        std::function<bool(Fixture&, long id, long memoField)> use;
        std::vector<std::string> words;  // in the error text
    } cases[] = {
        {"index node with more keys than fit",
         [](Fixture& f) {
             const std::string ndx = f.File("cat_imageinfo0.ndx");
             const unsigned root = ReadLe(lvtest::ReadFile(ndx), 0, 4);
             PatchFile(ndx, static_cast<long>(root) * 4096, std::string("\xff\xff\x00\x00", 4));
         },
         true,
         [](Fixture& f, long id, long) {
             return std::unique_ptr<ptImageInfo>(f.catalog->GetImageInfo(id)) != nullptr;
         },
         {"The index file", "is damaged", "node", "cat_imageinfo0.ndx", "open it again"}},
        {"memo pointer past the end of the memo file",
         [](Fixture& f) {
             const std::string dbf = f.File("cat_attrvalue.dbf");
             for (long r = 1; r <= 3; ++r)
                 PatchFile(dbf, FieldOffset(dbf, r, "MEMO"), "    999999");
         },
         true,
         [](Fixture& f, long id, long memoField) {
             wxString value;
             return f.catalog->GetCustomValue(id, memoField, value);
         },
         {"Xbase error", "cat_attrvalue.dbt", "999999"}},
        {"table cut after it was opened",
         [](Fixture& f) {
             const std::string dbf = f.File("cat_imageinfo.dbf");
             ASSERT_EQ(0, ::truncate(dbf.c_str(), FieldOffset(dbf, 2, "IMAGEID") + 20));
         },
         false,
         [](Fixture& f, long id, long) {
             return std::unique_ptr<ptImageInfo>(f.catalog->GetImageInfo(id)) != nullptr;
         },
         {"Xbase error", "cat_imageinfo.dbf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const long memoField = f.catalog->GetCustomFieldId(DefaultCustomFieldName(0));
        f.Add("a.jpg", "/pics", {{memoField, "first memo"}});
        f.Add("b.jpg", "/pics", {{memoField, "second memo"}});
        const long id = f.Add("c.jpg", "/pics", {{memoField, "third memo"}});
        if (c.reopen) f.catalog->Close();
        c.damage(f);
        if (c.reopen) {
            ASSERT_TRUE(f.catalog->Open(f.path)) << f.catalog->GetLastErrorText();
        }
        lvtest::LogCapture log;
        EXPECT_FALSE(c.use(f, id, memoField));
        const std::string text = f.catalog->GetLastErrorText().utf8_str().data();
        EXPECT_EQ(PHOTHECA_ERR_DATABASE, f.catalog->GetLastError()) << text;
        for (const std::string& word : c.words)
            EXPECT_NE(std::string::npos, text.find(word)) << word << " in: " << text;
    }
}

namespace {

// Reads the whole stream, or "<null>" with the catalog's error text after it.
std::string ReadImage(xbPhotheca& catalog, long id) {
    std::unique_ptr<wxInputStream> in(catalog.GetImageStream(id, nullptr));
    if (!in) return "<null>" + catalog.GetLastErrorText().ToStdString();
    std::string bytes;
    char buffer[256];
    while (in->Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, in->LastRead());
    return bytes;
}

}  // namespace

TEST(XbPhotheca, AStoredFileOfAnotherLengthThanItsRecordIsRefusedAsDamaged) {
    const std::string data(50, 'x');
    struct Case {
        const char* what;
        long newLength;  // -1: one byte more
        bool good;
    } const cases[] = {
        {"cut by one byte", 49, false},
        {"cut to zero", 0, false},
        {"longer than the record says", -1, false},
        {"equal", 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const long id = f.Add("a.jpg", "/pics", {}, {}, &data);
        const wxString file = f.catalog->ImageDataFileName(id, 34);
        ASSERT_TRUE(wxFileName::FileExists(file));
        if (c.newLength >= 0) {
            ASSERT_EQ(::truncate(file.fn_str(), c.newLength), 0);
        } else {
            std::ofstream(file.ToStdString(), std::ios::binary | std::ios::app) << 'y';
        }
        const std::string read = ReadImage(*f.catalog, id);
        if (c.good) {
            EXPECT_EQ(read, data);
        } else {
            EXPECT_EQ(read, "<null>The file " + file.ToStdString() +
                                " of the image data of image 0000000001 is damaged");
        }
    }
}

TEST(XbPhotheca, EveryWriterOfStoredDataGivesTheRecordTheFilesSize) {
    // The caller's data size (1000) is not the data's: every writer keeps the
    // record's size with the file, so the stored picture reads back whole.
    const std::string first(3000, 'a'), second(7000, 'b'), third(200, 'c');
    Fixture f;
    const long id = f.Add("a.jpg", "/pics", {}, {}, &first);
    EXPECT_EQ(f.catalog->GetImageDataSize(id), 3000);
    EXPECT_EQ(ReadImage(*f.catalog, id), first);

    wxMemoryInputStream replacement(second.data(), second.size());
    std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(id));
    ASSERT_TRUE(f.catalog->ReplaceImage(record.get(), &replacement, nullptr))
        << f.catalog->GetLastErrorText();
    EXPECT_EQ(f.catalog->GetImageDataSize(id), 7000);
    EXPECT_EQ(ReadImage(*f.catalog, id), second);

    wxMemoryInputStream stored(third.data(), third.size());
    ASSERT_TRUE(f.catalog->StoreImageData(id, 34, &stored)) << f.catalog->GetLastErrorText();
    EXPECT_EQ(f.catalog->GetImageDataSize(id), 200);
    EXPECT_EQ(ReadImage(*f.catalog, id), third);
}
