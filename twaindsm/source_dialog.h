// SourceDialog: the source's own window while it is enabled: the scan mode
// and resolution of the SANE device, Scan, Cancel Scan, Close, and a status
// line.
//
// Escape asks to close, as the Close button does.
//
// Modeless; the data-source manager shows it on the first poll after the
// application enabled the source (so an application that disables its own
// windows meanwhile does not disable this one) and destroys it when the
// source is disabled. The manager reads CloseRequested() on every poll and
// calls ShowScanEnded when a scan ends. Window names ("scan", "cancelscan",
// "close", "mode", "resolution", "status") let a test drive it.
//
// No event table or class information of its own: the manager library may
// be unloaded while the program runs, and those register in global tables.
//
// GUI thread only.
#ifndef TWAINDSM_SOURCE_DIALOG_H
#define TWAINDSM_SOURCE_DIALOG_H

#include <wx/dialog.h>

class SaneSource;
class wxButton;
class wxChoice;
class wxStaticText;

class SourceDialog : public wxDialog {
public:
    SourceDialog(wxWindow* parent, SaneSource* source, const wxString& title);

    // Takes the close request of the Close button or the close box.
    bool TakeCloseRequest();
    // A scan ended: shows `message` (empty: ready) and allows the next scan.
    void ShowScanEnded(const wxString& message);

private:
    void OnScan();
    void OnCancelScan();

    SaneSource* m_source;
    wxChoice* m_mode = nullptr;
    wxChoice* m_resolution = nullptr;
    wxButton* m_scan = nullptr;
    wxButton* m_cancelScan = nullptr;
    wxStaticText* m_status = nullptr;
    bool m_closeRequested = false;
};

#endif  // TWAINDSM_SOURCE_DIALOG_H
