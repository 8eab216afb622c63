// wxAQProvider: the front of the image-acquisition library, the interface
// through which the program lists and selects image sources (scanners) and
// acquires images from them; wxAQSourceInfo describes one source,
// wxAQProgressReceiver takes progress reports.
//
// The acquisition module (intake/acquire/) implements a provider over the
// TWAIN data-source manager and hands its default provider to the shell
// through ModuleRegistry::defaultAcquireProvider. The shell selects the stored
// source at start-up, stores the selection at exit and enables the main
// frame's acquisition commands while a provider exists.
//
// Every virtual operation has a body that answers "not supported" (code 2,
// false, 0, empty results), so a provider overrides only what it offers.
//
// GUI thread only.
#ifndef APP_ACQUIRE_PROVIDER_H
#define APP_ACQUIRE_PROVIDER_H

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/object.h>
#include <wx/string.h>

class wxEvtHandler;
class wxWindow;

// The result of the provider operations that can fail: 0 is success.
typedef int wxAQReturnCode;
enum {
    wxAQ_RC_SUCCESS = 0,
    wxAQ_RC_UNKNOWN = 1,
    wxAQ_RC_NOTSUPPORTED = 2,
    wxAQ_RC_CANCELLED = 3,
    wxAQ_RC_NOTREADY = 4,
    wxAQ_RC_BUSY = 5,
    wxAQ_RC_BADDATA = 6,
    wxAQ_RC_FEEDERJAM = 7,
    wxAQ_RC_FEEDEREMPTY = 8,
    wxAQ_RC_COVEROPEN = 9,
    wxAQ_RC_IOERROR = 10,
    wxAQ_RC_NOMEMORY = 11,
    wxAQ_RC_DENIED = 12,
    wxAQ_RC_NOSOURCE = 13,
    wxAQ_RC_NOTINIT = 14,
};

// One source: its name (what SelectSource takes), model, vendor and kind.
class wxAQSourceInfo {
public:
    wxAQSourceInfo() = default;
    wxAQSourceInfo(const wxString& name, const wxString& model, const wxString& vendor, int type)
        : m_name(name), m_model(model), m_vendor(vendor), m_type(type) {}

    wxString GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    wxString GetModel() const { return m_model; }
    void SetModel(const wxString& model) { m_model = model; }
    wxString GetVendor() const { return m_vendor; }
    void SetVendor(const wxString& vendor) { m_vendor = vendor; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }

private:
    wxString m_name;
    wxString m_model;
    wxString m_vendor;
    int m_type = 0;
};

// Progress of an acquisition; false from OnProgress asks the provider to stop.
class wxAQProgressReceiver {
public:
    virtual ~wxAQProgressReceiver() = default;
    virtual bool OnProgress(const wxString& message, int current, int total) = 0;
};

class wxAQProvider : public wxObject {
public:
    wxAQProvider() = default;
    ~wxAQProvider() override = default;

    // The device layer is loaded and usable.
    virtual bool Ok() { return false; }
    virtual wxString GetName() { return wxString(); }
    virtual int GetSourceCount() { return 0; }
    // The source at `index` (0 to count-1); the empty description otherwise.
    virtual wxAQSourceInfo GetSourceInfo(int index) { return wxAQSourceInfo(); }
    // Mode 1: the user chooses in the provider's selection dialog with `name`
    // preselected; any other mode: selects the source called `name`. The
    // reserved argument is read by no provider (callers pass null).
    virtual wxAQReturnCode SelectSource(const wxString& name, int mode, wxWindow* reserved) {
        return wxAQ_RC_NOTSUPPORTED;
    }
    virtual wxAQReturnCode SelectDefaultSource() { return wxAQ_RC_NOTSUPPORTED; }
    virtual bool IsSourceSelected() { return false; }
    virtual wxAQSourceInfo GetSelectedSourceInfo() { return wxAQSourceInfo(); }
    virtual wxAQReturnCode SetSourceConfig(const wxString& config) { return wxAQ_RC_NOTSUPPORTED; }
    virtual wxString GetSourceConfig() { return wxString(); }
    // Acquires one image: AcquireImages with a count of 1.
    virtual wxAQReturnCode AcquireImage(int modal, wxWindow* reserved,
                                        wxAQProgressReceiver* receiver) {
        return AcquireImages(1, modal, reserved, receiver);
    }
    // Acquires up to `count` images from the selected source with the
    // source's own window; `modal` 1 disables the application's windows
    // meanwhile. `receiver` (may be null) is used only during the call. 0 when
    // the images arrived; the last one is then held for GetImage/GetBitmap.
    virtual wxAQReturnCode AcquireImages(int count, int modal, wxWindow* reserved,
                                         wxAQProgressReceiver* receiver) {
        return wxAQ_RC_NOTSUPPORTED;
    }
    virtual void SetEvtHandler(wxEvtHandler* handler) { m_evtHandler = handler; }
    virtual int SetIntOption(int value) {
        m_intOption = value;
        return 0;
    }
    virtual int GetIntOption() { return m_intOption; }
    virtual int SetTextOption(const wxString& text, int value) {
        m_textOption = text;
        m_textOptionValue = value;
        return 0;
    }
    virtual wxString GetTextOption() { return m_textOption; }
    virtual int GetTextOptionValue() { return m_textOptionValue; }
    virtual int SetIntPairOption(int first, int second) {
        m_pairFirst = first;
        m_pairSecond = second;
        return 0;
    }
    virtual int GetIntPairFirst() { return m_pairFirst; }
    virtual int GetIntPairSecond() { return m_pairSecond; }
    // The held image, handed over once: a second call gives an invalid image.
    virtual wxImage GetImage() { return wxImage(); }
    virtual wxBitmap GetBitmap() { return wxBitmap(); }
    virtual bool QueryFirstFlag() { return true; }
    virtual bool QuerySecondFlag() { return true; }

    wxEvtHandler* GetEvtHandler() const { return m_evtHandler; }
    // The text of a code ("Success" ... "Not initialized", translated when
    // first asked); empty outside 0 to 14.
    static wxString GetReturnCodeText(int code);

protected:
    wxEvtHandler* m_evtHandler = nullptr;
    int m_intOption = 0;
    int m_pairFirst = 0;
    int m_pairSecond = 0;
    wxString m_textOption;
    int m_textOptionValue = 1;

private:
    wxDECLARE_ABSTRACT_CLASS(wxAQProvider);
};

#endif  // APP_ACQUIRE_PROVIDER_H
