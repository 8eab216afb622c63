// A paste whose clipboard marker is another process's offers the marker's
// file names to the Insert Files dialog of the target frame (the files do
// not exist, so the dialog lists none): the browser's paste hands them to
// the insert road that the intake module attaches.
#include "browser/browser_ids.h"
#include "browser/image_info_data_object.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "intake/insert_files_dialog.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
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

class PasteFilesTest : public lvtest::BrowserTest {
protected:
    ImageSetChildFrame* OpenCatalog(Storage kind, int count, const std::string& name) {
        const std::string path = Folder() + "/" + name;
        if (!lvtest::MakeCatalog(kind, path, count)) return nullptr;
        if (!m_started && !Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        Pump();
        return frame;
    }

    static void Command(ImageSetChildFrame* frame, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
};

TEST_F(PasteFilesTest, AForeignMarkersFilesGoToTheInsertFilesDialog) {
    ImageSetChildFrame* source = OpenCatalog(Storage::XBase, 2, "a.phb");
    ImageSetChildFrame* target = OpenCatalog(Storage::Sql, 0, "b.phx");
    ASSERT_TRUE(source && target);
    source->GetImageSetWindow()->SelectAll();
    Command(source, wxID_COPY);
    ASSERT_TRUE(wxTheClipboard->Open());
    const wxArrayLong ids = source->GetShownIds();
    wxTheClipboard->SetData(new ImageInfoDataObject(source->GetImageSet(), &ids, false, "other"));
    wxTheClipboard->Close();
    CancelInsertFiles dialogs;
    Command(target, wxID_PASTE);
    Pump();
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(target->GetShownIds().size(), 0u);
}

}  // namespace
