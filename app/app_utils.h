// Small helpers of the application shell that start-up and the frames use.
//
// Stateless; GUI thread only.
#ifndef APP_APP_UTILS_H
#define APP_APP_UTILS_H

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxFileDialog;
class wxMenu;

// The path made absolute against the current folder, with "." and ".."
// folded and a leading "~" replaced by the home folder. An absolute path
// comes back as wxFileName assembles it. Environment variables are not
// expanded and nothing is checked for existence.
wxString MakeAbsolutePath(const wxString& path);

// The user's documents folder joined with "My Phothecas". Not created.
wxString GetDefaultPhothecaFolder();

// Appends a normal item (with `submenu` when given) whose picture is
// `bitmap`; an invalid bitmap gives an item without a picture.
void AppendBitmapMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                          const wxBitmap& bitmap, wxMenu* submenu = nullptr);

// The file chosen in a file dialog that ended with OK: its folder joined
// with its file name. (GTK's GetPath() stays empty for a dialog that was
// answered before it was shown, as a modal-dialog hook does; folder and name
// are right either way.)
wxString GetChosenPath(const wxFileDialog& dialog);

// The text with "," inserted after every character that has a non-zero
// multiple of three characters to its right ("1048576" -> "1,048,576"). It
// looks at characters only, not at digits or signs.
wxString InsertThousandsSeparators(const wxString& text);

// Integer lists in their stored form (field lists): "1;2;1003"; the empty
// text for an empty list. Numbers in the C locale.
wxString JoinIntArray(const wxArrayInt& values, const wxString& separator = ";");
// The pieces of `text` between separators as integers; a piece that is no
// number gives 0, an empty text an empty list.
wxArrayInt SplitIntArray(const wxString& text, const wxString& separator = ";");

// Splits one line in a single walk: after `escape` the next character is
// taken literally, except that 'n' gives a line feed and 'r' a carriage
// return (the escape itself is dropped, also as the last character); `quote`
// switches the inside-quotes state and is dropped; `delimiter` outside quotes
// ends the field; every other character is appended. The last field is
// always added, so an empty line gives one empty field. Fields are not
// trimmed.
wxArrayString SplitDelimitedLine(const wxString& line, wxUniChar delimiter, wxUniChar quote,
                                 wxUniChar escape);

// The field as SplitDelimitedLine reads it back exactly: wrapped in `quote`,
// with `escape`, `quote`, line feed and carriage return escaped.
wxString QuoteDelimitedField(const wxString& field, wxUniChar quote, wxUniChar escape);

#endif  // APP_APP_UTILS_H
