// The meta-data map file. See meta_data_map_file.h.
#include "app/meta_data_map_file.h"

#include "app/app_utils.h"
#include "app/meta_data_maps.h"
#include "foundation/stream_utils.h"
#include "foundation/text_utils.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>
#include <string>

// Carries the list of maps to a text file and back. Writing builds the whole text in memory and
// hands it to the file replacer in one piece. Reading goes in stages: load all bytes, cut them
// into lines, then decode and split each line and merge it into the caller's list through Find. A
// failure to open or read returns before the merge starts, while malformed lines are collected for
// DescribeInvalidMapLines to word.
bool WriteMetaDataMapFile(const wxString& path, const MetaDataMapList& maps, wxString& error) {
    // The old file stays until the new one is whole.
    kvFileReplacer file(path);
    if (!file.IsOk()) {
        error = wxString::Format(_("Unable to open '%s'"), path);
        return false;
    }
    std::string bytes;
    for (size_t n = 0; n < maps.GetCount(); ++n) {
        const MetaDataMap* map = maps[n];
        // The flag gets its quotes from the format string, the two texts from QuoteDelimitedField.
        // An ignored map "Flash" without a field becomes "1","Flash","".
        const wxString line = wxString::Format("\"%d\",%s,%s\n", map->m_ignore ? 1 : 0,
                                               QuoteDelimitedField(map->m_description, '"', '\\'),
                                               QuoteDelimitedField(map->m_customField, '"', '\\'));
        // The length must be that of the converted buffer: UTF-8 can take more bytes than the line
        // has characters.
        const wxScopedCharBuffer utf8 = line.utf8_str();
        bytes.append(utf8.data(), utf8.length());
    }
    // Commit is reached only after a successful Write, so a short write does not replace the old
    // file.
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        error = wxString::Format(_("Unable to write '%s'"), path);
        return false;
    }
    return true;
}

bool ReadMetaDataMapFile(const wxString& path, MetaDataMapList& maps,
                         std::vector<InvalidMapLine>& invalid, wxString& error) {
    std::string bytes;
    {
        // Silences log messages while the file is opened and read; the caller gets the failure in
        // `error` instead.
        wxLogNull quiet;
        // Only a regular file: a named pipe would hold the open for ever.
        std::unique_ptr<wxFileInputStream> file = kvOpenRegularFile(path);
        if (!file) {
            error = wxString::Format(_("Unable to open '%s'"), path);
            return false;
        }
        char buffer[65536];
        while (file->Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.append(buffer, file->LastRead());
        // A read of zero bytes ends the loop both at the end of the file and on a failure; the
        // last error tells them apart. An empty file passes and merges nothing.
        if (file->GetLastError() != wxSTREAM_EOF && file->GetLastError() != wxSTREAM_NO_ERROR) {
            error = wxString::Format(_("Unable to open '%s'"), path);
            return false;
        }
    }

    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);

    for (size_t n = 0; n < lines.size(); ++n) {
        // Each line is decoded by itself, so one line written in Windows-1252
        // does not make the others unreadable.
        const wxString text = kvDecodeText(lines[n].data(), lines[n].size());
        const wxArrayString fields = SplitDelimitedLine(text, ',', '"', '\\');
        if (fields.size() != 3) {
            invalid.push_back({static_cast<int>(n + 1), text});
            continue;
        }
        // Text that is no number reads as 0, so "1" means ignore while "0", "2" and "yes" do not.
        const bool ignore = std::strtol(fields[0].utf8_str(), nullptr, 10) == 1;
        // A match keeps its place and its own description. Maps added by earlier lines are
        // searched too, so when two lines carry the same description the later one wins.
        if (MetaDataMap* existing = maps.Find(fields[1])) {
            existing->m_ignore = ignore;
            existing->m_customField = fields[2];
        } else {
            auto* map = new MetaDataMap;
            map->m_ignore = ignore;
            map->m_description = fields[1];
            map->m_customField = fields[2];
            maps.Add(map);
        }
    }
    return true;
}

wxString DescribeInvalidMapLines(const std::vector<InvalidMapLine>& invalid, const wxString& path,
                                 size_t limit) {
    wxString message;
    // With 23 invalid lines and a limit of 20, the loop words the first 20 and the tail reports 3
    // more. No invalid lines give an empty message.
    for (size_t n = 0; n < invalid.size() && n < limit; ++n) {
        if (!message.empty()) message += "\n";
        message += wxString::Format("Invalid line '%s' in '%s'", invalid[n].text, path) +
                   wxString::Format(_(" (line %d)"), invalid[n].number);
    }
    // The sizes are unsigned, so the subtraction is done only once the count is known to exceed
    // the limit.
    if (invalid.size() > limit)
        message += "\n" + wxString::Format(_("... and %d more invalid lines"),
                                           static_cast<int>(invalid.size() - limit));
    return message;
}
