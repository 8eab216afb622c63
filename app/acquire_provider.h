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

#include <wx/image.h>
#include <wx/string.h>

class wxEvtHandler;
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
    // Acquires one image from the selected source, with the source's own
    // window when `showSourceUI`; the image is then held for GetImage. 0 on
    // success.
    virtual wxAQReturnCode AcquireImage(bool showSourceUI, wxWindow* parent,
                                        wxEvtHandler* receiver) = 0;
    // The image of the last transfer, then drops it (a second call gives an
    // invalid image).
    virtual wxImage GetImage() = 0;
};

#endif  // APP_ACQUIRE_PROVIDER_H
