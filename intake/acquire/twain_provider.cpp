// The TWAIN provider. See twain_provider.h.
#include "intake/acquire/twain_provider.h"

#include "intake/acquire/aq_manager.h"
#include "intake/acquire/dib_decode.h"
#include "intake/acquire/twain_unix.h"

#include <wx/app.h>
#include <wx/log.h>

// Turns the acquisition library's calls into operations on one TWAIN connection and its condition
// codes into result codes. Operations that need sources open the manager through OpenManager,
// which also carries out a selection remembered by name. AcquireImages stays inside the
// connection's Acquire while OnProgress and OnImage are called back; OnImage decodes each block
// into m_bitmap, which GetImage or GetBitmap then hands out and empties. The condition code is
// cleared after the manager is opened and before the real request, so that listing the sources
// leaves no trace in the result.
wxIMPLEMENT_ABSTRACT_CLASS(wxAQTwainProvider, wxAQProvider);

wxAQTwainProvider::wxAQTwainProvider() {
    const wxString appName = wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString();
    const wxString vendor = wxTheApp != nullptr ? wxTheApp->GetVendorName() : wxString();
    // Stored first, because Twain() on the next line reads the pointer back. The provider passes
    // itself as the handler that receives images and progress.
    SetTwain(
        new wxTwainUnix(this, appName, wxString(), vendor, 0, 0, wxString(), TWLG_USA, TWCY_USA));
    Twain()->LoadManagerLibrary();
}

wxAQTwainProvider::~wxAQTwainProvider() {
    if (GetTwain() != nullptr) {
        // Shut down while the object is still whole, since deleting the connection closes nothing
        // by itself.
        GetTwain()->Shutdown();
        delete GetTwain();
        SetTwain(nullptr);
    }
}

wxTwainUnix* wxAQTwainProvider::Twain() const {
    // The cast holds because the constructor stores a wxTwainUnix; passing SetTwain another kind
    // of connection would break it.
    return static_cast<wxTwainUnix*>(GetTwain());
}

void wxAQTwainProvider::OpenManager() {
    if (!Ok() || GetTwain()->IsSourceManagerOpen()) return;
    GetTwain()->OpenSourceManager();
    const wxString pending = m_pendingSource;
    // Cleared whether or not the manager opened, so a remembered name is tried once and then no
    // longer counts as selected.
    m_pendingSource.clear();
    if (pending.empty() || !GetTwain()->IsSourceManagerOpen()) return;
    if (!GetTwain()->SelectSourceByName(pending)) GetTwain()->SelectDefaultSource();
    // A listing that ran to its end, or a name not found, must not show up as the result of the
    // operation that opened the manager.
    GetTwain()->ClearStatus();
}

bool wxAQTwainProvider::Ok() {
    return GetTwain() != nullptr && GetTwain()->Ok();
}

// Callers test for TWCC_SUCCESS before they come here after a failure, because a failed operation
// with no condition code would otherwise be reported as success.
wxAQReturnCode wxAQTwainProvider::MapConditionCode(int conditionCode) {
    switch (conditionCode) {
        case TWCC_SUCCESS:
            return wxAQ_RC_SUCCESS;
        case TWCC_LOWMEMORY:
            return wxAQ_RC_NOMEMORY;
        case TWCC_NODS:
            return wxAQ_RC_NOSOURCE;
        case TWCC_BADCAP:
        case TWCC_CAPUNSUPPORTED:
        case TWCC_CAPBADOPERATION:
            return wxAQ_RC_NOTSUPPORTED;
        case TWCC_BADVALUE:
            return wxAQ_RC_BADDATA;
        case TWCC_DENIED:
            return wxAQ_RC_DENIED;
        case TWCC_PAPERJAM:
        case TWCC_PAPERDOUBLEFEED:
            return wxAQ_RC_FEEDERJAM;
        case TWCC_CHECKDEVICEONLINE:
            return wxAQ_RC_NOTREADY;
        default:
            return wxAQ_RC_UNKNOWN;
    }
}

int wxAQTwainProvider::GetSourceCount() {
    OpenManager();
    return Ok() ? GetTwain()->GetSourceCount() : 0;
}

wxAQSourceInfo wxAQTwainProvider::GetSourceInfo(int index) {
    OpenManager();
    TW_IDENTITY* identity = Ok() ? GetTwain()->GetSourceIdentity(index) : nullptr;
    // A bad index, a closed manager and an unloaded library all give the same empty description.
    if (identity == nullptr) return wxAQSourceInfo();
    return wxAQSourceInfo(TwainText(identity->ProductName), TwainText(identity->ProductFamily),
                          TwainText(identity->Manufacturer), 0);
}

wxAQReturnCode wxAQTwainProvider::SelectSource(const wxString& name, int mode,
                                               wxWindow* /*reserved*/) {
    if (!Ok()) return wxAQ_RC_NOTINIT;
    if (m_acquiring) return wxAQ_RC_BUSY;
    // An empty name is not remembered, since an empty m_pendingSource means that none is waiting.
    // Success here only says the name was noted; whether the source exists shows when the manager
    // opens.
    if (mode != 1 && !name.empty() && !GetTwain()->IsSourceManagerOpen()) {
        m_pendingSource = name;
        return wxAQ_RC_SUCCESS;
    }
    // This selects a remembered source first, so a dialog cancelled afterwards goes back to that
    // one.
    OpenManager();
    wxTwainBase* twain = GetTwain();
    twain->ClearStatus();
    if (mode == 1) {
        if (twain->SelectSourceDialog(name)) return wxAQ_RC_SUCCESS;
        // The dialog failed without a condition code: the user closed it without choosing.
        return twain->GetConditionCode() == TWCC_SUCCESS
                   ? wxAQ_RC_CANCELLED
                   : MapConditionCode(twain->GetConditionCode());
    }
    if (twain->SelectSourceByName(name)) return wxAQ_RC_SUCCESS;
    // No listed source has the name: that is no success, whatever the last
    // request left behind, so the caller falls back to the default source.
    const int code = twain->GetConditionCode();
    return code == TWCC_SUCCESS ? wxAQ_RC_NOSOURCE : MapConditionCode(code);
}

wxAQReturnCode wxAQTwainProvider::SelectDefaultSource() {
    if (!Ok()) return wxAQ_RC_NOTINIT;
    if (m_acquiring) return wxAQ_RC_BUSY;
    // Dropped before the manager opens, which would otherwise select a source that this call
    // replaces at once.
    m_pendingSource.clear();
    OpenManager();
    GetTwain()->ClearStatus();
    if (GetTwain()->SelectDefaultSource()) return wxAQ_RC_SUCCESS;
    const int code = GetTwain()->GetConditionCode();
    return code == TWCC_SUCCESS ? wxAQ_RC_NOSOURCE : MapConditionCode(code);
}

bool wxAQTwainProvider::IsSourceSelected() {
    // A remembered name counts here without opening the manager.
    return Ok() && (!m_pendingSource.empty() || GetTwain()->IsSourceSelected());
}

wxAQSourceInfo wxAQTwainProvider::GetSelectedSourceInfo() {
    if (!IsSourceSelected()) return wxAQSourceInfo();
    // The name is all that is known of a source the manager has not listed.
    if (!m_pendingSource.empty()) return wxAQSourceInfo(m_pendingSource, wxString(), wxString(), 0);
    return wxAQSourceInfo(GetTwain()->GetSourceProductName(), GetTwain()->GetSourceProductFamily(),
                          GetTwain()->GetSourceManufacturer(), 0);
}

wxAQReturnCode wxAQTwainProvider::SetSourceConfig(const wxString& /*config*/) {
    return Ok() ? wxAQ_RC_NOTSUPPORTED : wxAQ_RC_NOTINIT;
}

wxAQReturnCode wxAQTwainProvider::AcquireImages(int count, int modal, wxWindow* /*reserved*/,
                                                wxAQProgressReceiver* receiver) {
    if (!Ok()) return wxAQ_RC_NOTINIT;
    // A handler that runs inside the acquisition loop cannot start another.
    if (m_acquiring) return wxAQ_RC_BUSY;
    OpenManager();
    wxTwainBase* twain = GetTwain();
    twain->ClearStatus();
    // Dropped at the start, so a failed acquisition cannot hand out an image of the one before.
    m_bitmap = wxNullBitmap;
    m_received = 0;
    m_receiver = receiver;
    // Event handlers run inside Acquire and may call back into the provider; the flag makes
    // selections and further acquisitions answer busy until it returns.
    m_acquiring = true;
    const bool done = twain->Acquire(count, modal == 1);
    m_acquiring = false;
    m_receiver = nullptr;
    // An image is counted before its transfer: success needs every counted
    // image to have arrived.
    if (done && m_received == twain->GetImagesTransferred()) return wxAQ_RC_SUCCESS;
    // If 3 images were counted and the third could not be decoded, only 2 were received; with no
    // condition code set, that is reported as cancelled.
    const int code = twain->GetConditionCode();
    return code == TWCC_SUCCESS ? wxAQ_RC_CANCELLED : MapConditionCode(code);
}

// Each image replaces the one before in m_bitmap. In a scan of several pages the handler of
// wxEVT_AQ_IMAGE therefore has to take it during the event, or the next page overwrites it.
bool wxAQTwainProvider::OnImage(TW_IMAGEINFO* info) {
    TW_HANDLE handle = Twain()->GetImageHandle();
    wxString error;
    const wxImage image = DecodeDib(static_cast<const unsigned char*>(TwHandleLock(handle)),
                                    TwHandleSize(handle), &error);
    if (!image.IsOk()) {
        // A damaged block counts as a failed transfer: nothing is kept.
        wxLogError(_("The scanned image cannot be read: %s"), error);
        return false;
    }
    // Line art stays monochrome; everything else becomes 24-bit.
    m_bitmap = wxBitmap(image, info != nullptr && info->BitsPerPixel > 1 ? 24 : 1);
    // Counted before the handler is asked, so an image whose event is cancelled still counts as
    // arrived.
    ++m_received;
    if (m_evtHandler == nullptr) return true;
    wxAQEvent event(wxEVT_AQ_IMAGE, this);
    m_evtHandler->ProcessEvent(event);
    // ProcessEvent returns after the handlers have run, so their cancel can be read from the local
    // event.
    return !event.GetCancel();
}

bool wxAQTwainProvider::OnProgress(const wxString& message, int current, int total) {
    // A receiver given to AcquireImages takes the place of the progress event; with neither
    // receiver nor event handler the scan goes on.
    if (m_receiver != nullptr) return m_receiver->OnProgress(message, current, total);
    if (m_evtHandler == nullptr) return true;
    wxAQEvent event(wxEVT_AQ_PROGRESS, this, message, current, total);
    m_evtHandler->ProcessEvent(event);
    return !event.GetCancel();
}

wxImage wxAQTwainProvider::GetImage() {
    // Tested before converting, which needs a valid bitmap; a second call finds m_bitmap empty and
    // gets an invalid image.
    if (!Ok() || !m_bitmap.IsOk()) return wxImage();
    const wxImage image = m_bitmap.ConvertToImage();
    m_bitmap = wxNullBitmap;
    return image;
}

wxBitmap wxAQTwainProvider::GetBitmap() {
    if (!Ok()) return wxBitmap();
    // wxBitmap shares its data by reference count, so this copy keeps the pixels when the member
    // is emptied.
    const wxBitmap bitmap = m_bitmap;
    m_bitmap = wxNullBitmap;
    return bitmap;
}
