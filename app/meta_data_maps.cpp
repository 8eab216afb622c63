// The meta-data map list. See meta_data_maps.h.
#include "app/meta_data_maps.h"

#include <wx/config.h>

bool MetaDataMapList::Load(wxConfigBase* config) {
    m_entries.clear();
    if (config == nullptr) return true;
    for (int n = 0;; ++n) {
        const wxString value = config->Read(wxString::Format("%s/%d", "/MetaDataMaps", n), "");
        if (value.empty()) break;
        m_entries.push_back(value);
    }
    return true;
}
