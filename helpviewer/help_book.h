// The help viewer's book: opening the program's zipped help book in a
// wxHtmlHelpController and showing one of its pages.
//
// The book is a zip archive of HTML pages with a help project (".hhp"), a
// contents file and an index file, as the build makes it from help/. The
// controller's window gives the contents tree, the index and the full-text
// search over the book.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) A page the book lacks (or an empty page name) shows the book's
//      "index.html", never an error box.
//  (2) Nothing is written to the user's settings: the controller keeps no
//      configuration.
//  (3) The help window is laid out at its real size before it is first
//      shown: GTK is never asked to fit a scroll bar into a list that still
//      has its tiny first size (it prints a critical for each).
//  (4) Once shown, and again each time a book or chapter of the contents
//      tree is opened, the contents pane is wide enough for every title of
//      the tree that is shown ("Acquire and Insert Images" whole).
#ifndef HELPVIEWER_HELP_BOOK_H
#define HELPVIEWER_HELP_BOOK_H

#include <wx/html/helpctrl.h>
#include <wx/string.h>

// The page shown when the asked page is not in the book.
extern const char kHelpIndexPage[];  // "index.html"

// The help viewer's controller: the toolkit's, with its help frame laid out
// before the first show (invariant 3) and its contents pane fitted whenever
// items of the tree are expanded (invariant 4).
class HelpBookController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;
};

// Makes the zip and image handlers the book needs known to the toolkit; call
// once before OpenHelpBook.
void InstallHelpBookHandlers();

// Adds the book at `bookPath` to `controller`. False (and `error` set to a
// message naming the file) when the file is missing or is not a help book.
bool OpenHelpBook(wxHtmlHelpController& controller, const wxString& bookPath, wxString& error);

// Shows `page` of the opened book, or the index page when the book has no
// such page (invariant 1). Returns the page name shown.
wxString ShowHelpPage(wxHtmlHelpController& controller, const wxString& page);

// What the viewer does with its arguments: opens the book at `bookPath`
// (false and `error` as OpenHelpBook), shows `page` (ShowHelpPage) and fits
// the contents pane once the frame is shown (FitContentsPane). `controller`
// must outlive its help frame.
bool StartHelpViewer(wxHtmlHelpController& controller, const wxString& bookPath,
                     const wxString& page, wxString& error);

// Widens the shown help frame's contents pane, and the frame by as much, so
// that every shown title of the contents tree fits whole (invariant 4).
void FitContentsPane(wxHtmlHelpController& controller);

#endif  // HELPVIEWER_HELP_BOOK_H
