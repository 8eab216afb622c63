// The meta-data map list. See meta_data_maps.h.
#include "app/meta_data_maps.h"

#include <wx/config.h>

#include <cstdlib>

namespace {

// Holds the maps in memory and moves them to and from the configuration. Save writes each map's
// ToString under a number counted from 0, and Load counts the same way, handing each entry to
// FromString. Lookups by description go through Find, which ignores trailing white space on both
// sides.
const char kGroup[] = "/MetaDataMaps";

// Invariant 3: the text form has no room for a line break inside a value.
wxString OneLine(const wxString& text) {
    wxString line = text;
    line.Replace("\n", wxString());
    line.Replace("\r", wxString());
    return line;
}

// The integer at the start of `text` as the C library's atoi reads it.
long LeadingInteger(const wxString& text) {
    return std::strtol(text.utf8_str(), nullptr, 10);
}

}  // namespace

wxString StripTrailingWhiteSpace(const wxString& text) {
    size_t end = text.length();
    while (end > 0) {
        const wxUniChar c = text[end - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') break;
        --end;
    }
    return text.Left(end);
}

MetaDataMap::MetaDataMap(const wxString& text) {
    FromString(text);
}

wxString MetaDataMap::ToString() const {
    return wxString::Format("%d\n%s\n%s", m_ignore ? 1 : 0, OneLine(m_description),
                            OneLine(m_customField));
}

void MetaDataMap::FromString(const wxString& text) {
    // The '\0' turns off wxSplit's escape character, a backslash by default; otherwise a
    // description ending in a backslash would swallow the separator and merge with the field name.
    // "1\nMake" gives true, "Make" and an empty field.
    const wxArrayString pieces = wxSplit(text, '\n', '\0');
    m_ignore = !pieces.empty() && LeadingInteger(pieces[0]) == 1;
    m_description = pieces.size() > 1 ? pieces[1] : wxString();
    m_customField = pieces.size() > 2 ? pieces[2] : wxString();
}

MetaDataMapList::~MetaDataMapList() = default;

void MetaDataMapList::Add(MetaDataMap* map) {
    m_maps.emplace_back(map);
}

void MetaDataMapList::RemoveAt(size_t index, size_t count) {
    if (index >= m_maps.size()) return;
    // Comparing with the records left avoids overflow in index + count. With 5 records, index 3
    // and count 10, 10 exceeds 2, so the end is 5.
    const size_t end = count > m_maps.size() - index ? m_maps.size() : index + count;
    m_maps.erase(m_maps.begin() + static_cast<std::ptrdiff_t>(index),
                 m_maps.begin() + static_cast<std::ptrdiff_t>(end));
}

void MetaDataMapList::Clear() {
    m_maps.clear();
}

bool MetaDataMapList::Load(wxConfigBase* config) {
    Clear();
    if (config == nullptr) return true;
    for (int n = 0;; ++n) {
        const wxString value = config->Read(wxString::Format("%s/%d", kGroup, n), wxString());
        // A saved map is never an empty string: even one with blank texts is stored as "0\n\n".
        if (value.empty()) break;
        Add(new MetaDataMap(value));
    }
    return true;
}

bool MetaDataMapList::Save(wxConfigBase* config) const {
    if (config == nullptr) return true;
    // Old entries must go first: after a list shrinks from 5 maps to 3, Load would otherwise still
    // find entries 3 and 4.
    config->DeleteGroup(kGroup);
    for (size_t n = 0; n < m_maps.size(); ++n)
        config->Write(wxString::Format("%s/%d", kGroup, static_cast<int>(n)),
                      m_maps[n]->ToString());
    config->Flush();
    return true;
}

MetaDataMap* MetaDataMapList::Find(const wxString& description) const {
    const wxString wanted = StripTrailingWhiteSpace(description);
    for (const auto& map : m_maps) {
        // The first match in list order wins. The pointer is writable although the method is
        // const, and the file import changes records through it.
        if (StripTrailingWhiteSpace(map->m_description) == wanted) return map.get();
    }
    return nullptr;
}
