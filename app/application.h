// PhothecaApp: the program's application object.
//
// It owns the process-wide state that the rest of the program reaches through
// GetApplication(): the document manager with its three templates, the
// configuration (installed as wxConfigBase's current one), the branding texts
// and the icon, the help-page stack, the stop-word filter, the meta-data map
// list, the acquisition provider, the clipboard and drag state of catalog
// images, the printing state and two viewing flags. OnInit is the start-up
// sequence, OnExit stores what lives only in memory. A terminate, interrupt or
// hang-up signal and the toolkit's end-of-session events end the program as
// File > Exit does (EndSession); the image library's own signal handlers,
// which would end the process at once, are not installed.
//
// Members are public: the Parts of the program that read or write them do so
// directly, as their comments say.
//
// GUI thread only. Hand-overs from a second start (instance_handover.h) are
// queued by OnHandOver and opened one at a time from the application's idle
// handler, only while no modal dialog, nested event loop or yield is running.
//
// Invariants:
//  (1) Nothing reads the configuration before StartUp has installed it.
//  (2) A second start (the lock is held by another process) hands its files
//      over and ends: StartUp returns false and builds nothing. The process
//      ends with status 0 once the hand-over succeeded, non-zero when it
//      failed.
//  (3) Memory budgets are computed in 64-bit arithmetic: the cache gets
//      "ThumbnailCacheSize" MB but at most half the physical memory, the undo
//      history a quarter, GraphicsMagick half.
//  (4) A hand-over path is opened only after every modal dialog has closed.
//  (5) Once EndSession has begun, a further end signal ends the process at
//      once (the signals' default action).
#ifndef APP_APPLICATION_H
#define APP_APPLICATION_H

#include "app/acquire_provider.h"
#include "app/instance_handover.h"
#include "app/meta_data_maps.h"
#include "app/module_registry.h"
#include "catalog/stop_words.h"
#include "foundation/help_pages.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/icon.h>
#include <wx/modalhook.h>
#include <wx/snglinst.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <vector>

class IpcServer;
class PhothecaDocManager;
class ptPhotheca;
class PhothecaPrinter;
class PrintProgressDialog;

class PhothecaApp : public wxApp, public HandOverReceiver {
public:
    PhothecaApp();
    ~PhothecaApp() override;

    // Runs StartUp with the files named on the command line. True when the
    // program runs, or when a second start has handed its files over (OnRun
    // then ends at once with 0); false, the toolkit's failed start, else.
    bool OnInit() override;
    // The event loop; 0 at once after a hand-over.
    int OnRun() override;
    // The toolkit's idle processing, then the hand-on of a greyed control's
    // keyboard (kvHandOnGreyedFocus, foundation/dialog_focus.h).
    bool ProcessIdle() override;
    // Writes "PhothecaPath" and the acquisition keys, flushes the
    // configuration and withdraws the hand-over server. 0.
    int OnExit() override;

    // The start-up sequence with `files` as the command-line files: true when
    // the program is to run its event loop, false when it is to end at once
    // (a second start, which has handed `files` to the first).
    bool StartUp(const wxArrayString& files);

    // Deletes what StartUp made that outlives OnExit (the configuration and
    // the document manager). The destructor calls it; a test that starts the
    // program several times in one process calls it after each run.
    void ReleaseState();

    // Starts the help viewer ("HelpViewer") on the help book ("HelpFile") at
    // the page on top of the help-page stack; a viewer that cannot be
    // started is reported in the error log.
    void ShowHelp();

    // Placeholder pictures of width x height for an image that cannot be
    // shown: "No Image", "Too Large" / "for Preview" and "Invalid Image", an
    // icon and the text on a transparent background. Each kind keeps the
    // last one drawn and returns it again while the size stays the same.
    wxBitmap MakeNoImageBitmap(int width, int height);
    wxBitmap MakeTooLargeBitmap(int width, int height);
    wxBitmap MakeInvalidImageBitmap(int width, int height);
    // Enables or disables the frame of every view of every open document
    // (not the main frame).
    void EnableViewFrames(bool enable);
    // The innermost modal dialog that is on the screen, or null when none
    // is: the dialog a box about what the user just did belongs to.
    wxDialog* InnermostShownModalDialog() const;

    // Writes the setting, then keeps it.
    void SetAutoRefresh(bool on);
    void SetHideDeleted(bool on);
    void SetDateFormat(const wxString& format);

    // Queues a hand-over (see the file comment).
    void OnHandOver(const wxString& path) override;
    // Opens the oldest queued hand-over when nothing modal runs; returns
    // whether more are waiting after it.
    bool ProcessHandOvers();
    const wxArrayString& GetPendingHandOvers() const { return m_handOvers; }

    // Ends the program as File > Exit does, without asking anything: the
    // modal dialogs up are cancelled, unsaved pictures of the editor are
    // given up, and the main frame is closed, which stores what the
    // properties pages and grid editors hold, closes every catalog and
    // writes the settings. Called for a terminate, interrupt or hang-up
    // signal and for the toolkit's end-of-session events; from the first
    // call on, a further signal ends the process at once.
    void EndSession();
    bool IsEndingSession() const { return m_endingSession; }

    // Whether this process holds the single-instance lock.
    bool HoldsInstanceLock() const;
    // The socket the hand-over server listens on (empty without a lock folder).
    const wxString& GetHandOverSocket() const { return m_handOverSocket; }

    // What the window modules registered (module_registry.h). Filled before
    // OnInit; StartUp reads it.
    ModuleRegistry m_modules;
    // Built first, before any window, so every dialog can push its page.
    kvHelpPageStack m_helpPages;
    PhothecaDocManager* m_docManager = nullptr;
    // The printing progress dialog while one exists (app/printing.h).
    PrintProgressDialog* m_printProgress = nullptr;
    // Handed to every catalog object a catalog document makes.
    StopWordFilter m_stopWords;
    wxSingleInstanceChecker m_instanceChecker;
    wxBitmap m_noImageBitmap;
    wxBitmap m_tooLargeBitmap;
    wxBitmap m_invalidImageBitmap;
    // The catalog whose entries were last put on the clipboard; cleared when
    // that catalog is deleted.
    ptPhotheca* m_clipboardPhotheca = nullptr;
    // The source catalog of the image drag under way.
    ptPhotheca* m_dragPhotheca = nullptr;
    wxArrayLong m_clipboardIds;
    wxArrayLong m_dragIds;
    // True when the drag under way moves the entries (started without Ctrl),
    // false when it copies them.
    bool m_dragMove = false;
    // A drop target of the program accepted the dragged images.
    bool m_dropDone = false;
    bool m_autoRefresh = false;
    bool m_hideDeleted = false;
    IpcServer* m_ipcServer = nullptr;
    PhothecaPrinter* m_currentPrinter = nullptr;
    wxString m_dateFormat;
    // The image-file template a module registered; null without an editor.
    wxDocTemplate* m_imageTemplate = nullptr;
    wxAQProvider* m_acquireProvider = nullptr;
    MetaDataMapList m_metaDataMaps;
    wxString m_appTitle;
    wxString m_appNameAbbrev;
    wxString m_appVendor;
    wxString m_website;
    wxString m_extraAboutText;
    wxIcon m_appIcon;

protected:
    // The toolkit's traits but for the log target of the windows, which
    // shows long messages whole (AppLogGui, log_messages.h).
    wxAppTraits* CreateTraits() override;

private:
    // Counts the modal dialogs that are up and keeps them, innermost last.
    class ModalCounter : public wxModalDialogHook {
    public:
        int Enter(wxDialog* dialog) override;
        void Exit(wxDialog* dialog) override;
        int m_open = 0;
        std::vector<wxDialog*> m_dialogs;
    };

    bool HandOverToRunningInstance(const wxArrayString& files);
    void LoadIconAndBranding();
    void SetMemoryBudgets();
    void CreateTemplates();
    void OpenFirstDocuments(const wxArrayString& files);
    bool CanOpenHandOvers() const;
    void OnIdle(wxIdleEvent& event);
    void OnEndSession(wxCloseEvent& event);
    // One step of EndSession: cancels the innermost modal dialog, or closes
    // the main frame once none is left and the main loop itself runs.
    void ContinueEndingSession();
    // No yield or nested event loop runs: the main loop (or, before it
    // exists, nothing) is the active one.
    bool RunsMainLoopOnly() const;

    bool m_checkerReady = false;
    bool m_startedMagick = false;
    wxString m_handOverSocket;
    wxArrayString m_handOvers;
    ModalCounter m_modalCounter;
    // StartUp has finished.
    bool m_startedUp = false;
    // This start handed its files to the running program.
    bool m_handedOver = false;
    bool m_endingSession = false;
    int m_endingSteps = 0;
    wxTimer m_endTimer;
};

// The undo budget of the image editor in bytes, shared by every editor
// document: a quarter of the physical memory, set at start-up; 0 means no
// limit.
extern std::uint64_t UndoMemoryLimit;

// The application object; null only while the running wxApp is not a
// PhothecaApp (test binaries of the folders below app/).
PhothecaApp* GetApplication();

#endif  // APP_APPLICATION_H
