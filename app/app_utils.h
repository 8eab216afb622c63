// Small helpers of the application shell that start-up and the frames use.
//
// Stateless; GUI thread only.
#ifndef APP_APP_UTILS_H
#define APP_APP_UTILS_H

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstdint>

class ptPhotheca;
class wxMenu;
class wxWindow;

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

// The text with "," inserted after every character that has a non-zero
// multiple of three characters to its right ("1048576" -> "1,048,576"). It
// looks at characters only, not at digits or signs.
wxString InsertThousandsSeparators(const wxString& text);

// The one form of every data-size text (image properties, thumbnails, grid
// and status line): "%s bytes (%.2fMB)", the decimal text `digits` with
// thousands separators, then `megabytes` to two places.
wxString FormatDataSizeText(const wxString& digits, double megabytes);
// The same for `bytes` (its megabytes: bytes / 1048576).
wxString FormatByteCount(std::uint64_t bytes);

// Splits one line in a single walk: after `escape` the next character is
// taken literally, except that 'n' gives a line feed and 'r' a carriage
// return (the escape itself is dropped, also as the last character); inside
// quotes two `quote` characters in a row give one quote character of the field;
// any other `quote` switches the inside-quotes state and is dropped; `delimiter` outside quotes
// ends the field; every other character is appended. The last field is
// always added, so an empty line gives one empty field. Fields are not
// trimmed.
wxArrayString SplitDelimitedLine(const wxString& line, wxUniChar delimiter, wxUniChar quote,
                                 wxUniChar escape);

// The field as SplitDelimitedLine reads it back exactly: wrapped in `quote`,
// with `escape`, `quote`, line feed and carriage return escaped.
wxString QuoteDelimitedField(const wxString& field, wxUniChar quote, wxUniChar escape);

// The numbers written with "%d" and joined by `separator`; "" for no numbers.
wxString JoinIntArray(const wxArrayInt& values, wxUniChar separator = ';');

// The numbers of a text JoinIntArray wrote. Each piece between separators is
// read as a leading decimal integer (blanks skipped, an optional sign, the
// digits up to the first other character; 0 without digits). For a separator
// that is not white space an empty piece reads as 0 ("1;;2" gives 1, 0, 2;
// ";5" gives 0, 5), separators at the end add nothing, a text of separators
// only gives the single number 0, and an empty text an empty list. For a
// white-space separator empty pieces are skipped.
wxArrayInt SplitIntArray(const wxString& text, wxUniChar separator = ';');

// `text` when it has at most `limit` characters; otherwise its first three
// characters, "..." and its last limit - 6 characters, exactly `limit`
// characters in all. REQUIRES: limit >= 6.
wxString AbbreviatePath(const wxString& text, unsigned limit);

// Shows `text` (cut after 1023 characters) in a modal message box with the
// application title, an OK button and the warning icon, without a parent.
void ShowMessageText(const wxString& text);

// Formats the values into `format` as printf does and shows the result with
// ShowMessageText. Translates nothing itself.
template <typename... Args>
void ShowFormattedMessage(const wxString& format, Args... args) {
    ShowMessageText(wxString::Format(format, args...));
}

// Keeps `colour` in the program configuration as the integers key + "_Red",
// key + "_Green" and key + "_Blue", then flushes.
void WriteColourSetting(const wxString& key, const wxColour& colour);
// The colour stored under `key`; a missing component takes `fallback`'s, a
// stored value keeps its low 8 bits.
wxColour ReadColourSetting(const wxString& key, const wxColour& fallback);

// Lets the user choose one of the open Phothecas by its full path (in the
// document manager's order) and returns its catalog (owned by its document).
// Null when the choice is cancelled; with no Photheca open, "No Photheca's
// open!" goes to the error log and the result is null.
ptPhotheca* SelectOpenPhotheca(wxWindow* parent);

#endif  // APP_APP_UTILS_H
