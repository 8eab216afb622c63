// A Photheca written on a file system that compares names without regard to case may
// spell its files' names in other letter cases than the program's own (FAMILY.PHB
// beside Family_imageinfo.dbf, ".DBF" endings). It opens, reads and changes through
// those files, and the files it writes keep the names it found; a name that two files
// match is refused, naming both.
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The names of the files and folders in `folder`.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
        names.insert(name.utf8_string());
    return names;
}

// Builds Family.phb with three entries, each holding the keyword "harbour", a memo
// value, category 7 and a thumbnail.
void BuildFamily(const lvtest::ScopedTempDir& dir, StopWordFilter& stopWords) {
    xbPhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Create(dir.File("Family.phb"))) << catalog.GetLastErrorText();
    ASSERT_EQ(7, catalog.AddCategory("Boats", 7)) << catalog.GetLastErrorText();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    const std::string thumb = "thumbnail bytes";
    for (int n = 1; n <= 3; ++n) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(memo, wxString::Format("harbour %d", n)));
        auto* cats = new wxArrayLong;
        cats->Add(7);
        std::unique_ptr<ptImageInfo> record(
            catalog.CreateImageInfo(0, wxString::Format("boat%d.jpg", n), "/p", "", 34, 640, 480,
                                    1000, 0, StartupDateTime(), StartupDateTime(),
                                    StartupDateTime(), StartupDateTime(), values, cats));
        wxMemoryInputStream t(thumb.data(), thumb.size());
        ASSERT_TRUE(catalog.AddImage(record.get(), nullptr, &t)) << catalog.GetLastErrorText();
    }
}

// Renames the files as a case-blind file system may hold them: the settings file in
// capitals; the files of imageinfo, attr, catdef and query wholly in capitals, the
// others with capital endings only; the thumbnail folder with a capital T. (The images
// folder, Family_images, differs from FAMILY_images already.)
void RenameToOtherCases(const lvtest::ScopedTempDir& dir) {
    ASSERT_EQ(0, std::rename(dir.File("Family.phb").c_str(), dir.File("FAMILY.PHB").c_str()));
    for (const std::string& name : Listing(dir.Path())) {
        if (name.rfind("Family_", 0) != 0) continue;
        std::string to = name;
        const std::size_t dot = name.rfind('.');
        std::string table = name.substr(7, dot == std::string::npos ? std::string::npos : dot - 7);
        while (!table.empty() && std::isdigit(static_cast<unsigned char>(table.back())))
            table.pop_back();
        if (name == "Family_thumbnails") {
            to = "Family_Thumbnails";
        } else if (dot != std::string::npos) {
            const bool whole =
                table == "imageinfo" || table == "attr" || table == "catdef" || table == "query";
            to = whole ? Upper(name) : name.substr(0, dot) + Upper(name.substr(dot));
        }
        if (to != name) {
            ASSERT_EQ(0, std::rename(dir.File(name).c_str(), dir.File(to).c_str())) << name;
        }
    }
}

// What the catalog reads of its entries: count, the keyword and category queries, the
// memo values and whether each thumbnail file is there.
std::string ReadBack(xbPhotheca& catalog) {
    std::string got = "count " + std::to_string(catalog.GetImageCount());
    for (const QueryCondition& c :
         {QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "harbour"),
          QueryCondition(QUERY_AND, QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0, "7")}) {
        QueryConditionList list("case");
        list.Add(c);
        std::unique_ptr<ptImageSet> set(catalog.Query(list, false, nullptr));
        got += set ? "; found " + std::to_string(set->GetCount()) : "; no set";
    }
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    std::unique_ptr<ptImageSet> all(catalog.Query(QueryConditionList("all"), false, nullptr));
    for (long i = 0; all && i < all->GetCount(); ++i) {
        const long id = all->GetId(i);
        wxString value;
        catalog.GetCustomValue(id, memo, value);
        got += "; " + value.utf8_string();
        got += wxFileName::FileExists(catalog.GetThumbnailFileName(id)) ? " +thumb" : " -thumb";
    }
    return got;
}

}  // namespace

TEST(XbFileCase, AFileSetInOtherLetterCasesOpensReadsAndKeepsItsNames) {
    lvtest::ScopedTempDir dir;
    StopWordFilter stopWords;
    BuildFamily(dir, stopWords);
    RenameToOtherCases(dir);
    const std::set<std::string> renamed = Listing(dir.Path());
    ASSERT_EQ(1u, renamed.count("FAMILY_IMAGEINFO.DBF"));
    ASSERT_EQ(1u, renamed.count("Family_fulltext.DBF"));
    {
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(dir.File("FAMILY.PHB"))) << catalog.GetLastErrorText();
        EXPECT_EQ("count 3; found 3; found 3; harbour 1 +thumb; harbour 2 +thumb; harbour 3 +thumb",
                  ReadBack(catalog));
        // Changes, a pack included, go to the files found.
        const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
        ASSERT_TRUE(catalog.DeleteImage(1, false)) << catalog.GetLastErrorText();
        ASSERT_TRUE(catalog.Pack(PHOTHECA_PACK_ALL_TABLES)) << catalog.GetLastErrorText();
        wxString value;
        EXPECT_TRUE(catalog.GetCustomValue(2, memo, value));
        EXPECT_EQ("harbour 2", value);
    }
    // No file beside them under the program's own names.
    EXPECT_EQ(renamed, Listing(dir.Path()));
    xbPhotheca again(&stopWords);
    ASSERT_TRUE(again.Open(dir.File("FAMILY.PHB"))) << again.GetLastErrorText();
    EXPECT_EQ("count 2; found 2; found 2; harbour 2 +thumb; harbour 3 +thumb", ReadBack(again));
}

TEST(XbFileCase, ANameThatTwoFilesMatchIsRefusedNamingBoth) {
    struct Case {
        const char* copy;  // a second file that matches one of the set's names
        const char* of;
    } cases[] = {
        {"family_ATTRVALUE.DBT", "Family_attrvalue.DBT"},
        {"family_imageinfo.dbf", "FAMILY_IMAGEINFO.DBF"},
        {"FAMILY_CATEGORY1.NDX", "Family_category1.NDX"},
    };
    for (const Case& c : cases) {
        lvtest::ScopedTempDir dir;
        StopWordFilter stopWords;
        BuildFamily(dir, stopWords);
        RenameToOtherCases(dir);
        ASSERT_TRUE(lvtest::WriteFile(dir.File(c.copy), lvtest::ReadFile(dir.File(c.of)))) << c.of;
        xbPhotheca catalog(&stopWords);
        EXPECT_FALSE(catalog.Open(dir.File("FAMILY.PHB"))) << c.copy;
        const wxString text = catalog.GetLastErrorText();
        EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, catalog.GetLastError()) << c.copy << ": " << text;
        EXPECT_TRUE(text.StartsWith("Unable to open ")) << text;
        EXPECT_NE(wxNOT_FOUND, text.Find(c.copy)) << text;
        EXPECT_NE(wxNOT_FOUND, text.Find(c.of)) << text;
    }
}
