// Tests of catalog/image_set.h: counting, searching, sorting and category filtering
// of image sets over the fake storage.
#include "catalog/image_set.h"

#include "catalog/image_info.h"

#include "test_env.h"
#include "test_helpers.h"
#include "tests/catalog/contract/fake_photheca.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <memory>
#include <vector>

namespace {

// Tests sets of images over the fake catalog: id lists, the set of all images and the set that
// walks records by position. Each test fills the catalog through Add, which returns the new
// entry's id, and then compares the order of ids in a set with the order expected from the
// entries' names, values, dates and categories. Some tests mark an entry as unreadable to see how
// searching and sorting get past it.
class ImageSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.File("sets.phb");
        ASSERT_TRUE(m_catalog.Create(m_path));
        m_field = m_catalog.GetCustomFieldId("Location");
        m_beach = m_catalog.AddCategory("beach", 0);
        m_animals = m_catalog.AddCategory("Animals", 0);
    }
    void TearDown() override {
        m_catalog.Close();
        DeleteFakePhothecaFiles(m_path);
    }
    long Add(const wxString& name, int type = 34, long width = 100, const wxString& value = "",
             std::vector<long> categories = {}, int day = 1, bool stored = false) {
        auto* values = new CustomValueArray;
        // An empty text means that the entry has no value for the field at all, which the custom
        // sort relies on for its "missing" case.
        if (!value.empty()) values->Add(new CustomValue(m_field, value));
        auto* cats = new wxArrayLong;
        for (long c : categories) cats->Add(c);
        // One day serves for all four dates of the entry.
        const wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Jan, 2000);
        std::unique_ptr<ptImageInfo> record(m_catalog.CreateImageInfo(
            0, name, "/p", "", type, width, 10, 10, 0, date, date, date, date, values, cats));
        wxMemoryInputStream data("d", 1);
        // Passing image data makes the entry a stored one; with null it stays a local file. The
        // sort by storage type needs both kinds.
        EXPECT_TRUE(m_catalog.AddImage(record.get(), stored ? &data : nullptr, nullptr));
        return record->GetImageId();
    }
    std::vector<long> Ids(ptImageSet& set) {
        std::vector<long> ids;
        for (long p = 0; p < set.GetCount(); ++p) ids.push_back(set.GetId(p));
        return ids;
    }

    lvtest::ScopedTempDir m_folder;
    std::string m_path;
    FakePhotheca m_catalog{FAKE_LOCAL};
    long m_field = 0, m_beach = 0, m_animals = 0;
};

TEST_F(ImageSetTest, IdListSetCountsFindsAndReadsPositions) {
    const long a = Add("a.jpg");
    const long b = Add("b.jpg");
    wxArrayLong ids;
    ids.Add(b);
    ids.Add(a);
    // The repeated id stays in the set, which then has three positions for two images.
    ids.Add(b);
    ptIdListImageSet set(&m_catalog, ids);
    EXPECT_EQ(set.GetPhotheca(), &m_catalog);
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.IndexOf(b), 0) << "the first occurrence";
    EXPECT_EQ(set.IndexOf(a + 100), -1);
    EXPECT_FALSE(set.Contains(a + 100));
    EXPECT_TRUE(set.Contains(a));
    std::unique_ptr<ptImageInfo> second(set.GetImageInfo(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetImageId(), a);
    // The position equal to the count is already outside the set and gives null.
    EXPECT_EQ(set.GetImageInfo(3), nullptr);
    EXPECT_EQ(set.GetSortKind(), SORT_NONE);
    EXPECT_EQ(set.GetSortField(), 0);
    EXPECT_TRUE(set.CanSort());
}

TEST_F(ImageSetTest, FindNextStartsAtStartAndSkipsUnreadableRecords) {
    const long a = Add("a.jpg");
    const long b = Add("b.jpg");
    const long c = Add("c.png");
    std::unique_ptr<ptImageSet> set(m_catalog.GetAllImages());
    QueryConditionList jpg;
    jpg.Parse("0|0|10|1|.jpg\n");
    QueryConditionList none;
    none.Parse("0|0|2|1|zzz\n");
    // A list without conditions matches every readable record, so a search returns its own start
    // position.
    const QueryConditionList all;
    EXPECT_EQ(set->FindNext(jpg, 0), 0);
    EXPECT_EQ(set->FindNext(jpg, 1), 1);
    // Position 2 holds the .png file, so nothing matches and the result is the count, 3. That
    // value means "not found", also for a start beyond the end.
    EXPECT_EQ(set->FindNext(jpg, 2), 3);
    EXPECT_EQ(set->FindNext(none, 0), 3);
    EXPECT_EQ(set->FindNext(all, 2), 2);
    EXPECT_EQ(set->FindNext(all, 3), 3);
    EXPECT_EQ(set->FindNext(all, 9), 3);
    m_catalog.SetUnreadable(a);
    // The first entry's name would match, but it can't be read, so the search moves on to position
    // 1.
    EXPECT_EQ(set->FindNext(jpg, 0), 1);
    (void)b;
    (void)c;
}

TEST_F(ImageSetTest, SortsByEachKindWithImageIdBreakingTies) {
    // Ids rise in the order of these calls, which is the order expected wherever entries tie.
    const long cJpg = Add("C.jpg", 34, 300, "10", {m_beach}, 3);
    const long aJpg = Add("a.jpg", 52, 100, "", {}, 1, true);
    const long bJpg = Add("b.JPG", 21, 200, "9", {m_animals}, 2);
    const long aJpg2 = Add("a.jpg", 69, 100, "Alpha", {m_beach, m_animals}, 2);
    std::unique_ptr<ptImageSet> set(m_catalog.GetAllImages());
    struct Case {
        int kind, field;
        std::vector<long> order;
    } cases[] = {
        {SORT_GENERAL, QUERY_FIELD_FILENAME, {aJpg, aJpg2, bJpg, cJpg}},
        {SORT_GENERAL, QUERY_FIELD_ID, {cJpg, aJpg, bJpg, aJpg2}},
        // by the type's name, not its code: GIF (21), JPEG (34), PNG (52), TIF (69)
        {SORT_GENERAL, QUERY_FIELD_TYPE, {bJpg, cJpg, aJpg, aJpg2}},
        {SORT_GENERAL, QUERY_FIELD_WIDTH, {aJpg, aJpg2, bJpg, cJpg}},
        {SORT_GENERAL, QUERY_FIELD_IMAGE_CREATE_DATE, {aJpg, bJpg, aJpg2, cJpg}},
        {SORT_GENERAL, QUERY_FIELD_STORAGE_TYPE, {cJpg, bJpg, aJpg2, aJpg}},
        {SORT_GENERAL, 99, {cJpg, aJpg, bJpg, aJpg2}},
        // missing values first (empty text), then as text without case: 10 before 9
        {SORT_CUSTOM, static_cast<int>(m_field), {aJpg, cJpg, bJpg, aJpg2}},
        // first category in name order (Animals, beach); none last
        {SORT_CATEGORY, 0, {bJpg, aJpg2, cJpg, aJpg}},
    };
    // One set is sorted again and again, so ties can't lean on the order it had before. By width,
    // the two entries of 100 come out lower id first; the unknown field 99 makes all entries equal
    // and gives plain id order, although the case before it left another one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.field));
        set->Sort(c.kind, c.field);
        EXPECT_EQ(Ids(static_cast<ptIdListImageSet&>(*set)), c.order);
        EXPECT_EQ(set->GetSortKind(), c.kind);
        EXPECT_EQ(set->GetSortField(), c.field);
    }
    // Kind 0 keeps the last order and still reports kind 0.
    set->Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);
    // The field number is recorded as well, even though nothing is sorted by it.
    set->Sort(SORT_NONE, 7);
    EXPECT_EQ(Ids(static_cast<ptIdListImageSet&>(*set)),
              (std::vector<long>{aJpg, aJpg2, bJpg, cJpg}));
    EXPECT_EQ(set->GetSortKind(), SORT_NONE);
    EXPECT_EQ(set->GetSortField(), 7);
}

TEST_F(ImageSetTest, AnEntryThatCannotBeReadSortsAsEmptyAndIsLogged) {
    const long b = Add("b.jpg");
    const long a = Add("a.jpg");
    const long c = Add("c.jpg");
    // The set still lists this entry; only reading its record fails.
    m_catalog.SetUnreadable(c);
    std::unique_ptr<ptImageSet> set(m_catalog.GetAllImages());
    lvtest::LogCapture log;
    set->Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);
    // By its real name it would be last. With no record it counts as an empty name and comes
    // first.
    EXPECT_EQ(Ids(static_cast<ptIdListImageSet&>(*set)), (std::vector<long>{c, a, b}));
    // One message for the whole sort, however many comparisons the entry takes part in.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              wxString::Format("Unable to get image info for image id %010ld", c).utf8_string());
}

TEST_F(ImageSetTest, CategoryFilterKeepsTheSetsOrder) {
    const long a = Add("a.jpg", 34, 100, "", {m_beach});
    const long b = Add("b.jpg", 34, 100, "", {m_animals});
    const long c = Add("c.jpg", 34, 100, "", {m_beach, m_animals});
    // The reverse of id order, so that a filter returning ids in catalog order would be noticed.
    wxArrayLong order;
    order.Add(c);
    order.Add(b);
    order.Add(a);
    ptIdListImageSet set(&m_catalog, order);
    wxArrayLong ids;
    // Left over on purpose: the filter must replace the list's content, not add to it.
    ids.Add(12345);
    EXPECT_EQ(set.GetIdsInCategory(m_beach, ids), 2);
    EXPECT_EQ(std::vector<long>(ids.begin(), ids.end()), (std::vector<long>{c, a}));
    // Category -1 stands for no filter and returns the whole set.
    EXPECT_EQ(set.GetIdsInCategory(-1, ids), 3);
    EXPECT_EQ(std::vector<long>(ids.begin(), ids.end()), (std::vector<long>{c, b, a}));
    const long empty = m_catalog.AddCategory("empty", 0);
    EXPECT_EQ(set.GetIdsInCategory(empty, ids), 0);
    EXPECT_TRUE(ids.IsEmpty());

    // The base filter asks the catalog id by id and gives the same answer.
    class PlainSet : public ptIdListImageSet {
    public:
        using ptIdListImageSet::ptIdListImageSet;
        // Goes past the id list's own override to reach the base version.
        long GetIdsInCategory(long catId, wxArrayLong& out) override {
            return ptImageSet::GetIdsInCategory(catId, out);
        }
    } plain(&m_catalog, order);
    EXPECT_EQ(plain.GetIdsInCategory(m_animals, ids), 2);
    EXPECT_EQ(std::vector<long>(ids.begin(), ids.end()), (std::vector<long>{c, b}));
}

TEST_F(ImageSetTest, AllRecordsSetWalksPositions) {
    const long a = Add("a.jpg");
    const long b = Add("b.jpg");
    xbAllImagesSet set(&m_catalog);
    EXPECT_EQ(set.GetCount(), 2);
    // This set knows records only by position, so it has no id to give and can't find one, yet
    // Contains still answers for an id.
    EXPECT_EQ(set.GetId(0), -1);
    EXPECT_EQ(set.IndexOf(a), -1);
    EXPECT_FALSE(set.CanSort());
    EXPECT_TRUE(set.Contains(b));
    EXPECT_FALSE(set.Contains(b + 1));
    std::unique_ptr<ptImageInfo> second(set.GetImageInfo(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetImageId(), b);
    set.Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);
    // The kind is recorded although the set says it can't be sorted.
    EXPECT_EQ(set.GetSortKind(), SORT_GENERAL);
    wxArrayLong ids;
    // Neither entry was put in a category, so the filter finds none.
    EXPECT_EQ(set.GetIdsInCategory(m_beach, ids), 0);
}

}  // namespace
