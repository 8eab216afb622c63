// The two catalog documents: xbPhothecaDocument (XBase, ".phb") and
// sqlitePhothecaDocument (SQL, ".phx").
//
// Whatever starts an opening or a creation (File > New, File > Open, the file
// history, the command line, a hand-over, reopening "LastPhotheca"), the
// document template makes the document and calls its OnCreate with a path,
// empty for a new Photheca:
//
//   create:  ask for the new file -> Create -> properties dialog -> query
//            -> first view ("Complete") -> file history, "LastPhotheca"
//   open:    Open -> login (SQL, when required) -> query -> first view
//            ("All Images") -> "LastPhotheca"
//
// Every false result makes the framework discard the document, and with its
// record the catalog object (closed if it had been opened); neither the file
// history nor "LastPhotheca" changes then.
//
// GUI thread only.
//
// Invariants:
//  (1) A Photheca that another document has open is never opened a second
//      time (paths compared after normalising, wxFileName::SameAs) nor
//      created over.
//  (2) A login is asked only when opening an SQL Photheca that requires one;
//      a wrong user or password asks again, any other failure ends the open
//      with the catalog's own error, and Cancel ends it silently.
//  (3) An open whose first query gives no image set is reported and leaves no
//      document behind.
#ifndef APP_CATALOG_DOCUMENTS_H
#define APP_CATALOG_DOCUMENTS_H

#include "app/document.h"

class xbPhothecaDocument : public PhothecaDocument {
public:
    bool OnCreate(const wxString& path, long flags) override;
    // True, doing nothing (the document keeps the name OnCreate gave it).
    bool OnNewDocument() override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(xbPhothecaDocument);
};

class sqlitePhothecaDocument : public PhothecaDocument {
public:
    bool OnCreate(const wxString& path, long flags) override;
    bool OnNewDocument() override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(sqlitePhothecaDocument);
};

#endif  // APP_CATALOG_DOCUMENTS_H
