// PhothecaUpdateHint: the hint a catalog document passes to its views.
//
// Every command that changes a Photheca ends with the document's
// NotifyViews(code), which sends the hint with UpdateAllViews(nullptr, &hint).
// The sender owns the hint; a view only reads it during the call. With neither sender nor hint a
// view does nothing (the document's OnOpenDocument sends exactly that).
#ifndef APP_UPDATE_HINT_H
#define APP_UPDATE_HINT_H

#include <wx/object.h>

enum PhothecaHintCode {
    // Entries were added or changed: views made by a query run it again
    // while "AutoRefresh" is on, and repaint otherwise.
    HINT_ENTRIES_CHANGED = 1,
    // Every view made by a query runs it again (entries deleted, categories
    // or definitions changed, a move by drag and drop finished).
    HINT_REQUERY = 2,
    // Only the entries' pictures changed (their thumbnails were rebuilt):
    // every view repaints and none runs its query again.
    HINT_PICTURES_CHANGED = 3,
};

class PhothecaUpdateHint : public wxObject {
public:
    explicit PhothecaUpdateHint(int code = 0) : m_code(code) {}

    int m_code;
};

#endif  // APP_UPDATE_HINT_H
