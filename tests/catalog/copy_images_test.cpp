// The one loop that copies entries between catalogs (ptPhotheca::CopyImagesFrom with
// options): its report, Cancel part way, a move, the shown category, a copy into the
// source itself, the locks it holds and the failures it lists.
#include "catalog/image_info.h"
#include "catalog/photheca.h"

#include "recording_progress.h"
#include "test_env.h"
#include "tests/catalog/contract/fake_photheca.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the locks the catalog holds whenever an entry is added.
class LockWatch : public FakePhotheca {
public:
    using FakePhotheca::FakePhotheca;
    // The lock state is noted before the failure check, so an add that is made to fail is counted
    // too.
    bool AddImage(ptImageInfo* info, wxInputStream* imageData, wxInputStream* thumbnail) override {
        locked.push_back(IsLocked());
        if (failOn == info->GetFilename()) {
            // The text set here is what the failure test later expects to find, word for word, in
            // the copy's list of failures.
            SetError(PHOTHECA_ERR_IO, "disk full while adding " + info->GetFilename());
            return false;
        }
        return FakePhotheca::AddImage(info, imageData, thumbnail);
    }
    // One element for each AddImage call, in call order, including the adds SetUp makes to fill
    // the source.
    std::vector<bool> locked;
    // The file name whose add fails. While it is empty, only a record with an empty file name
    // would match.
    wxString failOn;
};

// Each test copies out of a source with five entries, img0.jpg to img4.jpg, all in category "Sea".
// The source runs in local mode and the target in shared mode, so a copy between them also crosses
// the two kinds of storage. "Sea" is not set up in the target, so a copy that keeps its category
// has to bring the name along.
class CopyImagesTest : public ::testing::Test {
protected:
    // Must work more than once on the same object, since the table test calls it again for each
    // case. The target's lock list is therefore emptied here.
    void SetUp() override {
        m_target.locked.clear();
        ASSERT_TRUE(m_source.Create(m_folder.File("source.phb")));
        ASSERT_TRUE(m_target.Create(m_folder.File("target.phx")));
        const long sea = m_source.AddCategory("Sea", 0);
        m_target.AddCategory("Shown", 0);
        m_shown = m_target.GetCategoryId("Shown");
        for (int i = 0; i < 5; ++i) {
            auto* categories = new wxArrayLong;
            categories->Add(sea);
            std::unique_ptr<ptImageInfo> record(m_source.CreateImageInfo(
                0, wxString::Format("img%d.jpg", i), "/photos", "VOL", 34, 640, 480, 12, 0,
                wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(),
                new CustomValueArray, categories));
            // The bytes differ from entry to entry, and the stream reads them from `data`, which
            // has to live until AddImage returns.
            const std::string data = "stored picture " + std::to_string(i);
            wxMemoryInputStream in(data.data(), data.size());
            ASSERT_TRUE(m_source.AddImage(record.get(), &in, nullptr));
            // Position i of `m_ids` holds the source id of the entry img<i>.jpg; the failure test
            // picks its entries by that position.
            m_ids.Add(record->GetImageId());
        }
    }
    // Both catalogs are closed first, as DeleteFakePhothecaFiles is meant for closed ones.
    void TearDown() override {
        m_source.Close();
        m_target.Close();
        DeleteFakePhothecaFiles(m_folder.File("source.phb"));
        DeleteFakePhothecaFiles(m_folder.File("target.phx"));
    }
    // Gives names rather than ids, because the same category can have different ids in the two
    // catalogs. An entry that cannot be read yields "<missing>", so the comparison fails with a
    // readable value instead of a null access.
    std::vector<std::string> CategoriesOf(ptPhotheca& catalog, long id) {
        std::vector<std::string> names;
        std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
        if (!record) return {"<missing>"};
        for (long cat : *record->GetCategories())
            names.push_back(catalog.GetCategoryName(cat).utf8_string());
        return names;
    }

    lvtest::ScopedTempDir m_folder;
    LockWatch m_source{FAKE_LOCAL};
    LockWatch m_target{FAKE_SHARED};
    wxArrayLong m_ids;
    long m_shown = -1;
};

TEST_F(CopyImagesTest, OptionsDecideWhatIsCopiedKeptAndWhereItGoes) {
    const struct {
        const char* what;
        bool move;
        bool shownCategory;
        // The entry at which the stop is answered is still finished. With 3, entries img0 to img2
        // are copied and the source keeps all 5; with 2 on a move, two are copied and deleted,
        // which leaves 5 - 2 = 3 in the source.
        int stopAt;  // the update that answers "stop" (1 = the first), 0 none
        int copied;
        int leftInSource;
    } cases[] = {
        {"a plain copy", false, false, 0, 5, 5},
        {"a move deletes what was copied", true, false, 0, 5, 0},
        {"Cancel at the third still copies the third entry", false, false, 3, 3, 5},
        {"a move cancelled keeps the rest in the source", true, false, 2, 2, 3},
        {"the shown category replaces the brought ones", false, true, 0, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest has already run SetUp once, so every round first takes down the previous
        // state and then builds a new one. The last round's state is left for the TearDown that
        // GoogleTest calls itself. The wrapper is needed because a failed ASSERT inside a called
        // function returns only from that function.
        ASSERT_NO_FATAL_FAILURE(TearDown());
        // SetUp appends to the list. Without this the second round would hold ten ids, five of
        // them from a catalog that is gone.
        m_ids.Clear();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        lvtest::RecordingProgress progress;
        progress.stopAtUpdate = c.stopAt;
        CopyImagesOptions options;
        options.move = c.move;
        // With -1 the copies keep the categories they bring from the source.
        options.onlyCategory = c.shownCategory ? m_shown : -1;
        options.showProgress = true;
        const CopyImagesResult result = m_target.CopyImagesFrom(&m_source, m_ids, options);
        EXPECT_EQ(static_cast<int>(result.added.size()), c.copied);
        EXPECT_EQ(result.cancelled, c.stopAt != 0);
        EXPECT_TRUE(result.failures.empty());
        EXPECT_EQ(m_target.GetImageCount(), c.copied);
        EXPECT_EQ(m_source.GetImageCount(), c.leftInSource);
        for (size_t i = 0; i < result.added.size(); ++i) {
            std::unique_ptr<ptImageInfo> copy(m_target.GetImageInfo(result.added[i]));
            ASSERT_TRUE(copy);
            // Ties result.added to the order of the ids passed in: its element i is the copy of
            // img<i>.jpg, also when the copy was cancelled.
            EXPECT_EQ(copy->GetFilename(), wxString::Format("img%zu.jpg", i));
            // Comparing whole lists also proves that there is exactly one category, so "Sea" must
            // not remain beside "Shown".
            EXPECT_EQ(CategoriesOf(m_target, result.added[i]),
                      std::vector<std::string>{c.shownCategory ? "Shown" : "Sea"});
        }
        // One report, one step per entry, named after the entry.
        ASSERT_EQ(progress.reports.size(), 1u);
        const auto& report = *progress.reports[0];
        EXPECT_EQ(report.title, "Inserting images...");
        EXPECT_EQ(report.text, "Inserting ");
        // The range is set once, to the number of entries asked for, and stays 5 when the copy is
        // cancelled. The steps count only the entries reached: a stop at 3 gives three steps, the
        // last being "Inserting img2.jpg".
        EXPECT_EQ(report.ranges, std::vector<int>{5});
        ASSERT_EQ(static_cast<int>(report.steps.size()), c.copied);
        EXPECT_EQ(report.steps.back().text,
                  "Inserting img" + std::to_string(c.copied - 1) + ".jpg");
        EXPECT_TRUE(report.ended);
        // Both catalogs are locked while entries are added, and unlocked after.
        for (bool locked : m_target.locked) EXPECT_TRUE(locked);
        // Checked in the cancelled cases as well, so leaving the loop early must release both
        // locks.
        EXPECT_FALSE(m_target.IsLocked());
        EXPECT_FALSE(m_source.IsLocked());
    }
}

TEST_F(CopyImagesTest, ACopyIntoTheSourceItselfMakesNewIds) {
    CopyImagesOptions options;
    const CopyImagesResult result = m_source.CopyImagesFrom(&m_source, m_ids, options);
    ASSERT_EQ(result.added.size(), 5u);
    EXPECT_EQ(m_source.GetImageCount(), 10);
    for (long id : result.added) EXPECT_EQ(m_ids.Index(id), wxNOT_FOUND);
    // A move into the source itself: copies under new ids, the originals gone.
    options.move = true;
    // Five more copies make 15 entries, and deleting the five that were moved brings the count
    // back to 10.
    const CopyImagesResult moved = m_source.CopyImagesFrom(&m_source, result.added, options);
    ASSERT_EQ(moved.added.size(), 5u);
    EXPECT_EQ(m_source.GetImageCount(), 10);
    for (long id : result.added)
        EXPECT_FALSE(std::unique_ptr<ptImageInfo>(m_source.GetImageInfo(id)));
}

TEST_F(CopyImagesTest, AFailedCopyIsListedNotDeletedOnAMoveAndTheRestGoOn) {
    // Two different failures are set up: img2.jpg is refused by the target's AddImage, while the
    // record of img4.jpg cannot be read from the source. That leaves img0, img1 and img3, hence
    // three added.
    m_target.failOn = "img2.jpg";
    m_source.SetUnreadable(m_ids[4]);
    CopyImagesOptions options;
    options.move = true;
    const CopyImagesResult result = m_target.CopyImagesFrom(&m_source, m_ids, options);
    EXPECT_EQ(result.added.size(), 3u);
    ASSERT_EQ(result.failures.size(), 1u) << "an unreadable source entry is skipped unlisted";
    EXPECT_EQ(result.failures[0].sourceId, m_ids[2]);
    EXPECT_EQ(result.failures[0].message, "disk full while adding img2.jpg");
    // No entry is unreadable from here on, so a null record below means that the entry was
    // deleted.
    m_source.SetUnreadable(-1);
    EXPECT_TRUE(std::unique_ptr<ptImageInfo>(m_source.GetImageInfo(m_ids[2])))
        << "a failed copy is never deleted from the source";
    // The counterpart: img1.jpg was copied before the failure, and its original is gone.
    EXPECT_FALSE(std::unique_ptr<ptImageInfo>(m_source.GetImageInfo(m_ids[1])));
}

}  // namespace
