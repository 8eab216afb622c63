// A paste whose clipboard marker is another process's offers the marker's
// file names to the Insert Files dialog of the target frame (the files do
// not exist, so the dialog lists none): the browser's paste hands them to
// the insert road that the intake module attaches.
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "intake/insert_files_dialog.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>

#include <string>

namespace {

using lvtest::Storage;

// Cancels every modal dialog and counts the Insert Files dialogs.
class CancelInsertFiles : public wxModalDialogHook {
public:
    CancelInsertFiles() { Register(); }
    ~CancelInsertFiles() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<InsertFilesDialog*>(dialog) == nullptr) return wxID_CANCEL;
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    int shown = 0;
};

using PasteFilesTest = lvtest::BrowserTest;

TEST_F(PasteFilesTest, AForeignMarkersFilesGoToTheInsertFilesDialog) {
    ImageSetChildFrame* source = MakeAndOpen(Storage::XBase, 2, Folder() + "/a.phb");
    ImageSetChildFrame* target = MakeAndOpen(Storage::Sql, 0, Folder() + "/b.phx");
    ASSERT_TRUE(source && target);
    ASSERT_NO_FATAL_FAILURE(CopyUnderForeignMarker(source));
    CancelInsertFiles dialogs;
    Command(target, wxID_PASTE);
    Pump();
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(target->GetShownIds().size(), 0u);
}

}  // namespace
