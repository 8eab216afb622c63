// The TWAIN state machine of the application side. See twain_base.h.
#include "intake/acquire/twain_base.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <cstring>

// Drives one TWAIN connection from opening the manager to closing a source. Requests pass through
// CallDSM, which records the return code and, after a failure, the condition code that callers
// read to tell a refusal from a cancel. The selected source lives in m_sourceIdentity, filled from
// the manager or copied from the list made at opening. Acquire opens the source, negotiates the
// count, enables the source and hands over to the binding's event loop; TransferImages then
// fetches the images and closes the source once the agreed number is counted.
wxIMPLEMENT_ABSTRACT_CLASS(wxTwainBase, wxObject);

wxString TwainText(const TW_STR32 field) {
    // A field without a zero stops at 32 bytes; "Scan" followed by a zero gives length 4. FromUTF8
    // answers an empty string when the bytes are not valid UTF-8.
    size_t length = 0;
    while (length < 32 && field[length] != '\0') ++length;
    return wxString::FromUTF8(field, length);
}

namespace {

void SetText(TW_STR32 field, const wxString& text) {
    TwCopyStr32(field, text.utf8_str());
}

}  // namespace

wxTwainBase::wxTwainBase(wxTwainHandler* handler, const wxString& productName,
                         const wxString& productFamily, const wxString& manufacturer,
                         int versionMajor, int versionMinor, const wxString& versionInfo,
                         int language, int country)
    : m_handler(handler) {
    // The records have no initialisers of their own, so they are zeroed before any field is set;
    // fields not assigned below stay zero.
    std::memset(&m_appIdentity, 0, sizeof m_appIdentity);
    std::memset(&m_sourceIdentity, 0, sizeof m_sourceIdentity);
    std::memset(&m_status, 0, sizeof m_status);
    m_appIdentity.Version.MajorNum = static_cast<TW_UINT16>(versionMajor);
    m_appIdentity.Version.MinorNum = static_cast<TW_UINT16>(versionMinor);
    m_appIdentity.Version.Language = static_cast<TW_UINT16>(language);
    m_appIdentity.Version.Country = static_cast<TW_UINT16>(country);
    SetText(m_appIdentity.Version.Info, versionInfo);
    m_appIdentity.ProtocolMajor = 1;
    m_appIdentity.ProtocolMinor = 7;
    // The requests made in this file belong to these two groups; a request from another group
    // would need its flag here too.
    m_appIdentity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    SetText(m_appIdentity.Manufacturer, manufacturer);
    SetText(m_appIdentity.ProductFamily, productFamily);
    SetText(m_appIdentity.ProductName, productName);
}

wxTwainBase::~wxTwainBase() {
    // Pointers handed out by GetSourceIdentity point at these copies and end with them.
    for (TW_IDENTITY* identity : m_sources) delete identity;
    m_sources.clear();
}

void wxTwainBase::Shutdown() {
    wxLogError("wxTwainBase::Shutdown()");
}

bool wxTwainBase::CallDSM(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg,
                          TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    // A call refused here leaves m_returnCode and m_status as the previous request set them.
    if (!Ok() || m_dsmEntry == nullptr) return false;
    m_returnCode = m_dsmEntry(origin, destination, dg, dat, msg, data);
    // The status request goes straight to the entry point: through CallDSM it would overwrite the
    // return code that SetImageCount and SelectSourceDialog examine afterwards, and a failing one
    // would recurse.
    if (m_returnCode != TWRC_SUCCESS)
        m_dsmEntry(origin, destination, DG_CONTROL, DAT_STATUS, MSG_GET, &m_status);
    return m_returnCode == TWRC_SUCCESS;
}

bool wxTwainBase::OpenSourceManager() {
    if (!Ok()) return false;
    if (m_dsmOpen) return true;
    m_dsmOpen = CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, m_parent);
    // The listing's result is not used: a manager without sources still counts as open.
    if (m_dsmOpen) EnumerateSources();
    return m_dsmOpen;
}

void wxTwainBase::CloseSourceManager() {
    if (!Ok() || !m_dsmOpen) return;
    CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, m_parent);
    m_dsmOpen = false;
}

// True means at least one source was listed. With two sources, MSG_GETFIRST and one MSG_GETNEXT
// succeed and add a copy each; the next MSG_GETNEXT fails and ends the loop. That last failure
// also refreshes m_status, so a caller that judges by condition code has to clear it after opening
// the manager.
bool wxTwainBase::EnumerateSources() {
    TW_IDENTITY identity;
    std::memset(&identity, 0, sizeof identity);
    if (!CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &identity))
        return false;
    do {
        m_sources.push_back(new TW_IDENTITY(identity));
    } while (CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &identity));
    return true;
}

int wxTwainBase::GetSourceCount() {
    // The copies outlive a closed manager, so the flag decides whether they are reported.
    return m_dsmOpen ? static_cast<int>(m_sources.size()) : 0;
}

TW_IDENTITY* wxTwainBase::GetSourceIdentity(int index) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (!m_dsmOpen || index < 0 || index >= static_cast<int>(m_sources.size())) return nullptr;
    return m_sources[static_cast<size_t>(index)];
}

bool wxTwainBase::OpenSource() {
    if (!Ok() || !m_dsmOpen) return false;
    // Without a selection, MSG_OPENDS would receive whatever m_sourceIdentity last held.
    if (!m_sourceSelected) SelectDefaultSource();
    m_sourceOpen =
        CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_sourceIdentity);
    return m_sourceOpen;
}

void wxTwainBase::CloseSource() {
    if (!Ok() || !m_dsmOpen || !m_sourceOpen) return;
    // An enabled source has to go from state 5 back to 4 before it can be closed; DisableSource
    // does nothing when it is not enabled.
    DisableSource();
    CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_sourceIdentity);
    m_sourceOpen = false;
}

// The setters change the very record that CallDSM is given as origin, so a new value is in place
// for the next request.
void wxTwainBase::SetAppLanguage(int language) {
    m_appIdentity.Version.Language = static_cast<TW_UINT16>(language);
}
unsigned wxTwainBase::GetAppLanguage() {
    return m_appIdentity.Version.Language;
}
void wxTwainBase::SetAppCountry(int country) {
    m_appIdentity.Version.Country = static_cast<TW_UINT16>(country);
}
unsigned wxTwainBase::GetAppCountry() {
    return m_appIdentity.Version.Country;
}
void wxTwainBase::SetAppVersion(int major, int minor, const wxString& info) {
    m_appIdentity.Version.MajorNum = static_cast<TW_UINT16>(major);
    m_appIdentity.Version.MinorNum = static_cast<TW_UINT16>(minor);
    SetText(m_appIdentity.Version.Info, info);
}
void wxTwainBase::GetAppVersion(unsigned* major, unsigned* minor, wxString* info) {
    // A caller passes null for each part it does not want.
    if (major != nullptr) *major = m_appIdentity.Version.MajorNum;
    if (minor != nullptr) *minor = m_appIdentity.Version.MinorNum;
    if (info != nullptr) *info = TwainText(m_appIdentity.Version.Info);
}
void wxTwainBase::SetAppManufacturer(const wxString& text) {
    SetText(m_appIdentity.Manufacturer, text);
}
wxString wxTwainBase::GetAppManufacturer() {
    return TwainText(m_appIdentity.Manufacturer);
}
void wxTwainBase::SetAppProductFamily(const wxString& text) {
    SetText(m_appIdentity.ProductFamily, text);
}
wxString wxTwainBase::GetAppProductFamily() {
    return TwainText(m_appIdentity.ProductFamily);
}
void wxTwainBase::SetAppProductName(const wxString& text) {
    SetText(m_appIdentity.ProductName, text);
}
wxString wxTwainBase::GetAppProductName() {
    return TwainText(m_appIdentity.ProductName);
}

// The manager writes its default straight into m_sourceIdentity, with no search of m_sources.
bool wxTwainBase::SelectDefaultSource() {
    m_sourceSelected = CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT,
                               &m_sourceIdentity);
    return m_sourceSelected;
}

bool wxTwainBase::SelectSourceDialog(const wxString& name) {
    // A cancelled dialog keeps the earlier selection.
    const TW_IDENTITY previous = m_sourceIdentity;
    // Taken before SelectSourceByName, which clears the flag and may replace the identity.
    const bool wasSelected = m_sourceSelected;
    std::memset(&m_sourceIdentity, 0, sizeof m_sourceIdentity);
    // Either branch only fills m_sourceIdentity, the record MSG_USERSELECT then receives as its
    // preselection and returns the choice in.
    if (!SelectSourceByName(name))
        CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT,
                &m_sourceIdentity);
    m_sourceSelected = CallDSM(&m_appIdentity, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT,
                               &m_sourceIdentity);
    // Only a cancel brings the old selection back; after any other failure nothing is selected.
    if (!m_sourceSelected && m_returnCode == TWRC_CANCEL) {
        m_sourceIdentity = previous;
        m_sourceSelected = wasSelected;
        return false;
    }
    return m_sourceSelected;
}

bool wxTwainBase::SelectSourceByName(const wxString& name) {
    // Like a selection by index, a failed one leaves nothing selected.
    m_sourceSelected = false;
    if (!m_dsmOpen) return false;
    // The search sends no request, so a missing name leaves the condition code untouched. Of
    // several sources with the same name, the first is taken.
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (TwainText(m_sources[i]->ProductName) == name)
            return SelectSourceByIndex(static_cast<int>(i));
    return false;
}

bool wxTwainBase::SelectSourceByIndex(int index) {
    m_sourceSelected = false;
    TW_IDENTITY* identity = GetSourceIdentity(index);
    if (identity == nullptr) return false;
    // Copied by value, so requests that write to the selected identity leave the listed one
    // unchanged.
    m_sourceIdentity = *identity;
    m_sourceSelected = true;
    return true;
}

void wxTwainBase::GetSourceVersion(unsigned* major, unsigned* minor, wxString* info) {
    if (major != nullptr) *major = m_sourceIdentity.Version.MajorNum;
    if (minor != nullptr) *minor = m_sourceIdentity.Version.MinorNum;
    if (info != nullptr) *info = TwainText(m_sourceIdentity.Version.Info);
}
wxString wxTwainBase::GetSourceProductName() {
    return TwainText(m_sourceIdentity.ProductName);
}
wxString wxTwainBase::GetSourceProductFamily() {
    return TwainText(m_sourceIdentity.ProductFamily);
}
wxString wxTwainBase::GetSourceManufacturer() {
    return TwainText(m_sourceIdentity.Manufacturer);
}

// TWRC_CHECKSTATUS means the source settled on another value than the one asked for. If 5 are
// asked for and the source settles on 1, the 1 is read back, set again and kept in m_imageCount.
// Any other failure leaves m_imageCount as it was.
bool wxTwainBase::SetImageCount(int count) {
    if (SetCapabilityValue(CAP_XFERCOUNT, static_cast<TW_UINT16>(count), true)) {
        m_imageCount = count;
        return true;
    }
    if (GetReturnCode() != TWRC_CHECKSTATUS) return false;
    TW_UINT32 value = 0;
    if (!GetCapabilityValue(CAP_XFERCOUNT, &value)) return false;
    if (!SetCapabilityValue(CAP_XFERCOUNT, static_cast<TW_UINT16>(value), true)) return false;
    // The source's value is a TWTY_INT16: -1 stays -1.
    m_imageCount = static_cast<TW_INT16>(value & 0xFFFF);
    return true;
}

bool wxTwainBase::Acquire(int count, bool modal) {
    if (!m_sourceOpen && !OpenSource()) return false;
    // Capabilities are negotiated in state 4, so this comes after opening the source and before
    // enabling it.
    if (!SetImageCount(count)) return false;
    // Reset before the source is enabled, since TransferImages counts up from here and compares
    // the sum with m_imageCount.
    m_imagesTransferred = 0;
    // The total reported is the agreed count, not the requested one. A handler that answers false
    // stops the acquisition before the source shows its window.
    if (m_handler != nullptr && !m_handler->OnProgress(_("Acquiring image(s)"), 0, m_imageCount))
        return false;
    if (!EnableSource(true)) return false;
    return RunMessageLoop(modal);
}

bool wxTwainBase::EnableSource(bool showUI) {
    if (!Ok() || !m_dsmOpen || !m_sourceOpen || m_sourceEnabled) {
        wxLogError("Source or source manager not open!");
        return false;
    }
    TW_USERINTERFACE ui;
    std::memset(&ui, 0, sizeof ui);
    ui.ShowUI = showUI;
    ui.ModalUI = showUI;
    // m_parent is the address of the handle, so the handle is read at each enabling and may change
    // between acquisitions.
    ui.hParent = m_parent != nullptr ? *static_cast<void**>(m_parent) : nullptr;
    m_sourceEnabled = CallDSM(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_USERINTERFACE,
                              MSG_ENABLEDS, &ui);
    return m_sourceEnabled;
}

void wxTwainBase::DisableSource() {
    // This lets CloseSource call it without asking first, and keeps MSG_DISABLEDS from going out
    // twice.
    if (!m_sourceEnabled) return;
    TW_USERINTERFACE ui;
    std::memset(&ui, 0, sizeof ui);
    CallDSM(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    m_sourceEnabled = false;
}

// Runs while a transfer is ready and loops until no image information can be read or
// NativeTransfer answers false.
void wxTwainBase::TransferImages() {
    for (;;) {
        TW_IMAGEINFO info;
        std::memset(&info, 0, sizeof info);
        if (!GetImageInfo(&info)) {
            // No image behind this transfer: drop it (state 6 to 5) rather
            // than ask again without end; it is not counted.
            ResetTransfers();
            break;
        }
        // A transfer that fails is therefore counted as well; the receiving side has to compare
        // this with what arrived.
        ++m_imagesTransferred;
        if (!NativeTransfer(&info)) break;
    }
    // With 3 agreed, the third counted image closes the source, which also disables it. An agreed
    // count of -1 never matches, so the source then stays open for further scans.
    if (m_imagesTransferred == m_imageCount) CloseSource();
}

bool wxTwainBase::EndTransfer() {
    TW_PENDINGXFERS pending;
    std::memset(&pending, 0, sizeof pending);
    if (!CallDSM(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER,
                 &pending))
        return false;
    // False means either that nothing is pending or that the request failed. A source that does
    // not know how many images follow reports a nonzero count, which reads as more to come.
    return pending.Count != 0;
}

// Drops all pending images at once, where EndTransfer finishes just the current one.
bool wxTwainBase::ResetTransfers() {
    TW_PENDINGXFERS pending;
    std::memset(&pending, 0, sizeof pending);
    return CallDSM(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET,
                   &pending);
}

bool wxTwainBase::GetImageInfo(TW_IMAGEINFO* info) {
    // Image information exists only for an enabled source; this is also what ends TransferImages
    // after the source was disabled during a transfer.
    if (!m_sourceEnabled) return false;
    return CallDSM(&m_appIdentity, &m_sourceIdentity, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, info);
}
