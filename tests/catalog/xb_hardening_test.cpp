// The XBase Photheca against damaged or foreign files: settings files that are missing,
// empty or another program's, indexes of another table, entries cut by a kill, and
// file-name lookups and queries over names that differ only in case or start with a
// blank.
#include "catalog/query_conditions.h"
#include "catalog/xb_photheca.h"

#include "test_env.h"
#include "tests/catalog/query_table.h"
#include "tests/catalog/xb_catalog_fixture.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh folder with a new Photheca "cat.phb" in it.
using Catalog = xbcatalogtest::XbCatalogFixture;

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

}  // namespace

// Without its settings a catalog would open as Windows-1252 and garble every non-ASCII
// text; Open refuses the file, names it, and leaves it as it was.
TEST(XbHardening, OpenRefusesAMissingEmptyOrForeignSettingsFile) {
    struct Case {
        const char* what;
        bool remove;
        std::string contents;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", true, "", "missing"},
        {"empty", false, "", "empty"},
        {"foreign", false, "[General]\nLanguage=de\n", "none of a Photheca's settings"},
        {"only catalog settings", false, "[Config]\nViewMode=2\n", "none of a Photheca's settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Catalog f;
        f.Add(wxString::FromUTF8("\xc3\xa9t\xc3\xa9.jpg"));
        ASSERT_TRUE(f.catalog->Close());
        if (c.remove)
            ASSERT_TRUE(wxRemoveFile(f.path));
        else
            ASSERT_TRUE(lvtest::WriteFile(f.path, c.contents));
        EXPECT_FALSE(f.Reopen());
        EXPECT_EQ(f.catalog->GetLastError(), PHOTHECA_ERR_FILE_OPEN);
        const std::string text = Utf8(f.catalog->GetLastErrorText());
        EXPECT_NE(text.find(f.path), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(f.catalog->GetImageCount(), 0);
        f.catalog->Close();
        EXPECT_EQ(wxFileName::FileExists(f.path), !c.remove);
        if (!c.remove) {
            EXPECT_EQ(lvtest::ReadFile(f.path), c.contents);
        }
    }
}

// A catalog opened by a relative path keeps working when the working folder changes.
TEST(XbHardening, ARelativePathIsMadeAbsoluteWhenOpened) {
    Catalog f;
    ASSERT_TRUE(f.catalog->Close());
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(f.dir.Path()));
    const bool opened = f.catalog->Open("cat.phb");
    lvtest::ScopedTempDir elsewhere;
    wxSetWorkingDirectory(elsewhere.Path());
    EXPECT_TRUE(opened) << f.catalog->GetLastErrorText();
    EXPECT_EQ(Utf8(f.catalog->GetFileName()), f.path);
    const std::string data = "image bytes";
    const long id = f.Add("a.jpg", "/pics", {}, {}, &data);
    wxSetWorkingDirectory(before);
    EXPECT_EQ(lvtest::ReadFile(f.File("cat_images/" +
                                      std::string(wxString::Format("%010ld.jpg", id).utf8_str()))),
              data);
}

// A query text longer than a memo holds is refused instead of being saved cut.
TEST(XbHardening, SaveQueryRefusesATextLongerThanAMemoHolds) {
    Catalog f;
    SavedQuery query;
    query.SetDescription("Long");
    while (query.Format().utf8_str().length() <= static_cast<size_t>(XB_MAX_MEMO_LENGTH))
        query.Add(
            QueryCondition(QUERY_OR, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, wxString('k', 200)));
    EXPECT_FALSE(f.catalog->SaveQuery(query));
    EXPECT_EQ(f.catalog->GetLastError(), PHOTHECA_ERR_DATABASE);
    EXPECT_NE(Utf8(f.catalog->GetLastErrorText()).find("at most 30000"), std::string::npos);
    EXPECT_EQ(std::unique_ptr<SavedQuery>(f.catalog->LoadQuery("Long")), nullptr);
    EXPECT_EQ(f.catalog->GetQueryNames().GetCount(), 0u);

    SavedQuery fits;
    fits.SetDescription("Fits");
    fits.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, wxString('k', 200)));
    ASSERT_TRUE(f.catalog->SaveQuery(fits)) << f.catalog->GetLastErrorText();
    std::unique_ptr<SavedQuery> loaded(f.catalog->LoadQuery("Fits"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Format(), fits.Format());
}

TEST(XbHardening, OpenRefusesIndexFilesOfAnotherKey) {
    Catalog c;
    ASSERT_GT(c.Add("a.jpg"), 0);
    c.catalog->Close();
    const std::string byId = c.File("cat_imageinfo0.ndx"), byName = c.File("cat_imageinfo1.ndx");
    ASSERT_TRUE(wxRenameFile(byId, c.File("swap.ndx")));
    ASSERT_TRUE(wxRenameFile(byName, byId));
    ASSERT_TRUE(wxRenameFile(c.File("swap.ndx"), byName));
    EXPECT_FALSE(c.Reopen());
    EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, c.catalog->GetLastError());
    const wxString text = c.catalog->GetLastErrorText();
    EXPECT_NE(wxNOT_FOUND, text.Find("cat_imageinfo0.ndx")) << text;
    EXPECT_NE(wxNOT_FOUND, text.Find("FILENAME")) << text;
    // Put back, the files open as before.
    ASSERT_TRUE(wxRenameFile(byId, c.File("swap.ndx")));
    ASSERT_TRUE(wxRenameFile(byName, byId));
    ASSERT_TRUE(wxRenameFile(c.File("swap.ndx"), byName));
    EXPECT_TRUE(c.Reopen()) << c.catalog->GetLastErrorText();
    EXPECT_EQ(1, c.catalog->GetImageCount());
}

// File-name queries walk the name index from where the matcher's answers can begin, so
// names and values that start with blanks (which sort before every letter) are found
// by every operator, alone and in ranges, exactly as the in-memory matcher finds them.
TEST(XbHardening, FileNameQueriesFindNamesThatStartWithABlank) {
    Catalog c;
    for (const char* name :
         {" b.jpg", "  a.jpg", "a.jpg", "b.jpg", "c.jpg", "\tt.jpg", " ", "b.jpg  x", "a b.jpg"})
        c.Add(wxString::FromUTF8(name));
    const char* const values[] = {" b.jpg", "  a.jpg", "b.jpg", " ",       "a", "c.jpg",
                                  "  ",     "b.jpg ",  "\t",    "a b.jpg", ""};
    const int operators[] = {QUERY_OP_EQUAL, QUERY_OP_LESS, QUERY_OP_LESS_EQUAL, QUERY_OP_GREATER,
                             QUERY_OP_GREATER_EQUAL};
    auto check = [&](const QueryConditionList& conditions, const std::string& what) {
        EXPECT_EQ(lvquery::QueryIds(*c.catalog, conditions),
                  lvquery::MatcherIds(*c.catalog, conditions))
            << what;
    };
    for (int op : operators)
        for (const char* value : values) {
            QueryConditionList conditions("untitled");
            conditions.Add(QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, op, QUERY_FIELD_FILENAME,
                                          wxString::FromUTF8(value), 0));
            check(conditions, "operator " + std::to_string(op) + " '" + value + "'");
        }
    // Ranges: a lower bound walked up to an upper bound of the same field.
    for (int low : {QUERY_OP_GREATER, QUERY_OP_GREATER_EQUAL})
        for (int high : {QUERY_OP_LESS, QUERY_OP_LESS_EQUAL})
            for (const char* from : {" ", "  a.jpg", ""})
                for (const char* to : {"b.jpg", " b.jpg", "c"}) {
                    QueryConditionList conditions("untitled");
                    conditions.Add(QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, low,
                                                  QUERY_FIELD_FILENAME, from, 0));
                    conditions.Add(QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, high,
                                                  QUERY_FIELD_FILENAME, to, 0));
                    check(conditions, std::string("range '") + from + "' to '" + to + "'");
                }
    // The answer that was missing: every name below "b" but "b" itself.
    QueryConditionList below("untitled");
    below.Add(
        QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, QUERY_OP_LESS, QUERY_FIELD_FILENAME, "b", 0));
    EXPECT_EQ(lvquery::QueryIds(*c.catalog, below).size(), 6u);
}

namespace {

// Replaces the first `from` in the file by `to` (same length); false when not found.
bool PatchFile(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = lvtest::ReadFile(path);
    const std::size_t at = bytes.find(from);
    if (at == std::string::npos || from.size() != to.size()) return false;
    bytes.replace(at, from.size(), to);
    return lvtest::WriteFile(path, bytes);
}

}  // namespace

// An index file copied from another table of the same key expression would steer every
// lookup to the wrong records: its unique flag, or its keys read against this table's
// records, tell it apart, and Open names the file.
TEST(XbHardening, OpenRefusesAnIndexOfAnotherTableWithTheSameKey) {
    const struct {
        const char* from;
        const char* to;
        const char* fault;
    } cases[] = {
        {"cat_fulltext1.ndx", "cat_imageinfo0.ndx",
         "cat_imageinfo0.ndx: it allows equal keys where this Photheca needs unique keys"},
        {"cat_attrstring0.ndx", "cat_attr0.ndx",
         "cat_attr0.ndx: it allows equal keys where this Photheca needs unique keys"},
        {"cat_attrvalue1.ndx", "cat_fulltext1.ndx",
         "cat_fulltext1.ndx: it does not belong to its table"},
        {"cat_attrvalue1.ndx", "cat_category0.ndx", nullptr},  // another key: refused already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        Catalog f;
        const long note = f.catalog->AddCustomField("Note", "A40", CUSTOM_FIELD_STRING, 0, 0);
        ASSERT_GT(note, 0) << f.catalog->GetLastErrorText();
        const long holiday = f.catalog->AddCategory("Holiday", 0);
        for (int i = 0; i < 5; ++i)
            f.Add(wxString::Format("sunset beach %d.jpg", i), "/pics",
                  {{note, wxString::Format("note %d", i)}}, {holiday});
        ASSERT_TRUE(f.catalog->Close());
        ASSERT_TRUE(wxCopyFile(f.File(c.from), f.File(c.to)));
        EXPECT_FALSE(f.Reopen());
        EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, f.catalog->GetLastError());
        const std::string text = Utf8(f.catalog->GetLastErrorText());
        EXPECT_NE(text.find(c.fault != nullptr ? c.fault : c.to), std::string::npos) << text;
    }
}

// A table header that lost a field leaves the catalog without it: Open refuses the
// table by name instead of reading every entry without the field.
TEST(XbHardening, OpenRefusesATableThatLostAField) {
    const struct {
        const char* table;
        const char* field;
        const char* renamed;
    } cases[] = {
        {"cat_imageinfo.dbf", "DATASIZE", "DATASIXE"},
        {"cat_imageinfo.dbf", "IMAGEID", "IMAGEIX"},
        {"cat_attrvalue.dbf", "VALUE", "VALUX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renamed);
        Catalog f;
        f.Add("a.jpg");
        ASSERT_TRUE(f.catalog->Close());
        ASSERT_TRUE(
            PatchFile(f.File(c.table), std::string(c.field) + '\0', std::string(c.renamed) + '\0'));
        EXPECT_FALSE(f.Reopen());
        EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, f.catalog->GetLastError());
        const std::string text = Utf8(f.catalog->GetLastErrorText());
        EXPECT_NE(text.find(std::string(c.table) + ": its field " + c.field + " is missing"),
                  std::string::npos)
            << text;
    }
}

// A settings file that lost only its "Encoding" line: the tables' code page files say
// how their texts are stored; when they disagree, Open says so and names them.
TEST(XbHardening, TheCodePageFilesGiveTheEncodingTheSettingsFileLost) {
    const wxString cafe = wxString::FromUTF8("caf\xc3\xa9.jpg");
    const struct {
        const char* what;
        const char* otherPage;  // written into cat_attr.cpg; null: left as it is
        bool removePages;
        bool opens;
        bool utf8;
    } cases[] = {
        {"every table says UTF-8", nullptr, false, true, true},
        {"no code page files", nullptr, true, true, false},
        {"one says another", "1252", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Catalog f;
        f.Add(cafe);
        ASSERT_TRUE(f.catalog->Close());
        std::string settings = lvtest::ReadFile(f.path);
        const std::size_t at = settings.find("Encoding=UTF-8\n");
        ASSERT_NE(at, std::string::npos) << settings;
        settings.erase(at, std::string("Encoding=UTF-8\n").size());
        ASSERT_TRUE(lvtest::WriteFile(f.path, settings));
        wxArrayString pages;
        wxDir::GetAllFiles(wxString::FromUTF8(f.dir.Path()), &pages, "*.cpg", wxDIR_FILES);
        ASSERT_GT(pages.size(), 5u);
        if (c.removePages) {
            for (const wxString& page : pages) ASSERT_TRUE(wxRemoveFile(page));
        }
        if (c.otherPage != nullptr) {
            ASSERT_TRUE(lvtest::WriteFile(f.File("cat_attr.cpg"), c.otherPage));
        }
        ASSERT_EQ(f.Reopen(), c.opens) << Utf8(f.catalog->GetLastErrorText());
        if (!c.opens) {
            const std::string text = Utf8(f.catalog->GetLastErrorText());
            EXPECT_NE(text.find("disagree"), std::string::npos) << text;
            EXPECT_NE(text.find("cat_attr.cpg (1252)"), std::string::npos) << text;
            EXPECT_NE(text.find("cat_imageinfo.cpg"), std::string::npos) << text;
            continue;
        }
        std::unique_ptr<ptImageInfo> entry(f.catalog->GetImageByPosition(0));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetFilename().Trim() == cafe, c.utf8) << Utf8(entry->GetFilename());
    }
}
