// The SQL image record: setters that change nothing leave no trace, copies
// share until one changes, and lists come from the catalog on first use.
#include "catalog/vocabulary.h"
#include "sqlstore/sql_image_info.h"
#include "sqlstore/sql_photheca.h"

#include "sql_test_support.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One stored entry with known contents: file name a.jpg, Oslo in one custom field and the category
// beach. The tests change records in memory and do not write them back, so each Read starts from
// the same contents.
class SqlRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(catalog.Create(dir.File("r.phx"))) << catalog.GetLastErrorText();
        place = catalog.GetCustomFieldId(DefaultCustomFieldName(3));
        cat = catalog.AddCategory("beach", 0);
        id = sqltest::AddEntry(catalog, "a.jpg", {{place, "Oslo"}}, nullptr, {cat});
    }
    // Gives a new record that the caller owns, typed as the SQL class because the flags and
    // sharing checked here are reached through it. The result is null if the catalog returns
    // another type.
    std::unique_ptr<sqliteImageInfo> Read() {
        return std::unique_ptr<sqliteImageInfo>(
            dynamic_cast<sqliteImageInfo*>(catalog.GetImageInfo(id)));
    }

    lvtest::ScopedTempDir dir;
    sqlitePhotheca catalog;
    long place = -1, cat = -1, id = -1;
};

TEST_F(SqlRecord, OnlyRealChangesRaiseTheirFlag) {
    struct Case {
        const char* what;
        std::function<void(sqliteImageInfo&)> change;
        int flags;
    };
    // Trailing blanks do not count as a change: "a.jpg   " equals the stored "a.jpg" and leaves
    // the flags at 0. SetEntryModDate differs from the other setters here: it raises the general
    // flag even when given the date the record already has.
    const Case cases[] = {
        {"same name with blanks", [](sqliteImageInfo& r) { r.SetFilename("a.jpg   "); }, 0},
        {"new name with blanks", [](sqliteImageInfo& r) { r.SetFilename("b.jpg  "); },
         IMAGE_CHANGED_GENERAL},
        {"same width", [](sqliteImageInfo& r) { r.SetWidth(640); }, 0},
        {"new width", [](sqliteImageInfo& r) { r.SetWidth(641); }, IMAGE_CHANGED_GENERAL},
        {"same date", [](sqliteImageInfo& r) { r.SetEntryModDate(r.GetEntryModDate()); },
         IMAGE_CHANGED_GENERAL},
        {"same value with blanks",
         [this](sqliteImageInfo& r) { r.SetCustomValue(place, "Oslo  "); }, 0},
        {"new value", [this](sqliteImageInfo& r) { r.SetCustomValue(place, "Bergen "); },
         IMAGE_CHANGED_VALUES},
        {"category already held", [this](sqliteImageInfo& r) { r.AddCategory(cat); }, 0},
        {"category not held", [](sqliteImageInfo& r) { r.RemoveCategory(999); }, 0},
        {"category removed", [this](sqliteImageInfo& r) { r.RemoveCategory(cat); },
         IMAGE_CHANGED_CATEGORIES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each case, as a flag raised by one change would otherwise still be set
        // in the next.
        std::unique_ptr<sqliteImageInfo> record = Read();
        ASSERT_NE(nullptr, record);
        EXPECT_FALSE(record->IsModified());
        c.change(*record);
        // The whole flag value is compared, so a setter that also raises the flag of another group
        // fails.
        EXPECT_EQ(c.flags, record->GetChangeFlags());
    }
    // The flags alone do not show what was stored. A replaced file name or value loses its
    // trailing blanks, so "Bergen  " reads back as "Bergen".
    std::unique_ptr<sqliteImageInfo> record = Read();
    record->SetFilename("b.jpg  ");
    EXPECT_EQ("b.jpg", record->GetFilename());
    record->SetCustomValue(place, "Bergen  ");
    wxString value;
    ASSERT_TRUE(record->GetCustomValue(place, value));
    EXPECT_EQ("Bergen", value);
    // The entry has no value for this field yet, so one is added instead of replaced.
    record->SetCustomValue(catalog.GetCustomFieldId(DefaultCustomFieldName(0)), "new  ");
    ASSERT_TRUE(record->GetCustomValue(catalog.GetCustomFieldId(DefaultCustomFieldName(0)), value));
    EXPECT_EQ("new  ", value);  // a new value is kept as given
}

TEST_F(SqlRecord, CopiesShareUntilOneChanges) {
    std::unique_ptr<sqliteImageInfo> original = Read();
    // The copy and the original use the same data until a setter really changes something.
    sqliteImageInfo copy(*original);
    EXPECT_TRUE(copy.IsShared());
    copy.SetFilename("a.jpg ");  // no change: still shared
    EXPECT_TRUE(copy.IsShared());
    // The copy takes data of its own before the change, so both the new value and its flag stay
    // out of the original, which still reads Oslo.
    copy.SetCustomValue(place, "Paris");
    EXPECT_FALSE(copy.IsShared());
    EXPECT_TRUE(copy.IsValuesModified());
    EXPECT_FALSE(original->IsModified());
    wxString value;
    ASSERT_TRUE(original->GetCustomValue(place, value));
    EXPECT_EQ("Oslo", value);
}

TEST_F(SqlRecord, ListsComeFromTheCatalogOnFirstUseAndAfterAReset) {
    std::unique_ptr<sqliteImageInfo> record = Read();
    EXPECT_TRUE(record->IsInCategory(cat));
    ASSERT_EQ(1u, record->GetCustomValues()->GetCount());
    // A null list drops the loaded one and marks the values as modified. The next GetCustomValues
    // fetches the stored value again, and that load does not clear the flag.
    record->SetCustomValues(nullptr);  // loaded again on next use
    EXPECT_EQ(1u, record->GetCustomValues()->GetCount());
    EXPECT_TRUE(record->IsValuesModified());

    sqliteImageInfo loose;  // no catalog: empty lists
    // Even without a catalog the getters return a list object, not null, and asking for it does
    // not mark the record as modified.
    EXPECT_EQ(0u, loose.GetCustomValues()->GetCount());
    EXPECT_EQ(0u, loose.GetCategories()->GetCount());
    EXPECT_FALSE(loose.IsModified());
}

}  // namespace
