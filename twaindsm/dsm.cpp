// The program's data-source manager: a shared library, loaded by the
// acquisition layer at run time, whose one export DSM_Entry speaks the TWAIN
// protocol and offers every SANE device as a source.
//
// It owns: the SANE session (sane_init at MSG_OPENDSM, sane_exit at
// MSG_CLOSEDSM), the device list, at most one open source with its SANE
// handle, its window and the result of its last scan, and one status per
// destination (the manager's and the source's) for DAT_STATUS.
//
// Thread: DSM_Entry is called on the GUI thread only; scans run on the
// source's worker thread (sane_source.h).
//
// Source states (TWAIN numbering) and the requests that move them:
//
//     4 open --ENABLEDS--> 5 enabled --(poll: scan ended)--> 6 transfer ready
//       ^                  |  ^   ^                            |   |
//       +----DISABLEDS-----+  |   +--ENDXFER / RESET-----------+   | NATIVEXFER done
//                             +------ENDXFER-------- 7 transferring <--+
//
// Invariants:
//  (1) A request in a state that does not allow it answers TWRC_FAILURE with
//      TWCC_SEQERROR and changes nothing.
//  (2) The source's window exists only in states 5 to 7, and only after the
//      first poll (MSG_PROCESSEVENT) of the enabled source.
//  (3) A scan result is taken (TakeResult) exactly when the source leaves
//      states 6/7 or is closed.
#include "twaindsm/sane_source.h"
#include "twaindsm/source_dialog.h"
#include "twaindsm/source_names.h"
#include "twaindsm/twain.h"

#include <sane/sane.h>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Device {
    std::string saneName;
    TW_IDENTITY identity;
};

struct Manager {
    bool open = false;
    std::vector<Device> devices;
    size_t next = 0;  // GETNEXT position
    TW_STATUS dsmStatus{};
    TW_STATUS sourceStatus{};

    // The open source.
    int state = 3;  // 3: none open
    size_t device = 0;
    std::unique_ptr<SaneSource> sane;
    SourceDialog* dialog = nullptr;
    wxWindow* parent = nullptr;
    TW_INT16 xferCount = -1;
};

Manager& M() {
    static Manager manager;
    return manager;
}

TW_UINT16 Fail(TW_STATUS& status, TW_UINT16 code) {
    status.ConditionCode = code;
    return TWRC_FAILURE;
}

TW_UINT16 Succeed(TW_STATUS& status, TW_UINT16 rc = TWRC_SUCCESS) {
    status.ConditionCode = TWCC_SUCCESS;
    return rc;
}

// ---- the default source, kept between runs ----

std::string DefaultFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && *config != '\0') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') return std::string();
        base = std::string(home) + "/.config";
    }
    return base + "/lumivault-twaindsm-default";
}

std::string ReadDefaultName() {
    const std::string path = DefaultFilePath();
    if (path.empty()) return std::string();
    std::ifstream in(path);
    std::string name;
    std::getline(in, name);
    return name;
}

void WriteDefaultName(const std::string& name) {
    const std::string path = DefaultFilePath();
    if (path.empty()) return;
    std::ofstream(path, std::ios::trunc) << name << "\n";
}

// The index of the device called `productName`, or -1.
int FindDevice(const char* productName) {
    const Manager& m = M();
    for (size_t i = 0; i < m.devices.size(); ++i)
        if (std::strncmp(m.devices[i].identity.ProductName, productName, 32) == 0)
            return static_cast<int>(i);
    return -1;
}

int DefaultDevice() {
    if (M().devices.empty()) return -1;
    const std::string saved = ReadDefaultName();
    const int found = saved.empty() ? -1 : FindDevice(saved.c_str());
    return found >= 0 ? found : 0;
}

// ---- the manager's own requests ----

TW_UINT16 OpenManager(TW_IDENTITY* origin) {
    Manager& m = M();
    if (m.open) return Fail(m.dsmStatus, TWCC_SEQERROR);
    if (origin == nullptr) return Fail(m.dsmStatus, TWCC_BADVALUE);
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return Fail(m.dsmStatus, TWCC_BUMMER);
    const SANE_Device** list = nullptr;
    m.devices.clear();
    if (sane_get_devices(&list, SANE_FALSE) == SANE_STATUS_GOOD && list != nullptr) {
        for (size_t i = 0; list[i] != nullptr; ++i) {
            const SANE_Device* d = list[i];
            Device device;
            device.saneName = d->name != nullptr ? d->name : "";
            std::memset(&device.identity, 0, sizeof device.identity);
            device.identity.Id = static_cast<TW_UINT32>(i + 1);
            device.identity.Version.MajorNum = SANE_VERSION_MAJOR(version);
            device.identity.Version.MinorNum = SANE_VERSION_MINOR(version);
            device.identity.Version.Language = TWLG_USA;
            device.identity.Version.Country = TWCY_USA;
            TwCopyStr32(device.identity.Version.Info, d->type != nullptr ? d->type : "");
            device.identity.ProtocolMajor = 1;
            device.identity.ProtocolMinor = 7;
            device.identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
            TwCopyStr32(device.identity.Manufacturer, d->vendor != nullptr ? d->vendor : "");
            TwCopyStr32(device.identity.ProductFamily, d->model != nullptr ? d->model : "");
            TwCopyStr32(device.identity.ProductName, ProductNameOfDevice(device.saneName).c_str());
            m.devices.push_back(device);
        }
    }
    m.open = true;
    m.next = 0;
    m.state = 3;
    origin->Id = 1;
    return Succeed(m.dsmStatus);
}

TW_UINT16 CloseManager() {
    Manager& m = M();
    if (!m.open || m.state != 3) return Fail(m.dsmStatus, TWCC_SEQERROR);
    m.devices.clear();
    sane_exit();
    m.open = false;
    return Succeed(m.dsmStatus);
}

TW_UINT16 UserSelect(TW_IDENTITY* identity) {
    Manager& m = M();
    if (m.devices.empty()) return Fail(m.dsmStatus, TWCC_NODS);
    wxArrayString choices;
    for (const Device& device : m.devices) {
        wxString line = wxString::FromUTF8(device.identity.ProductName);
        const wxString vendor = wxString::FromUTF8(device.identity.Manufacturer);
        const wxString model = wxString::FromUTF8(device.identity.ProductFamily);
        if (!vendor.empty() || !model.empty()) line += " (" + (vendor + " " + model).Trim() + ")";
        choices.Add(line);
    }
    int preselect = FindDevice(identity->ProductName);
    if (preselect < 0) preselect = DefaultDevice();
    // The list shows its vertical scroll bar only when the sources do not fit
    // (the dialog's own default always shows it: a list of one or two sources
    // is too short for that bar, and GTK says so on standard error).
    wxSingleChoiceDialog dialog;
    dialog.wxAnyChoiceDialog::Create(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr,
                                     _("Select the scanner to use:"), _("Select Source"), choices,
                                     wxCHOICEDLG_STYLE, wxDefaultPosition, wxLB_SINGLE);
    dialog.SetName("TwainSelectSource");
    dialog.SetSelection(preselect);
    // Raised once its modal loop runs, as the program raises its own dialogs
    // (the manager links none of the program's libraries): without a window
    // manager nothing else gives it the keyboard, and Tab and the arrows
    // typed into it then reach no control.
    wxTimer raise;
    raise.Bind(wxEVT_TIMER, [&dialog, &raise](wxTimerEvent&) {
        if (!dialog.IsModal()) return;
        raise.Stop();
        dialog.Raise();
    });
    raise.Start(20);
    const int answer = dialog.ShowModal();
    raise.Stop();
    // And the window under it has the keyboard back.
    if (wxWindow* under = dialog.GetParent(); under != nullptr && under->IsShown()) under->Raise();
    if (answer != wxID_OK) return Succeed(m.dsmStatus, TWRC_CANCEL);
    const int chosen = dialog.GetSelection();
    if (chosen < 0 || chosen >= static_cast<int>(m.devices.size()))
        return Succeed(m.dsmStatus, TWRC_CANCEL);
    *identity = m.devices[static_cast<size_t>(chosen)].identity;
    WriteDefaultName(identity->ProductName);
    return Succeed(m.dsmStatus);
}

TW_UINT16 OpenSource(TW_IDENTITY* identity) {
    Manager& m = M();
    if (m.state != 3) return Fail(m.dsmStatus, TWCC_MAXCONNECTIONS);
    const int index = FindDevice(identity->ProductName);
    if (index < 0) return Fail(m.dsmStatus, TWCC_NODS);
    SANE_Status status = SANE_STATUS_GOOD;
    m.sane = SaneSource::Open(m.devices[static_cast<size_t>(index)].saneName, &status);
    if (!m.sane) return Fail(m.dsmStatus, ConditionCodeOfSaneStatus(status));
    m.device = static_cast<size_t>(index);
    *identity = m.devices[m.device].identity;
    m.state = 4;
    m.xferCount = -1;
    m.sourceStatus.ConditionCode = TWCC_SUCCESS;
    return Succeed(m.dsmStatus);
}

TW_UINT16 CloseSource() {
    Manager& m = M();
    if (m.state != 4) return Fail(m.dsmStatus, TWCC_SEQERROR);
    m.sane.reset();
    m.state = 3;
    return Succeed(m.dsmStatus);
}

TW_UINT16 ManagerRequest(TW_IDENTITY* origin, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    Manager& m = M();
    if (dat == DAT_PARENT && msg == MSG_OPENDSM) return OpenManager(origin);
    if (!m.open) return Fail(m.dsmStatus, TWCC_SEQERROR);
    if (dat == DAT_PARENT && msg == MSG_CLOSEDSM) return CloseManager();
    if (dat != DAT_IDENTITY || data == nullptr) return Fail(m.dsmStatus, TWCC_BADPROTOCOL);
    auto* identity = static_cast<TW_IDENTITY*>(data);
    switch (msg) {
        case MSG_GETFIRST:
            m.next = 0;
            [[fallthrough]];
        case MSG_GETNEXT:
            if (m.next >= m.devices.size()) return Succeed(m.dsmStatus, TWRC_ENDOFLIST);
            *identity = m.devices[m.next++].identity;
            return Succeed(m.dsmStatus);
        case MSG_GETDEFAULT: {
            const int index = DefaultDevice();
            if (index < 0) return Fail(m.dsmStatus, TWCC_NODS);
            *identity = m.devices[static_cast<size_t>(index)].identity;
            return Succeed(m.dsmStatus);
        }
        case MSG_USERSELECT:
            return UserSelect(identity);
        case MSG_OPENDS:
            return OpenSource(identity);
        case MSG_CLOSEDS:
            return CloseSource();
        default:
            return Fail(m.dsmStatus, TWCC_BADPROTOCOL);
    }
}

// ---- requests to the open source ----

void DestroyDialog() {
    Manager& m = M();
    if (m.dialog != nullptr) {
        m.dialog->Hide();
        m.dialog->Destroy();
        m.dialog = nullptr;
    }
}

TW_UINT16 Capability(TW_UINT16 msg, TW_CAPABILITY* cap) {
    Manager& m = M();
    TW_STATUS& s = m.sourceStatus;
    if (cap == nullptr) return Fail(s, TWCC_BADVALUE);
    if (cap->Cap != CAP_XFERCOUNT) return Fail(s, TWCC_CAPUNSUPPORTED);
    if (msg == MSG_GET || msg == MSG_GETCURRENT || msg == MSG_GETDEFAULT) {
        TW_HANDLE handle = TwHandleAlloc(sizeof(TW_ONEVALUE));
        if (handle == nullptr) return Fail(s, TWCC_LOWMEMORY);
        auto* one = static_cast<TW_ONEVALUE*>(TwHandleLock(handle));
        one->ItemType = TWTY_INT16;
        one->Item = static_cast<TW_UINT16>(msg == MSG_GETDEFAULT ? -1 : m.xferCount);
        cap->ConType = TWON_ONEVALUE;
        cap->hContainer = handle;
        return Succeed(s);
    }
    if (msg != MSG_SET) return Fail(s, TWCC_CAPBADOPERATION);
    // Capabilities are negotiated before the source is enabled.
    if (m.state != 4) return Fail(s, TWCC_SEQERROR);
    if (cap->ConType != TWON_ONEVALUE || TwHandleSize(cap->hContainer) < sizeof(TW_ONEVALUE))
        return Fail(s, TWCC_BADVALUE);
    const auto* one = static_cast<const TW_ONEVALUE*>(TwHandleLock(cap->hContainer));
    const auto count = static_cast<TW_INT16>(one->Item & 0xFFFF);
    if (count == 0 || count < -1) return Fail(s, TWCC_BADVALUE);
    m.xferCount = count;
    return Succeed(s);
}

// One poll of the enabled source: shows its window the first time, then
// reports a close request or a finished scan.
TW_UINT16 ProcessEvent(TW_EVENT* event) {
    Manager& m = M();
    TW_STATUS& s = m.sourceStatus;
    if (event == nullptr) return Fail(s, TWCC_BADVALUE);
    event->TWMessage = MSG_NULL;
    if (m.state != 5) return Succeed(s, TWRC_NOTDSEVENT);
    if (m.dialog == nullptr) {
        const Device& device = m.devices[m.device];
        m.dialog = new SourceDialog(m.parent, m.sane.get(),
                                    wxString::FromUTF8(device.identity.ProductName));
        m.dialog->Show();
        m.dialog->Raise();
    }
    if (m.dialog->TakeCloseRequest()) {
        m.sane->CancelScan();
        event->TWMessage = MSG_CLOSEDSREQ;
        return Succeed(s, TWRC_DSEVENT);
    }
    if (m.sane->GetState() != SaneSource::Done) return Succeed(s, TWRC_NOTDSEVENT);
    const SANE_Status status = m.sane->Status();
    if (status == SANE_STATUS_CANCELLED) {
        m.sane->TakeResult();
        m.dialog->ShowScanEnded(_("Scan cancelled"));
        return Succeed(s, TWRC_NOTDSEVENT);
    }
    // A failed scan is offered as well: its transfer then fails with the
    // condition code of the SANE status, which is how the application learns
    // of the fault.
    m.dialog->ShowScanEnded(
        status == SANE_STATUS_GOOD ? wxString() : wxString::FromUTF8(sane_strstatus(status)));
    m.state = 6;
    event->TWMessage = MSG_XFERREADY;
    return Succeed(s, TWRC_DSEVENT);
}

TW_UINT16 EndTransfers(TW_UINT16 msg, TW_PENDINGXFERS* pending) {
    Manager& m = M();
    TW_STATUS& s = m.sourceStatus;
    if (pending == nullptr) return Fail(s, TWCC_BADVALUE);
    const bool allowed = msg == MSG_ENDXFER ? (m.state == 6 || m.state == 7) : m.state == 6;
    if (!allowed) return Fail(s, TWCC_SEQERROR);
    // One page per scan: nothing stays pending.
    m.sane->TakeResult();
    pending->Count = 0;
    m.state = 5;
    return Succeed(s);
}

TW_UINT16 SourceRequest(TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                        TW_MEMREF data) {
    Manager& m = M();
    TW_STATUS& s = m.sourceStatus;
    if (!m.open || m.state < 4) return Fail(m.dsmStatus, TWCC_SEQERROR);
    if (dest->Id != m.devices[m.device].identity.Id) return Fail(m.dsmStatus, TWCC_BADDEST);

    if (dg == DG_CONTROL && dat == DAT_CAPABILITY)
        return Capability(msg, static_cast<TW_CAPABILITY*>(data));
    if (dg == DG_CONTROL && dat == DAT_USERINTERFACE && msg == MSG_ENABLEDS) {
        if (m.state != 4) return Fail(s, TWCC_SEQERROR);
        const auto* ui = static_cast<const TW_USERINTERFACE*>(data);
        m.parent = ui != nullptr ? static_cast<wxWindow*>(ui->hParent) : nullptr;
        m.state = 5;
        return Succeed(s);
    }
    if (dg == DG_CONTROL && dat == DAT_USERINTERFACE && msg == MSG_DISABLEDS) {
        if (m.state != 5) return Fail(s, TWCC_SEQERROR);
        m.sane->CancelScan();
        m.sane->TakeResult();
        DestroyDialog();
        m.state = 4;
        return Succeed(s);
    }
    if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
        if (m.state < 5) return Fail(s, TWCC_SEQERROR);
        return ProcessEvent(static_cast<TW_EVENT*>(data));
    }
    if (dg == DG_CONTROL && dat == DAT_PENDINGXFERS && (msg == MSG_ENDXFER || msg == MSG_RESET))
        return EndTransfers(msg, static_cast<TW_PENDINGXFERS*>(data));
    if (dg == DG_IMAGE && dat == DAT_IMAGEINFO && msg == MSG_GET) {
        if (m.state != 6) return Fail(s, TWCC_SEQERROR);
        if (data == nullptr) return Fail(s, TWCC_BADVALUE);
        // A failed scan has no image to describe: it fails at its transfer,
        // where the application counts it and learns the fault.
        if (m.sane->Status() != SANE_STATUS_GOOD) {
            std::memset(data, 0, sizeof(TW_IMAGEINFO));
            static_cast<TW_IMAGEINFO*>(data)->ImageLength = -1;
        } else {
            *static_cast<TW_IMAGEINFO*>(data) = m.sane->Info();
        }
        return Succeed(s);
    }
    if (dg == DG_IMAGE && dat == DAT_IMAGENATIVEXFER && msg == MSG_GET) {
        if (m.state != 6) return Fail(s, TWCC_SEQERROR);
        if (data == nullptr) return Fail(s, TWCC_BADVALUE);
        if (m.sane->Status() != SANE_STATUS_GOOD)
            return Fail(s, ConditionCodeOfSaneStatus(m.sane->Status()));
        const std::vector<unsigned char>& dib = m.sane->Dib();
        TW_HANDLE handle = TwHandleAlloc(dib.size());
        if (handle == nullptr) return Fail(s, TWCC_LOWMEMORY);
        std::memcpy(TwHandleLock(handle), dib.data(), dib.size());
        *static_cast<TW_HANDLE*>(data) = handle;
        m.state = 7;
        return Succeed(s, TWRC_XFERDONE);
    }
    return Fail(s, TWCC_BADPROTOCOL);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(TW_IDENTITY* origin,
                                                                      TW_IDENTITY* dest,
                                                                      TW_UINT32 dg, TW_UINT16 dat,
                                                                      TW_UINT16 msg,
                                                                      TW_MEMREF data) {
    Manager& m = M();
    if (dg == DG_CONTROL && dat == DAT_STATUS && msg == MSG_GET) {
        if (data == nullptr) return TWRC_FAILURE;
        const bool toSource = dest != nullptr && m.state >= 4;
        *static_cast<TW_STATUS*>(data) = toSource ? m.sourceStatus : m.dsmStatus;
        return TWRC_SUCCESS;
    }
    if (dest == nullptr) return ManagerRequest(origin, dat, msg, data);
    return SourceRequest(dest, dg, dat, msg, data);
}
