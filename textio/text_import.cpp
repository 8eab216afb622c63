// The text import run. See text_import.h.
#include "textio/text_import.h"

#include "app/app_utils.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/quoted_line_stream.h"
#include "foundation/stream_utils.h"
#include "textio/field_map.h"
#include "textio/field_text.h"
#include "textio/text_export.h"
#include "textio/textio_settings.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

int FileNameColumn(const FieldMapArray& fields) {
    for (size_t i = 0; i < fields.GetCount(); ++i)
        if (fields[i].FieldId == FIELD_MAP_LOCAL_IMAGE_FILENAME) return static_cast<int>(i);
    return -1;
}

// The physical lines a logical line took: one, plus its kept line feeds.
long PhysicalLines(const wxString& line) {
    return 1 + static_cast<long>(line.Freq('\n'));
}

// The prepared record of one line: empty lists, so that nothing is loaded for
// image id 0 (the catalog's defaults) unless UseDefaults asks for it.
ptImageInfo* NewPreparedRecord(ptPhotheca& catalog) {
    return catalog.CreateImageInfo(0, wxString(), wxString(), wxString(), 0, 0, 0, 0, 0,
                                   wxDefaultDateTime, wxDefaultDateTime, wxDefaultDateTime,
                                   wxDefaultDateTime, new CustomValueArray, new wxArrayLong);
}

void TakeDefaults(const ptImageInfo& defaults, ptImageInfo& record) {
    record.SetThumbRotation(defaults.GetThumbRotation());
    const CustomValueArray* values = defaults.GetCustomValues();
    record.SetCustomValues(values != nullptr ? new CustomValueArray(*values)
                                             : new CustomValueArray);
    const wxArrayLong* categories = defaults.GetCategories();
    record.SetCategories(categories != nullptr ? new wxArrayLong(*categories) : new wxArrayLong);
}

// The entries of one catalog transaction. A durable commit per entry costs
// more than the entry itself, so the run commits a group of entries at a time:
// at most kGroupEntries of them or kGroupSeconds long, ended early by a failed
// insert, a cancel, a stop and the end of the file. Files to remove after
// their insert are removed only once the group holding their entries is
// committed; a group that fails to commit is rolled back by the catalog,
// its entries no longer count as inserted and its files stay.
class InsertGroup {
public:
    static constexpr long kGroupEntries = 200;
    static constexpr double kGroupSeconds = 1.0;

    explicit InsertGroup(ptPhotheca& catalog) : m_catalog(catalog) {}
    InsertGroup(const InsertGroup&) = delete;
    InsertGroup& operator=(const InsertGroup&) = delete;

    // Opens a group unless one is open. When the catalog cannot begin one, each
    // entry is stored on its own, as the insert stores it.
    void Begin() {
        if (m_open) return;
        m_open = m_catalog.BeginTransaction();
        m_started = std::chrono::steady_clock::now();
    }

    // An entry the catalog accepted; `removal` is its file to remove once the
    // entry is stored (empty for none).
    void Added(const wxString& removal) {
        ++m_entries;
        if (!removal.empty()) m_removals.push_back(removal);
        if (!m_open) Commit();
    }

    bool Due() const {
        return m_entries >= kGroupEntries ||
               std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started)
                       .count() >= kGroupSeconds;
    }

    // Whether the file at `path` waits for its removal in this group.
    bool HoldsRemoval(const wxString& path) const {
        struct stat wanted;
        if (m_removals.empty() || stat(path.fn_str(), &wanted) != 0) return false;
        for (const wxString& file : m_removals) {
            struct stat status;
            if (stat(file.fn_str(), &status) == 0 && status.st_dev == wanted.st_dev &&
                status.st_ino == wanted.st_ino)
                return true;
        }
        return false;
    }

    // Ends the group: commits it, then removes its files. Answers the number of
    // its entries that did not survive (all of them when the commit failed).
    long Commit() {
        const long entries = m_entries;
        std::vector<wxString> removals;
        removals.swap(m_removals);
        m_entries = 0;
        if (m_open) {
            m_open = false;
            if (!m_catalog.CommitTransaction()) {
                wxLogError(_("Unable to store the last %ld imported entries: %s"), entries,
                           m_catalog.GetLastErrorText());
                return entries;
            }
        }
        for (const wxString& file : removals) {
            if (wxRemoveFile(file))
                wxLogMessage(_("Removed '%s' after storing it in the Photheca"), file);
            else
                wxLogError(_("Unable to remove '%s'"), file);
        }
        return 0;
    }

private:
    ptPhotheca& m_catalog;
    bool m_open = false;
    long m_entries = 0;
    std::vector<wxString> m_removals;
    std::chrono::steady_clock::time_point m_started;
};

long ProgressPercent(wxFileOffset position, wxFileOffset size) {
    if (size <= 0 || position <= 0) return 0;
    return static_cast<long>(std::min<wxFileOffset>(100, position * 100 / size));
}

}  // namespace

wxString CheckImportFields(const FieldMapArray& fields) {
    if (FileNameColumn(fields) < 0) {
        wxString refusal = _("Import fields must contain image filename!");
        // "Filename" and "Path" only describe the entry: the file to insert
        // is read from the column mapped to the local image file name.
        bool name = false, path = false;
        for (size_t i = 0; i < fields.GetCount(); ++i) {
            // Ids 2 and 3 of ImportExportFieldNames.
            name = name || fields[i].FieldId == 2;  // "Filename"
            path = path || fields[i].FieldId == 3;  // "Path"
        }
        if (name || path)
            refusal +=
                "\n" + wxString::Format(_("Map the column that holds the image file to "
                                          "\"%s\"."),
                                        ImportExportFieldNames[FIELD_MAP_LOCAL_IMAGE_FILENAME]);
        return refusal;
    }
    return wxString();
}

wxString CheckImportSettings(const ImportSettings& settings) {
    const wxString fields = CheckImportFields(settings.Fields);
    if (!fields.empty()) return fields;
    if (settings.FieldDelimiter == 0) return "Must enter field delimiter!";
    if (settings.FieldDelimiter == settings.QuoteChar ||
        settings.FieldDelimiter == settings.EscapeChar)
        return _("The field delimiter must differ from the quote and escape characters!");
    return wxString();
}

wxString ResolveImagePath(const wxString& value, const wxString& importFile) {
    if (value.empty()) return value;
    wxFileName name(value);
    if (name.IsAbsolute()) return value;
    const wxString folder = wxFileName(importFile).GetPath(wxPATH_GET_VOLUME);
    name.MakeAbsolute(folder.empty() ? wxGetCwd() : wxFileName(folder).GetAbsolutePath());
    return name.GetFullPath();
}

ImportResult ImportEntries(const ImportSettings& settings, ptPhotheca& catalog,
                           ImportImageInserter& inserter, TextIoProgress* progress,
                           const wxString& dateFormat) {
    ImportResult result;
    const wxString refusal = CheckImportSettings(settings);
    if (!refusal.empty()) {
        wxLogError("%s", refusal);
        return result;
    }
    const int fileColumn = FileNameColumn(settings.Fields);
    struct stat status;
    if (stat(settings.Filename.fn_str(), &status) != 0) {
        result.fileStatusError = _("Unable to stat '") + settings.Filename + _("'");
        return result;
    }
    // A pipe or a device would never end (or block the open): only regular files,
    // checked again on the opened file.
    std::unique_ptr<wxFileInputStream> file;
    if (S_ISREG(status.st_mode)) file = kvOpenRegularFile(settings.Filename);
    if (!file) {
        wxLogError(_("Unable to open '%s'"), settings.Filename);
        return result;
    }
    const wxFileOffset size = static_cast<wxFileOffset>(status.st_size);
    kvQuotedLineStream reader(*file);
    reader.m_quoteChar = settings.QuoteChar;
    reader.m_escapeChar = settings.EscapeChar;

    wxString line;
    long lineNumber = 1;  // the physical line where the next logical line starts
    long skip = std::max(0L, settings.FirstDataLine) + (settings.FirstLineIsFieldDefs ? 1 : 0);
    while (skip > 0 && reader.ReadLine(line)) {
        lineNumber += PhysicalLines(line);
        --skip;
    }
    result.ran = true;

    const FieldMapArray& fields = settings.Fields;
    ImportInsertOptions options;
    options.copyFiles = settings.CopyFiles;
    options.removeFiles = settings.RemoveFiles;
    options.ignoreMetaData = settings.IgnoreMetaData;
    options.skipDups = settings.SkipDups;

    // The inserter removes nothing: the group removes each file once its entry
    // was committed.
    const bool removeAfterInsert = settings.CopyFiles && settings.RemoveFiles;
    options.removeFiles = false;

    ptPhothecaLock lock(&catalog);
    InsertGroup group(catalog);
    if (progress != nullptr) progress->Start(100);
    wxFileOffset position = 0;  // after the last accepted line
    long accepted = 0;
    bool stop = false;
    while (!stop && reader.ReadLine(line)) {
        const long number = lineNumber;
        lineNumber += PhysicalLines(line);
        ++result.dataLines;
        const wxArrayString values = SplitDelimitedLine(line, settings.FieldDelimiter,
                                                        settings.QuoteChar, settings.EscapeChar);
        if (values.GetCount() != fields.GetCount()) {
            wxLogError("%s", wxString::Format(_("Line %ld: %s (%ld values, %ld expected)"), number,
                                              _("Invalid line in import file!"),
                                              static_cast<long>(values.GetCount()),
                                              static_cast<long>(fields.GetCount())));
            ++result.invalidLines;
            continue;
        }
        if (progress != nullptr &&
            !progress->Update(ProgressPercent(position, size),
                              wxString::Format(_("Importing line %ld"), accepted))) {
            result.cancelled = true;
            break;
        }
        // A NUL would end the name where the file is opened, so another file than
        // the one named would be stored under the name.
        if (values[fileColumn].find(wxUniChar(0)) != wxString::npos) {
            wxLogError("%s", wxString::Format(_("Line %ld: the image file name holds a NUL "
                                                "character"),
                                              number));
            ++result.invalidValues;
            ++accepted;
            position = reader.TellI();
            continue;
        }
        std::unique_ptr<ptImageInfo> prepared(NewPreparedRecord(catalog));
        if (!prepared) break;
        if (settings.UseDefaults && settings.DefaultImageInfo != nullptr)
            TakeDefaults(*settings.DefaultImageInfo, *prepared);
        for (size_t i = 0; i < fields.GetCount(); ++i) {
            if (static_cast<int>(i) == fileColumn) continue;
            if (wxString(values[i]).Trim(true).empty()) continue;
            const int id = fields[i].FieldId;
            const bool custom = id >= FIELD_MAP_CUSTOM_BASE && id <= FIELD_MAP_CUSTOM_LAST;
            const long attrId = id - FIELD_MAP_CUSTOM_BASE;
            wxString before;
            const bool hadValue = custom && prepared->GetCustomValue(attrId, before);
            if (!SetFieldFromText(fields[i], *prepared, values[i], dateFormat)) {
                wxLogError("%s",
                           wxString::Format(_("Line %ld: the value '%s' is not valid for '%s'"),
                                            number, values[i], fields[i].FieldName));
                ++result.invalidValues;
                continue;
            }
            // A value its stored field cannot hold is left out, so that the
            // catalog does not refuse the whole entry for it.
            wxString value;
            int limit = -1;
            if (custom && prepared->GetCustomValue(attrId, value) &&
                !catalog.FieldTextFits(CUSTOM_FIELD_INDEX_BASE + static_cast<int>(attrId), value,
                                       &limit)) {
                wxLogError("%s", wxString::Format(_("Line %ld: the value of '%s' is too long for "
                                                    "this Photheca (the field holds %d bytes)"),
                                                  number, fields[i].FieldName, limit));
                ++result.invalidValues;
                if (hadValue)
                    prepared->SetCustomValue(attrId, before);
                else
                    prepared->RemoveCustomValue(attrId);
            }
        }
        const wxString path = ResolveImagePath(values[fileColumn], settings.Filename);
        // A file named again after its removal was asked for is gone by the
        // time its second line comes, as when each entry was committed alone.
        if (removeAfterInsert && group.HoldsRemoval(path)) result.inserted -= group.Commit();
        group.Begin();
        if (inserter.InsertImageFile(path, stop, options, *prepared)) {
            ++result.inserted;
            group.Added(removeAfterInsert ? path : wxString());
            if (group.Due()) result.inserted -= group.Commit();
        } else {
            // A failed insert may have undone more than its own entry (the
            // engine rolls a whole transaction back on some errors): what was
            // stored before it is committed and counted now.
            result.inserted -= group.Commit();
        }
        if (stop) result.cancelled = true;
        ++accepted;
        position = reader.TellI();
    }
    result.inserted -= group.Commit();
    return result;
}
