// Fixture of the frame, window and printing tests. See frame_fixture.h.
#include "frame_fixture.h"

#include "app/doc_manager.h"
#include "browser/browser_module.h"
#include "browser/image_info_data_object.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/photheca.h"

#include "catalog_fixture.h"
#include "test_env.h"

#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <memory>

namespace lvtest {

namespace {

// Runs before the test main makes the application object.
const bool g_registered = (SetModuleRegistration(&RegisterBrowserModule), true);

// Encodes one flat colour entirely in memory, so no temporary file is needed.
std::string JpegOf(const unsigned char colour[3], int width, int height) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour[0], colour[1], colour[2]);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_JPEG);
    // The string gets its full size first, because CopyTo writes into existing memory.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

}  // namespace

// JPEG is lossy, so pixels read back from a thumbnail can differ slightly from these values.
const unsigned char kThumbColours[4][3] = {
    {220, 20, 20}, {20, 200, 20}, {20, 20, 220}, {230, 230, 20}};

bool MakeCatalog(Storage kind, const std::string& path, int count) {
    std::unique_ptr<ptPhotheca> catalog = NewPhotheca(kind);
    if (!catalog->Create(path)) {
        ADD_FAILURE() << "cannot create " << path << ": " << catalog->GetLastErrorText();
        return false;
    }
    std::string thumbs[4];
    // Each colour is encoded once and its bytes are reused: index 5 takes thumbs[1], green.
    for (int c = 0; c < 4; ++c) thumbs[c] = JpegOf(kThumbColours[c], 64, 48);
    catalog->BeginTransaction();
    for (int i = 0; i < count; ++i) {
        const std::string& bytes = thumbs[i % 4];
        // The stream reads from the string without copying it. Each entry gets a new one, as
        // reading moves the position.
        wxMemoryInputStream thumb(bytes.data(), bytes.size());
        if (AddPlainEntry(*catalog, i, &thumb) < 0) return false;
    }
    // The commit must come before Close, so that the entries are in the file when it is opened
    // again.
    catalog->CommitTransaction();
    return catalog->Close();
}

ImageSetChildFrame* BrowserTest::Open(const std::string& path) {
    // wxDOC_SILENT opens the path without asking the user for a file.
    wxDocument* document = App().m_docManager->CreateDocument(path, wxDOC_SILENT);
    if (document == nullptr) return nullptr;
    Pump();
    // A document can have views of other kinds; the first ImageSetView decides the frame.
    for (wxView* view : document->GetViewsVector())
        if (auto* setView = dynamic_cast<ImageSetView*>(view)) return setView->GetImageSetFrame();
    return nullptr;
}

ImageSetChildFrame* BrowserTest::MakeAndOpen(Storage kind, int count, const std::string& path) {
    if (!MakeCatalog(kind, path, count)) return nullptr;
    // A second call in the same test reuses the running application.
    if (!m_started && !Start()) return nullptr;
    ImageSetChildFrame* frame = Open(path);
    Pump();
    return frame;
}

void BrowserTest::Command(ImageSetChildFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    // The handlers run before this returns, so a test can check their effect at once.
    frame->ProcessWindowEvent(event);
}

void BrowserTest::CopyUnderForeignMarker(ImageSetChildFrame* source) {
    source->GetImageSetWindow()->SelectAll();
    // The real copy must come first, since the marker then replaces what it left on the clipboard.
    Command(source, wxID_COPY);
    ASSERT_TRUE(wxTheClipboard->Open());
    const wxArrayLong ids = source->GetShownIds();
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new ImageInfoDataObject(source->GetImageSet(), &ids, false, "other"));
    wxTheClipboard->Close();
}

}  // namespace lvtest
