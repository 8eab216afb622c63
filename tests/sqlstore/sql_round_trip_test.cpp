// A catalog copied from another storage into an SQL Photheca and back keeps
// everything: entries with their fields, custom values, categories, keywords,
// stored images and thumbnails, and the catalog's custom fields with their
// choices, its categories and its saved queries.
//
// The other storage is the XBase Photheca, and the XBase-like fake of the
// contract suite. Ids may differ between catalogs, so both sides are compared as a snapshot
// in which fields and categories are named instead of numbered.
#include "catalog/image_set.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "sqlstore/sql_photheca.h"

#include "test_env.h"
#include "test_helpers.h"
#include "tests/catalog/contract/fake_photheca.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The ids of every entry, through the records (a set of all XBase entries
// holds positions, not ids).
std::vector<long> AllIds(ptPhotheca& catalog) {
    std::unique_ptr<ptImageSet> set(catalog.GetAllImages());
    std::vector<long> ids;
    for (long i = 0; set && i < set->GetCount(); ++i) {
        std::unique_ptr<ptImageInfo> info(set->GetImageInfo(i));
        // An entry that cannot be read still takes its place as -1, so the number of ids equals
        // the number of entries in the set.
        ids.push_back(info ? info->GetImageId() : -1);
    }
    return ids;
}

// The conditions' text with custom-field ids and category ids replaced by
// what they name in `from`, or, given `to`, by the ids of the same names there.
wxString Translate(const QueryConditionList& conditions, ptPhotheca& from, ptPhotheca* to) {
    // Works on a copy, so the caller's conditions keep their ids. General and keyword conditions
    // pass unchanged, as they hold no id that belongs to one catalog. For example, the category
    // value 4, named Beach in `from`, becomes "Beach" without `to`, or "9" if `to` knows Beach as
    // 9.
    QueryConditionList copy(conditions);
    for (size_t i = 0; i < copy.GetCount(); ++i) {
        QueryCondition& c = copy[i];
        if (c.GetFieldKind() == QUERY_KIND_CUSTOM) {
            wxString name = from.GetCustomFieldName(c.GetFieldId());
            if (to != nullptr) {
                c.SetFieldId(to->GetCustomFieldId(name));
            } else {
                // For a snapshot, the name moves into the value and the id becomes 0, so wild in
                // the field Mood reads "Mood=wild" whatever number Mood has.
                c.SetValue(name + "=" + c.GetValue());
                c.SetFieldId(0);
            }
        } else if (c.GetFieldKind() == QUERY_KIND_CATEGORY) {
            // A category condition carries its id as text in the value. A value without any number
            // leaves the id at 0.
            long id = 0;
            c.GetValue().ToLong(&id);
            wxString name = from.GetCategoryName(id);
            c.SetValue(to != nullptr ? wxString::Format("%ld", to->GetCategoryId(name)) : name);
        }
    }
    return copy.Format();
}

// Lists are compared in order, so two catalogs are equal only if they also give fields,
// categories, queries and entries in the same sequence. A new member has to be added to operator==
// as well, or a difference in it would go unnoticed, and to PrintTo to be seen in a failure.
struct Snapshot {
    std::vector<std::string> fields;  // name|rtype|type|order|choices...
    std::vector<wxString> categories;
    std::vector<std::string> queries;   // name|conditions by name
    std::vector<std::string> entries;   // every field of an entry, by name
    std::vector<std::string> keywords;  // id position|word for each held word

    bool operator==(const Snapshot& o) const {
        return fields == o.fields && categories == o.categories && queries == o.queries &&
               entries == o.entries && keywords == o.keywords;
    }
};

// GoogleTest finds this by its name and argument type and uses it when a comparison fails; without
// it, a snapshot would be shown as raw bytes.
void PrintTo(const Snapshot& s, std::ostream* os) {
    auto list = [os](const char* what, const auto& items) {
        *os << "\n" << what << ":";
        for (const auto& item : items) *os << "\n  " << item;
    };
    list("fields", s.fields);
    list("categories", s.categories);
    list("queries", s.queries);
    list("entries", s.entries);
    list("keywords", s.keywords);
}

// Turns a catalog into text that holds no ids. Entries are told apart by their position, and
// keywords are found by asking for each candidate word, so a word missing from candidateWords is
// not compared.
Snapshot Take(ptPhotheca& catalog, const std::vector<wxString>& candidateWords) {
    Snapshot s;
    std::unique_ptr<CustomFieldDefArray> fields(catalog.GetCustomFields());
    for (size_t i = 0; i < fields->GetCount(); ++i) {
        const CustomFieldDef& f = fields->Item(i);
        wxString line = f.GetDescription() + "|" + f.GetRType() +
                        wxString::Format("|%d|%d", f.GetType(), f.GetOrder());
        std::unique_ptr<wxArrayString> choices(catalog.GetCustomFieldChoices(f.GetId()));
        for (const wxString& c : *choices) line += "|" + c;
        s.fields.push_back(line.utf8_string());
    }
    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    for (size_t i = 0; i < categories->GetCount(); ++i)
        s.categories.push_back(categories->Item(i).GetDescription());
    for (const wxString& name : catalog.GetQueryNames()) {
        std::unique_ptr<SavedQuery> query(catalog.LoadQuery(name));
        s.queries.push_back(
            (name + "|" + (query ? Translate(*query, catalog, nullptr) : "<none>")).utf8_string());
    }
    const std::vector<long> ids = AllIds(catalog);
    for (size_t position = 0; position < ids.size(); ++position) {
        const long id = ids[position];
        std::unique_ptr<ptImageInfo> info(catalog.GetImageInfo(id));
        if (!info) {
            // The entry keeps its line in the snapshot, so later entries do not move up and hide
            // the failure.
            s.entries.push_back("<unreadable>");
            continue;
        }
        // Text fields without trailing white space: the XBase storage reads them
        // padded to the width of their column, as the catalog interface allows.
        auto trimmed = [](wxString text) { return text.Trim(true); };
        wxString line =
            trimmed(info->GetFilename()) + "|" + trimmed(info->GetPath()) + "|" +
            trimmed(info->GetVolume()) +
            wxString::Format("|%d|%ld|%ld|%ld|%d|", info->GetImageType(), info->GetWidth(),
                             info->GetHeight(), info->GetDataSize(), info->GetThumbRotation()) +
            info->GetImageCreateDate().FormatISOCombined() + "|" +
            info->GetImageModDate().FormatISOCombined() +
            wxString::Format("|storage %d", catalog.GetStorageType(id));
        // Values are sorted by their "name=value" text, as two storages may hold the same values
        // in a different order.
        std::vector<wxString> values;
        const CustomValueArray* list = info->GetCustomValues();
        for (size_t i = 0; i < list->GetCount(); ++i)
            values.push_back(catalog.GetCustomFieldName(list->Item(i).GetId()) + "=" +
                             list->Item(i).GetValue());
        std::sort(values.begin(), values.end());
        for (const wxString& v : values) line += "|" + v;
        std::vector<wxString> names;
        for (long catId : *info->GetCategories()) names.push_back(catalog.GetCategoryName(catId));
        // Sorted for the same reason as the values: the order of an entry's categories is not part
        // of what has to be kept.
        std::sort(names.begin(), names.end());
        for (const wxString& n : names) line += "|in " + n;
        // The text is converted before the picture bytes are added. Those can hold zeros and
        // sequences that are not UTF-8, so they belong in a std::string, not in a wxString.
        std::string text = line.utf8_string();
        // An entry stored as a local file has no picture in the catalog, so no stream is requested
        // and the snapshot shows "<null>".
        text += "|image " + lvtest::DrainStream(catalog.GetStorageType(id) == STORAGE_LOCAL_FILE
                                                    ? nullptr
                                                    : catalog.GetImageStream(id, nullptr));
        // No thumbnail stream and an empty one are written alike, so a storage may answer either
        // way for an entry without a thumbnail.
        std::string thumbnail = lvtest::DrainStream(catalog.GetThumbnailStream(id));
        text += "|thumb " + (thumbnail == "<null>" ? std::string() : thumbnail);
        s.entries.push_back(text);
        for (const wxString& word : candidateWords)
            if (catalog.HasKeyword(id, word))
                s.keywords.push_back(std::to_string(position) + "|" + word.utf8_string());
    }
    return s;
}

// Copies everything of `from` into the empty catalog `to`.
void CopyAll(ptPhotheca& from, ptPhotheca& to) {
    wxArrayLong ids;
    for (long id : AllIds(from)) ids.Add(id);
    ASSERT_EQ(ids.GetCount(), to.CopyImagesFrom(&from, ids).GetCount()) << to.GetLastErrorText();
    // Merging brings definitions, not value lists; the lists are copied whole.
    std::unique_ptr<CustomFieldDefArray> fields(from.GetCustomFields());
    for (size_t i = 0; i < fields->GetCount(); ++i) {
        std::unique_ptr<wxArrayString> choices(from.GetCustomFieldChoices(fields->Item(i).GetId()));
        // The field is looked up by name, as its id in `to` may differ. An unknown name gives -1
        // and stops the copy.
        const long target = to.GetCustomFieldId(fields->Item(i).GetDescription());
        ASSERT_NE(-1, target) << fields->Item(i).GetDescription();
        ASSERT_TRUE(to.SetCustomFieldChoices(target, *choices)) << to.GetLastErrorText();
    }
    for (const wxString& name : from.GetQueryNames()) {
        std::unique_ptr<SavedQuery> query(from.LoadQuery(name));
        ASSERT_NE(nullptr, query);
        // Built anew instead of saving the loaded query, as the conditions need the ids of the
        // target catalog.
        SavedQuery copy;
        copy.SetDescription(name);
        copy.Parse(Translate(*query, from, &to));
        ASSERT_TRUE(to.SaveQuery(copy)) << to.GetLastErrorText();
    }
}

// The storage that the SQL Photheca copies from and back to.
struct OtherStorage {
    // The name also becomes the last part of the test's name. The function makes a catalog that
    // the caller owns, and the extension is added to each file name.
    std::string name;
    std::function<ptPhotheca*(WordFilter*)> make;
    std::string extension;
};

void PrintTo(const OtherStorage& storage, std::ostream* os) {
    *os << storage.name;
}

// Runs once for each storage listed at the end. The catalogs are given a pointer to the fixture's
// stop words; they are local to the test body, so they are gone before that filter is.
class SqlRoundTrip : public ::testing::TestWithParam<OtherStorage> {
protected:
    std::unique_ptr<ptPhotheca> MakeOther(const std::string& file) {
        std::unique_ptr<ptPhotheca> catalog(GetParam().make(&m_stopWords));
        // EXPECT is used because ASSERT needs a function that returns nothing, and this one
        // returns the catalog. A failed creation is therefore reported, but the test goes on.
        EXPECT_TRUE(catalog->Create(dir.File(file + GetParam().extension)))
            << catalog->GetLastErrorText();
        return catalog;
    }

    // Fills a catalog with one of everything the two storages share.
    void Fill(ptPhotheca& catalog) {
        const long mood = catalog.AddCustomField("Mood", "A20", CUSTOM_FIELD_STRING_LIST, 10, 0);
        const long rating = catalog.AddCustomField("Rating", "3I", CUSTOM_FIELD_NUMBER, 11, 0);
        const long price = catalog.AddCustomField("Price", "3I.DD", CUSTOM_FIELD_NUMBER, 12, 0);
        const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
        // The checks stop the filling here if a field could not be made, as the values, choices
        // and query below are all built on these ids.
        ASSERT_TRUE(mood > 0 && rating > 0 && price > 0 && memo > 0) << catalog.GetLastErrorText();
        wxArrayString moods;
        moods.Add("calm");
        moods.Add("wild");
        ASSERT_TRUE(catalog.SetCustomFieldChoices(mood, moods));
        const long beach = catalog.AddCategory("Beach", 0);
        const long city = catalog.AddCategory("City", 0);
        // No entry is ever put in this category, so it reaches the copy only if all definitions
        // are copied, not just those in use.
        ASSERT_GT(catalog.AddCategory("Empty", 0), 0);

        struct Item {
            const char* file;
            std::vector<std::pair<long, wxString>> values;
            std::vector<long> categories;
            std::string image;
            std::string thumbnail;
            int rotation;
        };
        // The picture is large and changes from byte to byte, so a lost, repeated or swapped block
        // shows. Each byte is i * 7 + i / 3 cut to eight bits: the first four are 0, 7, 14 and 22,
        // and i = 36 gives 264, which becomes 8. The very first byte is zero, so code that stops
        // at a zero would keep nothing.
        std::string big(700000, '\0');
        for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 3);
        // The first entry has all four values and a thumbnail but no picture, the second a large
        // picture and quotes in its name, the third a small picture, no category and no thumbnail.
        const Item items[] = {
            {"sea.jpg",
             {{memo, "The harbour at dawn, O'Brien's boat"},
              {mood, "calm"},
              {rating, "5"},
              {price, "42"}},
             {beach},
             "",
             "thumb-1",
             1},
            {"O'Brien's 100%.jpg", {{mood, "wild"}}, {beach, city}, big, std::string(5000, 'T'), 3},
            {"plain.png", {{price, "3.5"}}, {}, "small image", "", 0},
        };
        for (const Item& item : items) {
            auto* values = new CustomValueArray;
            for (const auto& v : item.values) values->Add(new CustomValue(v.first, v.second));
            auto* ids = new wxArrayLong;
            for (long c : item.categories) ids->Add(c);
            wxDateTime created(12, wxDateTime::Jul, 2004, 8, 9, 10);
            wxDateTime modified(1, wxDateTime::Feb, 2006, 23, 59, 58);
            // The choice between 48 and 34 goes by the first letter: plain.png gets 48, the two
            // jpg names 34. The quote in the volume name has to survive both copies too. The data
            // size is that of the picture, thus 0 for sea.jpg.
            std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
                0, item.file, "/photos/2004", "VOL'1", item.file[0] == 'p' ? 48 : 34, 800, 600,
                static_cast<long>(item.image.size()), item.rotation, created, modified,
                StartupDateTime(), StartupDateTime(), values, ids));
            // The streams read straight from the item's strings without copying them, so the
            // strings have to live until AddImage is done.
            wxMemoryInputStream image(item.image.data(), item.image.size());
            wxMemoryInputStream thumbnail(item.thumbnail.data(), item.thumbnail.size());
            // A null pointer stands for "none", so an item without a picture or thumbnail does not
            // pass an empty stream.
            ASSERT_TRUE(catalog.AddImage(info.get(), item.image.empty() ? nullptr : &image,
                                         item.thumbnail.empty() ? nullptr : &thumbnail))
                << catalog.GetLastErrorText();
        }
        QueryConditionList conditions;
        // Conditions are joined from left to right: (in Beach or Mood is wild) and the file name
        // holds a quote. That leaves just "O'Brien's 100%.jpg". Were "and" to bind first, sea.jpg
        // would match as well through Beach alone.
        conditions.Parse(wxString::Format("0|2|2|0|%ld\n1|1|2|%ld|wild\n0|0|12|1|'", beach, mood));
        ASSERT_TRUE(catalog.SaveQuery(SavedQuery("Beach or wild, quoted", conditions)));
        conditions.Parse("0|3|2|0|harbour");
        ASSERT_TRUE(catalog.SaveQuery(SavedQuery("Harbour", conditions)));
    }

    lvtest::ScopedTempDir dir;
    StopWordFilter m_stopWords;
};

TEST_P(SqlRoundTrip, ACatalogCopiedToSqlAndBackKeepsEverything) {
    // The way is source to SQL to a second catalog of the source's kind, each copy starting from
    // an empty catalog.
    std::unique_ptr<ptPhotheca> source = MakeOther("source");
    Fill(*source);
    sqlitePhotheca sql(&m_stopWords);
    ASSERT_TRUE(sql.Create(dir.File("copy.phx")));
    CopyAll(*source, sql);
    std::unique_ptr<ptPhotheca> back = MakeOther("back");
    CopyAll(sql, *back);

    // Besides words from the values, the list holds "the" and "at", so that a storage which keeps
    // words the filter drops would differ.
    const std::vector<wxString> words = {"harbour", "dawn", "o'brien's", "boat", "calm",
                                         "wild",    "the",  "at",        "5"};
    const Snapshot original = Take(*source, words);
    // The snapshot sees what was filled in, so equal snapshots mean something.
    ASSERT_EQ(3u, original.entries.size());
    // The second entry's line contains the picture itself, so it has to be longer than the 700000
    // bytes filled in.
    EXPECT_GT(original.entries[1].size(), 700000u);
    EXPECT_NE(std::string::npos, original.entries[0].find("|in Beach|image <null>|thumb thumb-1"));
    EXPECT_EQ(2u, original.queries.size());
    EXPECT_NE(original.keywords.end(),
              std::find(original.keywords.begin(), original.keywords.end(), "0|harbour"));
    // The memo of entry 0 contains "The", and the stop word filter has to keep it out of the
    // keywords.
    EXPECT_EQ(original.keywords.end(),
              std::find(original.keywords.begin(), original.keywords.end(), "0|the"));
    // Both copies are compared with the source, not with each other, so a failure shows whether
    // something was lost on the way to SQL or on the way back.
    EXPECT_EQ(original, Take(sql, words));
    EXPECT_EQ(original, Take(*back, words));
    // The saved query still selects the same entries after both copies.
    for (ptPhotheca* catalog : {source.get(), static_cast<ptPhotheca*>(&sql), back.get()}) {
        std::unique_ptr<SavedQuery> query(catalog->LoadQuery("Beach or wild, quoted"));
        ASSERT_NE(nullptr, query);
        std::unique_ptr<ptImageSet> set(catalog->Query(*query, true, nullptr));
        ASSERT_NE(nullptr, set);
        // The saved text can look right and still point to the wrong field or category. Running it
        // shows that the ids were translated: just the entry with the quote in its name fits in
        // all three catalogs.
        EXPECT_EQ(1, set->GetCount()) << catalog->GetFileName();
    }
}

// Each storage gives one run of the test, and the last function names it, so a failure shows XBase
// or FakeLocal instead of an index. GoogleTest needs these names to be unique and without blanks
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Storages, SqlRoundTrip,
    ::testing::Values(
        OtherStorage{"XBase", [](WordFilter* f) -> ptPhotheca* { return new xbPhotheca(f); },
                     ".phb"},
        OtherStorage{"FakeLocal",
                     [](WordFilter* f) -> ptPhotheca* { return new FakePhotheca(FAKE_LOCAL, f); },
                     ".phb"}),
    [](const ::testing::TestParamInfo<OtherStorage>& info) { return info.param.name; });

}  // namespace
