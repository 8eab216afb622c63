// wxTwainBase: one TWAIN connection of the application, the platform-free
// half of the TWAIN layer; wxTwainHandler receives its images and progress,
// wxTwainClient is a handler that remembers its connection.
//
// The object keeps the application's identity, the selected source, the
// sources the data-source manager listed, the state flags, the result of
// the last request and the counters of the running acquisition, and drives
// the TWAIN state machine through one call point (CallDSM). What depends on
// the platform (loading the manager, capability containers, the event loop
// while a source is enabled, the native transfer) is left to a binding
// (wxTwainUnix, twain_unix.h).
//
// States (TWAIN numbering) and the operations that move them:
//
//   1 nothing loaded --LoadSourceManager--> 2 loaded (m_ok)
//   2 --OpenSourceManager--> 3 manager open (m_dsmOpen) --CloseSourceManager--> 2
//   3 --OpenSource--> 4 source open (m_sourceOpen) --CloseSource--> 3
//   4 --EnableSource--> 5 enabled (m_sourceEnabled) --DisableSource--> 4
//   5 --MSG_XFERREADY--> 6 --NativeTransfer--> 7 --EndTransfer--> 6 or 5
// An opening request sets its flag from its success; a closing one clears it
// whatever the answer. Entry points check the state they need and answer
// false without a request otherwise.
//
// Invariants:
//  (1) Every request goes through CallDSM with m_appIdentity as origin; an
//      unsuccessful one refreshes m_status from the same destination.
//  (2) An image is counted when its information was read, before its
//      transfer.
//  (3) m_sources owns its copies; they live until the object dies.
//
// GUI thread only.
#ifndef INTAKE_ACQUIRE_TWAIN_BASE_H
#define INTAKE_ACQUIRE_TWAIN_BASE_H

#include "twaindsm/twain.h"

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class wxTwainBase;

class wxTwainHandler {
public:
    virtual ~wxTwainHandler() {}
    // After each completed native transfer, while the binding holds the
    // image; false aborts the acquisition.
    virtual bool OnImage(TW_IMAGEINFO* info) = 0;
    // Progress; false cancels the acquisition.
    virtual bool OnProgress(const wxString& message, int done, int total) = 0;
};

class wxTwainClient : public wxTwainHandler {
public:
    explicit wxTwainClient(wxTwainBase* twain = nullptr) : m_twain(twain) {}
    ~wxTwainClient() override {}
    void SetTwain(wxTwainBase* twain) { m_twain = twain; }
    wxTwainBase* GetTwain() const { return m_twain; }

protected:
    wxTwainBase* m_twain;  // not owned
};

class wxTwainBase : public wxObject {
public:
    wxTwainBase(wxTwainHandler* handler, const wxString& productName, const wxString& productFamily,
                const wxString& manufacturer, int versionMajor, int versionMinor,
                const wxString& versionInfo, int language, int country);
    // Frees the source list; closes nothing (the owner calls Shutdown first).
    ~wxTwainBase() override;

    virtual void SetHandler(wxTwainHandler* handler) { m_handler = handler; }
    virtual wxTwainHandler* GetHandler() { return m_handler; }
    virtual bool LoadSourceManager() = 0;
    virtual void Shutdown();
    virtual bool Ok() { return m_ok; }
    virtual int GetConditionCode() { return m_status.ConditionCode; }
    virtual int GetReturnCode() { return m_returnCode; }
    virtual bool OpenSourceManager();
    virtual void CloseSourceManager();
    virtual bool IsSourceManagerOpen() { return m_dsmOpen; }
    virtual int GetSourceCount();
    virtual TW_IDENTITY* GetSourceIdentity(int index);
    virtual bool OpenSource();
    virtual void CloseSource();
    virtual bool IsSourceOpen() { return m_sourceOpen; }
    virtual void SetAppLanguage(int language);
    virtual unsigned GetAppLanguage();
    virtual void SetAppCountry(int country);
    virtual unsigned GetAppCountry();
    virtual void SetAppVersion(int major, int minor, const wxString& info);
    virtual void GetAppVersion(unsigned* major, unsigned* minor, wxString* info);
    virtual void SetAppManufacturer(const wxString& text);
    virtual wxString GetAppManufacturer();
    virtual void SetAppProductFamily(const wxString& text);
    virtual wxString GetAppProductFamily();
    virtual void SetAppProductName(const wxString& text);
    virtual wxString GetAppProductName();
    virtual bool SelectDefaultSource();
    // The manager's selection dialog with `name` (else the default source)
    // preselected.
    virtual bool SelectSourceDialog(const wxString& name);
    // The first listed source whose ProductName is exactly `name`.
    virtual bool SelectSourceByName(const wxString& name);
    virtual bool SelectSourceByIndex(int index);
    virtual bool IsSourceSelected() { return m_sourceSelected; }
    virtual void GetSourceVersion(unsigned* major, unsigned* minor, wxString* info);
    virtual wxString GetSourceProductName();
    virtual wxString GetSourceProductFamily();
    virtual wxString GetSourceManufacturer();
    virtual bool GetCapability(TW_CAPABILITY* cap, TW_UINT16 capability,
                               TW_UINT16 containerType) = 0;
    virtual bool GetCapabilityValue(TW_UINT16 capability, TW_UINT32* value) = 0;
    virtual bool SetCapabilityValue(TW_UINT16 capability, TW_UINT16 value, bool signedValue) = 0;
    virtual bool SetCapability(TW_CAPABILITY* cap) = 0;
    // Negotiates CAP_XFERCOUNT.
    virtual bool SetImageCount(int count);
    virtual bool AcquireImage(bool modal) { return Acquire(1, modal); }
    // Opens the selected (else the default) source, negotiates `count`,
    // enables the source with its own window and runs the event loop until
    // the source is disabled. True when as many images were counted as the
    // source agreed to.
    virtual bool Acquire(int count, bool modal);
    virtual bool RunMessageLoop(bool modal) { return true; }
    virtual bool EnableSource(bool showUI);
    virtual void DisableSource();
    virtual bool IsSourceEnabled() { return m_sourceEnabled; }
    virtual void TransferImages();
    virtual bool EndTransfer();
    virtual bool ResetTransfers();
    virtual bool GetImageInfo(TW_IMAGEINFO* info);
    virtual bool NativeTransfer(TW_IMAGEINFO* info) = 0;
    virtual bool EnumerateSources();
    virtual bool CallDSM(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat,
                         TW_UINT16 msg, TW_MEMREF data);

    // Counted images of the running (or last) acquisition and the count it
    // negotiated.
    int GetImagesTransferred() const { return m_imagesTransferred; }
    int GetImageCount() const { return m_imageCount; }
    // Forgets the condition code of an earlier request, so an operation's
    // result is decided only by its own requests.
    void ClearStatus() { m_status.ConditionCode = TWCC_SUCCESS; }

protected:
    DSMENTRYPROC m_dsmEntry = nullptr;
    TW_IDENTITY m_appIdentity;
    TW_IDENTITY m_sourceIdentity;
    TW_STATUS m_status;
    TW_UINT16 m_returnCode = TWRC_SUCCESS;
    void* m_parent = nullptr;  // points at the binding's parent window handle
    bool m_ok = false;
    bool m_dsmOpen = false;
    bool m_sourceOpen = false;
    bool m_sourceSelected = false;
    bool m_sourceEnabled = false;
    int m_imageCount = 0;
    int m_imagesTransferred = 0;
    wxTwainHandler* m_handler;
    std::vector<TW_IDENTITY*> m_sources;

private:
    wxDECLARE_ABSTRACT_CLASS(wxTwainBase);
};

// Reads a TW_STR32 up to its terminating zero (never past 32 bytes).
wxString TwainText(const TW_STR32 field);

#endif  // INTAKE_ACQUIRE_TWAIN_BASE_H
