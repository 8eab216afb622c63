// Sorting SQL image sets in memory: every sort gives the order of the statement
// SortSelect makes for it, run by SQLite over the same ids, on a catalog full of
// ties (case, equal values, equal dates), empty and missing values, long shared
// beginnings, bytes above ASCII and an id whose entry is gone; for a whole catalog
// (read in one pass over the id range) and for a sparse set (read by bound ids).
#include "catalog/image_set.h"
#include "catalog/query_conditions.h"
#include "sqlstore/sql_image_set.h"
#include "sqlstore/sql_photheca.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<long> Ids(ptImageSet& set) {
    std::vector<long> ids;
    for (long i = 0; i < set.GetCount(); ++i) ids.push_back(set.GetId(i));
    return ids;
}

class SqlSort : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(catalog.Create(dir.File("s.phx"))) << catalog.GetLastErrorText();
        SqlDatabase& db = catalog.Database();
        // 700 entries made by the engine itself: each column cycles through a list
        // of its own length, so that neighbours differ and values repeat.
        Run(db,
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 700), "
            "names(k, v) as (values (0, 'a.jpg'), (1, 'A.JPG'), (2, 'b.jpg'), (3, ''), "
            "(4, 'picture-of-the-harbour-01.jpg'), (5, 'picture-of-the-harbour-02.jpg'), "
            "(6, 'PICTURE-OF-THE-HARBOUR-01.jpg'), (7, char(233) || '.jpg'), "
            "(8, char(201) || '.jpg'), (9, 'picture-of-the-h'), (10, 'picture-of-the-H'), "
            "(11, 'Z')), "
            "dates(k, v) as (values (0, ''), (1, '2020-01-01 12:00:00'), "
            "(2, '2019-12-31 23:59:59'), (3, '2020-01-01 12:00:00'), (4, '2020-01-01 12:00:01')) "
            "insert into imageinfo (imageid, filename, path, volume, type, width, height, "
            "datasize, icdate, imdate, ecdate, emdate, storagetype) "
            "select i, (select v from names where k = i % 12), "
            "(select v from names where k = (i * 5) % 12), "
            "case i % 3 when 0 then '' when 1 then 'Disk' else 'disk' end, "
            "case i % 4 when 0 then 'JPEG' when 1 then 'png' when 2 then 'PNG' else '' end, "
            "(i * 7) % 5, (i * 3) % 7, (i * 13) % 4, "
            "(select v from dates where k = i % 5), (select v from dates where k = (i * 2) % 5), "
            "(select v from dates where k = (i * 3) % 5), "
            "(select v from dates where k = (i * 4) % 5), "
            "case i % 3 when 0 then 'L' when 1 then 'I' else 'F' end from n");
        attr = catalog.AddCustomField("Sort test", "A60", CUSTOM_FIELD_STRING, 10, 0);
        ASSERT_GT(attr, 0) << catalog.GetLastErrorText();
        Run(db,
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 700), "
            "vals(k, v) as (values (0, 'b'), (1, 'B  '), (2, ' a'), (3, ''), (4, '   '), "
            "(5, 'long shared beginning of a value 1'), "
            "(6, 'LONG shared beginning of a value 0'), (7, 'b' || char(9)), (8, null)) "
            "insert into attrvalue (attrid, imageid, value) "
            "select ?, i, (select v from vals where k = i % 9) from n where i % 7 <> 0",
            {attr});
        Run(db,
            "insert into catdef (catid, desc) values (1, 'beach'), (2, 'Beach'), "
            "(3, 'animals'), (4, null), (5, 'Zoo')");
        Run(db,
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 700) "
            "insert into category (catid, imageid) select 1 + (i % 5), i from n where i % 6 <> 0 "
            "union select 5, i from n where i % 4 = 0");
    }

    static void Run(SqlDatabase& db, const char* sql, std::initializer_list<SqlValue> values = {}) {
        ASSERT_EQ(SQLRC_OK, db.Exec(sql, values)) << db.Message().utf8_string();
    }

    // The ids SQLite's own ordering gives for `ids`.
    std::vector<long> Expected(const std::vector<long>& ids, int kind, int field) {
        std::string table = "(select column1 as imageid from (values ";
        for (size_t i = 0; i < ids.size(); ++i)
            table += (i > 0 ? "),(" : "(") + std::to_string(ids[i]);
        table += ")))";
        std::vector<SqlValue> values;
        const std::string sql = sqliteImageSet::SortSelect(table, kind, field, &values);
        EXPECT_FALSE(sql.empty());
        SqlRowList rows;
        EXPECT_EQ(SQLRC_OK, catalog.Database().Exec(sql.c_str(), values, &rows))
            << catalog.Database().Message().utf8_string();
        std::vector<long> order;
        for (const SqlRowMap& row : rows) order.push_back(row.GetLong("imageid"));
        return order;
    }

    lvtest::ScopedTempDir dir;
    sqlitePhotheca catalog;
    long attr = -1;
};

TEST_F(SqlSort, EverySortGivesTheOrderOfItsStatement) {
    std::vector<long> every;
    for (long id = 1; id <= 700; ++id) every.push_back(id);
    std::vector<long> sparse;
    for (long id = 3; id <= 700; id += 11) sparse.push_back(id);
    std::vector<std::pair<int, int>> cases = {{SORT_CUSTOM, static_cast<int>(attr)},
                                              {SORT_CATEGORY, 0}};
    for (int field = QUERY_FIELD_ID; field <= QUERY_FIELD_DELETED; ++field)
        cases.push_back({SORT_GENERAL, field});

    for (const std::vector<long>* ids : {&every, &sparse}) {
        wxArrayLong list;
        for (long id : *ids) list.Add(id);
        sqliteImageSet set(&catalog, "temp99", list);
        // An id of the set whose entry is gone sorts as the statement's NULL row.
        ASSERT_EQ(SQLRC_OK,
                  catalog.Database().Exec("delete from imageinfo where imageid = ?", {(*ids)[5]}));
        for (const auto& [kind, field] : cases) {
            set.Sort(kind, field);
            EXPECT_EQ(Expected(*ids, kind, field), Ids(set))
                << "kind " << kind << " field " << field << ", " << ids->size() << " ids";
        }
    }
}

TEST_F(SqlSort, ASortByAFieldWithoutAnOrderKeepsTheOrder) {
    std::unique_ptr<ptImageSet> set(catalog.GetAllImages());
    ASSERT_NE(nullptr, set);
    set->Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);
    const std::vector<long> sorted = Ids(*set);
    for (const auto& [kind, field] :
         std::vector<std::pair<int, int>>{{SORT_GENERAL, 99}, {SORT_CUSTOM, 777}, {7, 0}}) {
        set->Sort(kind, field);
        EXPECT_EQ(sorted, Ids(*set)) << kind << "/" << field;
        EXPECT_EQ(kind, set->GetSortKind());
    }
}

}  // namespace
