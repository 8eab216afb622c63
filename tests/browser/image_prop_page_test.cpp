// ImagePropPage over a temporary catalog: showing entries, writing edits only
// when changed and permitted, the position list and the value formats.
#include "browser/image_prop_page.h"

#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/query_conditions.h"
#include "catalog/thumbnail_cache.h"
#include "catalog/vocabulary.h"
#include "sqlstore/sql_photheca.h"

#include "browser_fixture.h"
#include "command_output.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using lvtest::CatalogFixture;
using lvtest::Storage;

// Runs the property page against a temporary catalog, once per storage kind, and judges it by what
// the catalog holds afterwards. A test opens the page, sets its controls, and then moves to
// another position or replaces the list, which is what makes the page write its pending edits.
// Results are read back as fresh records, not from the controls. Records that need special values
// are changed before the page is opened, since opening runs the query the page works on. The
// read-only case at the end stands apart, because it needs a user login.
class ImagePropPageTest : public ::testing::TestWithParam<Storage> {
protected:
    // The entries are added in the order of the positions the tests use, so position 1 shows
    // ids[1]. The page is not made here, which leaves room to change records first.
    void SetUp() override {
        ASSERT_TRUE(fixture.Ok());
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) ids.push_back(fixture.AddEntry(name));
        frame = new wxFrame(nullptr, wxID_ANY, "page");
    }
    void TearDown() override {
        // The page is a child of the frame and is destroyed with it, so the pointer is only
        // cleared.
        page = nullptr;
        frame->Destroy();
        set.reset();
    }
    void Open() {
        set.reset(fixture.photheca->Query(QueryConditionList("untitled"), true, nullptr));
        page = new ImagePropPage(frame, set.get(), &thumbnails, wxSize(128, 128));
    }
    // Fetches the record anew on each call and hands it to the caller, so changing it has no
    // effect on the catalog until UpdateImage.
    std::unique_ptr<ptImageInfo> Stored(long id) {
        return std::unique_ptr<ptImageInfo>(fixture.photheca->GetImageInfo(id));
    }
    // Gives null when the id is not on the page or belongs to another class. Most callers use the
    // result unchecked, so T must match the control.
    template <class T>
    T* Control(int id) {
        return dynamic_cast<T*>(page->FindWindow(id));
    }
    // Custom controls are numbered by the field's index in the definition array, not by its
    // attribute id: the field at index 2 has ID_PROP_CUSTOM_BASE + 2. An unknown attribute gives
    // -1.
    int CustomId(long attrId) {
        std::unique_ptr<CustomFieldDefArray> fields(fixture.photheca->GetCustomFields());
        for (size_t i = 0; i < fields->GetCount(); ++i)
            if ((*fields)[i].GetAttrId() == attrId)
                return ID_PROP_CUSTOM_BASE + static_cast<int>(i);
        return -1;
    }

    // Declared first and therefore destroyed last, so the catalog outlives the set queried from
    // it.
    CatalogFixture fixture{GetParam()};
    std::vector<long> ids;
    ThumbnailCache thumbnails;
    std::unique_ptr<ptImageSet> set;
    wxFrame* frame = nullptr;
    ImagePropPage* page = nullptr;
};

TEST_P(ImagePropPageTest, StartsEmptyAndShowsTheEntryAtAPosition) {
    Open();
    // Opening the page selects nothing: the positions are listed, but no entry is loaded until one
    // is chosen.
    EXPECT_EQ(nullptr, page->GetImageInfo());
    EXPECT_EQ(3u, page->GetPositions().GetCount());
    EXPECT_TRUE(page->GetThumbnailWindow()->GetBitmap().IsOk());  // the placeholder
    EXPECT_EQ("", page->GetGeneralText(0));

    page->SetCurrentPosition(1);
    ASSERT_NE(nullptr, page->GetImageInfo());
    EXPECT_EQ(ids[1], page->GetImageInfo()->GetImageId());
    // The id is padded with zeros to ten digits, so 2 reads 0000000002.
    EXPECT_EQ(wxString::Format("%010ld", ids[1]), page->GetGeneralText(0));
    EXPECT_EQ("Local File", page->GetGeneralText(1));
    EXPECT_EQ("640", page->GetGeneralText(3));
    // The megabytes are counted as 1,048,576 bytes: 1,234,567 / 1,048,576 = 1.177, shown as 1.18.
    EXPECT_EQ("1,234,567 bytes (1.18MB)", page->GetGeneralText(5));
    EXPECT_EQ("b.jpg", Control<wxTextCtrl>(ID_PROP_FILENAME)->GetValue());
    EXPECT_FALSE(page->IsModified());

    // Out of range keeps the entry.
    page->SetCurrentPosition(-1);
    EXPECT_EQ(ids[1], page->GetImageInfo()->GetImageId());
    // Position and entry are separate states: the position becomes -1 while the last entry stays
    // loaded.
    EXPECT_EQ(-1, page->GetPosition());
}

TEST_P(ImagePropPageTest, EditsAreWrittenWhenThePageMovesOn) {
    Open();
    page->SetCurrentPosition(0);
    Control<wxTextCtrl>(ID_PROP_FILENAME)->ChangeValue("renamed.jpg  ");
    Control<wxTextCtrl>(CustomId(fixture.fieldString))->ChangeValue("Paris");
    Control<wxTextCtrl>(CustomId(fixture.fieldNumber))->ChangeValue("42");
    Control<wxComboBox>(CustomId(fixture.fieldList))->ChangeValue("Nikon");
    // The selected index is itself the stored rotation, as the check for 2 below shows.
    page->GetRotationCombo()->SetSelection(2);
    // Categories in description order without regard to case: Ants, birds.
    page->GetCategoryList()->Check(1, true);
    // ChangeValue sends no text event, so the page has to notice these edits from the controls'
    // contents.
    EXPECT_TRUE(page->IsModified());
    page->SetCurrentPosition(1);

    fixture.Reopen();
    auto stored = Stored(ids[0]);
    ASSERT_NE(nullptr, stored);
    // Stored texts are trimmed before comparing, so blanks that pad a fixed-width field do not
    // count. The number is trimmed on both sides.
    EXPECT_EQ("renamed.jpg", stored->GetFilename().Trim());
    wxString value;
    EXPECT_TRUE(stored->GetCustomValue(fixture.fieldString, value));
    // Trim changes the string it is called on, hence the temporary copy.
    EXPECT_EQ("Paris", wxString(value).Trim());
    EXPECT_TRUE(stored->GetCustomValue(fixture.fieldNumber, value));
    EXPECT_EQ("42", wxString(value).Trim().Trim(false));
    EXPECT_TRUE(stored->GetCustomValue(fixture.fieldList, value));
    EXPECT_EQ("Nikon", wxString(value).Trim());
    EXPECT_EQ(2, stored->GetThumbRotation());
    EXPECT_TRUE(stored->IsInCategory(fixture.categoryBirds));
    EXPECT_FALSE(stored->IsInCategory(fixture.categoryAnts));
    std::unique_ptr<wxArrayString> cameras(
        fixture.photheca->GetCustomFieldChoices(fixture.fieldList));
    // A camera written through the combo box must also be found among the field's choices.
    EXPECT_NE(wxNOT_FOUND, cameras->Index("Nikon"));
}

// Guards against controls for dates, times and numbers turning an empty value into a default one
// just by showing it.
TEST_P(ImagePropPageTest, BrowsingWithoutEditsLeavesEmptyFieldsEmpty) {
    Open();
    page->SetCurrentPosition(0);
    EXPECT_FALSE(page->IsModified());
    page->SetCurrentPosition(1);
    // The second entry is still on the page, so it is committed directly instead of by moving on.
    page->CommitChanges();
    fixture.Reopen();
    for (long id : {ids[0], ids[1]}) {
        auto stored = Stored(id);
        wxString value;
        for (long field : {fixture.fieldDate, fixture.fieldTime, fixture.fieldDateTime,
                           fixture.fieldNumber, fixture.fieldString}) {
            // Cleared for each field, so a call that leaves the string alone cannot pass on the
            // text of the field before.
            value.clear();
            stored->GetCustomValue(field, value);
            EXPECT_EQ("", wxString(value).Trim()) << "field " << field << " of " << id;
        }
    }
}

TEST_P(ImagePropPageTest, AnOutOfRangeNumberIsReportedAndNotStored) {
    Open();
    page->SetCurrentPosition(0);
    Control<wxTextCtrl>(CustomId(fixture.fieldNumber))->ChangeValue("500");
    // Opened just before the move, because the number is checked when the page writes the entry,
    // not while it is typed.
    lvtest::LogCapture log;
    page->SetCurrentPosition(1);
    EXPECT_FALSE(log.Errors().empty());
    wxString value;
    Stored(ids[0])->GetCustomValue(fixture.fieldNumber, value);
    EXPECT_EQ("", wxString(value).Trim());
}

// A value stored before (by an older version or another road) that its field's
// control would refuse does not stop the values the user changed; a changed
// value that is too long is refused with the field's name and limit.
TEST_P(ImagePropPageTest, OnlyChangedValuesAreCheckedAndATooLongOneIsNamed) {
    const wxString tooLong(60, 'L');  // Location takes 40
    {
        // The record takes the 60 characters directly, without the page's length check, which
        // gives the stored value the control would refuse.
        auto entry = Stored(ids[0]);
        entry->SetCustomValue(fixture.fieldString, tooLong);
        ASSERT_TRUE(fixture.photheca->UpdateImage(entry.get()))
            << fixture.photheca->GetLastErrorText();
    }
    Open();
    // Simulated keys go to the window with the keyboard focus, so this test has to show the frame.
    // Each Pump lets the pending events arrive before the next step.
    frame->Show();
    page->SetCurrentPosition(0);
    lvtest::Pump();
    // Typed with real key events: a new file name (on the page shown first) and
    // a camera.
    auto* filename = Control<wxTextCtrl>(ID_PROP_FILENAME);
    filename->SetFocus();
    // With the old name selected, the typed text replaces it instead of being inserted into it.
    filename->SelectAll();
    lvtest::Pump();
    wxUIActionSimulator keys;
    keys.Text("renamed.jpg");
    lvtest::Pump();
    // Stops here if the keys did not arrive, so a later failure points to the page and not to the
    // simulated input.
    ASSERT_EQ("renamed.jpg", filename->GetValue());
    Control<wxComboBox>(CustomId(fixture.fieldList))->ChangeValue("Nikon");
    {
        // Its own scope, so that this capture has ended before the one for the refused value
        // begins. No error may appear although the unchanged Location is over its limit.
        lvtest::LogCapture log;
        page->SetCurrentPosition(1);
        EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);
    }
    EXPECT_EQ("renamed.jpg", Stored(ids[0])->GetFilename().Trim());
    wxString value;
    EXPECT_TRUE(Stored(ids[0])->GetCustomValue(fixture.fieldList, value));
    EXPECT_EQ("Nikon", wxString(value).Trim());
    Stored(ids[0])->GetCustomValue(fixture.fieldString, value);
    // The overlong value survives in full: it is neither cut to 40 characters nor cleared.
    EXPECT_EQ(tooLong, wxString(value).Trim());
    // The rows are read from the database file itself, which only the SQL storage has. Columns are
    // joined by a bar, so a camera row reads Camera|Nikon.
    if (GetParam() == Storage::Sql) {
        // Read by an outside reader.
        const std::string out =
            lvtest::SqliteRows(fixture.path,
                               "select a.desc, v.value from attrvalue v join attr a on a.attrid = "
                               "v.attrid where v.imageid = " +
                                   std::to_string(ids[0]) + " order by a.desc");
        EXPECT_NE(out.find("Camera|Nikon"), std::string::npos) << out;
        EXPECT_EQ(
            lvtest::SqliteRows(fixture.path, "select filename from imageinfo where imageid = " +
                                                 std::to_string(ids[0])),
            "renamed.jpg\n");
        EXPECT_NE(out.find("Location|" + tooLong.ToStdString()), std::string::npos) << out;
    }

    // The page now shows the second entry, whose Location is empty. At 41 characters the new value
    // is one over the limit, the smallest length that must be refused.
    Control<wxTextCtrl>(CustomId(fixture.fieldString))->ChangeValue(wxString(41, 'x'));
    lvtest::LogCapture log;
    page->SetCurrentPosition(2);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors()[0],
              "Input value too long: Location takes at most 40 characters, the value has 41");
    value.clear();
    // The refused value must not reach the entry the page was leaving, not even shortened.
    Stored(ids[1])->GetCustomValue(fixture.fieldString, value);
    EXPECT_EQ("", wxString(value).Trim());
}

TEST_P(ImagePropPageTest, ReplacingTheListKeepsTheEntryAndWritesPendingEdits) {
    {
        auto record = Stored(ids[2]);
        auto* cats = new wxArrayLong;
        cats->Add(fixture.categoryAnts);
        record->SetCategories(cats);
        ASSERT_TRUE(fixture.photheca->UpdateImage(record.get()));
    }
    Open();
    page->SetCurrentPosition(2);
    // Left pending on purpose: no move follows, so replacing the list has to write it.
    Control<wxTextCtrl>(ID_PROP_VOLUME)->ChangeValue("DISC2");
    page->SetPositionList(fixture.categoryAnts, nullptr);
    ASSERT_EQ(1u, page->GetPositions().GetCount());
    // The position list holds image ids. Only the third entry is in this category, so the list
    // shrinks from three to one.
    EXPECT_EQ(ids[2], page->GetPositions()[0]);
    // The same entry moves from position 2 to position 0, so the page must look it up again in the
    // new list.
    EXPECT_EQ(0, page->GetPosition());
    EXPECT_EQ("DISC2", Stored(ids[2])->GetVolume().Trim());

    wxArrayLong none;
    page->SetPositionList(fixture.categoryBirds, &none);
    // With an empty list there is no position to point to, yet the entry shown before stays
    // loaded.
    EXPECT_EQ(-1, page->GetPosition());
    EXPECT_EQ(ids[2], page->GetImageInfo()->GetImageId());
}

// The page shows sizes and dates by the one rule of the image properties form:
// the day of the month in two digits, and no date from 2038-01-19 03:14:07 UTC
// on (nor before 1970), as the properties dialog shows them.
TEST_P(ImagePropPageTest, ShowsSizesAndDatesByTheFormsRule) {
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned. Afterwards the old pointer
    // serves only to tell whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed variable, since the expected texts are in UTC.
    tzset();
    // The date cases sit on both sides of the limit: second 2147483646 is shown as 03:14:06, while
    // 2147483647 gives an empty text, as do 2040 and 1969. Sizes stay in megabytes above a
    // gigabyte: 3,221,225,472 / 1,048,576 = 3072.
    const struct {
        long dataSize;
        wxDateTime created;
        wxDateTime modified;
        const char* sizeText;
        const char* createdText;
        const char* modifiedText;
    } cases[] = {
        {1048576, wxDateTime(static_cast<time_t>(315626635)),
         wxDateTime(wxLongLong(2147483646LL * 1000)), "1,048,576 bytes (1.00MB)",
         "Wed Jan 02 02:03:55 1980", "Tue Jan 19 03:14:06 2038"},
        {3221225472L, wxDateTime(wxLongLong(2147483647LL * 1000)),
         wxDateTime(1, wxDateTime::Jan, 2040, 12, 0, 0), "3,221,225,472 bytes (3072.00MB)", "", ""},
        {0, wxDateTime(31, wxDateTime::Dec, 1969, 0, 0, 0),
         wxDateTime(5, wxDateTime::Mar, 2021, 12, 0, 0), "0 bytes (0.00MB)", "",
         "Fri Mar 05 12:00:00 2021"},
    };
    // Each case goes into an entry of its own, so one open page can show all three in turn.
    for (size_t i = 0; i < 3; ++i) {
        auto entry = Stored(ids[i]);
        entry->SetDataSize(cases[i].dataSize);
        entry->SetImageCreateDate(cases[i].created);
        entry->SetImageModDate(cases[i].modified);
        ASSERT_TRUE(fixture.photheca->UpdateImage(entry.get()))
            << fixture.photheca->GetLastErrorText();
    }
    Open();
    for (size_t i = 0; i < 3; ++i) {
        page->SetCurrentPosition(static_cast<int>(i));
        EXPECT_EQ(cases[i].sizeText, page->GetGeneralText(5)) << i;
        EXPECT_EQ(cases[i].createdText, page->GetGeneralText(7)) << i;
        EXPECT_EQ(cases[i].modifiedText, page->GetGeneralText(8)) << i;
    }
    // An unset variable and an empty one mean different things to the C library, so the variable
    // is removed again if it was not there before.
    if (previous != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The lambda names each run after its storage instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Storages, ImagePropPageTest,
                         ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const auto& info) { return lvtest::StorageName(info.param); });

// A user of an SQL Photheca without PERM_WRITE sees the values and cannot
// change them.
TEST(ImagePropPageReadOnly, UserWithoutWritePermissionChangesNothing) {
    CatalogFixture fixture(Storage::Sql);
    ASSERT_TRUE(fixture.Ok());
    // Added before the login below, since the reader has no right to write.
    const long id = fixture.AddEntry("a.jpg");
    ASSERT_TRUE(fixture.photheca->AddUser("reader", "pw"));
    ASSERT_TRUE(fixture.photheca->SetUserPerms("reader", PERM_READ));
    // From here on the same catalog object acts for the reader, so the page opened on it finds it
    // read-only.
    ASSERT_TRUE(fixture.photheca->LoginUser("reader", "pw"))
        << fixture.photheca->GetLastErrorText();
    ASSERT_TRUE(fixture.photheca->IsReadOnly());

    ThumbnailCache thumbnails;
    std::unique_ptr<ptImageSet> set(
        fixture.photheca->Query(QueryConditionList("untitled"), true, nullptr));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "read-only");
    auto* page = new ImagePropPage(frame, set.get(), &thumbnails, wxSize(64, 64));
    page->SetCurrentPosition(0);
    auto* filename = dynamic_cast<wxTextCtrl*>(page->FindWindow(ID_PROP_FILENAME));
    ASSERT_NE(nullptr, filename);
    EXPECT_EQ("a.jpg", filename->GetValue());
    // The text control is made non-editable, and its value can still be read; the controls checked
    // below are disabled instead.
    EXPECT_FALSE(filename->IsEditable());
    // Sends the update events to the page and its children at once, so the enabled states can be
    // checked without waiting for idle time.
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(page->FindWindow(ID_PROP_ROTATION)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(ID_PROP_CATEGORIES)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(ID_PROP_BROWSE)->IsEnabled());

    // An edit that reaches the page anyway is reported and not stored.
    page->GetRotationCombo()->SetSelection(1);
    lvtest::LogCapture log;
    page->CommitChanges();
    EXPECT_EQ(1u, log.Warnings().size());
    std::unique_ptr<ptImageInfo> stored(fixture.photheca->GetImageInfo(id));
    EXPECT_EQ(0, stored->GetThumbRotation());
    frame->Destroy();
}

}  // namespace
