// Fixture of the frame, window and printing tests. See frame_fixture.h.
#include "frame_fixture.h"

#include "app/doc_manager.h"
#include "browser/browser_module.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/xb_photheca.h"
#include "sqlstore/sql_photheca.h"

#include "test_env.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <memory>

namespace lvtest {

namespace {

// Runs before the test main makes the application object.
const bool g_registered = (SetModuleRegistration(&RegisterBrowserModule), true);

std::string JpegOf(const unsigned char colour[3], int width, int height) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour[0], colour[1], colour[2]);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_JPEG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

}  // namespace

const unsigned char kThumbColours[4][3] = {
    {220, 20, 20}, {20, 200, 20}, {20, 20, 220}, {230, 230, 20}};

bool MakeCatalog(CatalogKind kind, const std::string& path, int count) {
    std::unique_ptr<ptPhotheca> catalog;
    if (kind == CatalogKind::XBase)
        catalog = std::make_unique<xbPhotheca>();
    else
        catalog = std::make_unique<sqlitePhotheca>();
    if (!catalog->Create(path)) {
        ADD_FAILURE() << "cannot create " << path << ": " << catalog->GetLastErrorText();
        return false;
    }
    std::string thumbs[4];
    for (int c = 0; c < 4; ++c) thumbs[c] = JpegOf(kThumbColours[c], 64, 48);
    catalog->BeginTransaction();
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<ptImageInfo> info(
            catalog->CreateImageInfo(0, wxString::Format("img%04d.jpg", i + 1), "/nowhere/pictures",
                                     wxString(), ImageTypeFromExtension("jpg"), 640, 480,
                                     1000L * (i + 1), 0, when, when, when, when, nullptr, nullptr));
        const std::string& bytes = thumbs[i % 4];
        wxMemoryInputStream thumb(bytes.data(), bytes.size());
        if (!catalog->AddImage(info.get(), nullptr, &thumb)) {
            ADD_FAILURE() << "cannot add entry " << i << ": " << catalog->GetLastErrorText();
            return false;
        }
    }
    catalog->CommitTransaction();
    return catalog->Close();
}

CapturedLog::CapturedLog() : m_previous(wxLog::SetActiveTarget(this)) {}

CapturedLog::~CapturedLog() {
    wxLog::SetActiveTarget(m_previous);
}

void CapturedLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) {
    if (level <= wxLOG_Error) m_errors.push_back(text.utf8_string());
    if (m_previous != nullptr) m_previous->LogRecord(level, text, info);
}

ImageSetChildFrame* BrowserTest::Open(const std::string& path) {
    wxDocument* document = App().m_docManager->CreateDocument(path, wxDOC_SILENT);
    if (document == nullptr) return nullptr;
    Pump();
    for (wxView* view : document->GetViewsVector())
        if (auto* setView = dynamic_cast<ImageSetView*>(view)) return setView->GetImageSetFrame();
    return nullptr;
}

}  // namespace lvtest
