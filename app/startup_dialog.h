// StartupDialog: the welcome window shown over the main frame when the
// program starts with "ShowSplash" on and no file on the command line.
//
// It shows the start-up picture (MakeSplashBitmap) and five buttons: "Create
// new Photheca" (wxID_NEW), "Open an existing Photheca" (wxID_OPEN), "Open
// last Photheca" (3281, enabled while "LastPhotheca" was not empty when the
// dialog was built), "Browse online help" (wxID_HELP: shows the dialog's help
// page and keeps it open) and "Close window" (wxID_CANCEL). RunStartupDialog
// (startup_choices.h) carries out the choice.
//
// Thread: GUI thread; modal, one use.
//
// Invariants:
//  (1) The dialog ends with wxID_NEW, wxID_OPEN or ID_OPEN_LAST_PHOTHECA for
//      a choice and wxID_CANCEL otherwise; never with wxID_HELP.
//  (2) However it ends (a choice, "Close window", Escape, the close box) it
//      writes its check box to "ShowSplash" (1 or 0), before the choice runs.
//  (3) "startupdialog.html" is on the help-page stack while it exists.
#ifndef APP_STARTUP_DIALOG_H
#define APP_STARTUP_DIALOG_H

#include "foundation/smart_dialog.h"

#include <wx/bitmap.h>

class wxCheckBox;

// The start-up dialog's "Open last Photheca" choice.
constexpr int ID_OPEN_LAST_PHOTHECA = 3281;

// The composed start-up picture: "splash.bmp" from the folder of the
// "HelpFile" setting when that file reads as an image (with a one-line
// notice drawn near its bottom), else the built-in 420 x 319 picture; the
// version line "<title> Version 1.3.0" at (10, 10) in 8-point white. Not Ok
// when neither can be read.
wxBitmap MakeSplashBitmap();

// Whether the picture MakeSplashBitmap made last came from "splash.bmp".
bool SplashCameFromFile();

class StartupDialog : public kvSmartDialog {
public:
    explicit StartupDialog(wxWindow* parent);
    ~StartupDialog() override;

    wxCheckBox* GetShowAtStartup() const { return m_showAtStartup; }
    bool HasLastPhotheca() const { return m_hasLastPhotheca; }

    // Stores the check box (invariant 2) and ends with `code`.
    void EndModal(int code) override;

private:
    void OnChoice(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    bool m_hasLastPhotheca = false;
    wxCheckBox* m_showAtStartup = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // APP_STARTUP_DIALOG_H
