// STAND-IN until intake/ is built. See standin_intake.h.
#include "app/standin_intake.h"

#include <wx/config.h>

// Loads map texts from numbered keys, replacing earlier ones, up to the first gap (with 0, 1 and 3
// stored, 3 is ignored), and supplies one shared wxAQManager.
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

wxAQManager* wxAQManager::Get() {
    static wxAQManager manager;
    return &manager;
}
