// An XBase Photheca written by the program's previous version (tests/catalog/data/
// earlier.tar.xz: 330 entries in two categories with keywords and a text field, then
// ids 60 to 260 and a few others deleted, which left emptied leaves in every index of
// the entry tables, and no format mark). Opened by today's program it answers every
// category, keyword, query and entry as a copy whose indexes were all rebuilt from the
// tables, before and after an update, a delete and an add; its indexes carry the format
// mark after the first open, so that a zeroed leaf is damage again; a leaf the earlier
// version lost is found by the update, which rebuilds that index; and a kill at any
// write of the update leaves a Photheca that the next open brings to the same answers.
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/query_conditions.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/ndx_format.h"

#include "command_output.h"
#include "kill_harness.h"
#include "recording_progress.h"
#include "test_env.h"
#include "tests/catalog/ndx_damage.h"
#include "whole_photheca_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long kHighestId = 330;
const char* const kWords[] = {"harbour", "north", "south", "lighthouse"};

// The earlier version's Photheca unpacked into `folder` (made afresh); its settings file.
std::string Unpack(const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const lvtest::CommandResult tar =
        lvtest::RunCommand("tar -xJf " + lvtest::ShellQuoted(LV_EARLIER_PHOTHECA) + " -C " +
                           lvtest::ShellQuoted(folder));
    EXPECT_EQ(tar.status, 0) << tar.output;
    return folder + "/earlier.phb";
}

std::vector<std::string> IndexFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ndx") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Marks every index of the Photheca in `folder` as left incomplete, so that its next
// open rebuilds each from its table.
void MarkEveryIndexForRebuild(const std::string& folder) {
    for (const std::string& file : IndexFiles(folder)) {
        std::string bytes = lvtest::ReadFile(file);
        bytes[ndx_format::kIncompleteFlagOffset] = 1;
        ASSERT_TRUE(lvtest::WriteFile(file, bytes)) << file;
    }
}

std::string Ids(ptImageSet* set) {
    std::unique_ptr<ptImageSet> owned(set);
    if (!set) return "no set";
    std::string ids;
    for (long p = 0; p < set->GetCount(); ++p) ids += std::to_string(set->GetId(p)) + " ";
    return std::to_string(set->GetCount()) + ": " + ids;
}

QueryConditionList One(int kind, int op, int field, const wxString& value) {
    QueryConditionList list("earlier");
    list.Add(QueryCondition(QUERY_AND, kind, op, field, value));
    return list;
}

// What the catalog answers to every category, keyword and a few queries, and every
// entry's fields, values and categories, as text; an error text where a road fails.
std::string Answers(ptPhotheca& catalog) {
    std::string out;
    auto failure = [&] { return " failed: " + catalog.GetLastErrorText().utf8_string() + "\n"; };
    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    for (size_t i = 0; categories && i < categories->GetCount(); ++i) {
        const long id = (*categories)[i].GetId();
        out += "category " + (*categories)[i].GetDescription().utf8_string() + " " +
               Ids(catalog.Query(
                   One(QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0, wxString::Format("%ld", id)), true,
                   nullptr)) +
               "\n";
        std::unique_ptr<ptImageSet> all(catalog.Query(QueryConditionList("all"), true, nullptr));
        wxArrayLong members;
        if (all) all->GetIdsInCategory(id, members);
        out += "  members " + std::to_string(members.GetCount()) + "\n";
    }
    for (const char* word : kWords) {
        wxArrayString words;
        words.Add(word);
        out += std::string("keyword set ") + word + " " +
               Ids(catalog.CreateKeywordImageSet(words, true)) + "\n";
        out += std::string("keyword query ") + word + " " +
               Ids(catalog.Query(One(QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, word), true, nullptr)) +
               "\n";
    }
    out += "all " + Ids(catalog.Query(QueryConditionList("all"), true, nullptr)) + "\n";
    out += "ids from 250 " +
           Ids(catalog.Query(One(QUERY_KIND_GENERAL, QUERY_OP_GREATER_EQUAL, QUERY_FIELD_ID, "250"),
                             true, nullptr)) +
           "\n";
    out += "file name img_02 " +
           Ids(catalog.Query(
               One(QUERY_KIND_GENERAL, QUERY_OP_CONTAINS, QUERY_FIELD_FILENAME, "img_02"), true,
               nullptr)) +
           "\n";
    out += "count " + std::to_string(catalog.GetImageCount()) + "\n";
    for (long id = 0; id <= kHighestId + 1; ++id) {
        std::unique_ptr<ptImageInfo> info(catalog.GetImageInfo(id));
        if (!info) {
            if (catalog.GetLastError() != 0) out += "entry " + std::to_string(id) + failure();
            catalog.ClearError();
            continue;
        }
        out += "entry " + std::to_string(id) + " " + info->GetFilename().utf8_string() + " " +
               std::to_string(info->GetWidth()) + " " + std::to_string(info->GetDataSize());
        if (const CustomValueArray* values = info->GetCustomValues())
            for (size_t v = 0; v < values->GetCount(); ++v)
                out += " " + std::to_string((*values)[v].GetId()) + "=" +
                       (*values)[v].GetValue().utf8_string();
        if (const wxArrayLong* cats = info->GetCategories())
            for (long c : *cats) out += " c" + std::to_string(c);
        out += "\n";
    }
    if (catalog.GetLastError() != 0) out += "last" + failure();
    return out;
}

// An update beside the deleted run, a delete and an add.
void Change(ptPhotheca& catalog) {
    std::unique_ptr<ptImageInfo> beside(catalog.GetImageInfo(59));
    ASSERT_TRUE(beside) << catalog.GetLastErrorText();
    beside->SetCustomValue(catalog.GetCustomFieldId("Location"), "lighthouse");
    beside->SetWidth(77);
    EXPECT_TRUE(catalog.UpdateImage(beside.get())) << catalog.GetLastErrorText();
    EXPECT_TRUE(catalog.DeleteImage(261, false)) << catalog.GetLastErrorText();
    auto* values = new CustomValueArray;
    values->Add(new CustomValue(catalog.GetCustomFieldId("Location"), "lighthouse north"));
    auto* cats = new wxArrayLong;
    cats->Add(catalog.GetCategoryId("Family"));
    const wxDateTime when(2, wxDateTime::Mar, 2024, 9, 0, 0);
    std::unique_ptr<ptImageInfo> added(catalog.CreateImageInfo(0, "img_new.jpg", "/pictures", "",
                                                               34, 64, 48, 500, 0, when, when, when,
                                                               when, values, cats));
    EXPECT_TRUE(catalog.AddImage(added.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
}

class XbEarlierVersion : public ::testing::Test {
protected:
    // The answers of a copy whose every index was rebuilt from its table, before and
    // after Change.
    static void SetUpTestSuite() {
        lvtest::ScopedTempDir dir;
        const std::string path = Unpack(dir.File("rebuilt"));
        MarkEveryIndexForRebuild(dir.File("rebuilt"));
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
        s_before = new std::string(Answers(catalog));
        Change(catalog);
        s_after = new std::string(Answers(catalog));
    }
    static void TearDownTestSuite() {
        delete s_before;
        delete s_after;
    }

    // Every index file of `folder` carries the format mark, and not the incomplete one.
    static void ExpectEveryIndexMarked(const std::string& folder, const std::string& when) {
        for (const std::string& file : IndexFiles(folder)) {
            const std::string bytes = lvtest::ReadFile(file);
            EXPECT_EQ(bytes[ndx_format::kFormatOffset], char(ndx_format::kFormatNoEmptyLeaves))
                << when << ": " << file;
            EXPECT_EQ(bytes[ndx_format::kIncompleteFlagOffset], 0) << when << ": " << file;
        }
    }

    static std::string* s_before;
    static std::string* s_after;
    lvtest::ScopedTempDir m_dir;
    const std::string m_folder = m_dir.File("earlier");
};

std::string* XbEarlierVersion::s_before = nullptr;
std::string* XbEarlierVersion::s_after = nullptr;

TEST_F(XbEarlierVersion, OpensAndAnswersAsACopyWithRebuiltIndexesBeforeAndAfterChanges) {
    ASSERT_NE(s_before->find("category Trips 125: "), std::string::npos) << *s_before;
    const std::string path = Unpack(m_folder);
    for (const std::string& file : IndexFiles(m_folder))
        ASSERT_EQ(lvtest::ReadFile(file)[ndx_format::kFormatOffset], 0) << file;
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
        EXPECT_EQ(Answers(catalog), *s_before);
        Change(catalog);
        EXPECT_EQ(Answers(catalog), *s_after);
        lvtest::ExpectWholePhotheca(catalog, "after the changes");
    }
    ExpectEveryIndexMarked(m_folder, "after the first open");
    // From now on a zeroed leaf is damage: a category over it says so.
    ndxdamage::IndexFile byCategory(m_folder + "/earlier_category0.ndx");
    const std::uint32_t leaf = byCategory.Middle(ndxdamage::kToLeaf);
    ASSERT_NE(leaf, byCategory.Root());
    ndxdamage::ZeroNode(byCategory, leaf);
    byCategory.Save();
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    std::unique_ptr<ptImageSet> trips(
        catalog.Query(One(QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0,
                          wxString::Format("%ld", catalog.GetCategoryId("Trips"))),
                      true, nullptr));
    EXPECT_FALSE(trips);
    EXPECT_NE(catalog.GetLastErrorText().Find("earlier_category0.ndx"), wxNOT_FOUND)
        << catalog.GetLastErrorText();
}

// The earlier rule cannot tell a zeroed leaf from an emptied one; the pairs that remain
// tell, and the index is rebuilt from its table: no entry goes missing.
TEST_F(XbEarlierVersion, ALeafTheEarlierVersionLostIsRebuiltFromTheTable) {
    for (const char* index : {"category0", "fulltext2", "imageinfo0"}) {
        SCOPED_TRACE(index);
        const std::string path = Unpack(m_folder);
        ndxdamage::IndexFile file(m_folder + "/earlier_" + index + ".ndx");
        const std::uint32_t leaf = file.LastLeaf();
        ASSERT_GT(file.Keys(leaf), 0u);
        ndxdamage::ZeroNode(file, leaf);
        file.Save();
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
        EXPECT_EQ(Answers(catalog), *s_before);
        lvtest::ExpectWholePhotheca(catalog, index);
        catalog.Close();
        ExpectEveryIndexMarked(m_folder, index);
    }
}

TEST_F(XbEarlierVersion, AKillAtAnyWriteOfTheFirstOpenLeavesAPhothecaTheNextOpenBringsUpToDate) {
    const std::string path = Unpack(m_folder);
    xbfaults::Arm(xbfaults::Kind::kNone, 0);
    {
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    }
    const long total = xbfaults::Disarm();
    ASSERT_GT(total, 30) << "the first open wrote too little to update every index";
    auto open = [&] {
        xbPhotheca catalog;
        return catalog.Open(path);
    };
    lvtest::EndBeforeEveryWrite(
        "first open", total, [&] { Unpack(m_folder); },
        [&](long writes) {
            return lvtest::RunWithFaultAt(
                writes, xbfaults::Kind::kSigKill, [] { return true; }, open);
        },
        [&](const std::string& when) {
            {
                StopWordFilter stopWords;
                xbPhotheca catalog(&stopWords);
                ASSERT_TRUE(catalog.Open(path)) << when << ": " << catalog.GetLastErrorText();
                EXPECT_EQ(Answers(catalog), *s_before) << when;
                lvtest::ExpectWholePhotheca(catalog, when);
            }
            ExpectEveryIndexMarked(m_folder, when);
        });
}

// The update reports through the catalog's progress interface, for the whole program and
// only once it has lasted the delay; Cancel leaves the indexes not yet updated to the
// earlier rule, which answers whole, and the next open finishes them. A normal open
// reports nothing.
TEST_F(XbEarlierVersion, TheUpdateReportsItsProgressAndCancelLeavesTheRestForTheNextOpen) {
    const std::string path = Unpack(m_folder);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        {
            lvtest::RecordingProgress progress;
            progress.stopAtUpdate = 1;
            ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
            ASSERT_EQ(progress.reports.size(), 1u);
            const lvtest::RecordingProgress::Report& report = *progress.reports[0];
            EXPECT_EQ(report.parent, nullptr);
            EXPECT_EQ(report.flags, PROGRESS_WHOLE_PROGRAM | PROGRESS_AFTER_DELAY);
            EXPECT_EQ(report.title, "Opening Photheca");
            ASSERT_EQ(report.ranges.size(), 1u);
            EXPECT_TRUE(report.ended);
            ASSERT_EQ(report.steps.size(), 1u) << "the update went on after Cancel";
            EXPECT_GT(report.steps[0].position, 0);
            EXPECT_LT(report.steps[0].position, report.ranges[0]);
        }
        EXPECT_EQ(Answers(catalog), *s_before);
    }
    int unmarked = 0;
    for (const std::string& file : IndexFiles(m_folder))
        unmarked += lvtest::ReadFile(file)[ndx_format::kFormatOffset] == 0;
    EXPECT_GT(unmarked, 0) << "Cancel did not stop the update";
    EXPECT_LT(unmarked, static_cast<int>(IndexFiles(m_folder).size()))
        << "the indexes updated before Cancel lost it";
    for (int open = 0; open < 2; ++open) {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        {
            lvtest::RecordingProgress progress;
            ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
            EXPECT_EQ(progress.reports.size(), open == 0 ? 1u : 0u) << "open " << open;
        }
        EXPECT_EQ(Answers(catalog), *s_before) << "open " << open;
        lvtest::ExpectWholePhotheca(catalog, "open " + std::to_string(open));
    }
    ExpectEveryIndexMarked(m_folder, "after the next open");
}

}  // namespace
