// kvSmartDialog: the base of every dialog of the program.
//
// It owns three things a dialog would otherwise repeat:
//  - Geometry: with a non-empty key, the dialog's outer position and size are
//    read when it is constructed and written when it is destroyed, as four long
//    integers key + "/X", "/Y", "/Width", "/Height" at the configuration's
//    current path (wxConfigBase::Get()), flushed after writing.
//  - Sizing: Fit() applies one rule at the end of a derived constructor, which
//    keeps a remembered or initial size as long as the content still fits.
//  - Help: the Help command (button or menu id wxID_HELP) goes to the parent
//    window's event handling, up to the main frame, which shows the page on top
//    of the help-page stack (help_pages.h). Derived dialogs push their page in
//    their constructor and pop it in their destructor.
//
// How a dialog uses it: id -1, default position, name "kvSmartDialog"; a fixed
// dialog passes wxDEFAULT_DIALOG_STYLE and no key, a resizable one adds
// wxRESIZE_BORDER and a key naming it ("ImportDialog"). After building its
// controls and sizer it calls Fit() (a dialog with a key may instead leave its
// restored size alone), and usually InstallHelpAccelerator(). Its OK handler,
// once the checks passed and the values are taken, ends with EndWithOk().
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) A remembered position is applied only when the dialog's caption lands on
//      a display's work area, a remembered size is cut to that area and the
//      rectangle is moved into it; stored values are otherwise applied as they
//      are (no comparison with a minimum). A shown dialog that grows past the
//      work area (the window manager's frame becomes known after the dialog is
//      mapped) is cut to it again.
//  (2) Sizes are compared client to client: the sizer's minimum is a client
//      size, so it is compared with the client size and becomes the minimum
//      client size, and a fitted dialog saved and restored does not creep.
//  (3) Geometry is read once (construction) and written once (destruction),
//      whichever button closed the dialog.
//  (4) Position and size are outer values on both sides (saved from and
//      restored to the frame's origin and size), so a dialog reopened under a
//      window manager or without one comes back as it was closed.
#ifndef FOUNDATION_SMART_DIALOG_H
#define FOUNDATION_SMART_DIALOG_H

#include <wx/accel.h>
#include <wx/dialog.h>

#include <vector>

class wxSizer;

// A dialog's own button in a standard button row: its id and label.
struct kvExtraButton {
    wxWindowID id;
    wxString label;
};

// The buttons of a standard button row (kvSmartDialog::CreateButtonRow).
enum kvDialogButtons : long {
    kvBUTTON_HELP = 0x01,
    kvBUTTON_OK = 0x02,
    kvBUTTON_CANCEL = 0x04,
    kvBUTTON_CLOSE = 0x08,
    kvBUTTON_YES = 0x10,
    kvBUTTON_NO = 0x20,
    kvBUTTON_APPLY = 0x40,
    kvBUTTONS_OK_CANCEL = kvBUTTON_OK | kvBUTTON_CANCEL,
    kvBUTTONS_HELP_OK_CANCEL = kvBUTTON_HELP | kvBUTTON_OK | kvBUTTON_CANCEL,
};

class wxBookCtrlBase;

class kvSmartDialog : public wxDialog {
public:
    // Creates the dialog, stores `geometryKey` and, when it is not empty,
    // restores the remembered geometry. Without stored entries the dialog keeps
    // its initial position and size.
    kvSmartDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_DIALOG_STYLE, const wxString& geometryKey = wxString(),
                  const wxString& name = "kvSmartDialog");
    // Saves the geometry when the key is not empty.
    ~kvSmartDialog() override;

    // Call once at the end of the derived constructor, after the sizer is set.
    //  - No sizer: Layout() only.
    //  - A sizer, no key: the sizer fits the dialog.
    //  - A sizer and a key: the sizer fits the dialog only when its client size
    //    is smaller than the sizer's minimum in either direction, else Layout();
    //    then the minimum becomes the dialog's minimum client size, so the user
    //    cannot shrink it below its content.
    void Fit() override;
    // Cuts the dialog to the work area of its display (its parent's), when
    // it is larger; the minimum size is cut with it.
    void KeepInsideWorkArea();

    const wxString& GetGeometryKey() const { return m_geometryKey; }

    // The standard button row: the chosen buttons (kvDialogButtons) with the
    // stock ids wxID_HELP, wxID_OK, wxID_CANCEL, wxID_CLOSE, wxID_YES, wxID_NO
    // and wxID_APPLY, Help at the left and the others at the right in the
    // toolkit's order and spacing. OK is labelled "Ok". The `extra` buttons
    // follow Help at the left, in their order. OK (or Yes, or Close without
    // either) is the default button; Escape answers Cancel, No or Close,
    // whichever is there. `cancelLabel`, when not empty, replaces the Cancel
    // button's label. The caller adds the returned sizer to its top sizer,
    // e.g.
    //   top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL),
    //            wxSizerFlags().Expand().Border());
    wxSizer* CreateButtonRow(long buttons, const std::vector<kvExtraButton>& extra = {},
                             const wxString& cancelLabel = wxString());
    // The same row for a dialog of another base.
    static wxSizer* CreateButtonRow(wxDialog* dialog, long buttons,
                                    const std::vector<kvExtraButton>& extra = {},
                                    const wxString& cancelLabel = wxString());

    // Ends the dialog with `code`, whether it runs its own modal loop or not:
    // a modal dialog leaves ShowModal() with `code`; a dialog shown without
    // one keeps `code` as its return code and hides.
    void EndWith(int code);
    // The same for a dialog of another base.
    static void EndWith(wxDialog* dialog, int code);
    // EndWith(wxID_OK): the last step of an OK handler.
    void EndWithOk() { EndWith(wxID_OK); }

    // Maps F1 without modifiers to wxID_HELP, so that F1 does what Help does,
    // together with the window's `more` keys (a notebook's Alt+letter pages)
    // in one table: the table replaces any the window had.
    void InstallHelpAccelerator(const std::vector<wxAcceleratorEntry>& more = {});
    // The same for a window of another base (a frame, a panel, a dialog).
    static void InstallHelpAccelerator(wxWindow* window,
                                       const std::vector<wxAcceleratorEntry>& more = {});

protected:
    // A scrolled page would ask for no room of its own: each page of `book`
    // that scrolls asks for its content's width (at most 3/4 of the work
    // area's) and height (at most half of it), so that the dialog opens with
    // every field and button of it in view.
    void AskRoomForScrolledPages(wxBookCtrlBase* book);

    // Hands the Help command to the parent's event handling; nothing without a
    // parent. The event is not skipped.
    void OnHelp(wxCommandEvent& event);

private:
    void RestoreGeometry();
    void SaveGeometry();
    // Cuts a shown dialog that has grown past the work area (KeepInsideWorkArea).
    void OnSize(wxSizeEvent& event);

    wxString m_geometryKey;
    bool m_workAreaCheckPending = false;

    wxDECLARE_EVENT_TABLE();
};

#endif  // FOUNDATION_SMART_DIALOG_H
