// A paste whose clipboard marker is another process's hands the marker's
// file names to the insert road that the intake module attaches. None of
// those files exists: the box that names them is all that opens, and no
// Insert Files dialog follows it.
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "intake/insert_files_dialog.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>

namespace {

using lvtest::Storage;

// Cancels every modal dialog, counts the Insert Files dialogs and keeps the
// message boxes' texts.
class CancelInsertFiles : public wxModalDialogHook {
public:
    CancelInsertFiles() { Register(); }
    ~CancelInsertFiles() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) told += box->GetMessage();
        if (dynamic_cast<InsertFilesDialog*>(dialog) != nullptr) ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    int shown = 0;
    wxString told;
};

using PasteFilesTest = lvtest::BrowserTest;

TEST_F(PasteFilesTest, AForeignMarkersMissingFilesAreNamedAndNoInsertFilesDialogFollows) {
    ImageSetChildFrame* source = MakeAndOpen(Storage::XBase, 2, Folder() + "/a.phb");
    ImageSetChildFrame* target = MakeAndOpen(Storage::Sql, 0, Folder() + "/b.phx");
    ASSERT_TRUE(source && target);
    ASSERT_NO_FATAL_FAILURE(CopyUnderForeignMarker(source));
    CancelInsertFiles dialogs;
    Command(target, wxID_PASTE);
    Pump();
    EXPECT_NE(dialogs.told.Find("/nowhere/pictures/img0001.jpg"), wxNOT_FOUND)
        << dialogs.told.utf8_string();
    EXPECT_NE(dialogs.told.Find("/nowhere/pictures/img0002.jpg"), wxNOT_FOUND)
        << dialogs.told.utf8_string();
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_EQ(target->GetShownIds().size(), 0u);
}

}  // namespace
