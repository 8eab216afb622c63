// The query table shared by the storages' tests: a small catalog of entries and
// about 330 condition lists (every general field with every operator, walks from
// values that are no key, custom fields, categories, keywords, "and"/"or" lists and
// ranges). A storage passes when its Query gives, for every list, exactly the ids
// that the in-memory matcher accepts over the same entries.
//
// Used by tests/catalog/xb_query_test.cpp (XBase) and tests/sqlstore (SQL); so is the
// smaller table of the walks' own cases (RoadTable) below.
#ifndef TESTS_CATALOG_QUERY_TABLE_H
#define TESTS_CATALOG_QUERY_TABLE_H

#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"

#include <wx/mstream.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace lvquery {

struct QueryTable {
    long place = -1, memo = -1, sea = -1, hills = -1;
    std::vector<long> ids;  // of the entries as added (ids 10 and 7 deleted again)
};

// Fills a new, empty catalog. False with `failure` set when a step fails.
inline bool FillQueryTable(ptPhotheca& catalog, QueryTable* table, std::string* failure) {
    table->place = catalog.GetCustomFieldId(DefaultCustomFieldName(3));
    table->memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    table->sea = catalog.AddCategory("Sea", 0);
    table->hills = catalog.AddCategory("Hills", 0);
    struct Row {
        const char* name;
        const char* path;
        int type;
        long width;
        const char* place;  // null: no value
        const char* memo;
        long category;
        bool stored;
    } rows[] = {
        {"abc.jpg", "/a", 34, 800, "Harbour view", "sea and sky", 1, false},
        {"abd.png", "/a", 52, 1200, "harbour", "", 2, true},
        {"xyz.jpg", "/b", 34, 1200, nullptr, "sky", 0, false},
        {"Abc.tif", "/b", 69, 50, "It's the Sea", "Sea", 1, true},
        {"q'uote.gif", "/c", 21, 1000, "", "harbour lights", 2, false},
        {"m.jpg", "/c", 34, 999, "m", "m", 1, false},
        {"mm.jpg", "/a", 34, 1001, "Oslo", "oslo harbour", 0, false},
        {"zz.bmp", "/d", 3, 7, "zz", "", 2, false},
        {"abc.jpg", "/d", 34, 800, "dup name", "dup", 1, false},
        {"n.jpg", "/e", 34, 5, "gone", "deleted later", 2, false},
        {"b.jpg", "/e", 34, 6, "last", "sky", 0, false},
    };
    for (const Row& r : rows) {
        auto* values = new CustomValueArray;
        if (r.place != nullptr) values->Add(new CustomValue(table->place, r.place));
        if (*r.memo) values->Add(new CustomValue(table->memo, r.memo));
        auto* cats = new wxArrayLong;
        if (r.category == 1) cats->Add(table->sea);
        if (r.category == 2) cats->Add(table->hills);
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, r.name, r.path, "VOL", r.type, r.width, r.width / 2, r.width * 10, 0,
            wxDateTime(1, wxDateTime::Mar, 2004, 10, 20, 30), wxDateTime(2, wxDateTime::Apr, 2005),
            StartupDateTime(), StartupDateTime(), values, cats));
        const std::string bytes = "data";
        wxMemoryInputStream data(bytes.data(), bytes.size());
        if (!catalog.AddImage(record.get(), r.stored ? &data : nullptr, nullptr)) {
            *failure = catalog.GetLastErrorText().utf8_string();
            return false;
        }
        table->ids.push_back(record->GetImageId());
    }
    // Ids 10 and 7 are gone: ">=" on them starts from the next greater key.
    if (!catalog.DeleteImage(10, false) || !catalog.DeleteImage(7, false)) {
        *failure = catalog.GetLastErrorText().utf8_string();
        return false;
    }
    return true;
}

// The condition lists, in the text form.
inline std::vector<wxString> QueryTableTexts(const QueryTable& table) {
    // One value per general field (several are no key of any entry), every operator.
    const char* values[QUERY_GENERAL_FIELD_COUNT] = {"7",
                                                     "abc.jpg",
                                                     "/b",
                                                     "VOL",
                                                     "JPEG",
                                                     "1000",
                                                     "500",
                                                     "8000",
                                                     "20040301102030",
                                                     "20050402000000",
                                                     "2",
                                                     "20300101000000",
                                                     "1",
                                                     "1",
                                                     "0"};
    std::vector<wxString> texts;
    for (int field = 0; field < QUERY_GENERAL_FIELD_COUNT; ++field)
        for (int op = 0; op < QUERY_OPERATOR_COUNT; ++op)
            texts.push_back(wxString::Format("0|0|%d|%d|%s\n", op, field, values[field]));
    // Id and file-name walks from values that are no key, and at the ends.
    for (const char* v : {"0", "1", "6", "10", "12", "99", "-3", "x"})
        for (int op : {2, 4, 5, 6, 7}) texts.push_back(wxString::Format("0|0|%d|0|%s\n", op, v));
    for (const char* v : {"abc", "abc.jpg", "abd.png", "b", "zz.bmp", "zzz", "A", ""})
        for (int op : {2, 4, 5, 6, 7}) texts.push_back(wxString::Format("0|0|%d|1|%s\n", op, v));
    // Custom fields (a plain field and a memo), categories and keywords.
    const wxString place = wxString::Format("%ld", table.place);
    const wxString memo = wxString::Format("%ld", table.memo);
    for (int op = 0; op < QUERY_OPERATOR_COUNT; ++op) {
        texts.push_back(wxString::Format("0|1|%d|", op) + place + "|harbour\n");
        texts.push_back(wxString::Format("0|1|%d|", op) + memo + "|sky\n");
    }
    for (long cat : {table.sea, table.hills, 999L})
        for (int op : {2, 3}) texts.push_back(wxString::Format("0|2|%d|0|%ld\n", op, cat));
    for (const char* word : {"harbour", "sky", "sea", "Sea", "the", "nothing", "oslo"})
        for (int op : {2, 3}) texts.push_back(wxString::Format("0|3|%d|0|%s\n", op, word));
    // "and" and "or": a condition that could pick a walk, then an "or" that accepts what
    // it refuses; an "or" first; three conditions.
    const wxString sea = wxString::Format("%ld", table.sea);
    texts.push_back("0|0|7|0|8\n0|0|12|1|abc\n1|0|2|5|7\n");
    texts.push_back("0|2|2|0|" + sea + "\n1|0|2|1|xyz.jpg\n");
    texts.push_back("0|3|2|0|harbour\n0|0|6|5|900\n1|3|2|0|sky\n");
    texts.push_back("1|0|2|1|abc.jpg\n0|2|2|0|" + sea + "\n");
    texts.push_back("0|0|4|0|5\n1|0|6|0|8\n");
    texts.push_back("0|1|12|" + place + "|arbour\n0|3|3|0|lights\n");
    texts.push_back("0|0|2|1|abc.jpg\n0|0|2|2|/d\n");
    // Ranges: a lower bound walked up to an upper bound on the same field.
    texts.push_back("0|0|7|0|3\n0|0|4|0|8\n");
    texts.push_back("0|0|6|0|2\n0|0|5|0|9\n");
    texts.push_back("0|0|4|0|8\n0|0|7|0|3\n");
    texts.push_back("0|0|7|1|abc\n0|0|4|1|m\n");
    texts.push_back("0|0|6|1|abc.jpg\n0|0|5|1|mm.jpg\n");
    texts.push_back("0|0|7|0|3\n0|0|4|0|8\n1|0|2|0|11\n");
    return texts;
}

// The ids, ascending, of the entries that the in-memory matcher accepts.
inline std::vector<long> MatcherIds(ptPhotheca& catalog, const QueryConditionList& conditions) {
    std::vector<long> ids;
    std::unique_ptr<ptImageSet> all(catalog.GetAllImages());
    for (long p = 0; all && p < all->GetCount(); ++p) {
        std::unique_ptr<ptImageInfo> record(all->GetImageInfo(p));
        if (record && conditions.Matches(&catalog, record.get()))
            ids.push_back(record->GetImageId());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The ids, ascending, of the catalog's Query.
inline std::vector<long> QueryIds(ptPhotheca& catalog, const QueryConditionList& conditions,
                                  wxWindow* parent = nullptr) {
    std::unique_ptr<ptImageSet> set(catalog.Query(conditions, true, parent));
    std::vector<long> ids;
    for (long i = 0; set && i < set->GetCount(); ++i) ids.push_back(set->GetId(i));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The table of the walks' own cases (both storages): entries whose file names and
// keywords test the ends of the catalog, case, a name at the field's full width,
// letters outside ASCII and words that begin one another; entry 4 is deleted before
// entries 8 and 9 are added, so a storage that reuses its slots stores 8 before 5.
struct RoadCase {
    const char* name;  // the outside reader's name of the case
    QueryCondition condition;
};
struct RoadTable {
    wxString full;  // the name at the file name field's full width
    std::vector<RoadCase> cases;
};

inline RoadTable FillRoadTable(ptPhotheca& catalog, std::string* failure) {
    RoadTable table;
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    auto add = [&](const wxString& name, const wxString& words) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(memo, words));
        auto* cats = new wxArrayLong;
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, name, "/p", "", 34, 640, 480, 1000, 0, wxDateTime(1, wxDateTime::Mar, 2004),
            wxDateTime(2, wxDateTime::Apr, 2005), StartupDateTime(), StartupDateTime(), values,
            cats));
        if (!catalog.AddImage(record.get(), nullptr, nullptr) && failure->empty())
            *failure = catalog.GetLastErrorText().utf8_string();
        return record->GetImageId();
    };
    int width = -1;
    catalog.FieldTextFits(FIELD_FILENAME, "a", &width);
    if (width <= 10) width = 254;  // a storage without fixed widths: a long name
    table.full = wxString(static_cast<size_t>(width) - 3, 'w') + "123";
    add("123first.jpg", "harbour");            // 1: the first record
    add("abc.jpg", "harb");                    // 2: a word that begins "harbour"
    add("ABC123.JPG", "Harbour harbourside");  // 3: "harbour" begins a longer word
    const long gone = add("gone123.jpg", "harbour sky");
    add(table.full, "sky");  // 5
    add(wxString::FromUTF8("caf\xC3\xA9"
                           "123.jpg"),
        "harbour");               // 6: outside ASCII
    add("12 3.jpg", "harbours");  // 7
    if (!catalog.DeleteImage(gone, false) && failure->empty())
        *failure = catalog.GetLastErrorText().utf8_string();
    add("late123.jpg", "harbour");  // 8
    add("last123.jpg", "harbour");  // 9: the last record
    auto name = [](int op, const wxString& value) {
        return QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, op, QUERY_FIELD_FILENAME, value);
    };
    auto word = [](const char* value) {
        return QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, value);
    };
    table.cases = {
        {"contains 123", name(QUERY_OP_CONTAINS, "123")},
        {"contains abc", name(QUERY_OP_CONTAINS, "abc")},
        {"not contains 123", name(QUERY_OP_NOT_CONTAINS, "123")},
        {"contains full", name(QUERY_OP_CONTAINS, table.full)},
        {"contains e123", name(QUERY_OP_CONTAINS, wxString::FromUTF8("\xC3\xA9"
                                                                     "123"))},
        {"word harbour", word("harbour")},
        {"word harb", word("harb")},
        {"word sky", word("sky")},
    };
    return table;
}

// One line per case, "name: id id ...": the ids in the set's order, or ascending.
inline std::string RoadResults(ptPhotheca& catalog, const RoadTable& table, bool ascending) {
    std::string text;
    for (const RoadCase& c : table.cases) {
        QueryConditionList conditions("roads");
        conditions.Add(c.condition);
        std::unique_ptr<ptImageSet> set(catalog.Query(conditions, true, nullptr));
        std::vector<long> ids;
        for (long i = 0; set && i < set->GetCount(); ++i) ids.push_back(set->GetId(i));
        if (ascending) std::sort(ids.begin(), ids.end());
        text += std::string(c.name) + ":";
        for (long id : ids) text += " " + std::to_string(id);
        text += "\n";
    }
    return text;
}

// Creates the catalog at `path`, fills it with the road table (into `table`), walks
// its cases (RoadResults, into `results`) and closes it. Empty when all went well,
// else what failed.
inline std::string RunRoadTable(ptPhotheca& catalog, const std::string& path, bool ascending,
                                RoadTable* table, std::string* results) {
    if (!catalog.Create(path))
        return "cannot create " + path + ": " + catalog.GetLastErrorText().ToStdString();
    std::string failure;
    *table = FillRoadTable(catalog, &failure);
    if (!failure.empty()) return failure;
    *results = RoadResults(catalog, *table, ascending);
    catalog.Close();
    return std::string();
}

}  // namespace lvquery

#endif  // TESTS_CATALOG_QUERY_TABLE_H
