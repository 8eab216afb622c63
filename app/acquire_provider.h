// wxAQProvider: the scanner provider as the shell sees it.
//
// The acquisition module (intake/) implements it over a data-source
// manager and hands its default provider to the shell through
// ModuleRegistry::defaultAcquireProvider. The shell selects the stored source
// at start-up, stores the selection at exit and enables the main frame's
// acquisition commands while a provider exists. The full interface grows with
// the acquisition module; the shell uses only what is declared here.
#ifndef APP_ACQUIRE_PROVIDER_H
#define APP_ACQUIRE_PROVIDER_H

#include <wx/string.h>

class wxWindow;

// 0 is success; the provider's other codes are its own.
typedef int wxAQReturnCode;

class wxAQSourceInfo {
public:
    wxAQSourceInfo() = default;
    explicit wxAQSourceInfo(const wxString& name) : m_name(name) {}
    wxString GetName() const { return m_name; }

private:
    wxString m_name;
};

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

#endif  // APP_ACQUIRE_PROVIDER_H
