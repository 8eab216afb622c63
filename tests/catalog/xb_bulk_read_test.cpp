// XBase reads of many entries at once (sorting and selecting whole sets): the one-pass
// answers and the short-list answers equal those of the per-entry operations, over a
// catalog with ties, missing and empty values, a memo field and deleted records.
#include "catalog/image_set.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"

#include "test_env.h"
#include "test_helpers.h"
#include "tests/catalog/query_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The XBase storage that, while `perEntry` is set, answers the bulk reads through the
// base class, that is through GetImageInfo, GetStorageType, IsImageDeleted,
// GetCustomValue and IsImageInCategory.
class SwitchableXb : public xbPhotheca {
public:
    using xbPhotheca::xbPhotheca;
    // Read afresh at each call, so a test can switch between the two paths on one open catalog and
    // compare their answers over the same tables. It starts false, so the fixture fills the
    // catalog with the fast reads in place.
    bool perEntry = false;

    void ReadImageField(const wxArrayLong& ids, int field,
                        const std::function<bool(size_t, const ptImageInfo&)>& visit) override {
        // The class name before each call is needed in this and the overrides below: it turns off
        // virtual dispatch. A plain ReadImageField(...) would call this override again without
        // end.
        if (perEntry)
            ptPhotheca::ReadImageField(ids, field, visit);
        else
            xbPhotheca::ReadImageField(ids, field, visit);
    }
    void ReadEntryNumbers(const wxArrayLong& ids, int field,
                          const std::function<bool(size_t, long)>& visit) override {
        if (perEntry)
            ptPhotheca::ReadEntryNumbers(ids, field, visit);
        else
            xbPhotheca::ReadEntryNumbers(ids, field, visit);
    }
    void ReadCustomValues(const wxArrayLong& ids, long attrId,
                          const std::function<bool(size_t, const wxString&)>& visit) override {
        if (perEntry)
            ptPhotheca::ReadCustomValues(ids, attrId, visit);
        else
            xbPhotheca::ReadCustomValues(ids, attrId, visit);
    }
    void ReadSortTexts(const wxArrayLong& ids, bool custom, long field,
                       const std::function<bool(size_t, std::string_view)>& visit) override {
        if (perEntry)
            ptPhotheca::ReadSortTexts(ids, custom, field, visit);
        else
            xbPhotheca::ReadSortTexts(ids, custom, field, visit);
    }
    void ReadCategoryMemberships(const wxArrayLong& ids, const wxArrayLong& catIds,
                                 const std::function<bool(size_t, long)>& visit) override {
        if (perEntry)
            ptPhotheca::ReadCategoryMemberships(ids, catIds, visit);
        else
            xbPhotheca::ReadCategoryMemberships(ids, catIds, visit);
    }
    void ReadDataSizes(const wxArrayLong& ids,
                       const std::function<bool(size_t, long)>& visit) override {
        if (perEntry)
            ptPhotheca::ReadDataSizes(ids, visit);
        else
            xbPhotheca::ReadDataSizes(ids, visit);
    }
};

class XbBulkRead : public ::testing::Test {
protected:
    // The steps build on each other: the query table gives the field and category ids that the
    // fillers use, and the id lists at the end need the ids of all entries added before. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_catalog.Create(m_dir.File("bulk.phb"))) << m_catalog.GetLastErrorText();
        std::string failure;
        ASSERT_TRUE(lvquery::FillQueryTable(m_catalog, &m_table, &failure)) << failure;
        // Fillers with repeating names, widths, dates and values, so that a short list
        // of ids is read through the index; then more deleted records.
        for (int i = 0; i < 30; ++i) {
            auto* values = new CustomValueArray;
            // Gives three states of the field: filler 1 holds "Harbour", filler 4 holds an empty
            // value and filler 0 has no value at all. Sorting must treat empty and missing values
            // alike on both paths.
            if (i % 3 == 1) values->Add(new CustomValue(m_table.place, i % 2 ? "Harbour" : ""));
            if (i % 4 == 0)
                values->Add(new CustomValue(m_table.memo, "memo " + wxString(i % 2 ? "a" : "B")));
            auto* cats = new wxArrayLong;
            if (i % 5 == 0) cats->Add(m_table.sea);
            // A multiple of 10 is also one of 5, so fillers 0, 10 and 20 are in both categories,
            // while 5, 15 and 25 are only in the first.
            if (i % 10 == 0) cats->Add(m_table.hills);
            // Day and second both follow from i % 4, so there are just four different times and
            // many ties: fillers 1, 5 and 9 all get 2 January 2001, 10:00:00, and filler 0 gets 1
            // January, 10:00:30.
            const wxDateTime day(static_cast<wxDateTime::wxDateTime_t>(1 + i % 4), wxDateTime::Jan,
                                 2001, 10, 0, i % 2 ? 0 : 30);
            // The remainders differ from field to field, so that the ties fall on different
            // entries: fillers 0 and 7 share the name F0.jpg but differ in width (0 and 200), and
            // every third filler has no valid picture modification date.
            std::unique_ptr<ptImageInfo> record(m_catalog.CreateImageInfo(
                0, wxString::Format("F%d.jpg", i % 7), i % 2 ? "/f" : "", i % 3 ? "" : "V", 34,
                (i % 5) * 100, 10, i % 4 == 0 ? 0 : 4096, 0, day, i % 3 ? day : wxDateTime(), day,
                day, values, cats));
            ASSERT_TRUE(m_catalog.AddImage(record.get(), nullptr, nullptr));
            // The record was made with id 0, so its id can be taken only after AddImage has given
            // it one.
            m_fillers.push_back(record->GetImageId());
        }
        // Texts in and out of ASCII that fold alike, and values ending in white space
        // other than the blanks that fill a field.
        const struct {
            const char* name;
            const char* place;
        } texts[] = {{"\xc3\x89tang.jpg", "\xc3\x89tang"},
                     {"\xc3\xa9tang.jpg", "\xc3\xa9tang\t"},
                     {"\xc3\x89TANG b.jpg", "Harbour\t"},
                     {"ETANG.jpg", "harbour \r\n"},
                     {"eTang.JPG", "\xc3\x89TANG b"},
                     {"zeta.jpg", "harbour"}};  // ties with the two above once they are trimmed
        for (const auto& text : texts) {
            auto* values = new CustomValueArray;
            // The literals are UTF-8 bytes. Building the wxString straight from char* would
            // convert them by the current locale, and the accented letters could be lost.
            values->Add(new CustomValue(m_table.place, wxString::FromUTF8(text.place)));
            std::unique_ptr<ptImageInfo> record(m_catalog.CreateImageInfo(
                0, wxString::FromUTF8(text.name), wxString::FromUTF8(text.name).Upper(), "", 34, 10,
                10, 0, 0, wxDateTime::Now(), wxDateTime(), wxDateTime::Now(), wxDateTime::Now(),
                values, new wxArrayLong));
            ASSERT_TRUE(m_catalog.AddImage(record.get(), nullptr, nullptr));
            m_fillers.push_back(record->GetImageId());
        }
        // Deleted only now, after all entries are in, so that the ids lie in gaps between live
        // ones. With those that the query table deletes, four ids are deleted.
        ASSERT_TRUE(m_catalog.DeleteImage(m_table.ids[2], false));
        ASSERT_TRUE(m_catalog.DeleteImage(m_fillers[4], false));
        // Runs one past the last id given, and does not leave out the deleted ones, so the list
        // holds ids that have no readable entry.
        for (long id = 1; id <= m_fillers.back() + 1; ++id) m_every.Add(id);
        m_every.Add(999);
        m_every.Add(m_table.ids[0]);  // a repeated id
        m_short.Add(m_fillers[5]);
        m_short.Add(m_table.ids[2]);  // deleted
    }

    // The set's order after the sort, and the errors the sort logged.
    std::pair<std::vector<long>, std::vector<std::string>> Sorted(const wxArrayLong& ids, int kind,
                                                                  int field) {
        // A new set for each call starts from the order of `ids`, so an earlier sort cannot
        // influence how ties fall. The log capture starts after the set is built and so holds the
        // errors of the sort alone.
        ptIdListImageSet set(&m_catalog, ids);
        lvtest::LogCapture log;
        set.Sort(kind, field);
        return {std::vector<long>(set.GetIds().begin(), set.GetIds().end()), log.Errors()};
    }

    // Declared before the catalog because members are destroyed in reverse order: the folder must
    // outlast the tables open in it.
    lvtest::ScopedTempDir m_dir;
    SwitchableXb m_catalog;
    lvquery::QueryTable m_table;
    // Kept in the order of adding, so the tests can pick an entry by its loop number: places 0 to
    // 29 are the numbered fillers, 30 to 35 the six texts.
    std::vector<long> m_fillers;
    wxArrayLong m_every;  // every id that was ever given, one that never was, one twice
    wxArrayLong m_short;  // few enough to be read id by id
};

// The per-entry sort serves as the expected answer for the bulk sort. Both begin with the same
// list, so equal orders also mean that ties were settled in the same way.
TEST_F(XbBulkRead, SortsEqualThoseThroughTheEntriesRecords) {
    struct Case {
        int kind, field;
    } cases[] = {
        {SORT_GENERAL, QUERY_FIELD_FILENAME},
        {SORT_GENERAL, QUERY_FIELD_PATH},
        {SORT_GENERAL, QUERY_FIELD_VOLUME},
        {SORT_GENERAL, QUERY_FIELD_TYPE},
        {SORT_GENERAL, QUERY_FIELD_WIDTH},
        {SORT_GENERAL, QUERY_FIELD_HEIGHT},
        {SORT_GENERAL, QUERY_FIELD_DATASIZE},
        {SORT_GENERAL, QUERY_FIELD_IMAGE_CREATE_DATE},
        {SORT_GENERAL, QUERY_FIELD_IMAGE_MOD_DATE},
        {SORT_GENERAL, QUERY_FIELD_ENTRY_CREATE_DATE},
        {SORT_GENERAL, QUERY_FIELD_ENTRY_MOD_DATE},
        {SORT_GENERAL, QUERY_FIELD_STORAGE_TYPE},
        {SORT_GENERAL, QUERY_FIELD_LOCAL_FILE},
        {SORT_GENERAL, QUERY_FIELD_DELETED},
        {SORT_GENERAL, QUERY_FIELD_ID},
        {SORT_CUSTOM, static_cast<int>(m_table.place)},
        {SORT_CUSTOM, static_cast<int>(m_table.memo)},
        {SORT_CUSTOM, 4242},  // no such field: every value missing
        {SORT_CATEGORY, 0},
    };
    // The long list is meant for the one-pass read and the short one for the read through the
    // index, so each sort has to agree on both routes.
    for (const wxArrayLong* ids : {&m_every, &m_short}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(ids->size()) + " ids, sort " + std::to_string(c.kind) +
                         "/" + std::to_string(c.field));
            m_catalog.perEntry = true;
            const auto expected = Sorted(*ids, c.kind, c.field);
            m_catalog.perEntry = false;
            const auto got = Sorted(*ids, c.kind, c.field);
            EXPECT_EQ(got.first, expected.first);
            EXPECT_EQ(got.second, expected.second) << "the same entries logged as unreadable";
        }
    }
    // The per-entry sort itself sees the ties, the gaps and the deleted records.
    m_catalog.perEntry = true;
    const auto byName = Sorted(m_every, SORT_GENERAL, QUERY_FIELD_FILENAME);
    // Guards against two paths that agree only because neither notices anything: four deleted ids
    // and two that were never given make 6. The repeated id adds none, as its entry exists.
    EXPECT_EQ(byName.second.size(), 6u) << "deleted ids 3, 7, 10, 16, one past the last, 999";
}

// An invalid date must not be formatted, so it gets a word of its own and two missing dates
// compare equal. The ISO text ends at whole seconds; smaller differences do not show.
wxString DateText(const wxDateTime& date) {
    return date.IsValid() ? date.FormatISOCombined() : wxString("none");
}

// The one general field of a record, as text.
wxString FieldText(const ptImageInfo& r, int field) {
    switch (field) {
        case QUERY_FIELD_FILENAME:
            return r.GetFilename();
        case QUERY_FIELD_PATH:
            return r.GetPath();
        case QUERY_FIELD_VOLUME:
            return r.GetVolume();
        case QUERY_FIELD_TYPE:
            return wxString::Format("%d", r.GetImageType());
        case QUERY_FIELD_WIDTH:
            return wxString::Format("%ld", r.GetWidth());
        case QUERY_FIELD_HEIGHT:
            return wxString::Format("%ld", r.GetHeight());
        case QUERY_FIELD_DATASIZE:
            return wxString::Format("%ld", r.GetDataSize());
        case QUERY_FIELD_IMAGE_CREATE_DATE:
            return DateText(r.GetImageCreateDate());
        case QUERY_FIELD_IMAGE_MOD_DATE:
            return DateText(r.GetImageModDate());
        case QUERY_FIELD_ENTRY_CREATE_DATE:
            return DateText(r.GetEntryCreateDate());
        // Takes the entry modification date, the last field of the test's loop. A field added to
        // that loop without a case here would silently be compared by this date.
        default:
            return DateText(r.GetEntryModDate());
    }
}

TEST_F(XbBulkRead, FieldValuesAndDataSizesEqualThoseOfTheRecords) {
    for (const wxArrayLong* ids : {&m_every, &m_short}) {
        SCOPED_TRACE(std::to_string(ids->size()) + " ids");
        // Counts through the field codes, so it relies on those from the filename to the entry
        // modification date following one another without a gap.
        for (int field = QUERY_FIELD_FILENAME; field <= QUERY_FIELD_ENTRY_MOD_DATE; ++field) {
            SCOPED_TRACE(field);
            // Keyed by place in the list and not by id, so that both places of the repeated id are
            // kept apart.
            std::map<size_t, wxString> seen[2];  // fast, per entry
            for (int perEntry = 0; perEntry < 2; ++perEntry) {
                m_catalog.perEntry = perEntry != 0;
                m_catalog.ReadImageField(*ids, field, [&](size_t i, const ptImageInfo& r) {
                    EXPECT_EQ(r.GetImageId(), (*ids)[i]);
                    // emplace reports false when the place is already there, so a read that visits
                    // one place twice fails here, even if both visits carry the same value.
                    EXPECT_TRUE(seen[perEntry].emplace(i, FieldText(r, field)).second) << i;
                    return true;
                });
            }
            // An id without a visit leaves no key, so equal maps also mean that both paths passed
            // over the same places.
            EXPECT_EQ(seen[0], seen[1]);
        }
        m_catalog.perEntry = true;
        const std::vector<std::optional<long>> expected = m_catalog.GetImageDataSizes(*ids);
        m_catalog.perEntry = false;
        EXPECT_EQ(m_catalog.GetImageDataSizes(*ids), expected);
    }
    // Fixed numbers besides the comparison, since two paths that were wrong in the same way would
    // still be equal. The flag is false here, so this is the bulk read; the six places without a
    // size are the ids that the name sort logs as errors.
    const std::vector<std::optional<long>> sizes = m_catalog.GetImageDataSizes(m_every);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), std::nullopt), 6);
    EXPECT_EQ(sizes.back(), 8000) << "the repeated id";
}

// Another program may leave white space other than the fill at the end of a value; the
// entries' own reads take it off, and so must the one-pass sort.
TEST_F(XbBulkRead, ValuesEndingInWhiteSpaceFromAnotherProgramSortAsTheEntriesReadThem) {
    // Closed before the tables are opened a second time below, so that the catalog does not work
    // on them meanwhile and reads the changed values when it is opened again.
    ASSERT_TRUE(m_catalog.Close());
    const std::vector<std::string> endings = {"\t", " \r\n", "\f"};
    std::size_t changed = 0;
    {
        // The block ends the second use of the files before the catalog reopens them.
        xbXBase env;
        xbDbf table(&env);
        ASSERT_EQ(XB_NO_ERROR, table.OpenDatabase(m_dir.File("bulk_attrvalue")));
        // The indexes are kept as that program keeps them.
        std::vector<std::unique_ptr<xbNdx>> indexes;
        for (const char* name : {"bulk_attrvalue0", "bulk_attrvalue1", "bulk_attrvalue2"}) {
            indexes.push_back(std::make_unique<xbNdx>(&table));
            ASSERT_EQ(XB_NO_ERROR, indexes.back()->OpenIndex(m_dir.File(name)));
        }
        // Record numbers start at 1 and the physical count includes records marked deleted, hence
        // the upper bound is inclusive and the deleted mark is tested for each record.
        for (long n = 1; n <= table.PhysicalNoOfRecords(); ++n) {
            ASSERT_EQ(XB_NO_ERROR, table.GetRecord(n));
            if (table.RecordDeleted() ||
                std::atol(table.GetField("ATTRID").c_str()) != m_table.place)
                continue;
            std::string value = table.GetField("VALUE");
            // Takes off the blanks that fill the field, so the new ending stands right after the
            // text. For "Harbour   " the last other character is at 6 and the cut is at 7; for a
            // field of blanks npos + 1 wraps to 0 and the value becomes empty.
            value.erase(value.find_last_not_of(' ') + 1);
            if (value.empty()) continue;
            // The counter moves only when a value is changed, so the endings take turns: first the
            // tab, then blank, return and newline, then the form feed, then the tab again.
            ASSERT_EQ(XB_NO_ERROR,
                      table.PutField("VALUE", value + endings[changed++ % endings.size()]));
            ASSERT_EQ(XB_NO_ERROR, table.PutRecord(n));
        }
        // The indexes hold a pointer to the table, so they go before it is closed.
        indexes.clear();
        table.CloseDatabase();
    }
    // Keeps the test from passing on too few changed rows. Fillers 1, 7, 13, 19 and 25 and the six
    // texts already make 11, and ten are enough for each ending to occur at least three times.
    ASSERT_GE(changed, 10u);
    ASSERT_TRUE(m_catalog.Open(m_dir.File("bulk.phb"))) << m_catalog.GetLastErrorText();
    m_catalog.perEntry = true;
    const auto expected = Sorted(m_every, SORT_CUSTOM, static_cast<int>(m_table.place));
    m_catalog.perEntry = false;
    const auto got = Sorted(m_every, SORT_CUSTOM, static_cast<int>(m_table.place));
    EXPECT_EQ(got.first, expected.first);
}

TEST_F(XbBulkRead, RecordsMarkedDeletedByAnotherProgramCountWhileTheIndexFindsThem) {
    // Another program marks records deleted and leaves their keys for a later pack:
    // an entry's record, a value, a memo and a category membership.
    const std::string prefix = m_dir.File("bulk_");
    ASSERT_TRUE(m_catalog.Close());
    // Loop number 8 is a multiple of 4, so this filler has a memo; by the same rules filler 1 has
    // "Harbour", filler 12 a memo and filler 10 both categories.
    const long marked = m_fillers[8];  // an entry with a memo
    const long valueOf = m_fillers[1];
    const long memoOf = m_fillers[12];
    const long memberOf = m_fillers[10];
    struct Mark {
        const char* table;
        const char* field;
        long id;
        // Needed where one entry can have several rows in a table: filler 10 has a row for each of
        // its two categories, and only the one for the first is to be marked.
        const char* second;  // another field that must hold `secondId`, or null
        long secondId;
    } marks[] = {
        {"imageinfo", "IMAGEID", marked, nullptr, 0},
        {"attrvalue", "IMAGEID", valueOf, "ATTRID", m_table.place},
        {"attrvalue", "IMAGEID", memoOf, "ATTRID", m_table.memo},
        {"category", "IMAGEID", memberOf, "CATID", m_table.sea},
    };
    for (const Mark& mark : marks) {
        SCOPED_TRACE(mark.table);
        xbXBase env;
        xbDbf table(&env);
        ASSERT_EQ(XB_NO_ERROR, table.OpenDatabase(prefix + mark.table));
        bool found = false;
        // Stops as soon as a match is found, before another record is read, so the matching record
        // is still the current one for DeleteRecord below.
        for (long n = 1; n <= table.PhysicalNoOfRecords() && !found; ++n) {
            ASSERT_EQ(XB_NO_ERROR, table.GetRecord(n));
            // Records already deleted are passed over, or the mark could land on one of them and
            // change nothing. The null test comes before the second GetField, so that no null name
            // is passed on.
            found = !table.RecordDeleted() &&
                    std::atol(table.GetField(mark.field).c_str()) == mark.id &&
                    (mark.second == nullptr ||
                     std::atol(table.GetField(mark.second).c_str()) == mark.secondId);
        }
        ASSERT_TRUE(found);
        // No index is opened with the table here, unlike in the test above, so the record's keys
        // stay behind in the index files.
        ASSERT_EQ(XB_NO_ERROR, table.DeleteRecord());
        table.CloseDatabase();
    }
    ASSERT_TRUE(m_catalog.Open(m_dir.File("bulk.phb"))) << m_catalog.GetLastErrorText();
    m_catalog.perEntry = true;
    // These checks pin down what the per-entry operations answer before the bulk reads are held to
    // it. The rules differ by table: the marked entry is still returned though it counts as
    // deleted, the marked value is still found, but the marked membership no longer counts.
    std::unique_ptr<ptImageInfo> record(m_catalog.GetImageInfo(marked));
    ASSERT_NE(record, nullptr) << "the index still finds the marked record";
    EXPECT_TRUE(m_catalog.IsImageDeleted(marked));
    wxString value;
    ASSERT_TRUE(m_catalog.GetCustomValue(valueOf, m_table.place, value));
    ASSERT_FALSE(m_catalog.IsImageInCategory(memberOf, m_table.sea));

    struct Case {
        int kind, field;
    } cases[] = {
        {SORT_GENERAL, QUERY_FIELD_FILENAME},
        {SORT_GENERAL, QUERY_FIELD_WIDTH},
        {SORT_GENERAL, QUERY_FIELD_STORAGE_TYPE},
        {SORT_GENERAL, QUERY_FIELD_DELETED},
        {SORT_CUSTOM, static_cast<int>(m_table.place)},
        {SORT_CUSTOM, static_cast<int>(m_table.memo)},
        {SORT_CATEGORY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.field));
        m_catalog.perEntry = true;
        const auto expected = Sorted(m_every, c.kind, c.field);
        m_catalog.perEntry = false;
        // Compares order and logged errors together, so an entry left out or reported by one path
        // alone fails even when the order agrees.
        EXPECT_EQ(Sorted(m_every, c.kind, c.field), expected);
    }
    m_catalog.perEntry = true;
    const std::vector<std::optional<long>> expected = m_catalog.GetImageDataSizes(m_every);
    m_catalog.perEntry = false;
    EXPECT_EQ(m_catalog.GetImageDataSizes(m_every), expected);
}

}  // namespace
