// Journey 2: a folder of generated JPEGs and PNGs, with EXIF written by an
// outside tool (exiftool), some in nested folders, one broken file, inserted
// through the insert wizard with a meta-data map that sends the artist to a
// custom field; inserting the folder again skips every file already in.
#include "app/meta_data_maps.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "intake/insert_files_dialog.h"
#include "intake/meta_data_action_dialog.h"
#include "intake/meta_data_apply.h"

#include "journey_fixture.h"
#include "journey_pictures.h"
#include "test_helpers.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>

namespace journeys {
namespace {

// Walks the insert wizard as the user does, with the mouse on its visible
// controls, each page checked on screen: Scan folder (with sub-folders) on
// `folder`, the images stored in the Photheca, duplicates skipped, no
// properties dialog per image, then Next to Finish.
DialogScript::Answer InsertFolder(DialogScript& dialogs, const std::string& folder,
                                  size_t* listed) {
    // The lambda keeps its own copy of `folder` but only a reference to `dialogs` and the pointer
    // `listed`, so both must outlive the wizard. An ASSERT_ in here leaves only the lambda; the
    // test that queued it goes on.
    return Later([&dialogs, folder, listed](wxDialog* dialog) {
        auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
        ASSERT_NE(insert, nullptr) << "the insert wizard expected";
        EXPECT_TRUE(insert->IsWizard());
        // The one button is kept for the whole walk: it moves from page to page and on page 3
        // reads "&Finish".
        wxWindow* next = insert->FindWindow(ID_INSERT_NEXT);
        ASSERT_NE(next, nullptr);
        ExpectCleanScreen(insert, "insert wizard, files page");
        UserCheck(insert->m_recurseCheck, true);
        UserCheck(insert->m_useFilterCheck, false);
        UserCheck(insert->m_previewCheck, false);
        // The answer to the folder chooser has to be queued before the click that opens it.
        // AddNext instead of Add, because on the first insert the answer to the meta-data question
        // is already waiting in the queue and that dialog comes later.
        dialogs.AddNext(ChooseFile(wxString::FromUTF8(folder)));
        UserClick(insert->FindWindow(ID_INSERT_SCAN_FOLDER));
        *listed = insert->m_fileList->GetCount();
        UserClick(next);
        // Pages count from 0, so the files page is 0 and the meta data page 3. Stopping on a wrong
        // page keeps the later clicks from landing on controls that are not showing.
        ASSERT_EQ(insert->GetCurrentPage(), 1);
        ExpectCleanScreen(insert, "insert wizard, properties page");
        UserCheck(insert->m_editPropertiesCheck, false);
        UserCheck(insert->m_useDefaultsCheck, false);
        UserClick(next);
        ASSERT_EQ(insert->GetCurrentPage(), 2);
        ExpectCleanScreen(insert, "insert wizard, storage page");
        // Copying is what the storagetype = 'I' query at the end of the test relies on; skipping
        // duplicates is what keeps the count unchanged on the second insert.
        UserCheck(insert->m_copyFilesCheck, true);
        UserCheck(insert->m_removeFilesCheck, false);
        UserCheck(insert->m_skipDupsCheck, true);
        UserClick(next);
        ASSERT_EQ(insert->GetCurrentPage(), 3);
        ExpectCleanScreen(insert, "insert wizard, meta data page");
        EXPECT_EQ(next->GetLabel(), "&Finish");
        UserCheck(insert->m_ignoreMetaDataCheck, false);
        UserClick(next);  // Finish
        EXPECT_FALSE(insert->IsModal()) << "Finish did not end the wizard";
    });
}

class Insert : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // A skip in SetUp keeps the test body from running. The body opens studio.phx without
        // creating it, so it needs the earlier journey to have passed.
        if (!Passed("journey1")) GTEST_SKIP() << "builds on the Phothecas of journey 1";
    }
};

// The expected numbers come from the PictureFolder that MakePictureFolder returns: `files` for the
// wizard's list, `good` for what reaches the Photheca, and `byAdams`, `byZoe` and `nested` for the
// queries after the program has stopped.
TEST_F(Insert, FolderWithNestedFoldersExifBrokenFileAndDuplicates) {
    const std::string pictures = PathOf("pictures");
    PictureFolder folder;
    {
        SCOPED_TRACE("pictures made, EXIF written by exiftool");
        folder = MakePictureFolder(pictures);
        ASSERT_EQ(folder.files, 50);
    }
    // The program's meta-data maps: the artist goes to "Credit".
    MetaDataMap map;
    map.m_description = "Artist";
    map.m_customField = "Credit";
    WriteSetting("ShowSplash", 0L);
    // Settings are written before Start(), so that the program finds the map when it comes up.
    WriteSetting("/MetaDataMaps/0", map.ToString());
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = nullptr;
    {
        SCOPED_TRACE("File > Open of the SQL Photheca");
        frame = OpenThroughMenu(PathOf("studio.phx"));
        ASSERT_NE(frame, nullptr);
    }
    size_t listed = 0;
    // Capture starts before the insert, because the message naming broken.jpg is logged while the
    // files are read.
    lvtest::LogCapture log;
    {
        SCOPED_TRACE("Image > Insert: the wizard over the folder");
        // Both answers are queued before the command, in the order the dialogs appear: first the
        // wizard, then the meta-data question raised by the insert.
        m_dialogs.Add(InsertFolder(m_dialogs, pictures, &listed));
        // The first EXIF name without a map or field is asked about once:
        // the user ignores all of them.
        m_dialogs.Add(Later([](wxDialog* dialog) {
            auto* action = dynamic_cast<MetaDataActionDialog*>(dialog);
            ASSERT_NE(action, nullptr) << "the meta-data question expected";
            action->GetActionBox()->SetSelection(METADATA_IGNORE_ALL);
            Press(action, wxID_OK);
        }));
        Command(ID_INSERT_IMAGES);
        Pump();
        // Nothing left means that each expected dialog did appear. Clear() then drops leftovers
        // after a failure, so that they cannot answer a dialog of a later step.
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        EXPECT_EQ(listed, 50u);
        // The list holds all 50 files, the image set only the good ones. This is an ASSERT because
        // the screenshots and queries below make no sense with another count.
        ASSERT_EQ(frame->GetImageSet()->GetCount(), folder.good);
        const std::string messages = log.Text();
        EXPECT_NE(messages.find("broken.jpg"), std::string::npos) << messages;
    }
    {
        SCOPED_TRACE("the thumbnails show");
        Pump();
        const wxImage thumbnails = Screenshot(frame->GetImageSetWindow());
        thumbnails.SaveFile(PathOf("journey2-thumbnails.png"), wxBITMAP_TYPE_PNG);
        // A blank window, or one painted in a few flat colours, stays at or below 40; real
        // thumbnails go well past it.
        EXPECT_GT(ColourCount(thumbnails), 40);
        CheckScreenshot("journey2");
    }
    {
        SCOPED_TRACE("the grid shows each value whole");
        const wxImage grid = Screenshot(frame->GetGrid());
        grid.SaveFile(PathOf("journey2-grid.png"), wxBITMAP_TYPE_PNG);
        ExpectGridShowsValues(frame->GetGrid(), "after the first insert into a new Photheca");
    }
    {
        SCOPED_TRACE("the folder inserted again: every file is a duplicate");
        log.Clear();
        // Only the wizard is answered this time: with each file skipped as a duplicate, no
        // meta-data question is expected.
        m_dialogs.Add(InsertFolder(m_dialogs, pictures, &listed));
        Command(ID_INSERT_IMAGES);
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        EXPECT_EQ(frame->GetImageSet()->GetCount(), folder.good);
    }
    // The program ends before sqlite3 opens the same file, so the queries read what was stored and
    // not a state still being written.
    Stop();
    {
        SCOPED_TRACE("the SQL Photheca read by sqlite3");
        const std::string path = PathOf("studio.phx");
        // SqliteQuery returns the printed text, so each expected value ends in a newline.
        EXPECT_EQ(SqliteQuery(path, "select count(*) from imageinfo where imageid > 0"),
                  std::to_string(folder.good) + "\n");
        EXPECT_EQ(
            SqliteQuery(path,
                        "select count(*) from imageinfo where imageid > 0 and storagetype = 'I'"),
            std::to_string(folder.good) + "\n");
        // Counting distinct ids makes an image with several 'T' rows count once, so the number is
        // that of images having at least one.
        EXPECT_EQ(
            SqliteQuery(path, "select count(distinct imageid) from imagedata where datatype = 'T'"),
            std::to_string(folder.good) + "\n");
        // One row per artist, columns parted by '|'. A third value under "Credit" would add a row
        // and fail the comparison, as would a name whose accented letters were not kept as UTF-8.
        EXPECT_EQ(SqliteQuery(path,
                              "select v.value, count(*) from attrvalue v join attr a on "
                              "a.attrid = v.attrid where a.desc = 'Credit' group by "
                              "v.value order by v.value"),
                  "Ansel Adams|" + std::to_string(folder.byAdams) + "\nZoë Müller|" +
                      std::to_string(folder.byZoe) + "\n");
        EXPECT_EQ(SqliteQuery(path, "select count(*) from imageinfo where filename = 'broken.jpg'"),
                  "0\n");
        // Matches only if the scan went into the sub-folders and the stored path keeps the folder
        // name.
        EXPECT_EQ(SqliteQuery(path, "select count(*) from imageinfo where path like '%nested%'"),
                  std::to_string(folder.nested) + "\n");
    }
    // EXPECT_ failures let the test run on to here, so the mark needs this check; a journey that
    // builds on this one must not start from a half-right Photheca.
    if (!HasFailure()) MarkPassed("journey2");
}

}  // namespace
}  // namespace journeys
