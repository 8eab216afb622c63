// The file a save chooser's answer is written to, and the one question asked
// before that file is replaced.
//
// GTK's save chooser, made with wxFD_OVERWRITE_PROMPT, asks before replacing
// the name the user typed, and only that name. Where the program completes
// the answer afterwards ("maps" written as "maps.csv", "new" as "new.phx"),
// the file really written can be another one that exists, about which nobody
// was asked. Every save chooser of the program therefore hands the path it
// will really write to this step.
//
// Main thread only (it shows a message box).
//
// Invariants:
//  (1) An existing file is replaced only after one Yes about its own name:
//      the chooser's, when it asked about that same name, else the question
//      asked here. A name is never asked about twice.
//  (2) No, or a question closed without an answer, is a refusal (an empty
//      path from kvAskSavePath): the caller writes nothing.
#ifndef FOUNDATION_SAVE_CHOOSER_H
#define FOUNDATION_SAVE_CHOOSER_H

#include <wx/string.h>

#include <functional>

class wxFileDialog;
class wxWindow;

// Whether the program must ask before writing `path`: the file exists and is
// not the one the chooser already asked about (`chooserAsked`, the chooser's
// answer when it asks before replacing; empty when it asks nothing).
bool kvMustAskBeforeReplacing(const wxString& path, const wxString& chooserAsked);

// Whether `path` may be written: nothing to ask (kvMustAskBeforeReplacing),
// or Yes to "File '%s' already exists, do you really want to overwrite it?"
// (caption "Confirm", No the default, shown with kvMessageBox) over `parent`.
bool kvConfirmReplace(wxWindow* parent, const wxString& path, const wxString& chooserAsked);

// `path` with "." and `extension` added when its name has no extension.
wxString kvAddMissingExtension(const wxString& path, const wxString& extension);

// Shows the save chooser `dialog` and returns the file to write: its answer
// completed by `complete` (the caller's extension rule; the answer as it is
// when `complete` is empty), confirmed by kvConfirmReplace over the
// chooser's parent. Empty when the user cancelled the chooser or declined to
// replace the completed file.
wxString kvAskSavePath(wxFileDialog& dialog,
                       const std::function<wxString(const wxString&)>& complete = {});

#endif  // FOUNDATION_SAVE_CHOOSER_H
