// A sort stopped through its progress report, in both storages: the set keeps
// its order and reports the previous sort; a sort that runs to its end reports
// into one row that stays below its end, and orders as a sort without a report.
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/progress.h"
#include "catalog/xb_photheca.h"
#include "sqlstore/sql_photheca.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a catalog of 5000 entries in either storage and sorts its set under a progress report
// that can answer "stop". StoppingReport plays the progress window and records what the sort tells
// it, while CountingCatalog sits between the set and the storage and counts records still read
// after a stop. Both tests compare the order of ids before and after. The fixture runs once with
// each storage, chosen by its bool parameter.
constexpr int kEntries = 5000;

// Answers "stop" from update `stopAt` on (0: never); keeps what it was told.
class StoppingReport : public ptProgress {
public:
    explicit StoppingReport(int stopAt) : m_stopAt(stopAt) {}
    void Begin(const wxString& title, const wxString&, const std::vector<int>& ranges,
               int flags) override {
        ++begins;
        this->title = title.utf8_string();
        this->ranges = ranges;
        this->flags = flags;
    }
    bool Update(int row, int position, const wxString&) override {
        positions.push_back(position);
        rows.push_back(row);
        // The position was added just above, so the size is the number of this update, counted
        // from 1. With m_stopAt 2 the first update gives 1 < 2 and goes on; the second gives 2 < 2
        // and stops.
        return m_stopAt == 0 || static_cast<int>(positions.size()) < m_stopAt;
    }

    int begins = 0;
    std::string title;
    std::vector<int> ranges;
    int flags = 0;
    std::vector<int> positions;
    std::vector<int> rows;

private:
    int m_stopAt;
};

// Counts the visits of the bulk reads that come after a visit answered "stop":
// each one is a record the storage read for nothing.
struct AfterStop {
    // Stays set once a visit has stopped; only assigning a fresh AfterStop clears it for the next
    // sort.
    bool stopped = false;
    long visits = 0;

    template <class... Args>
    std::function<bool(Args...)> Wrap(const std::function<bool(Args...)>& visit) {
        // The wrapper refers to `visit` and to this object without copying them, so it may be used
        // only during the read it is passed to.
        return [this, &visit](Args... args) {
            // Tested before the visit runs, so the visit that answers "stop" is not counted
            // itself. Answers of go, stop and then one more visit give a count of 1.
            if (stopped) ++visits;
            const bool go = visit(args...);
            stopped = stopped || !go;
            return go;
        };
    }
};

// Puts the counter into a storage's four bulk reads and passes them on. They are virtual, so a
// sort that reads through the base class arrives here; the qualified calls to Storage keep the
// overrides from calling themselves.
template <class Storage>
class CountingCatalog : public Storage {
public:
    explicit CountingCatalog(AfterStop* count) : m_count(count) {}
    void ReadImageField(const wxArrayLong& ids, int field,
                        const std::function<bool(size_t, const ptImageInfo&)>& visit) override {
        Storage::ReadImageField(ids, field, m_count->Wrap(visit));
    }
    void ReadEntryNumbers(const wxArrayLong& ids, int field,
                          const std::function<bool(size_t, long)>& visit) override {
        Storage::ReadEntryNumbers(ids, field, m_count->Wrap(visit));
    }
    void ReadCustomValues(const wxArrayLong& ids, long attrId,
                          const std::function<bool(size_t, const wxString&)>& visit) override {
        Storage::ReadCustomValues(ids, attrId, m_count->Wrap(visit));
    }
    void ReadCategoryMemberships(const wxArrayLong& ids, const wxArrayLong& catIds,
                                 const std::function<bool(size_t, long)>& visit) override {
        Storage::ReadCategoryMemberships(ids, catIds, m_count->Wrap(visit));
    }

private:
    // Not owned. The fixture declares its counter before the catalog, so the counter is destroyed
    // after it.
    AfterStop* m_count;
};

std::vector<long> Ids(ptImageSet& set) {
    std::vector<long> ids;
    for (long i = 0; i < set.GetCount(); ++i) ids.push_back(set.GetId(i));
    return ids;
}

// The parameter picks the storage: true for SQL, false for XBase.
class SortStop : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam())
            catalog = std::make_unique<CountingCatalog<sqlitePhotheca>>(&afterStop);
        else
            catalog = std::make_unique<CountingCatalog<xbPhotheca>>(&afterStop);
        ASSERT_TRUE(catalog->Create(dir.File(GetParam() ? "s.phx" : "s.phb")));
        attr = catalog->AddCustomField("Caption", "A60", CUSTOM_FIELD_STRING, 10, 0);
        const long category = catalog->AddCategory("Harbour", 0);
        const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
        // One transaction holds the 5000 inserts, which spares a commit for each entry.
        catalog->BeginTransaction();
        for (int i = 0; i < kEntries; ++i) {
            auto* values = new CustomValueArray;
            // Every fifth entry has no caption and every odd one no category, so the sorts also
            // meet entries without a value. Entry 0 has none, entry 1 "Boats", entry 3 "fog".
            if (i % 5 != 0) values->Add(new CustomValue(attr, i % 3 == 0 ? "fog" : "Boats"));
            auto* categories = new wxArrayLong;
            if (i % 2 == 0) categories->Add(category);
            // 7919 and 5000 share no factor, so the names run through all numbers from 0 to 4999
            // once, out of step with the ids: entry 1 is p02919.jpg, entry 2 p00838.jpg. A sort by
            // file name thus has real work to do.
            std::unique_ptr<ptImageInfo> info(catalog->CreateImageInfo(
                0, wxString::Format("p%05d.jpg", (i * 7919) % kEntries), "/nowhere", wxString(),
                ImageTypeFromExtension("jpg"), 100 + i % 17, 480, 1000L + i, 0, when, when, when,
                when, values, categories));
            ASSERT_TRUE(catalog->AddImage(info.get(), nullptr, nullptr))
                << catalog->GetLastErrorText();
        }
        catalog->CommitTransaction();
        set.reset(catalog->Query(QueryConditionList(), false, nullptr));
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(kEntries, set->GetCount());
    }
    void TearDown() override {
        // The set came from the catalog's query, so it goes before the catalog is closed.
        set.reset();
        if (catalog) catalog->Close();
    }

    lvtest::ScopedTempDir dir;
    AfterStop afterStop;
    std::unique_ptr<ptPhotheca> catalog;
    std::unique_ptr<ptImageSet> set;
    long attr = -1;
};

TEST_P(SortStop, AStoppedSortKeepsTheOrderAndThePreviousSort) {
    // The widths repeat after 17 entries, so this order differs from the order of ids; a stopped
    // sort that fell back to id order would be noticed.
    set->Sort(SORT_GENERAL, QUERY_FIELD_WIDTH);
    const std::vector<long> before = Ids(*set);
    const struct {
        int kind;
        int field;
    } sorts[] = {{SORT_GENERAL, QUERY_FIELD_FILENAME},
                 {SORT_GENERAL, QUERY_FIELD_DATASIZE},
                 {SORT_CUSTOM, static_cast<int>(attr)},
                 {SORT_CATEGORY, 0}};
    for (const auto& sort : sorts) {
        // 1 stops at the very first update, 2 only after the sort was told once to go on.
        for (int stopAt : {1, 2}) {
            StoppingReport report(stopAt);
            // Without a fresh counter the stop of the previous round would still be set, and the
            // first read of this one would count as a late one.
            afterStop = AfterStop();
            EXPECT_FALSE(set->SortReporting(sort.kind, sort.field, &report))
                << sort.kind << "/" << sort.field;
            EXPECT_EQ(0, afterStop.visits)
                << sort.kind << "/" << sort.field << ": records read after the stop";
            // Since each stopped sort leaves the set as it was, the one order in `before` holds
            // for all the rounds.
            EXPECT_EQ(before, Ids(*set)) << sort.kind << "/" << sort.field;
            EXPECT_EQ(SORT_GENERAL, set->GetSortKind());
            EXPECT_EQ(QUERY_FIELD_WIDTH, set->GetSortField());
            EXPECT_EQ(static_cast<size_t>(stopAt), report.positions.size())
                << "no update after the stop";
        }
    }
}

TEST_P(SortStop, ASortThatRunsToItsEndOrdersAsWithoutAReport) {
    const struct {
        int kind;
        int field;
    } sorts[] = {{SORT_GENERAL, QUERY_FIELD_FILENAME},
                 {SORT_CUSTOM, static_cast<int>(attr)},
                 {SORT_CATEGORY, 0}};
    for (const auto& sort : sorts) {
        set->Sort(sort.kind, sort.field);
        const std::vector<long> expected = Ids(*set);
        // Moves the set away from the expected order, so the reported sort cannot pass by leaving
        // it alone.
        set->Sort(SORT_GENERAL, QUERY_FIELD_ID);
        StoppingReport report(0);
        EXPECT_TRUE(set->SortReporting(sort.kind, sort.field, &report));
        EXPECT_EQ(expected, Ids(*set)) << sort.kind << "/" << sort.field;
        EXPECT_EQ(sort.kind, set->GetSortKind());
        EXPECT_EQ(1, report.begins);
        // The range ends at 5001 while positions go up to 5000 at most, so the row never reaches
        // its end during the sort.
        EXPECT_EQ(std::vector<int>{kEntries + 1}, report.ranges) << "one row, above every step";
        EXPECT_NE(0, report.flags & PROGRESS_AFTER_DELAY);
        EXPECT_FALSE(report.positions.empty()) << sort.kind << "/" << sort.field;
        for (size_t k = 0; k < report.positions.size(); ++k) {
            EXPECT_EQ(0, report.rows[k]);
            EXPECT_LE(report.positions[k], kEntries);
            if (k > 0) {
                // Progress may stand still between two updates but must not run backwards.
                EXPECT_GE(report.positions[k], report.positions[k - 1]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Storages, SortStop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the runs by storage instead of by parameter number.
                             return info.param ? "Sql" : "XBase";
                         });

}  // namespace
