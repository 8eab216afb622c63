// Tests of catalog/image_info.h: shared record data, loading on first use and the
// fields as text, against the fake storage.
#include "catalog/image_info.h"

#include "catalog/image_set.h"

#include "test_env.h"
#include "tests/catalog/contract/fake_photheca.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <memory>

namespace {

// Tests one image record at a time against a fake catalog that holds a single entry. The fixture
// creates the catalog with date, time and date-time fields, one category and an entry with two
// custom values, and each test reads that entry back as a fresh record. The tests then follow the
// record's data as copies share it and split on a change, as its lists are loaded, and as its
// fields are turned into text and parsed from it. The catalog's load counters show when a record
// really asked for its lists.
class ImageInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.File("records.phb");
        ASSERT_TRUE(m_catalog.Create(m_path));
        // This field is looked up right after Create without being added, so a new catalog already
        // has it.
        m_memo = m_catalog.GetCustomFieldId("Description");
        m_date = m_catalog.AddCustomField("Shot on", "D", CUSTOM_FIELD_DATE, 10, 0);
        m_time = m_catalog.AddCustomField("Shot at", "T", CUSTOM_FIELD_TIME, 11, 0);
        m_stamp = m_catalog.AddCustomField("Stamp", "DT", CUSTOM_FIELD_DATETIME, 12, 0);
        m_cat = m_catalog.AddCategory("Sea", 0);
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(m_memo, "memo text"));
        // Date values are kept as 14 digits, year first and time last; this one is shown as
        // 2005-11-22 by GetFieldText.
        values->Add(new CustomValue(m_date, "20051122000000"));
        auto* categories = new wxArrayLong;
        categories->Add(m_cat);
        // Within the program's first second "now" is the start-up time itself,
        // and a date that stands for "now" could not be told from its marker.
        while (wxDateTime::Now() == StartupDateTime()) wxMilliSleep(20);
        std::unique_ptr<ptImageInfo> record(m_catalog.CreateImageInfo(
            0, "a.jpg", "/pics", "VOL", 34, 640, 480, 1234, 1,
            wxDateTime(1, wxDateTime::Feb, 2003, 4, 5, 6), wxDefaultDateTime, StartupDateTime(),
            StartupDateTime(), values, categories));
        ASSERT_TRUE(m_catalog.AddImage(record.get(), nullptr, nullptr));
        // The record was made with id 0; its real id can be read only after AddImage has
        // succeeded.
        m_id = record->GetImageId();
    }
    void TearDown() override {
        // Close comes first, so that the files are no longer in use by the catalog when they are
        // deleted.
        m_catalog.Close();
        DeleteFakePhothecaFiles(m_path);
    }
    // Each call gives a new record owned by the caller, with its value and category lists not
    // loaded yet.
    std::unique_ptr<ptImageInfo> Read() {
        return std::unique_ptr<ptImageInfo>(m_catalog.GetImageInfo(m_id));
    }

    // Declared before the catalog and so destroyed after it: the folder outlives the catalog
    // object.
    lvtest::ScopedTempDir m_folder;
    std::string m_path;
    FakePhotheca m_catalog{FAKE_LOCAL};
    long m_id = 0, m_memo = 0, m_date = 0, m_time = 0, m_stamp = 0, m_cat = 0;
};

TEST_F(ImageInfoTest, CopiesShareDataUntilOneChanges) {
    std::unique_ptr<ptImageInfo> first = Read();
    ptImageInfo copy(*first);
    EXPECT_TRUE(first->IsShared());
    EXPECT_EQ(copy.GetPhotheca(), &m_catalog);
    // The write moves the copy to data of its own. That leaves the first record as the sole holder
    // of the old data, which is why it stops being shared although nothing was done to it.
    copy.SetWidth(10);
    EXPECT_FALSE(first->IsShared());
    EXPECT_EQ(first->GetWidth(), 640);
    EXPECT_EQ(copy.GetWidth(), 10);

    ptImageInfo other(*first);
    // The lists are not loaded at this point. Setting one value must not make the record forget
    // those in the catalog, so the memo text is still found below.
    other.SetCustomValue(9999, "only here");
    wxString value;
    EXPECT_FALSE(first->GetCustomValue(9999, value));
    EXPECT_TRUE(other.GetCustomValue(9999, value));
    EXPECT_TRUE(other.GetCustomValue(m_memo, value)) << "the copy keeps the loaded values";
    EXPECT_EQ(value, "memo text");

    ptImageInfo assigned;
    assigned = *first;
    EXPECT_TRUE(assigned.IsShared());
    EXPECT_FALSE(assigned.AddCategory(m_cat)) << "already present";
    EXPECT_TRUE(assigned.IsShared()) << "a refused change does not unshare";
    EXPECT_FALSE(assigned.RemoveCategory(m_cat + 1));
    EXPECT_FALSE(assigned.RemoveCustomValue(4242));
    EXPECT_TRUE(assigned.IsShared());
    // A change that does take effect splits the data, so the first record keeps the category.
    EXPECT_TRUE(assigned.RemoveCategory(m_cat));
    EXPECT_TRUE(first->IsInCategory(m_cat));
}

TEST_F(ImageInfoTest, ListsLoadOnFirstUseOnceAndAgainAfterReset) {
    std::unique_ptr<ptImageInfo> record = Read();
    EXPECT_EQ(m_catalog.GetValueLoads(), 0);
    // Made before the first load, so that a list loaded through one record has to become visible
    // through the other.
    ptImageInfo sharer(*record);
    EXPECT_EQ(record->GetCustomValues()->GetCount(), 2u);
    EXPECT_EQ(sharer.GetCustomValues()->GetCount(), 2u);
    EXPECT_EQ(m_catalog.GetValueLoads(), 1) << "loading fills the shared data once";
    EXPECT_TRUE(sharer.IsShared()) << "loading does not unshare";
    EXPECT_TRUE(record->IsInCategory(m_cat));
    // Asked twice on purpose: the second answer comes from the loaded list and the counter stays
    // at 1.
    EXPECT_TRUE(record->IsInCategory(m_cat));
    EXPECT_EQ(m_catalog.GetCategoryLoads(), 1);

    // A null list means "not loaded" rather than "empty", so the next read goes to the catalog
    // again and the counter rises from 1 to 2.
    record->ClearCustomValues(nullptr);
    EXPECT_EQ(record->GetCustomValues()->GetCount(), 2u);
    EXPECT_EQ(m_catalog.GetValueLoads(), 2);

    // A record given its lists never asks the catalog.
    std::unique_ptr<ptImageInfo> made(m_catalog.CreateImageInfo(
        m_id, "b.jpg", "/", "", 0, 0, 0, 0, 0, wxDefaultDateTime, wxDefaultDateTime,
        wxDefaultDateTime, wxDefaultDateTime, new CustomValueArray, new wxArrayLong));
    // The id is that of the entry with two stored values, so a count of 0 can only come from the
    // empty list passed in.
    EXPECT_EQ(made->GetCustomValues()->GetCount(), 0u);
    EXPECT_FALSE(made->IsInCategory(m_cat));
    EXPECT_EQ(m_catalog.GetValueLoads(), 2);

    // Without a catalog the lists are empty.
    ptImageInfo alone;
    EXPECT_EQ(alone.GetCustomValues()->GetCount(), 0u);
}

TEST_F(ImageInfoTest, StartupDateMeansNowAndClearKeepsTypeRotationAndDates) {
    std::unique_ptr<ptImageInfo> record = Read();
    // The entry dates were passed as the start-up time, which is a marker for "now"; the record
    // must hold the real time instead. The next check allows five seconds for the set-up.
    EXPECT_NE(record->GetEntryCreateDate(), StartupDateTime());
    EXPECT_GE(record->GetEntryCreateDate(), wxDateTime::Now() - wxTimeSpan::Seconds(5));
    // An invalid date is kept as "no date" and isn't replaced by the current time.
    EXPECT_FALSE(record->GetImageModDate().IsValid());
    record->Clear();
    // Clear also cuts the link to the catalog. The value list read at the end is therefore empty
    // instead of being loaded again.
    EXPECT_EQ(record->GetPhotheca(), nullptr);
    EXPECT_EQ(record->GetImageId(), 0);
    EXPECT_EQ(record->GetFilename(), "");
    EXPECT_EQ(record->GetWidth(), 0);
    EXPECT_EQ(record->GetImageType(), 34);
    EXPECT_EQ(record->GetThumbRotation(), 1);
    EXPECT_EQ(record->GetImageCreateDate(), wxDateTime(1, wxDateTime::Feb, 2003, 4, 5, 6));
    EXPECT_EQ(record->GetCustomValues()->GetCount(), 0u);
}

TEST_F(ImageInfoTest, FieldTextByIndex) {
    std::unique_ptr<ptImageInfo> record = Read();
    // A custom field's index is this base plus the field's id.
    const int custom = CUSTOM_FIELD_INDEX_BASE;
    struct Case {
        int index;
        bool ok;
        wxString text;
    } cases[] = {
        {FIELD_ID, true, wxString::Format("%010ld", m_id)},
        {FIELD_FILENAME, true, "a.jpg"},
        {FIELD_PATH, true, "/pics"},
        {FIELD_VOLUME, true, "VOL"},
        {FIELD_TYPE, true, "JPEG"},
        {FIELD_WIDTH, true, "640"},
        {FIELD_DATASIZE, true, "1234"},
        {FIELD_IMAGE_CREATE_DATE, true, "2003-02-01 04:05:06"},
        {FIELD_IMAGE_MOD_DATE, true, ""},
        {FIELD_LOCAL_IMAGE_FILENAME, true, "/pics/a.jpg"},
        {FIELD_STORAGE_TYPE, true, "Local File"},
        {14, false, ""},
        {999, false, ""},
        {-1, false, ""},
        {custom + static_cast<int>(m_memo), true, "memo text"},
        {custom + static_cast<int>(m_date), true, "2005-11-22"},
        {custom + static_cast<int>(m_time), false, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        wxString text = "untouched";
        EXPECT_EQ(record->GetFieldText(c.index, text), c.ok);
        // The two kinds of failure differ: an unknown index below the custom base empties the
        // text, while a custom field without a value leaves the caller's text as it was.
        EXPECT_EQ(text, c.ok || c.index < custom ? c.text : wxString("untouched"));
    }
    wxString id;
    record->SetImageId(42);
    record->GetFieldText(FIELD_ID, id);
    EXPECT_EQ(id, "0000000042");
}

TEST_F(ImageInfoTest, SetFieldTextParsesEachField) {
    std::unique_ptr<ptImageInfo> record = Read();
    const int custom = CUSTOM_FIELD_INDEX_BASE;
    // The rows run in order on one record, so each starts from what the rows before it left.
    // Numbers are read from the leading digits ("12px" gives 12, "x" gives 0), and an unknown type
    // name is accepted as "UNKWN". A text that isn't a date is refused, but the old date is gone
    // too: the creation date from the set-up reads back empty.
    struct Case {
        int index;
        const char* text;
        bool ok;
        const char* readBack;  // GetFieldText afterwards; null: not read back
    } cases[] = {
        {FIELD_FILENAME, "b c.png", true, "b c.png"},
        {FIELD_TYPE, "png", true, "PNG"},
        {FIELD_TYPE, "nonsense", true, "UNKWN"},
        {FIELD_WIDTH, "12px", true, "12"},
        {FIELD_HEIGHT, "x", true, "0"},
        {FIELD_IMAGE_MOD_DATE, "2010-01-02 03:04:05", true, "2010-01-02 03:04:05"},
        {FIELD_IMAGE_MOD_DATE, "", true, ""},
        {FIELD_IMAGE_CREATE_DATE, "not a date", false, ""},
        {FIELD_LOCAL_IMAGE_FILENAME, "/x", false, nullptr},
        {FIELD_STORAGE_TYPE, "Photheca", false, "Local File"},
        {14, "x", false, nullptr},
        {custom + static_cast<int>(m_date), "2006-07-08", true, "2006-07-08"},
        {custom + static_cast<int>(m_date), "  ", true, ""},
        {custom + static_cast<int>(m_date), "08/07/2006", false, ""},
        {custom + static_cast<int>(m_time), "13:14:15", true, "13:14:15"},
        {custom + static_cast<int>(m_stamp), "2001-02-03 04:05:06", true, "2001-02-03 04:05:06"},
        {custom + static_cast<int>(m_memo), "free | text", true, "free | text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " <- " + c.text);
        EXPECT_EQ(record->SetFieldText(c.index, c.text), c.ok);
        if (c.readBack != nullptr) {
            wxString text;
            record->GetFieldText(c.index, text);
            EXPECT_EQ(text, c.readBack);
        }
    }
    wxString stored;
    ASSERT_TRUE(record->SetFieldText(custom + static_cast<int>(m_date), "2005-11-22"));
    ASSERT_TRUE(record->GetCustomValue(m_date, stored));
    // The stored form has a zero time after the date, unlike the text that was set.
    EXPECT_EQ(stored, "20051122000000");
    ASSERT_TRUE(record->SetFieldText(custom + static_cast<int>(m_time), "13:14:15"));
    ASSERT_TRUE(record->GetCustomValue(m_time, stored));
    // A time is stored with the current day in front, so only the last six digits come from the
    // text.
    EXPECT_EQ(stored, wxDateTime::Today().Format("%Y%m%d") + "131415");
}

TEST_F(ImageInfoTest, IdOfABoundRecordIsNotSetFromText) {
    std::unique_ptr<ptImageInfo> record = Read();
    // A record that belongs to a catalog refuses a new id from text, though SetImageId can still
    // change it. A record without one takes the leading number, so "0007x" gives 7.
    EXPECT_FALSE(record->SetFieldText(FIELD_ID, "7"));
    EXPECT_EQ(record->GetImageId(), m_id);
    ptImageInfo alone;
    EXPECT_TRUE(alone.SetFieldText(FIELD_ID, "0007x"));
    EXPECT_EQ(alone.GetImageId(), 7);
}

TEST_F(ImageInfoTest, ForwardingReachesTheRecordsCatalog) {
    std::unique_ptr<ptImageInfo> record = Read();
    wxMemoryInputStream thumb("tn", 2);
    ASSERT_TRUE(record->StoreThumbnail(&thumb));
    std::unique_ptr<wxInputStream> back(record->GetThumbnailStream());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLength(), 2);
    wxMemoryInputStream data("img", 3);
    ASSERT_TRUE(record->StoreImageData(&data));
    // Storing the data turns the entry from a local file into one held by the catalog, and the
    // record read earlier reports the new type as well.
    EXPECT_EQ(m_catalog.GetStorageType(m_id), STORAGE_PHOTHECA);
    wxString type;
    record->GetFieldText(FIELD_STORAGE_TYPE, type);
    EXPECT_EQ(type, "Photheca");
    record->SetFilename("changed.jpg");
    ASSERT_TRUE(record->Update());
    // Read fetches a new record, so the name must have reached the catalog and not just this
    // object.
    EXPECT_EQ(Read()->GetFilename(), "changed.jpg");

    ptImageInfo alone;
    EXPECT_FALSE(alone.Update());
    EXPECT_EQ(alone.GetImageStream(), nullptr);
}

}  // namespace
