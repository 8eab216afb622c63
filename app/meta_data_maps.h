// MetaDataMapList: the meta-data maps kept under "/MetaDataMaps/0",
// "/MetaDataMaps/1", ... in the program's configuration, loaded at start-up
// and edited by the preferences dialog; the insert road reads them.
//
// For now the list keeps the stored texts without reading them.
#ifndef APP_META_DATA_MAPS_H
#define APP_META_DATA_MAPS_H

#include <wx/arrstr.h>
#include <wx/string.h>

class wxConfigBase;

class MetaDataMapList {
public:
    // Reads the entries up to the first empty one. True.
    bool Load(wxConfigBase* config);
    size_t GetCount() const { return m_entries.size(); }

private:
    wxArrayString m_entries;
};

#endif  // APP_META_DATA_MAPS_H
