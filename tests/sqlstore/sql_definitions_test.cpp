// SQL custom fields, choice lists, categories and saved queries: what the
// tables refuse, trailing blanks, quotes, and the permission of a choice.
#include "sqlstore/sql_photheca.h"

#include "catalog/vocabulary.h"

#include <gtest/gtest.h>

#include "test_env.h"

#include <memory>
#include <vector>

namespace {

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
    EXPECT_FALSE(catalog.SetCustomFieldChoices(film, values));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
    EXPECT_EQ((std::vector<wxString>{"a", "b"}), Choices());
    EXPECT_FALSE(catalog.AddCustomFieldChoice(film, "b"));
    EXPECT_EQ((std::vector<wxString>{"a", "b"}), Choices());

    EXPECT_EQ(-1, catalog.AddCustomField(DefaultCustomFieldName(4), "A10", CUSTOM_FIELD_STRING, 9, 0));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
    const long other = catalog.AddCustomField("Other", "A10", CUSTOM_FIELD_STRING, 9, 0);
    ASSERT_GT(other, 0);
    EXPECT_EQ(PHOTHECA_ERR_NONE, catalog.GetLastError());
    EXPECT_FALSE(catalog.UpdateCustomField(other, DefaultCustomFieldName(4), "A10", 0, 9));
    EXPECT_EQ("Other", catalog.GetCustomFieldName(other));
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
    EXPECT_EQ((std::vector<wxString>{"Trip 'n' back"}), std::vector<wxString>(names.begin(), names.end()));
    for (const char* name : {"Trip 'n' back", "Trip 'n' back  "}) {
        std::unique_ptr<SavedQuery> loaded(catalog.LoadQuery(name));
        ASSERT_NE(nullptr, loaded) << name;
        EXPECT_EQ(name, loaded->GetDescription());
        ASSERT_EQ(1u, loaded->GetCount());
        EXPECT_EQ("O'Brien's", loaded->Item(0).GetValue());
    }
    ASSERT_TRUE(catalog.DeleteQuery("Trip 'n' back "));
    EXPECT_TRUE(catalog.GetQueryNames().IsEmpty());
}

TEST_F(SqlDefinitions, AddingAChoiceIsAChangeThatNeedsWritePermission) {
    ASSERT_TRUE(catalog.AddUser("reader", "r"));
    ASSERT_TRUE(catalog.SetUserPerms("reader", PERM_READ));
    ASSERT_TRUE(catalog.AddUser("writer", "w"));
    ASSERT_TRUE(catalog.SetUserPerms("writer", PERM_READ | PERM_WRITE));
    ASSERT_TRUE(catalog.LoginUser("reader", "r"));
    EXPECT_FALSE(catalog.AddCustomFieldChoice(film, "Velvia"));
    EXPECT_EQ(PHOTHECA_ERR_PERMISSION, catalog.GetLastError());
    ASSERT_TRUE(catalog.LoginUser("writer", "w"));
    EXPECT_TRUE(catalog.AddCustomFieldChoice(film, "Velvia"));
    EXPECT_EQ((std::vector<wxString>{"Velvia"}), Choices());
}

}  // namespace
