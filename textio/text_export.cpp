// The delimited text format and the export run. See text_export.h.
#include "textio/text_export.h"

#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/stream_utils.h"
#include "textio/field_text.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <chrono>
#include <memory>

namespace {

bool IsTrailingSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The run's reads in catalog transactions of at most kEntries entries or
// kSeconds: a storage whose every statement outside a transaction takes and
// gives back the file's lock reads a group under one lock. Nothing is written,
// so each commit only ends the group; a catalog that refuses a transaction
// (read-only, or one that has none) is read without.
class ReadGroup {
public:
    static constexpr long kEntries = 200;
    static constexpr double kSeconds = 0.5;

    explicit ReadGroup(ptPhotheca* catalog) : m_catalog(catalog) {}
    ~ReadGroup() { End(); }
    ReadGroup(const ReadGroup&) = delete;
    ReadGroup& operator=(const ReadGroup&) = delete;

    // Before each entry: ends a group that is full or old, opens one when none is open.
    void Next() {
        if (m_open &&
            (m_entries >= kEntries ||
             std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count() >=
                 kSeconds))
            End();
        if (!m_open && !m_refused && m_catalog != nullptr) {
            m_open = m_catalog->BeginTransaction();
            m_refused = !m_open;
            m_started = std::chrono::steady_clock::now();
        }
        ++m_entries;
    }
    void End() {
        if (m_open) m_catalog->CommitTransaction();
        m_open = false;
        m_entries = 0;
    }

private:
    ptPhotheca* m_catalog;
    bool m_open = false;
    bool m_refused = false;
    long m_entries = 0;
    std::chrono::steady_clock::time_point m_started;
};

bool WriteLine(kvFileReplacer& file, const wxString& line) {
    const wxScopedCharBuffer bytes = line.utf8_str();
    return file.Write(bytes.data(), bytes.length());
}

}  // namespace

wxString EncodeDelimitedValue(const wxString& value, char quote, char escape) {
    size_t end = value.length();
    while (end > 0 && IsTrailingSpace(value[end - 1])) --end;
    wxString out;
    if (quote != 0) out += quote;
    for (size_t i = 0; i < end; ++i) {
        const wxUniChar c = value[i];
        if (escape != 0 && c == escape) {
            out += escape;
        } else if (quote != 0 && c == quote) {
            if (escape == 0) continue;
            out += escape;
        }
        out += c;
    }
    if (quote != 0) out += quote;
    return out;
}

wxString FormatDelimitedLine(const wxArrayString& values, char delimiter, char quote, char escape) {
    wxString line;
    for (size_t i = 0; i < values.GetCount(); ++i) {
        if (i > 0 && delimiter != 0) line += delimiter;
        line += EncodeDelimitedValue(values[i], quote, escape);
    }
    line.Replace("\n", "\r\n");
    return line + "\r\n";
}

bool ExportEntries(const ExportSettings& settings, ptImageSet& set, const wxArrayLong& selection,
                   TextIoProgress* progress, const wxString& dateFormat) {
    ptPhotheca* catalog = set.GetPhotheca();
    // The old file stays until the new one is whole.
    kvFileReplacer file(settings.Filename);
    if (!file.IsOk()) {
        wxLogError(_("Unable to open '%s'"), settings.Filename);
        return false;
    }
    ptPhothecaLock lock(catalog);
    const char delimiter = settings.FieldDelimiter;
    const char quote = settings.QuoteChar;
    const char escape = settings.EscapeChar;
    const FieldMapArray& fields = settings.Fields;

    if (progress != nullptr)
        progress->Start(settings.SelOnly ? static_cast<long>(selection.GetCount())
                                         : set.GetCount());
    if (settings.FieldDefsFirstLine) {
        wxArrayString names;
        for (size_t i = 0; i < fields.GetCount(); ++i) names.Add(fields[i].FieldName);
        WriteLine(file, FormatDelimitedLine(names, delimiter, quote, escape));
    }
    ReadGroup group(catalog != nullptr && !catalog->IsReadOnly() ? catalog : nullptr);
    for (long k = 0;; ++k) {
        group.Next();
        std::unique_ptr<ptImageInfo> record;
        if (settings.SelOnly) {
            if (k >= static_cast<long>(selection.GetCount())) break;
            if (catalog != nullptr) record.reset(catalog->GetImageInfo(selection[k]));
        } else {
            if (k >= set.GetCount()) break;
            record.reset(set.GetImageInfo(k));
        }
        if (!record) continue;
        if (progress != nullptr &&
            !progress->Update(k, wxString::Format(_("Exporting %010ld"), record->GetImageId())))
            break;
        // An entry whose values or categories cannot be read fails the export (the old
        // file stays): its line would stand for the entry without them.
        if (ptPhotheca* from = record->GetPhotheca()) {
            from->ClearError();
            record->GetCustomValues();
            record->GetCategories();
            if (from->GetLastError() != PHOTHECA_ERR_NONE) {
                wxLogError("%s", from->GetLastErrorText());
                group.End();
                return false;
            }
        }
        wxArrayString values;
        for (size_t i = 0; i < fields.GetCount(); ++i)
            values.Add(GetFieldText(fields[i], *record, dateFormat));
        // A failed write is remembered by the file and reported at the end.
        if (!WriteLine(file, FormatDelimitedLine(values, delimiter, quote, escape))) break;
    }
    group.End();
    if (!file.Commit()) {
        wxLogError(_("Unable to write '%s'"), settings.Filename);
        return false;
    }
    return true;
}
