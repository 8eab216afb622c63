// The main frame's own commands, apart from the frame itself: deleting a
// Photheca from disk and the About text.
//
// GUI thread only.
//
// Invariants of Delete Photheca:
//  (1) An open Photheca is never deleted: the path is compared with every
//      open document's file (normalised, wxFileName::SameAs) before the
//      confirmation and again after it, since a hand-over may open it while
//      the question is up.
//  (2) The storage is chosen by the extension without regard to case
//      ("X.PHB" is an XBase Photheca); any other extension removes nothing.
//  (3) Every file or folder that could not be removed is reported, and a
//      Photheca that was only partly deleted says so.
#ifndef APP_MAIN_FRAME_COMMANDS_H
#define APP_MAIN_FRAME_COMMANDS_H

#include <wx/arrstr.h>
#include <wx/string.h>

class wxDocManager;
class wxDocument;

// The open document of `manager` whose file is `path` (invariant 1), or null.
wxDocument* FindOpenDocumentOf(wxDocManager* manager, const wxString& path);

// Which storage a Photheca path names by its extension (invariant 2).
enum class PhothecaKind { None, XBase, Sql };
PhothecaKind PhothecaKindOf(const wxString& path);

// Removes the files of the closed Photheca at `path`; lists those that could
// not be removed in `notRemoved`. False when the extension names no storage.
bool DeletePhothecaFiles(const wxString& path, wxArrayString& notRemoved);

// The message of the About box for the application title `title` and the
// extra about text `extra` (both inserted as plain text), with the operating
// system's version `osMajor`.`osMinor`.
wxString MakeAboutMessage(const wxString& title, const wxString& extra, int osMajor, int osMinor);

#endif  // APP_MAIN_FRAME_COMMANDS_H
