// STAND-IN until the image intake (intake/) is built: the meta-data map list
// the application loads at start-up and the acquisition manager it asks for a
// scanner provider. Delete this file when intake/ provides the real classes;
// the application uses only what is declared here.
//
// The stand-in manager has no provider, so every acquisition command stays
// disabled and nothing acquisition-related is written at exit.
#ifndef APP_STANDIN_INTAKE_H
#define APP_STANDIN_INTAKE_H

#include <wx/arrstr.h>
#include <wx/string.h>

class wxConfigBase;
class wxWindow;

// The meta-data maps kept under "/MetaDataMaps/0", "/MetaDataMaps/1", ...
// The stand-in keeps the stored texts without reading them.
class MetaDataMapList {
public:
    // Reads the entries up to the first empty one. True.
    bool Load(wxConfigBase* config);
    size_t GetCount() const { return m_entries.size(); }

private:
    wxArrayString m_entries;
};

typedef int wxAQReturnCode;

class wxAQSourceInfo {
public:
    wxString GetName() const { return m_name; }

private:
    wxString m_name;
};

// The scanner provider, as far as start-up, exit and the main frame use it.
class wxAQProvider {
public:
    virtual ~wxAQProvider() = default;
    virtual wxAQReturnCode SelectSource(const wxString& name, bool showDialog,
                                        wxWindow* parent) = 0;
    virtual wxAQReturnCode SelectDefaultSource() = 0;
    virtual bool IsSourceSelected() = 0;
    virtual wxAQSourceInfo GetSelectedSourceInfo() = 0;
    virtual wxAQReturnCode SetSourceConfig(const wxString& config) = 0;
    virtual wxString GetSourceConfig() = 0;
};

class wxAQManager {
public:
    static wxAQManager* Get();
    // The stand-in has none.
    wxAQProvider* GetDefaultProvider() { return nullptr; }
};

#endif  // APP_STANDIN_INTAKE_H
