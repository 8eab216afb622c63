// Journey: a PNG whose meta data hold a long text (written by exiftool) goes in
// through Image > Insert with the meta-data question answered "add fields for
// all unknown names"; then a Description and a Location are typed with real
// keys on the properties page and F7 moves on, and again in the image
// properties dialog; sqlite3 reads each back.
#include "admin/image_properties.h"
#include "browser/browser_ids.h"
#include "browser/image_prop_page.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "intake/insert_files_dialog.h"
#include "intake/meta_data_action_dialog.h"
#include "intake/meta_data_apply.h"

#include "insert_wizard_steps.h"
#include "journey_fixture.h"
#include "journey_pictures.h"
#include "test_helpers.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>

namespace journeys {
namespace {

// The frame's properties page, found among its windows.
ImagePropPage* FindPropPage(wxWindow* window) {
    // Depth first, the window itself before its children, so the first page met in child order is
    // returned and null means that none lies below. Hidden windows are searched as well, since
    // GetChildren lists children whether shown or not.
    if (auto* page = dynamic_cast<ImagePropPage*>(window)) return page;
    for (wxWindow* child : window->GetChildren())
        if (ImagePropPage* page = FindPropPage(child)) return page;
    return nullptr;
}

// The insert wizard over the files of `folder` (no sub-folders), stored in
// the Photheca, without a properties dialog per image, meta data read.
DialogScript::Answer InsertFolder(DialogScript& dialogs, const std::string& folder) {
    // The answer runs after this function has returned: `folder` is copied because callers pass a
    // temporary such as pictures + "/png", while `dialogs` is kept by reference and must outlive
    // the answer.
    return Later([&dialogs, folder](wxDialog* dialog) {
        SCOPED_TRACE(folder);
        auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
        ASSERT_NE(insert, nullptr) << "the insert wizard expected";
        wxWindow* next = insert->FindWindow(ID_INSERT_NEXT);
        ASSERT_NE(next, nullptr);
        ScanFolderWithoutPreview(insert, dialogs, folder);
        // Exactly one file per folder: this is why the PNG and the JPEG lie in folders of their
        // own and need a wizard run each.
        EXPECT_EQ(insert->m_fileList->GetCount(), 1u);
        // A failed ASSERT inside a helper ends only that helper; the wrapper ends this answer too,
        // so that Finish is not clicked on a wizard that never got that far.
        ASSERT_NO_FATAL_FAILURE(StoreInPhotheca(insert, next, false, false));
        UserClick(next);  // Finish
        EXPECT_FALSE(insert->IsModal()) << "Finish did not end the wizard";
    });
}

// The display index of the custom field named `name`, or -1.
int CustomIndex(ptPhotheca* catalog, const wxString& name) {
    std::unique_ptr<CustomFieldDefArray> fields(catalog->GetCustomFields());
    // A null list gives -1 like a missing name. The result is a position counted from 0, not a
    // field id; it is added to the base window ids to find the field's control.
    for (size_t i = 0; fields && i < fields->GetCount(); ++i)
        if ((*fields)[i].GetDescription().Trim() == name) return static_cast<int>(i);
    return -1;
}

// One line per stored value, columns parted by '|', in the order of the field names, as in
// "Location|6|Bergen". A field without a value row gives no line, because the query starts from
// attrvalue.
std::string Values(const std::string& catalog, long id) {
    return SqliteQuery(catalog,
                       "select a.desc, length(v.value), v.value from attrvalue v join attr a on "
                       "a.attrid = v.attrid where v.imageid = " +
                           std::to_string(id) +
                           " and a.desc in ('Description', 'Location', 'Disclaimer') order by "
                           "a.desc");
}

class Properties : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // Skipped rather than failed: without journey 1 the studio.phx copied below cannot be
        // relied on, which says nothing about this journey.
        if (!Passed("journey1")) GTEST_SKIP() << "builds on the SQL Photheca of journey 1";
    }
};

TEST_F(Properties, LongMetaDataThenEditsOnThePageAndInTheDialog) {
    const std::string pictures = PathOf("properties-pictures");
    // A copy of journey 1's SQL Photheca, made before later journeys change it
    // (the journeys after this one keep theirs as they were).
    const std::string catalog = PathOf("properties.phx");
    const std::string disclaimer(300, 'd');
    {
        SCOPED_TRACE("a PNG with a 300-character text and a plain JPEG; a copy of the Photheca");
        // Leftovers of an earlier run would raise the file count the wizard is checked for.
        std::filesystem::remove_all(pictures);
        std::filesystem::create_directories(pictures + "/png");
        std::filesystem::create_directories(pictures + "/jpeg");
        ASSERT_TRUE(WritePicture(pictures + "/png/long.png", 5, 120, 90));
        ASSERT_TRUE(WritePicture(pictures + "/jpeg/plain.jpg", 6, 120, 90));
        // -overwrite_original keeps exiftool from leaving a backup beside the PNG; 2>&1 brings its
        // error text into the message of the assertion below.
        const CommandResult tool =
            RunCommand("exiftool -q -overwrite_original -PNG:Disclaimer=" + disclaimer + " " +
                       Quoted(pictures + "/png/long.png") + " 2>&1");
        ASSERT_EQ(tool.status, 0) << tool.output;
        ASSERT_TRUE(
            wxCopyFile(wxString::FromUTF8(PathOf("studio.phx")), wxString::FromUTF8(catalog)));
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(catalog);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* photheca = frame->GetPhotheca();
    long id = -1;
    {
        SCOPED_TRACE("Image > Insert, the meta-data question answered: add fields for all");
        const long before = frame->GetImageSet()->GetCount();
        m_dialogs.Add(InsertFolder(m_dialogs, pictures + "/png"));
        // Queued behind the wizard's answer, and both before the command that brings the dialogs
        // up.
        m_dialogs.Add(Later([](wxDialog* dialog) {
            auto* action = dynamic_cast<MetaDataActionDialog*>(dialog);
            ASSERT_NE(action, nullptr) << "the meta-data question expected";
            action->GetActionBox()->SetSelection(METADATA_ADD_ALL);
            UserClick(action->FindWindow(wxID_OK));
        }));
        Command(ID_INSERT_IMAGES);
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u);
        // An answer left over after a failed EXPECT must not meet a dialog of the next step.
        m_dialogs.Clear();
        // Then a JPEG, so that the PNG has a next image; the answer holds.
        m_dialogs.Add(InsertFolder(m_dialogs, pictures + "/jpeg"));
        Command(ID_INSERT_IMAGES);
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        ASSERT_EQ(frame->GetImageSet()->GetCount(), before + 2);
        // The new image's id is found by file name; the order of the entries is not relied on. If
        // nothing matches, id stays -1 and the ASSERT below stops the test.
        for (size_t i = 0; i < frame->GetShownIds().GetCount(); ++i) {
            std::unique_ptr<ptImageInfo> info(photheca->GetImageInfo(frame->GetShownIds()[i]));
            if (info && info->GetFilename().Trim() == "long.png") id = info->GetImageId();
        }
        ASSERT_NE(id, -1);
        EXPECT_EQ(Values(catalog, id), "Disclaimer|300|" + disclaimer + "\n");
    }
    // Looked up after the insert, which may have added a field and so changed the list. A -1 would
    // point at the window id just below the custom fields, hence the two ASSERTs.
    const int description = CustomIndex(photheca, "Description");
    const int location = CustomIndex(photheca, "Location");
    ASSERT_GE(description, 0);
    ASSERT_GE(location, 0);
    {
        SCOPED_TRACE("the properties page: typed, then F7");
        ClickThumbnail(frame->GetImageSetWindow(), frame->GetShownIds().Index(id), false);
        Command(ID_SHOW_PROPERTIES_PAGE);
        Pump();
        ImagePropPage* page = FindPropPage(frame);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetImageInfo()->GetImageId(), id);
        // The click puts the keyboard focus inside the page, so that Alt+U goes there.
        UserClick(page->FindWindow(ID_PROP_FILENAME));
        UserKey('U', wxMOD_ALT);
        Pump();
        EXPECT_EQ(page->GetNotebook()->GetSelection(), 1) << "Alt+U shows the Custom page";
        UserType(page->FindWindow(ID_PROP_CUSTOM_BASE + description), "Harbour at dawn");
        UserType(page->FindWindow(ID_PROP_CUSTOM_BASE + location), "Bergen");
        lvtest::LogCapture log;
        UserKey(WXK_F7);
        Pump();
        EXPECT_NE(page->GetImageInfo()->GetImageId(), id) << "F7 moves to the next image";
        EXPECT_EQ(log.Text().find("not saved"), std::string::npos) << log.Text();
        // Read while the program still runs, so the values must have reached the file with F7.
        // "Harbour at dawn" has 15 characters, "Bergen" 6, and the untouched Disclaimer must still
        // have all 300.
        EXPECT_EQ(Values(catalog, id), "Description|15|Harbour at dawn\nDisclaimer|300|" +
                                           disclaimer + "\nLocation|6|Bergen\n");
    }
    {
        SCOPED_TRACE("Image > Image Properties: typed, then Ok");
        // Back to the thumbnails; F7 left another image current, so the PNG is clicked again.
        Command(ID_SHOW_BROWSER_PAGE);
        Pump();
        ClickThumbnail(frame->GetImageSetWindow(), frame->GetShownIds().Index(id), false);
        m_dialogs.Add(Later([&](wxDialog* dialog) {
            UserClick(dialog->FindWindow(ID_IMAGEPROP_FILENAME));
            UserKey('U', wxMOD_ALT);
            Pump();
            UserType(dialog->FindWindow(ID_IMAGEPROP_CUSTOM_BASE + description), "Boats at noon");
            UserType(dialog->FindWindow(ID_IMAGEPROP_CUSTOM_BASE + location), "Stavanger");
            UserClick(dialog->FindWindow(wxID_OK));
            EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the dialog";
        }));
        lvtest::LogCapture log;
        Command(ID_EDIT_IMAGE_PROPERTIES);
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        EXPECT_EQ(log.Text().find("too long"), std::string::npos) << log.Text();
        // 13 and 9 characters: the typed text has replaced the first edit. Appended to it,
        // Description would have 28.
        EXPECT_EQ(Values(catalog, id), "Description|13|Boats at noon\nDisclaimer|300|" +
                                           disclaimer + "\nLocation|9|Stavanger\n");
    }
    Stop();
}

}  // namespace
}  // namespace journeys
