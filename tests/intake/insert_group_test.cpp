// A batch insert commits its entries in groups: another connection sees them
// group by group, and a program killed in the middle of a group loses that
// group's entries but no file: "Remove image files after insert" removes a
// file only once the group holding its entry is committed.
#include "app/meta_data_maps.h"
#include "intake/insert_pipeline.h"
#include "sqlstore/sql_photheca.h"

#include "catalog_fixture.h"
#include "intake_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace intaketest;

namespace {

// Runs `before` with the number of the file about to be stored (1, 2, ...).
class CountingHooks : public InsertFileHooks {
public:
    explicit CountingHooks(std::function<void(int)> before) : m_before(std::move(before)) {}
    void BeforeStore(const wxString&) override { m_before(++m_calls); }

private:
    std::function<void(int)> m_before;
    int m_calls = 0;
};

// Inserts `files` into `catalog` with the data stored and the files removed.
size_t InsertAll(ptPhotheca* catalog, const wxArrayString& files, unsigned workers,
                 InsertFileHooks& hooks) {
    MetaDataMapList maps;
    int state = METADATA_IGNORE;
    MetaDataApplier applier(catalog, &maps, &state, [](const wxString&, int* s) { *s = 0; });
    InsertFileOptions options;
    options.copyFiles = true;
    options.removeFiles = true;
    options.ignoreMetaData = true;
    bool cancel = false;
    size_t added = 0;
    InsertBatch batch(files, catalog->GetThumbDimensions(), workers);
    for (size_t i = 0; i < files.size() && !cancel; ++i)
        added += batch.Insert(i, catalog, options, hooks, applier, &cancel) ? 1 : 0;
    return added;
}

class InsertGroups : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = dir.File("g" + std::to_string(10 + i) + ".png");
            ASSERT_TRUE(MakePicture(path, "PNG", 40 + i, 30));
            files.Add(wxString::FromUTF8(path));
        }
    }
    // The entries' file names and storage letters as sqlite3 reads them.
    std::map<std::string, std::string> Entries() {
        std::map<std::string, std::string> entries;
        std::istringstream rows(SqliteRows(
            catalog.path, "select filename, storagetype from imageinfo where imageid <> 0"));
        std::string row;
        while (std::getline(rows, row)) {
            const size_t bar = row.find('|');
            if (bar != std::string::npos) entries[row.substr(0, bar)] = row.substr(bar + 1);
        }
        return entries;
    }

    static constexpr int kFiles = 12;
    lvtest::ScopedTempDir dir;
    lvtest::TestCatalog catalog{lvtest::Storage::Sql};
    wxArrayString files;
};

TEST_P(InsertGroups, AKillInTheMiddleOfAGroupLosesNoFile) {
    constexpr int kKilledAt = 7;  // the seventh file is about to be stored
    catalog.photheca->Close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlitePhotheca writer;
        if (!writer.Open(wxString::FromUTF8(catalog.path))) ::_exit(3);
        CountingHooks hooks([](int call) {
            if (call == kKilledAt) ::raise(SIGKILL);
        });
        InsertAll(&writer, files, GetParam(), hooks);
        ::_exit(4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    const std::map<std::string, std::string> entries = Entries();
    EXPECT_LT(entries.size(), static_cast<size_t>(kKilledAt));
    int committed = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "g" + std::to_string(10 + i) + ".png";
        SCOPED_TRACE(name);
        const auto entry = entries.find(name);
        const bool kept = wxFileName::FileExists(wxString::FromUTF8(dir.File(name)));
        if (!kept) {
            ASSERT_NE(entry, entries.end()) << "removed without a committed entry";
            EXPECT_EQ(entry->second, "I");
        }
        // The committed entries are the first files of the list.
        if (entry != entries.end()) {
            EXPECT_EQ(committed, i);
            ++committed;
        }
    }
}

// Another connection sees the entries at each group's commit: never more than
// were inserted, and not one commit per entry; the files of a group go with
// its commit.
TEST_P(InsertGroups, AnotherConnectionSeesEachCommittedGroup) {
    sqlitePhotheca other;
    ASSERT_TRUE(other.Open(wxString::FromUTF8(catalog.path))) << other.GetLastErrorText();
    long largestLag = 0;
    CountingHooks hooks([&](int call) {
        const long inserted = call - 1;
        const long seen = other.GetImageCount();
        EXPECT_LE(seen, inserted);
        largestLag = std::max(largestLag, inserted - seen);
        // A file whose entry the other connection cannot see yet is still there.
        for (long i = seen; i < inserted; ++i)
            EXPECT_TRUE(wxFileName::FileExists(files[static_cast<size_t>(i)])) << i;
    });
    lvtest::LogCapture log;
    EXPECT_EQ(InsertAll(catalog.photheca.get(), files, GetParam(), hooks),
              static_cast<size_t>(kFiles));
    EXPECT_GT(largestLag, 0);  // not one commit per entry
    EXPECT_EQ(other.GetImageCount(), kFiles);
    EXPECT_EQ(Entries().size(), static_cast<size_t>(kFiles));
    for (const wxString& file : files) EXPECT_FALSE(wxFileName::FileExists(file)) << file;
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Roads, InsertGroups, ::testing::Values(1u, 3u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return info.param == 1 ? std::string("OneAtATime")
                                                    : std::string("ReadAhead");
                         });

}  // namespace
