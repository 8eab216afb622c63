// The image-set frame's enabling and check-mark rules, and the values the sort
// box carries, as pure functions over a small state record: the frame's
// update-UI handler fills the record and applies the answer, and the tests
// drive the rules without a window.
//
// The catalog's permission question, the acquisition source and the
// clipboard are asked through callbacks, and only when the tests before them
// in a rule have passed (an empty selection never reaches the catalog; a
// read-only frame never asks after the clipboard).
//
// Thread: GUI thread only (the callbacks touch the catalog and the clipboard
// watch).
#ifndef BROWSER_FRAME_COMMAND_STATE_H
#define BROWSER_FRAME_COMMAND_STATE_H

#include <wx/string.h>

#include <cstddef>
#include <functional>

// ---- sort box values: kind * 65536 + field ----
constexpr long SORT_VALUE_NONE = 0;
constexpr long SORT_VALUE_CATEGORY = 0x30000;
// Kind 1: 65536 + field; kind 2: 131072 + field (attribute id); kind 3:
// 0x30000; any other kind 0.
long EncodeSortValue(int kind, int field);
// kind = value >> 16 (arithmetic), field = value & 65535.
void DecodeSortValue(long value, int& kind, int& field);

// What the clipboard rows ask of the clipboard.
enum class ClipboardNeed {
    Picture,         // a bitmap, else a device-independent bitmap (Paste Image)
    EntriesOrFiles,  // a file list, else the program's entry marker (Paste)
};

struct CommandState {
    bool hasImageSet = false;
    bool writable = false;  // the frame's read-only flag is off
    size_t selection = 0;   // number of selected images
    bool canSort = false;
    int sortKind = 0;
    int sortField = 0;
    int viewType = 0;        // 0 split, 1 thumbnails only, 2 grid only
    bool treeShown = false;  // the category pane is shown
    int dclickAction = 0;    // 0 view, 1 edit, 2 properties
    bool autoRefresh = false;
    bool hasAcquireProvider = false;
    // Asked only when a rule gets that far; empty callbacks answer false.
    std::function<bool()> sourceSelected;
    std::function<bool(int mask)> hasPermission;
    // Whether the clipboard offers the formats of `need`, as it last told
    // (the frame's answer never waits on the clipboard).
    std::function<bool(ClipboardNeed need)> clipboardOffers;
};

struct CommandAnswer {
    bool setsEnabled = false;
    bool enabled = false;
    bool setsCheck = false;
    bool checked = false;
    bool Answers() const { return setsEnabled || setsCheck; }
};

// The answer for command `id`; an id without a rule gets no answer.
CommandAnswer DecideCommandState(int id, const CommandState& state);

// What a paste takes. Entries only when the clipboard carries the program's
// marker with the very token this process recorded when its copy was taken
// (a marker left by another process, or by a copy the clipboard refused,
// carries another token) and the source Photheca is still open; otherwise
// the file list, when it names files.
enum class PasteSource { Nothing, Entries, Files };
PasteSource DecidePaste(bool markerOffered, const wxString& markerToken,
                        const wxString& recordedToken, bool sourceOpen, size_t fileCount);

#endif  // BROWSER_FRAME_COMMAND_STATE_H
