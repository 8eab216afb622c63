// MetaDataMap and MetaDataMapList: the program's standing rules for the meta
// data (EXIF attributes) of inserted images.
//
// A map names one attribute (its description, as the insert road reports
// it) and either ignores it or names the custom field that receives its
// value; the field is named by text and resolved in the Photheca being
// filled. The program keeps one list, in the configuration group
// "/MetaDataMaps": one string entry per map, "/MetaDataMaps/0",
// "/MetaDataMaps/1", ... (built with "%s/%d"), each holding the map's text
// form "%d\n%s\n%s" (flag 0 or 1, description, custom field).
//
// The application object owns the list it loads at start-up; the
// preferences dialog edits a working copy of its own and saves it on OK.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) The list owns its records; a pointer from Find or Item is borrowed
//      until the record is removed, the list is loaded again or destroyed.
//  (2) Order is insertion order; Save and Load keep it, Find searches in it.
//  (3) The text form always has exactly three lines: line feeds and carriage
//      returns inside a description or field name are dropped when it is
//      written, so a pasted line break cannot shift the fields.
//  (4) Load stops at the first missing or empty entry.
#ifndef APP_META_DATA_MAPS_H
#define APP_META_DATA_MAPS_H

#include <wx/string.h>

#include <memory>
#include <vector>

class wxConfigBase;

class MetaDataMap {
public:
    MetaDataMap() = default;
    // Empty texts, then FromString(text).
    explicit MetaDataMap(const wxString& text);

    // "%d\n%s\n%s": the flag as 0 or 1, the description, the custom field
    // (invariant 3).
    wxString ToString() const;
    // Sets the three fields from the text form: pieces split at each line
    // feed; the flag is true exactly when the first piece reads (as atoi
    // reads it) as 1; a missing piece gives an empty text; pieces after the
    // third are ignored.
    void FromString(const wxString& text);

    bool m_ignore = false;
    wxString m_description;
    wxString m_customField;
};

class MetaDataMapList {
public:
    MetaDataMapList() = default;
    virtual ~MetaDataMapList();
    MetaDataMapList(const MetaDataMapList&) = delete;
    MetaDataMapList& operator=(const MetaDataMapList&) = delete;

    size_t GetCount() const { return m_maps.size(); }
    bool IsEmpty() const { return m_maps.empty(); }
    // REQUIRES: index < GetCount().
    MetaDataMap* Item(size_t index) const { return m_maps[index].get(); }
    MetaDataMap* operator[](size_t index) const { return Item(index); }

    // Appends `map`, made on the heap by the caller; the list owns it.
    void Add(MetaDataMap* map);
    // Deletes `count` records from `index` on; an index at or past the end
    // does nothing, a count past the end stops there.
    void RemoveAt(size_t index, size_t count = 1);
    void Clear();

    // Replaces the list by the records stored in `config` (invariant 4).
    // True (also without a configuration, which leaves the list empty).
    bool Load(wxConfigBase* config);
    // Deletes the group "/MetaDataMaps", writes one entry per record and
    // flushes the configuration. True.
    bool Save(wxConfigBase* config) const;

    // The first record whose description equals `description`, both without
    // trailing white space (space, tab, LF, VT, FF, CR), compared exactly
    // (case counts); null when none does.
    MetaDataMap* Find(const wxString& description) const;

private:
    std::vector<std::unique_ptr<MetaDataMap>> m_maps;
};

// The text without trailing space, tab, line feed, vertical tab, form feed
// and carriage return; leading white space stays.
wxString StripTrailingWhiteSpace(const wxString& text);

#endif  // APP_META_DATA_MAPS_H
