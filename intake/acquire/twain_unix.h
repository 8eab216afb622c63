// wxTwainUnix: the Linux binding of the TWAIN layer. It loads the program's
// data-source manager library at run time (dlopen, then dlsym of
// "DSM_Entry"), builds capability containers as TW_HANDLE blocks, runs a
// nested event loop while a source is enabled (offering the source a poll
// before each event) and performs the native transfer, whose image is a
// packed DIB in a TW_HANDLE that it frees after the handler used it.
//
// The library: $LUMIVAULT_TWAIN_DSM when set, else "lumivault-twaindsm.so"
// beside the program.
//
// GUI thread only.
#ifndef INTAKE_ACQUIRE_TWAIN_UNIX_H
#define INTAKE_ACQUIRE_TWAIN_UNIX_H

#include "intake/acquire/twain_base.h"

class wxWindow;
class wxWindowDisabler;

class wxTwainUnix : public wxTwainBase {
public:
    wxTwainUnix(wxTwainHandler* handler, const wxString& productName, const wxString& productFamily,
                const wxString& manufacturer, int versionMajor, int versionMinor,
                const wxString& versionInfo, int language, int country);
    ~wxTwainUnix() override;

    // The path of the manager library that LoadSourceManager loads.
    static wxString LibraryPath();

    // Loads the manager library and opens the manager.
    bool LoadSourceManager() override;
    // Loads the manager library only (state 2): the manager is opened when
    // first needed, since opening it probes every scanner backend.
    bool LoadManagerLibrary();
    void Shutdown() override;
    bool GetCapability(TW_CAPABILITY* cap, TW_UINT16 capability, TW_UINT16 containerType) override;
    // The current value: the item of a TW_ONEVALUE, the current item of a
    // TW_ENUMERATION or the current value of a TW_RANGE; false for any other
    // container or one too small for what it claims.
    bool GetCapabilityValue(TW_UINT16 capability, TW_UINT32* value) override;
    bool SetCapabilityValue(TW_UINT16 capability, TW_UINT16 value, bool signedValue) override;
    bool SetCapability(TW_CAPABILITY* cap) override;
    bool RunMessageLoop(bool modal) override;
    // The source's window is parented to the application's top window of
    // the moment: one taken earlier may have been destroyed since.
    bool EnableSource(bool showUI) override;
    void DisableSource() override;
    bool NativeTransfer(TW_IMAGEINFO* info) override;
    // The DIB of the current transfer; valid only while the handler runs.
    TW_HANDLE GetImageHandle() const { return m_hImage; }

protected:
    void* m_hTwainLib = nullptr;
    wxWindow* m_hwndParent = nullptr;
    TW_HANDLE m_hImage = nullptr;
    wxWindowDisabler* m_windowDisabler = nullptr;

private:
    wxDECLARE_ABSTRACT_CLASS(wxTwainUnix);
};

#endif  // INTAKE_ACQUIRE_TWAIN_UNIX_H
