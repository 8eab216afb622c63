// SQL custom fields, choice lists, categories and saved queries: what the
// tables refuse, what names nothing, the order of categories, trailing blanks,
// quotes, and the permission of a choice.
#include "catalog/vocabulary.h"
#include "sqlstore/sql_photheca.h"

#include "record_builder.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Exercises the definitions a catalog holds on a new file, d.phx, checking both what a call
// returns and the error the catalog keeps after it. SetUp looks up film, the id of the default
// field in row 4, which the tests use as an existing field with a choice list. Choices copies that
// list out of the array the catalog hands over, in the catalog's own order, so the comparisons
// check order as well as content. A second connection can open the same file to change definitions
// behind the first one's back.
class SqlDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(catalog.Create(dir.File("d.phx"))) << catalog.GetLastErrorText();
        film = catalog.GetCustomFieldId(DefaultCustomFieldName(4));
    }
    std::vector<wxString> Choices() {
        std::unique_ptr<wxArrayString> list(catalog.GetCustomFieldChoices(film));
        return std::vector<wxString>(list->begin(), list->end());
    }

    lvtest::ScopedTempDir dir;
    sqlitePhotheca catalog;
    long film = -1;
};

TEST_F(SqlDefinitions, TheTablesRefuseRepeatsAndAFailedChangeKeepsTheOld) {
    wxArrayString values;
    values.Add("a");
    values.Add("b");
    ASSERT_TRUE(catalog.SetCustomFieldChoices(film, values));
    values.Add("c");
    values.Add("a ");  // the same value again once trimmed
    // The list now holds a, b, c and a second a. The repeat fails the whole call, so c is not
    // stored either and the old list stays.
    EXPECT_FALSE(catalog.SetCustomFieldChoices(film, values));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
    EXPECT_EQ((std::vector<wxString>{"a", "b"}), Choices());
    // Adding a choice the list holds is a success that stores nothing; case counts.
    EXPECT_TRUE(catalog.AddCustomFieldChoice(film, "b  "));
    EXPECT_EQ(PHOTHECA_ERR_NONE, catalog.GetLastError());
    EXPECT_TRUE(catalog.AddCustomFieldChoice(film, "B"));
    // Capitals sort before small letters here, so B comes first although it was added last.
    EXPECT_EQ((std::vector<wxString>{"B", "a", "b"}), Choices());

    // Film already has this name, so no field is made and -1 comes back in place of an id.
    EXPECT_EQ(-1,
              catalog.AddCustomField(DefaultCustomFieldName(4), "A10", CUSTOM_FIELD_STRING, 9, 0));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
    const long other = catalog.AddCustomField("Other", "A10", CUSTOM_FIELD_STRING, 9, 0);
    ASSERT_GT(other, 0);
    EXPECT_EQ(PHOTHECA_ERR_NONE, catalog.GetLastError());
    // Renaming meets the same rule as adding, and the refused update leaves the field its old
    // name.
    EXPECT_FALSE(catalog.UpdateCustomField(other, DefaultCustomFieldName(4), "A10", 0, 9));
    EXPECT_EQ("Other", catalog.GetCustomFieldName(other));
}

// The definitions a connection keeps follow every change: one made by another
// connection, and one of its own that was rolled back (a value for a field
// that no longer exists is then not stored).
TEST_F(SqlDefinitions, FieldDefinitionsFollowOtherConnectionsAndRollbacks) {
    // Counted before any change: the lens field is deleted again and the undone one rolled back,
    // so the count at the end must be the same.
    const size_t fields =
        std::unique_ptr<CustomFieldDefArray>(catalog.GetCustomFields())->GetCount();
    sqlitePhotheca other;
    ASSERT_TRUE(other.Open(dir.File("d.phx"))) << other.GetLastErrorText();
    // The old name is read first, so that the read after the update shows a kept definition being
    // replaced and not one loaded for the first time.
    EXPECT_EQ(DefaultCustomFieldName(4), catalog.GetCustomFieldName(film));
    ASSERT_TRUE(other.UpdateCustomField(film, "Film stock", catalog.GetCustomFieldRType(film),
                                        catalog.GetCustomFieldType(film), 3));
    EXPECT_EQ("Film stock", catalog.GetCustomFieldName(film));
    const long lens = other.AddCustomField("Lens mount", "N5.1", CUSTOM_FIELD_NUMBER, 40, 0);
    ASSERT_GT(lens, 0) << other.GetLastErrorText();
    EXPECT_EQ(CUSTOM_FIELD_NUMBER, catalog.GetCustomFieldType(lens));
    EXPECT_EQ("N5.1", catalog.GetCustomFieldRType(lens));
    ASSERT_TRUE(other.DeleteCustomField(lens));
    EXPECT_EQ(CUSTOM_FIELD_TYPE_NONE, catalog.GetCustomFieldType(lens));

    ASSERT_TRUE(catalog.BeginTransaction());
    const long undone = catalog.AddCustomField("Undone", "A10", CUSTOM_FIELD_STRING, 41, 0);
    ASSERT_GT(undone, 0);
    // The field can be read inside its own transaction, so its definition is already known when
    // the rollback takes it away. The empty name afterwards shows that it was dropped from what
    // the connection keeps too.
    EXPECT_EQ("Undone", catalog.GetCustomFieldName(undone));
    ASSERT_TRUE(catalog.RollbackTransaction());
    EXPECT_EQ("", catalog.GetCustomFieldName(undone));
    EXPECT_EQ(fields, std::unique_ptr<CustomFieldDefArray>(catalog.GetCustomFields())->GetCount());

    // One value is for the rolled back field and one for film. The add still succeeds, and only
    // the value for film is stored.
    auto* values = new CustomValueArray;
    values->Add(new CustomValue(undone, "gone"));
    values->Add(new CustomValue(film, "Velvia"));
    std::unique_ptr<ptImageInfo> entry =
        lvtest::RecordBuilder().Catalog(&catalog).Name("a.jpg").Values(values).Build();
    ASSERT_TRUE(catalog.AddImage(entry.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
    std::unique_ptr<CustomValueArray> stored(catalog.LoadCustomValues(entry->GetImageId()));
    ASSERT_EQ(1u, stored->GetCount());
    EXPECT_EQ(film, stored->Item(0).GetId());
}

TEST_F(SqlDefinitions, WhatNamesNothingIsADatabaseErrorExceptDeletingACategory) {
    QueryConditionList none;
    // Trip is stored so that Tri has a near match: a query is found by its whole name, not by the
    // start of it.
    ASSERT_TRUE(catalog.SaveQuery(SavedQuery("Trip", none)));
    std::unique_ptr<ptImageInfo> record =
        lvtest::RecordBuilder().Id(424242).Name("x.jpg").BuildFor(catalog);
    // The record's id belongs to no stored entry, so UpdateImage has no row to change.
    record->SetWidth(2);
    // The calls are kept as lambdas and run in the loop, after the error is cleared. In the
    // GetImageDataSize case, true means that the size came back as -1, which is how a missing
    // entry is told there without an error.
    const struct {
        const char* what;
        std::function<bool()> run;
        bool result;
        int error;
    } cases[] = {
        {"UpdateCustomField", [&] { return catalog.UpdateCustomField(424242, "x", "A1", 0, 0); },
         false, PHOTHECA_ERR_DATABASE},
        {"UpdateCategory", [&] { return catalog.UpdateCategory(424242, "x"); }, false,
         PHOTHECA_ERR_DATABASE},
        {"DeleteQuery", [&] { return catalog.DeleteQuery("Tri"); }, false, PHOTHECA_ERR_DATABASE},
        {"LoadQuery",
         [&] { return std::unique_ptr<SavedQuery>(catalog.LoadQuery("Tri")) != nullptr; }, false,
         PHOTHECA_ERR_DATABASE},
        {"UpdateImage", [&] { return catalog.UpdateImage(record.get()); }, false,
         PHOTHECA_ERR_DATABASE},
        {"DeleteImage", [&] { return catalog.DeleteImage(424242, false); }, false,
         PHOTHECA_ERR_DATABASE},
        {"DeleteCategory", [&] { return catalog.DeleteCategory(424242); }, true, PHOTHECA_ERR_NONE},
        {"GetImageDataSize", [&] { return catalog.GetImageDataSize(424242) == -1; }, true,
         PHOTHECA_ERR_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, an error left by one case could be taken for the result of the next, above
        // all in the last two, which expect none.
        catalog.ClearError();
        EXPECT_EQ(c.result, c.run());
        EXPECT_EQ(c.error, catalog.GetLastError());
        if (c.error != PHOTHECA_ERR_NONE) {
            EXPECT_NE(wxString::npos, catalog.GetLastErrorText().find("d.phx"))
                << catalog.GetLastErrorText();
        }
    }
    // The failed update must not have added the record as a new entry.
    EXPECT_EQ(0, catalog.GetImageCount());
}

TEST_F(SqlDefinitions, CategoriesAreOrderedWithoutCaseThenExactlyThenById) {
    // The variables are named for the expected place, not for the order of adding. Without case
    // the three beaches tie and come after animals; compared exactly, Beach goes before beach; the
    // two equal names are then ordered by id, the earlier one first. Equal category names are
    // accepted, unlike equal field names.
    const long second = catalog.AddCategory("beach", 0);
    const long first = catalog.AddCategory("Beach", 0);
    const long third = catalog.AddCategory("beach", 0);
    const long animals = catalog.AddCategory("animals", 0);
    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    std::vector<long> ids;
    for (size_t i = 0; i < categories->GetCount(); ++i) ids.push_back(categories->Item(i).GetId());
    EXPECT_EQ((std::vector<long>{animals, first, second, third}), ids);
}

TEST_F(SqlDefinitions, NamesAreKeptWithoutTrailingBlanksAndWithTheirQuotes) {
    const long beach = catalog.AddCategory("Kid's beach  ", 0);
    ASSERT_GT(beach, 0);
    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    ASSERT_EQ(1u, categories->GetCount());
    EXPECT_EQ("Kid's beach", categories->Item(0).GetDescription());
    EXPECT_EQ(beach, catalog.GetCategoryId("Kid's beach"));

    QueryConditionList conditions;
    conditions.Parse("0|0|12|1|O'Brien's");
    SavedQuery query("Trip 'n' back  ", conditions);
    ASSERT_TRUE(catalog.SaveQuery(query));
    wxArrayString names = catalog.GetQueryNames();
    EXPECT_EQ((std::vector<wxString>{"Trip 'n' back"}),
              std::vector<wxString>(names.begin(), names.end()));
    // Both spellings find the query, since blanks at the end do not count in the lookup. The
    // loaded query carries the name it was asked for, blanks included, and not the stored one.
    for (const char* name : {"Trip 'n' back", "Trip 'n' back  "}) {
        std::unique_ptr<SavedQuery> loaded(catalog.LoadQuery(name));
        ASSERT_NE(nullptr, loaded) << name;
        EXPECT_EQ(name, loaded->GetDescription());
        ASSERT_EQ(1u, loaded->GetCount());
        EXPECT_EQ("O'Brien's", loaded->Item(0).GetValue());
    }
    // One blank at the end is neither the stored name nor the one given to SaveQuery, and it still
    // names the query.
    ASSERT_TRUE(catalog.DeleteQuery("Trip 'n' back "));
    EXPECT_TRUE(catalog.GetQueryNames().IsEmpty());
}

TEST_F(SqlDefinitions, AddingAChoiceIsAChangeThatNeedsWritePermission) {
    // Both users are set up before the first login, because from then on the rights of the user
    // logged in limit what the catalog lets the test do.
    ASSERT_TRUE(catalog.AddUser("reader", "r"));
    ASSERT_TRUE(catalog.SetUserPerms("reader", PERM_READ));
    ASSERT_TRUE(catalog.AddUser("writer", "w"));
    ASSERT_TRUE(catalog.SetUserPerms("writer", PERM_READ | PERM_WRITE));
    ASSERT_TRUE(catalog.LoginUser("reader", "r"));
    EXPECT_FALSE(catalog.AddCustomFieldChoice(film, "Velvia"));
    EXPECT_EQ(PHOTHECA_ERR_PERMISSION, catalog.GetLastError());
    // A second login replaces the first on the same open catalog, and the call refused before now
    // succeeds.
    ASSERT_TRUE(catalog.LoginUser("writer", "w"));
    EXPECT_TRUE(catalog.AddCustomFieldChoice(film, "Velvia"));
    EXPECT_EQ((std::vector<wxString>{"Velvia"}), Choices());
}

}  // namespace
