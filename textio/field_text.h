// Field values as text: one field of an entry, addressed by a FieldMap item,
// turned into the text a delimited file holds and set back from it.
//
// Dates travel in the import and export date format (a strftime-style
// format, local time); custom Date, Time and Date/Time values are stored by
// the catalog as "%Y%m%d%H%M%S". Category membership is written "Y" or "N".
//
// Invariants:
//  (1) An unset or unreadable date is never formatted: it gives an empty text
//      on export, and an unparsable text changes nothing on import.
//  (2) Only the item's FieldId decides what is read or set.
//
// Thread: GUI thread (reads the application's date format).
#ifndef TEXTIO_FIELD_TEXT_H
#define TEXTIO_FIELD_TEXT_H

#include "textio/field_map.h"

#include <wx/datetime.h>
#include <wx/string.h>

class ptImageInfo;

// The custom-date storage form.
extern const char kStoredDateFormat[];  // "%Y%m%d%H%M%S"

// The application's import and export date format ("ImportExportDateFormat"),
// read anew at each call; the default "%Y-%m-%d %H:%M:%S" outside the program
// or when it is empty.
wxString ImportExportDateFormat();

// `text` read with the strftime-style `format` in local time; text after the
// end of the format is ignored and parts the format lacks come from today at
// 00:00:00. Invalid (unset) when the text does not match or the day does not
// exist.
wxDateTime ParseTextDate(const wxString& text, const wxString& format);

// The text of the addressed field of `record` (see the table in
// field_text.cpp); empty for ids that address nothing. REQUIRES: record bound
// to its catalog for ids 13 and 1000-99999.
wxString GetFieldText(const FieldMap& item, const ptImageInfo& record, const wxString& dateFormat);
wxString GetFieldText(const FieldMap& item, const ptImageInfo& record);

// Sets the addressed field of `record` from `text`. False for an id that
// addresses nothing (0 gives true and does nothing) and for a date text that
// does not parse (the field is left as it was); otherwise the result of the
// record's setter (true for a category, whose membership is then as asked). A String List value is
// offered to the catalog as a choice of its field first.
bool SetFieldFromText(const FieldMap& item, ptImageInfo& record, const wxString& text,
                      const wxString& dateFormat);
bool SetFieldFromText(const FieldMap& item, ptImageInfo& record, const wxString& text);

#endif  // TEXTIO_FIELD_TEXT_H
