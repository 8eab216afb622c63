// Import of catalog entries from a delimited text file (the format of
// text_export.h): one new entry per data line, its image file named by the
// "{Local Image Filename}" column, its custom values and categories set from
// the other columns.
//
// Reading: lines come from kvQuotedLineStream with the quote and escape
// characters (a line feed inside quotes stays in the value, CR is dropped
// before LF only, so a value written by the export reads back exactly,
// each line is decoded as UTF-8 or else Windows-1252); each line is split by
// SplitDelimitedLine. FirstDataLine lines are skipped, then the
// field-definition line when FirstLineIsFieldDefs is set.
//
// Invariants:
//  (1) Nothing is read, locked or inserted when the settings are refused (no
//      file-name column, no delimiter, a delimiter equal to the quote or
//      escape character) or the file is not a readable regular file.
//  (2) A line with the wrong number of values is reported with its line number
//      in the file and skipped; the run goes on. A value that its field does
//      not accept is reported with its line number and left out; the entry is
//      still inserted.
//  (3) A relative image path is taken relative to the import file's folder.
//  (4) Entries are committed in groups (one catalog transaction for at most
//      200 entries or one second, ended early by a failed insert): a cancel,
//      a stop, an error or the end of the file commits the open group, so
//      everything inserted before stays. Other connections see the entries at
//      each group's commit. The catalog's nesting lock is held for the whole
//      loop.
//  (5) With CopyFiles and RemoveFiles, a file is removed only after the group
//      holding its entry was committed; when that commit fails the group is
//      rolled back, its files stay and its entries are not counted. A file
//      named by a later line of the same group is removed first (its line
//      then finds no file, as when every entry was committed alone).
//
// Thread: GUI thread.
#ifndef TEXTIO_TEXT_IMPORT_H
#define TEXTIO_TEXT_IMPORT_H

#include "textio/field_map.h"

#include <wx/string.h>

class ImportSettings;
class TextIoProgress;
class ptImageInfo;
class ptPhotheca;

// What the run asks of one insert, from the import settings.
struct ImportInsertOptions {
    bool copyFiles = false;
    bool removeFiles = false;
    bool ignoreMetaData = false;
    bool skipDups = false;
};

// Inserts one image file into the catalog (the insert command's operation).
class ImportImageInserter {
public:
    virtual ~ImportImageInserter() = default;
    // Inserts the file at `path`; the new entry takes only the thumbnail
    // rotation, custom values and categories of `prepared`. May set `stop` to
    // end the run. True when the catalog accepted the entry; a failure has
    // reported itself.
    virtual bool InsertImageFile(const wxString& path, bool& stop,
                                 const ImportInsertOptions& options, ptImageInfo& prepared) = 0;
};

struct ImportResult {
    bool ran = false;        // false: refused before reading (invariant 1)
    long dataLines = 0;      // data lines read
    long invalidLines = 0;   // lines skipped for their value count
    long invalidValues = 0;  // values not accepted by their field
    long inserted = 0;       // entries the catalog accepted and committed
    bool cancelled = false;  // by the progress or the inserter's stop flag
    // "Unable to stat '<file>'" when the file's status could not be read;
    // not logged: the caller shows it in its own box. Empty otherwise.
    wxString fileStatusError;
};

// The settings' refusal message, or empty when they can be run: a mapping
// without "{Local Image Filename}" (naming that field when "Filename" or
// "Path" is mapped), no delimiter, or a delimiter equal to the quote or
// escape character. The import dialog refuses its Finish with it.
// Empty, or the refusal of a mapping that takes the image file from no
// column (the first check of CheckImportSettings).
wxString CheckImportFields(const FieldMapArray& fields);
wxString CheckImportSettings(const ImportSettings& settings);

// The image path of a line: `value` as split (trailing blanks kept), made
// absolute against the folder of `importFile` when it is relative.
wxString ResolveImagePath(const wxString& value, const wxString& importFile);

// The run. Errors go to the error log, but for the file's status
// (ImportResult::fileStatusError). `progress` may be null; it is started
// with the maximum 100 and updated with whole percent of the file read.
ImportResult ImportEntries(const ImportSettings& settings, ptPhotheca& catalog,
                           ImportImageInserter& inserter, TextIoProgress* progress,
                           const wxString& dateFormat);

#endif  // TEXTIO_TEXT_IMPORT_H
