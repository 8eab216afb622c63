// MainFrame: the program's one top-level window, an MDI parent frame tied to
// the document manager.
//
// It owns the menus shown while no child frame is active (File, Tools, Help),
// the toolbar slot, a one-field status bar and the F1 accelerator, and keeps
// its placement in the configuration ("Maximized", "X", "Y", "Width",
// "Height"). Every event goes to the document manager first (the framework
// base does that), so the shared command ids work from every frame.
//
// GUI thread only.
//
// Invariants:
//  (1) Closing (close box, Exit, the framework) writes "LastPhotheca" for a
//      current catalog document and the file history before any document is
//      closed; a document that refuses to close vetoes the close.
//  (2) A minimised frame writes no placement when it is destroyed; a maximised
//      one writes only "Maximized".
#ifndef APP_MAIN_FRAME_H
#define APP_MAIN_FRAME_H

#include "app/command_ids.h"

#include <wx/docmdi.h>

class wxToolBar;

class MainFrame : public wxDocMDIParentFrame {
public:
    // Builds menus, file history, status bar, toolbar and accelerators,
    // pushes the help page "index.html" and applies the stored placement.
    MainFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE);
    ~MainFrame() override;

    // Fills `toolBar` with New, Open, Save, Print and Help and realizes it.
    void InitToolBar(wxToolBar* toolBar);

    // Shows `toolBar` (a child frame's, parented to this frame) in the
    // toolbar slot, or this frame's own toolbar when it is null.
    void ShowToolBarOf(wxToolBar* toolBar);
    wxToolBar* GetOwnToolBar() const { return m_ownToolBar; }

private:
    void OnCloseWindow(wxCloseEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);
    // The frame's own commands (main_frame_commands.cpp).
    void OnPreferences(wxCommandEvent& event);
    void OnDeletePhotheca(wxCommandEvent& event);
    void OnVisitWebsite(wxCommandEvent& event);
    void OnAcquireImage(wxCommandEvent& event);
    void OnSelectSource(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    wxToolBar* m_ownToolBar = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // APP_MAIN_FRAME_H
