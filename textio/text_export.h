// Export of catalog entries to a delimited text file, and the delimited text
// format itself, which the import reads back.
//
// Format (one file, UTF-8 without a byte-order mark):
//  - Every line ends with CR LF (0D 0A); a line feed inside a value is written
//    as CR LF too. Nothing else is translated.
//  - Optional first line: the FieldName of each column, encoded like a value.
//  - One line per entry: GetFieldText of each column, encoded; exactly one
//    delimiter between two values (none when the delimiter is 0).
//  - A value: trailing white space (blank, tab, CR, LF, VT, FF) removed; each
//    escape or quote character preceded by one escape character (without an
//    escape character, quote characters are dropped); put between two quote
//    characters when a quote character is set. Delimiters, CR and LF inside a
//    value are not escaped.
//
// Thread: GUI thread. The run holds the catalog's nesting lock throughout and
// writes nothing to the catalog; it reads in catalog transactions of at most
// 200 entries or half a second each (none for a read-only catalog).
#ifndef TEXTIO_TEXT_EXPORT_H
#define TEXTIO_TEXT_EXPORT_H

#include "textio/textio_settings.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class ptImageSet;

// One value encoded as the format says (no delimiter, no line end).
wxString EncodeDelimitedValue(const wxString& value, char quote, char escape);

// A whole line: the encoded values joined by `delimiter`, line feeds inside
// values turned into CR LF, ended by CR LF.
wxString FormatDelimitedLine(const wxArrayString& values, char delimiter, char quote, char escape);

// Progress of a long run. Start is called once with the number of steps;
// Update returns false when the user cancelled.
class TextIoProgress {
public:
    virtual ~TextIoProgress() = default;
    virtual void Start(long maximum) = 0;
    virtual bool Update(long value, const wxString& message) = 0;
};

// Writes the entries to settings.Filename (replaced): with SelOnly the records
// of `selection` (image ids, in that order) read from the set's catalog, else
// every position of `set`. A record that cannot be read is left out. The file
// is replaced only once the new one is whole. Returns false, after "Unable to
// open '%s'" in the error log, when the file cannot be created, and after
// "Unable to write '%s'" when a write or the close fails (an existing file is
// then left as it was); true otherwise, also after a cancel (the lines written
// so far are the new file).
// `progress` may be null. REQUIRES: set not null and bound to its catalog.
bool ExportEntries(const ExportSettings& settings, ptImageSet& set, const wxArrayLong& selection,
                   TextIoProgress* progress, const wxString& dateFormat);

#endif  // TEXTIO_TEXT_EXPORT_H
