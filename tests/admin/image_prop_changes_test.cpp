// The image properties dialog checks and writes only what the user changed: a
// value stored before (by a meta-data insert, an import or an older version)
// that its control would refuse does not stop the user's edits, and a refused
// edit is named with its field and limit.
#include "admin/image_prop_dialog.h"

#include "admin_fixture.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

using namespace admintest;

namespace {

// gtest builds a new fixture for each test and storage, so what one test writes is not there when
// the next one starts.
class ImagePropChangesTest : public ::testing::TestWithParam<Storage> {
protected:
    Catalog c{GetParam()};
};

TEST_P(ImagePropChangesTest, AStoredValueItsControlRefusesDoesNotBlockTheEdits) {
    const struct {
        int field;
        wxString stored;
    } cases[] = {
        {F_TITLE, wxString(60, 'T')},  // the control takes 40 characters
        {F_RATING, "500"},             // the control takes 0 to 100
    };
    // Both cases use the same entry, so the second pass opens with the 60-character title still
    // stored next to the rating of 500: two refused values at once.
    for (const auto& k : cases) {
        {
            std::unique_ptr<ptImageInfo> entry = c.Read(c.ids[0]);
            // The value goes in through the record, past the dialog and its control limits, which
            // is how an entry comes to hold such a value.
            entry->SetCustomValue(c.attr[k.field], k.stored);
            ASSERT_TRUE(c.photheca->UpdateImage(entry.get())) << c.photheca->GetLastErrorText();
        }
        std::unique_ptr<ptImageInfo> record = c.Read(c.ids[0]);
        ImagePropDialog dialog(nullptr, record.get(), c.photheca.get(), nullptr, wxSize(64, 64),
                               nullptr, 0, nullptr);
        dialog.InitDialog();
        Find<wxTextCtrl>(&dialog, ID_IMAGEPROP_PATH)->SetValue("/edited");
        Find<wxTextCtrl>(&dialog, ID_IMAGEPROP_CUSTOM_BASE + F_NOTES)->SetValue("a note");
        // The capture starts after the dialog is filled, so the errors it holds come from pressing
        // Ok alone.
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        EXPECT_EQ(wxID_OK, dialog.GetReturnCode()) << k.stored;
        EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);
        // Ok only moves the edits into the record; the catalog changes with this call.
        ASSERT_TRUE(c.photheca->UpdateImage(record.get())) << c.photheca->GetLastErrorText();
        EXPECT_EQ("/edited", T(c.Read(c.ids[0])->GetPath()));
        EXPECT_EQ("a note", c.Value(c.ids[0], F_NOTES));
        // Trim(false) strips the left side, where a stored number may carry padding: "  500"
        // compares as "500".
        EXPECT_EQ(k.stored, c.Value(c.ids[0], k.field).Trim(false)) << "left as stored";
    }
}

TEST_P(ImagePropChangesTest, ATooLongEditIsRefusedWithItsFieldAndLimit) {
    // Each text is one character over its limit, 101 for a limit of 100, so a check that is off by
    // one shows up here.
    const struct {
        int id;
        wxString text;
        const char* message;
    } cases[] = {
        {ID_IMAGEPROP_FILENAME, wxString(101, 'f'),
         "Input value too long: Filename takes at most 100 characters, the value has 101"},
        {ID_IMAGEPROP_VOLUME, wxString(256, 'v'),
         "Input value too long: Volume takes at most 255 characters, the value has 256"},
        {ID_IMAGEPROP_CUSTOM_BASE + F_TITLE, wxString(41, 't'),
         "Input value too long: Title takes at most 40 characters, the value has 41"},
    };
    for (const auto& k : cases) {
        std::unique_ptr<ptImageInfo> record = c.Read(c.ids[1]);
        ImagePropDialog dialog(nullptr, record.get(), c.photheca.get(), nullptr, wxSize(64, 64),
                               nullptr, 0, nullptr);
        dialog.InitDialog();
        Find<wxTextCtrl>(&dialog, k.id)->SetValue(k.text);
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        // A wxDialog's return code is 0 until something ends the dialog, so 0 shows that Ok did
        // not close it.
        EXPECT_EQ(0, dialog.GetReturnCode()) << k.message << ": the dialog stays open";
        ASSERT_FALSE(log.Errors().empty()) << k.message;
        EXPECT_EQ(k.message, log.Errors()[0]);
        // Holds in all three cases: a refused volume or title leaves the file name alone too.
        EXPECT_EQ("img2.jpg", T(record->GetFilename()));
    }
}

INSTANTIATE_TEST_SUITE_P(BothStorages, ImagePropChangesTest, ::testing::Values(XBASE, SQL),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(StorageName(info.param));
                         });

}  // namespace
