// Contract: custom fields, value lists, categories, keywords and saved queries of
// every storage.
#include "photheca_contract.h"

#include <algorithm>
#include <clocale>

namespace lvcontract {
namespace {

// Follows two fields through their whole life: added, listed, changed and deleted. An entry
// holding a value for both shows that deleting one field leaves the other's value alone.
TEST_P(PhothecaContract, CustomFieldsAreAddedListedChangedAndDeleted) {
    ptPhotheca& catalog = Catalog();
    // The last argument is the wanted id: 0 leaves the choice to the catalog, while the 4242 given
    // for "Rating" below has to be kept as it is. A result of -1 means the field was not added.
    const long mood = catalog.AddCustomField("Mood", "A20", CUSTOM_FIELD_STRING_LIST, 20, 0);
    ASSERT_NE(mood, -1) << catalog.GetLastErrorText();
    EXPECT_EQ(catalog.GetCustomFieldId("Mood"), mood);
    EXPECT_EQ(catalog.GetFieldIndex("Mood"), CUSTOM_FIELD_INDEX_BASE + mood);
    const long rating = catalog.AddCustomField("Rating", "3I", CUSTOM_FIELD_NUMBER, 10, 4242);
    EXPECT_EQ(rating, 4242);
    EXPECT_EQ(catalog.GetCustomFieldName(rating), "Rating");
    EXPECT_EQ(catalog.GetCustomFieldType(rating), CUSTOM_FIELD_NUMBER);
    EXPECT_EQ(catalog.GetCustomFieldRType(rating), "3I");

    // Display order decides the list's order.
    std::unique_ptr<CustomFieldDefArray> fields(catalog.GetCustomFields());
    std::vector<long> order;
    for (size_t i = 0; i < fields->GetCount(); ++i) order.push_back(fields->Item(i).GetId());
    // Nine fields are the two added here plus seven that were there before. "Rating" was added
    // second but with order 10, so it comes at index 7, before "Mood" with order 20 at index 8.
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order[7], rating);
    EXPECT_EQ(order[8], mood);

    // Lookups that find nothing are not failures.
    catalog.ClearError();
    EXPECT_EQ(catalog.GetCustomFieldId("No such field"), -1);
    EXPECT_EQ(catalog.GetCustomFieldName(999999), "");
    EXPECT_EQ(catalog.GetCustomFieldType(999999), CUSTOM_FIELD_TYPE_NONE);
    EXPECT_EQ(catalog.GetCustomFieldRType(999999), "");
    // The error was cleared just before the four lookups, so a code found here can come only from
    // them.
    EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_NONE);

    // Name, format, type and display order change together while the id stays, which is why the
    // checks below go on using the same id.
    ASSERT_TRUE(catalog.UpdateCustomField(mood, "Feeling", "A30", CUSTOM_FIELD_STRING, 1));
    EXPECT_EQ(catalog.GetCustomFieldName(mood), "Feeling");
    EXPECT_EQ(catalog.GetCustomFieldRType(mood), "A30");
    EXPECT_EQ(catalog.GetCustomFieldType(mood), CUSTOM_FIELD_STRING);

    Entry entry;
    entry.values = {{mood, "happy"}, {rating, "5"}};
    const long id = AddEntry(entry);
    ASSERT_TRUE(catalog.DeleteCustomField(mood)) << catalog.GetLastErrorText();
    // The lookup has to use the new name. "Mood" stopped being a name at the update, so asking for
    // it would prove nothing about the deletion.
    EXPECT_EQ(catalog.GetCustomFieldId("Feeling"), -1);
    wxString value;
    EXPECT_FALSE(catalog.GetCustomValue(id, mood, value));
    EXPECT_TRUE(catalog.GetCustomValue(id, rating, value));
    EXPECT_EQ(value, "5");
}

// Runs four pairs of texts through a whole-number field and a field with two decimals. Blank text
// and an entered zero must stay apart: "0" has to read back as "0", and "" must not turn into it.
TEST_P(PhothecaContract, NumberValuesReadBackAsEnteredAndEmptyStaysEmpty) {
    ptPhotheca& catalog = Catalog();
    const long whole = catalog.AddCustomField("Rating", "3I", CUSTOM_FIELD_NUMBER, 10, 0);
    const long money = catalog.AddCustomField("Price", "7I.DD", CUSTOM_FIELD_NUMBER, 11, 0);
    ASSERT_NE(whole, -1) << catalog.GetLastErrorText();
    ASSERT_NE(money, -1) << catalog.GetLastErrorText();
    struct Case {
        const char* rating;
        const char* price;
    } cases[] = {{"", ""}, {"5", "12.50"}, {"  ", "  "}, {"0", "0.00"}};
    for (const Case& c : cases) {
        Entry entry;
        entry.values = {{whole, c.rating}, {money, c.price}};
        const long id = AddEntry(entry);
        wxString value;
        // A value that was never given reads as missing or empty, never as a zero
        // that the user did not enter (a copy between storages would carry it on).
        if (catalog.GetCustomValue(id, whole, value)) {
            // Both sides are stripped, so a storage may pad a number to its field width: "  5"
            // passes for "5". The case of two blanks strips to empty text and so must read back as
            // blank.
            EXPECT_EQ(value.Strip(wxString::both), wxString(c.rating).Strip(wxString::both))
                << "'" << c.rating << "'";
        }
        if (catalog.GetCustomValue(id, money, value)) {
            EXPECT_EQ(value.Strip(wxString::both), wxString(c.price).Strip(wxString::both))
                << "'" << c.price << "'";
        }
    }
}

TEST_P(PhothecaContract, NamesOfFieldsAndCategoriesCompareAsTheStorageSays) {
    ptPhotheca& catalog = Catalog();
    const long catId = catalog.AddCategory("Holidays", 0);
    const long description = catalog.GetCustomFieldId("Description");
    ASSERT_NE(description, -1);
    // One capability decides all the loose lookups. A storage that ignores case in field names
    // must ignore trailing blanks there too, so "Description  " is found exactly where
    // "description" is.
    const bool loose = Caps().namesIgnoreCase;
    struct Case {
        const char* name;
        bool exact;
    } cases[] = {{"description", false}, {"DESCRIPTION", false}, {"Description  ", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(catalog.GetCustomFieldId(c.name), loose ? description : -1) << c.name;
    }
    EXPECT_EQ(catalog.GetCategoryId("holidays"), loose ? catId : -1);
    EXPECT_EQ(catalog.GetCategoryId("Holidays"), catId);
    // Every storage drops trailing white space of a category name alike when it adds
    // the name and when it looks it up.
    const long trail = catalog.AddCategory("Trail   ", 0);
    ASSERT_NE(trail, -1) << catalog.GetLastErrorText();
    // The name is kept in its trimmed form, so both spellings below find the same id. Unlike field
    // names, this does not depend on the capability read above.
    EXPECT_EQ(catalog.GetCategoryName(trail), "Trail");
    EXPECT_EQ(catalog.GetCategoryId("Trail   "), trail);
    EXPECT_EQ(catalog.GetCategoryId("Trail"), trail);
}

TEST_P(PhothecaContract, ValueListsAreSortedTrimmedAndWithoutRepeats) {
    ptPhotheca& catalog = Catalog();
    const long film = catalog.GetCustomFieldId(DefaultCustomFieldName(4));
    ASSERT_NE(film, -1);
    wxArrayString values;
    values.Add("b  ");
    values.Add("");
    values.Add("a");
    values.Add("Zeta");
    ASSERT_TRUE(catalog.SetCustomFieldChoices(film, values)) << catalog.GetLastErrorText();
    std::unique_ptr<wxArrayString> choices(catalog.GetCustomFieldChoices(film));
    ASSERT_NE(choices, nullptr);
    // The order is case-sensitive, with capitals first: "Zeta" comes before "a". "b  " has lost
    // its blanks and the empty text is gone, so four values given make three choices.
    EXPECT_EQ(std::vector<wxString>(choices->begin(), choices->end()),
              (std::vector<wxString>{"Zeta", "a", "b"}));

    EXPECT_TRUE(catalog.AddCustomFieldChoice(film, "   "));  // blank: nothing, true
    // The result is left unchecked. What counts is that the list read next still holds "a" once.
    catalog.AddCustomFieldChoice(film, "a");                 // already there
    EXPECT_TRUE(catalog.AddCustomFieldChoice(film, "Beta "));
    choices.reset(catalog.GetCustomFieldChoices(film));
    EXPECT_EQ(std::vector<wxString>(choices->begin(), choices->end()),
              (std::vector<wxString>{"Beta", "Zeta", "a", "b"}));

    // An unknown field gives an empty list and not null, so a caller can loop over the result
    // without a test. The caller owns the list.
    std::unique_ptr<wxArrayString> none(catalog.GetCustomFieldChoices(999999));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsEmpty());
}

TEST_P(PhothecaContract, CategoriesAreOrderedByNameAndDeletedWithTheirMembers) {
    ptPhotheca& catalog = Catalog();
    const long beach = catalog.AddCategory("beach", 0);
    const long animals = catalog.AddCategory("Animals", 0);
    const long cars = catalog.AddCategory("cars", 0);
    ASSERT_TRUE(beach != -1 && animals != -1 && cars != -1) << catalog.GetLastErrorText();
    EXPECT_TRUE(beach != animals && animals != cars && beach != cars);
    // An id other than 0 is taken as given, as with custom fields.
    const long given = catalog.AddCategory("Given", 777);
    EXPECT_EQ(given, 777);
    EXPECT_EQ(catalog.GetCategoryName(777), "Given");

    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    std::vector<wxString> names;
    for (size_t i = 0; i < categories->GetCount(); ++i)
        names.push_back(categories->Item(i).GetDescription());
    // Categories sort without regard to case, unlike the value lists of custom fields. A
    // case-sensitive order would put "Given" before "beach".
    EXPECT_EQ(names, (std::vector<wxString>{"Animals", "beach", "cars", "Given"}));

    ASSERT_TRUE(catalog.UpdateCategory(cars, "Cars and trucks"));
    EXPECT_EQ(catalog.GetCategoryName(cars), "Cars and trucks");
    EXPECT_EQ(catalog.GetCategoryName(123456), "");
    EXPECT_EQ(catalog.GetCategoryId("Nowhere"), -1);

    Entry entry;
    // Two entries share both categories, so the loop below shows that deleting "beach" removes the
    // membership of every entry in it and leaves "Animals" untouched.
    entry.categories = {beach, animals};
    const long first = AddEntry(entry);
    const long second = AddEntry(entry);
    ASSERT_TRUE(catalog.DeleteCategory(beach)) << catalog.GetLastErrorText();
    EXPECT_EQ(catalog.GetCategoryId("beach"), -1);
    for (long id : {first, second}) {
        EXPECT_FALSE(catalog.IsImageInCategory(id, beach));
        EXPECT_TRUE(catalog.IsImageInCategory(id, animals));
    }
}

// The memo text shows where words end. Comma, blanks and dashes separate them, but an apostrophe
// inside a word belongs to it: "view's" is a keyword and "view" is not. Digits stay with letters,
// as in "oslo2005". Looking up "Sea" finds "sea", so the case of the searched word does not
// matter.
TEST_P(PhothecaContract, KeywordsComeFromCustomValuesWithoutStopWords) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    const long place = catalog.GetCustomFieldId(DefaultCustomFieldName(3));
    Entry entry;
    entry.values = {{memo, "Sea, View's edge -- the Harbour"}, {place, "Oslo2005"}};
    const long id = AddEntry(entry);
    struct Case {
        const char* word;
        bool held;
    } cases[] = {{"sea", true},      {"view's", true}, {"edge", true}, {"harbour", true},
                 {"oslo2005", true}, {"the", false},   {"Sea", true},  {"view", false}};
    for (const Case& c : cases) EXPECT_EQ(catalog.HasKeyword(id, c.word), c.held) << c.word;

    // A catalog without a filter keeps stop words as keywords.
    std::unique_ptr<ptPhotheca> plain(Factory().NewCatalog(nullptr));
    lvtest::ScopedTempDir other;
    const std::string path = Factory().CatalogPath(other.Path());
    ASSERT_TRUE(plain->Create(path)) << plain->GetLastErrorText();
    // The same entry goes into the second catalog, so the different answer for "the" comes from
    // the filter and not from the text.
    const long plainId = AddEntry(entry, plain.get());
    EXPECT_TRUE(plain->HasKeyword(plainId, "the"));
    plain->Close();
    // The catalog object has to go before its files are deleted. Locals are destroyed in reverse
    // order, so without this reset the temporary folder would be removed while the catalog object
    // still existed.
    plain.reset();
    Factory().DeleteCatalog(path);

    if (Caps().keywordSets) {
        // An entry without the searched word, which the sets below must leave out.
        const long second = AddEntry("plain.jpg");
        EXPECT_EQ(Ids(catalog.CreateImageSet("harbour")), std::vector<long>{id});
        wxArrayString words;
        words.Add("harbour");
        words.Add("missing");
        // With false, one matching word is enough, so "harbour" finds the entry although nothing
        // holds "missing". With true every word must match, and the set is empty.
        EXPECT_EQ(Ids(catalog.CreateKeywordImageSet(words, false)), std::vector<long>{id});
        EXPECT_TRUE(Ids(catalog.CreateKeywordImageSet(words, true)).empty());
        (void)second;
    } else {
        // A storage without keyword sets answers with null, not with an empty set, so callers have
        // to check the capability or the pointer.
        EXPECT_EQ(catalog.CreateImageSet("harbour"), nullptr);
        EXPECT_EQ(catalog.CreateKeywordImageSet(wxArrayString(), false), nullptr);
    }
}

// Letters of every script make keywords, and words fold to lower case by the Unicode
// tables whatever the process locale: a catalog filled under one locale is searched
// alike under another.
TEST_P(PhothecaContract, KeywordsHoldLettersOfEveryScriptUnderEveryLocale) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    // The name is copied because later setlocale calls may overwrite the text behind the returned
    // pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    Entry entry;
    entry.values = {
        {memo, wxString::FromUTF8("Café au lait; STRASSE? Straße! Москва, 日本 l'été")}};
    std::setlocale(LC_ALL, "C");
    const long first = AddEntry(entry);
    std::setlocale(LC_ALL, "C.UTF-8");
    entry.fileName = "b.jpg";
    const long second = AddEntry(entry);
    const std::vector<long> both = {first, second};
    // "caf" must not be held: it would appear if "é" were taken for a separator and cut "Café"
    // short. The text holds "STRASSE" and "Straße" as separate words, and each is looked up in its
    // own spelling.
    struct Case {
        const char* word;
        bool held;
    } cases[] = {{"café", true},    {"Café", true},   {"CAFÉ", true},   {"straße", true},
                 {"STRASSE", true}, {"москва", true}, {"МОСКВА", true}, {"日本", true},
                 {"l'été", true},   {"caf", false},   {"lait", true}};
    for (const char* locale : {"C", "C.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (const Case& c : cases) {
            // The conversion names UTF-8 because turning a plain char text into a wxString would
            // otherwise depend on the locale just set.
            const wxString word = wxString::FromUTF8(c.word);
            SCOPED_TRACE(std::string(c.word) + " under " + locale);
            EXPECT_EQ(c.held, catalog.HasKeyword(first, word));
            EXPECT_EQ(c.held, catalog.HasKeyword(second, word));
            QueryConditionList query("untitled");
            query.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, word));
            std::vector<long> got = Ids(catalog.Query(query, true, nullptr));
            // The order of the query's result is not part of this check. Sorting makes it
            // comparable with the list of both ids, which relies on the first entry having the
            // smaller id.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(c.held ? both : std::vector<long>{}, got);
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are all EXPECT, since a failed ASSERT would return before this line.
    std::setlocale(LC_ALL, before.c_str());
}

// A condition's value is searched whole: a memo text with a line break or a "|" is
// found by a query for it, and a saved query gives the value back unchanged.
TEST_P(PhothecaContract, QueryValuesWithLineBreaksAndBarsAreSearchedWhole) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    Entry entry;
    entry.values = {{memo, "first line\nsecond | line"}};
    const long id = AddEntry(entry);
    entry.fileName = "b.jpg";
    // This entry has the same words but neither the break nor the bar. A value cut at the line
    // break would leave "line", which matches here too, and the query would return two ids.
    entry.values = {{memo, "first line second line"}};
    AddEntry(entry);
    SavedQuery query;
    query.SetDescription("Across lines");
    query.Add(
        QueryCondition(QUERY_AND, QUERY_KIND_CUSTOM, QUERY_OP_CONTAINS, memo, "line\nsecond | "));
    EXPECT_EQ(Ids(catalog.Query(query, true, nullptr)), std::vector<long>{id});
    ASSERT_TRUE(catalog.SaveQuery(query)) << catalog.GetLastErrorText();
    std::unique_ptr<SavedQuery> loaded(catalog.LoadQuery("Across lines"));
    ASSERT_NE(loaded, nullptr);
    // A saved form that split the value at the break or the bar could come back as several
    // conditions or a shorter one. The value must also keep its trailing blank.
    ASSERT_EQ(loaded->GetCount(), 1u);
    EXPECT_EQ((*loaded)[0].GetValue(), "line\nsecond | ");
    EXPECT_EQ(Ids(catalog.Query(*loaded, true, nullptr)), std::vector<long>{id});
}

TEST_P(PhothecaContract, SavedQueriesAreStoredReplacedAndDeleted) {
    ptPhotheca& catalog = Catalog();
    SavedQuery query;
    query.SetDescription("Wide ones");
    query.Add(
        QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, QUERY_OP_GREATER, QUERY_FIELD_WIDTH, "1000"));
    query.Add(QueryCondition(QUERY_OR, QUERY_KIND_GENERAL, QUERY_OP_CONTAINS, QUERY_FIELD_FILENAME,
                             "it's"));
    ASSERT_TRUE(catalog.SaveQuery(query)) << catalog.GetLastErrorText();
    SavedQuery other;
    // A query without conditions can be saved as well.
    other.SetDescription("Another");
    ASSERT_TRUE(catalog.SaveQuery(other));
    // Saving under an existing name replaces that query.
    query.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "sea"));
    ASSERT_TRUE(catalog.SaveQuery(query));

    const wxArrayString names = catalog.GetQueryNames();
    // The names come sorted, not in the order of saving, and "Wide ones" appears once although it
    // was saved twice.
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{"Another", "Wide ones"}));
    std::unique_ptr<SavedQuery> loaded(catalog.LoadQuery("Wide ones"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDescription(), "Wide ones");
    // The loaded text must match the query with three conditions. The first save had two, so an
    // old version left in place would show here, as would a lost apostrophe in "it's".
    EXPECT_EQ(loaded->Format(), query.Format());
    // Names match as a whole; the beginning of one finds nothing. The unique_ptr frees whatever
    // might be returned.
    EXPECT_EQ(std::unique_ptr<SavedQuery>(catalog.LoadQuery("Wide")), nullptr);

    ASSERT_TRUE(catalog.DeleteQuery("Wide ones")) << catalog.GetLastErrorText();
    EXPECT_EQ(std::unique_ptr<SavedQuery>(catalog.LoadQuery("Wide ones")), nullptr);
    EXPECT_EQ(catalog.GetQueryNames().GetCount(), 1u);
}

}  // namespace
}  // namespace lvcontract
