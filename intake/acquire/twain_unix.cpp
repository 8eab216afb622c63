// The Linux TWAIN binding. See twain_unix.h.
#include "intake/acquire/twain_unix.h"

#include "intake/acquire/scanner_threads.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstring>
#include <dlfcn.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxTwainUnix, wxTwainBase);

namespace {
const char kLibraryName[] = "lumivault-twaindsm.so";
// How long one turn of the acquisition loop waits for an event before it
// polls the source again.
const int kPollMilliseconds = 20;
}  // namespace

wxTwainUnix::wxTwainUnix(wxTwainHandler* handler, const wxString& productName,
                         const wxString& productFamily, const wxString& manufacturer,
                         int versionMajor, int versionMinor, const wxString& versionInfo,
                         int language, int country)
    : wxTwainBase(handler, productName, productFamily, manufacturer, versionMajor, versionMinor,
                  versionInfo, language, country) {
    m_hwndParent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    m_parent = &m_hwndParent;
}

bool wxTwainUnix::EnableSource(bool showUI) {
    m_hwndParent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return wxTwainBase::EnableSource(showUI);
}

wxTwainUnix::~wxTwainUnix() {
    delete m_windowDisabler;
}

wxString wxTwainUnix::LibraryPath() {
    wxString path;
    if (wxGetEnv("LUMIVAULT_TWAIN_DSM", &path) && !path.empty()) return path;
    wxFileName file(wxStandardPaths::Get().GetExecutablePath());
    file.SetFullName(kLibraryName);
    return file.GetFullPath();
}

bool wxTwainUnix::LoadSourceManager() {
    return LoadManagerLibrary() && OpenSourceManager();
}

bool wxTwainUnix::LoadManagerLibrary() {
    if (Ok()) return true;
    if (!ScannerThreadsCancelSafely())
        wxLogDebug("Scanner backends may hang at the end of a scan: see scanner_threads.h");
    const wxString path = LibraryPath();
    // The manager library uses the program's wx; RTLD_NODELETE keeps its code
    // mapped after dlclose, so nothing it registered can dangle.
    m_hTwainLib = dlopen(path.fn_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (m_hTwainLib == nullptr) {
        wxLogError("Unable to load twain lib '%s'", path);
    } else {
        m_dsmEntry = reinterpret_cast<DSMENTRYPROC>(dlsym(m_hTwainLib, TWAIN_DSM_ENTRY_NAME));
        if (m_dsmEntry == nullptr) {
            dlclose(m_hTwainLib);
            m_hTwainLib = nullptr;
        } else {
            m_ok = true;
        }
    }
    return Ok();
}

void wxTwainUnix::Shutdown() {
    if (!Ok()) return;
    CloseSource();
    CloseSourceManager();
    if (m_hTwainLib != nullptr) dlclose(m_hTwainLib);
    m_hTwainLib = nullptr;
    m_dsmEntry = nullptr;
    m_ok = false;
}

bool wxTwainUnix::GetCapability(TW_CAPABILITY* cap, TW_UINT16 capability, TW_UINT16 containerType) {
    if (!m_sourceOpen) return false;
    cap->Cap = capability;
    cap->ConType = containerType;
    cap->hContainer = nullptr;
    return CallDSM(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_CAPABILITY, MSG_GET, cap);
}

bool wxTwainUnix::GetCapabilityValue(TW_UINT16 capability, TW_UINT32* value) {
    TW_CAPABILITY cap;
    std::memset(&cap, 0, sizeof cap);
    if (!GetCapability(&cap, capability, TWON_DONTCARE16)) return false;
    const auto* data = static_cast<const unsigned char*>(TwHandleLock(cap.hContainer));
    const size_t size = TwHandleSize(cap.hContainer);
    bool ok = false;
    if (data != nullptr) {
        switch (cap.ConType) {
            case TWON_ONEVALUE:
                if (size >= sizeof(TW_ONEVALUE)) {
                    *value = reinterpret_cast<const TW_ONEVALUE*>(data)->Item;
                    ok = true;
                }
                break;
            case TWON_RANGE:
                if (size >= sizeof(TW_RANGE)) {
                    *value = reinterpret_cast<const TW_RANGE*>(data)->CurrentValue;
                    ok = true;
                }
                break;
            case TWON_ENUMERATION: {
                const size_t head = offsetof(TW_ENUMERATION, ItemList);
                if (size < head) break;
                const auto* list = reinterpret_cast<const TW_ENUMERATION*>(data);
                const size_t width =
                    list->ItemType == TWTY_INT32 || list->ItemType == TWTY_UINT32 ? 4
                    : list->ItemType == TWTY_INT8 || list->ItemType == TWTY_UINT8 ? 1
                                                                                  : 2;
                if (list->CurrentIndex >= list->NumItems ||
                    head + (size_t(list->CurrentIndex) + 1) * width > size)
                    break;
                TW_UINT32 item = 0;
                std::memcpy(&item, data + head + list->CurrentIndex * width, width);
                *value = item;
                ok = true;
                break;
            }
            default:
                break;
        }
    }
    TwHandleFree(cap.hContainer);
    return ok;
}

bool wxTwainUnix::SetCapabilityValue(TW_UINT16 capability, TW_UINT16 value, bool signedValue) {
    if (!m_sourceOpen) return false;
    TW_HANDLE block = TwHandleAlloc(sizeof(TW_ONEVALUE));
    if (block == nullptr) return false;
    auto* one = static_cast<TW_ONEVALUE*>(TwHandleLock(block));
    one->ItemType = signedValue ? TWTY_INT16 : TWTY_UINT16;
    one->Item = value;
    TW_CAPABILITY cap;
    cap.Cap = capability;
    cap.ConType = TWON_ONEVALUE;
    cap.hContainer = block;
    const bool ok = SetCapability(&cap);
    TwHandleFree(block);
    return ok;
}

bool wxTwainUnix::SetCapability(TW_CAPABILITY* cap) {
    if (!m_sourceOpen) return false;
    return CallDSM(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_CAPABILITY, MSG_SET, cap);
}

bool wxTwainUnix::RunMessageLoop(bool modal) {
    if (modal) m_windowDisabler = new wxWindowDisabler(true);
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    while (IsSourceEnabled()) {
        // Each turn offers the source a poll first; it answers with its own
        // events (a finished scan, a close request) or lets the program's
        // events go on.
        TW_EVENT event;
        event.pEvent = nullptr;
        event.TWMessage = MSG_NULL;
        CallDSM(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
        if (GetReturnCode() == TWRC_DSEVENT) {
            if (event.TWMessage == MSG_XFERREADY)
                TransferImages();
            else if (event.TWMessage == MSG_CLOSEDSREQ)
                CloseSource();
            continue;
        }
        if (GetReturnCode() != TWRC_NOTDSEVENT) {
            // The source no longer answers polls: end rather than spin.
            CloseSource();
            break;
        }
        if (wxTheApp != nullptr) wxTheApp->ProcessPendingEvents();
        // Waits for one event at most this long (wxGTK answers 0 after a
        // timeout, so the answer tells nothing about quitting).
        loop.DispatchTimeout(kPollMilliseconds);
    }
    delete m_windowDisabler;
    m_windowDisabler = nullptr;
    return m_imagesTransferred == m_imageCount;
}

void wxTwainUnix::DisableSource() {
    delete m_windowDisabler;
    m_windowDisabler = nullptr;
    wxTwainBase::DisableSource();
}

bool wxTwainUnix::NativeTransfer(TW_IMAGEINFO* info) {
    m_hImage = nullptr;
    CallDSM(&m_appIdentity, &m_sourceIdentity, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &m_hImage);
    switch (GetReturnCode()) {
        case TWRC_XFERDONE: {
            bool goOn = true;
            if (m_handler != nullptr) {
                goOn = m_handler->OnImage(info) &&
                       m_handler->OnProgress(_("Acquiring image(s)"), m_imagesTransferred,
                                             m_imageCount);
            }
            TwHandleFree(m_hImage);
            m_hImage = nullptr;
            if (!goOn) {
                if (EndTransfer()) ResetTransfers();
                CloseSource();
                return false;
            }
            return EndTransfer();
        }
        case TWRC_FAILURE:
            ResetTransfers();
            return false;
        default:
            return EndTransfer();
    }
}
