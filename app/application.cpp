// PhothecaApp. See application.h.
#include "app/application.h"

#include "app/app_utils.h"
#include "app/catalog_documents.h"
#include "app/catalog_progress_dialog.h"
#include "app/doc_manager.h"
#include "app/image_library_setup.h"
#include "app/image_locator.h"
#include "app/log_messages.h"
#include "app/main_frame.h"
#include "app/preferences_dialog.h"
#include "app/settings.h"
#include "app/startup_choices.h"
#include "app/view.h"
#include "catalog/file_locator.h"
#include "catalog/image_types.h"
#include "foundation/dialog_focus.h"
#include "foundation/image.h"
#include "foundation/object_cache.h"
#include "foundation/platform_helpers.h"
#include "resources/app_icon.xpm"

#include <magick/api.h>
#include <wx/apptrait.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <iterator>

// GTK 3's call that creates a widget's window before it is shown (see
// StartUp). The GTK headers are not a build dependency; the function is part
// of GTK 3's stable interface and the library is loaded by the toolkit.
extern "C" {
void gtk_widget_realize(GtkWidget* widget);
}

namespace {

// How long a second start keeps trying to reach a first one that holds the
// lock but does not listen yet.
constexpr int kHandOverRetryMillis = 5000;

// What a desktop logout, a system shutdown, Ctrl+C in a terminal and a closed
// terminal send.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How many rounds of cancelling modal dialogs an end takes at most before it
// closes the main frame regardless.
constexpr int kMaxEndingSteps = 50;
// How often an end under way looks again whether it can go on.
constexpr int kEndingStepMillis = 50;

// Called by the toolkit from the event loop, not inside the signal handler,
// so it may touch windows.
void OnEndSignal(int /*signal*/) {
    if (PhothecaApp* app = GetApplication()) app->EndSession();
}

void InstallEndSignalHandlers() {
    if (wxTheApp == nullptr) return;
    for (int signal : kEndSignals) wxTheApp->SetSignalHandler(signal, OnEndSignal);
}

// A further signal while the program ends itself ends the process at once
// (the default action of these signals).
void RestoreDefaultEndSignals() {
    for (int signal : kEndSignals) std::signal(signal, SIG_DFL);
}

// The messages the toolkit's log keeps for its next message box, with their levels.
// The fields are protected; member pointers named through a class of our own reach
// them without a copy of the toolkit's class.
struct WaitingLogMessages : wxLogGui {
    static wxArrayString wxLogGui::*Texts() { return &WaitingLogMessages::m_aMessages; }
    static wxArrayInt wxLogGui::*Levels() { return &WaitingLogMessages::m_aSeverity; }
    static void (wxLogGui::*Forget())() { return &WaitingLogMessages::Clear; }
};

// From the end of a session on, what is logged goes to standard error: the windows
// are closing, and a message box shown then waits for an answer nobody gives (a
// desktop logout would wait for its kill timeout). The messages the toolkit's log
// still keeps for its next box go there first. A log of another kind stays.
void LogToStandardErrorFromNowOn() {
    auto* gui = dynamic_cast<wxLogGui*>(wxLog::GetActiveTarget());
    if (gui == nullptr) return;
    const wxArrayString& texts = gui->*WaitingLogMessages::Texts();
    const wxArrayInt& levels = gui->*WaitingLogMessages::Levels();
    for (size_t n = 0; n < texts.size(); ++n) {
        const int level = n < levels.size() ? levels[n] : wxLOG_Message;
        const char* prefix = level == wxLOG_Error     ? "Error: "
                             : level == wxLOG_Warning ? "Warning: "
                                                      : "";
        std::fprintf(stderr, "%s%s\n", prefix, static_cast<const char*>(texts[n].utf8_str()));
    }
    std::fflush(stderr);
    // Replacing a target flushes it first: it must have nothing left to show.
    (gui->*WaitingLogMessages::Forget())();
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

// Closes a modal dialog without an answer: a dialog of the toolkit's own
// modal loop ends with Cancel; the native message box, which runs the GTK
// dialog loop, gets the response of its window's close button (the box
// reports Cancel). GTK is loaded with the toolkit, so its function is looked
// up in the process rather than linked.
void CancelModalDialog(wxDialog* dialog) {
    if (dialog->IsModal()) {
        dialog->EndModal(wxID_CANCEL);
        return;
    }
    void* widget = dialog->GetHandle();
    if (dynamic_cast<wxMessageDialogBase*>(dialog) == nullptr || widget == nullptr) return;
    using Respond = void (*)(void*, int);
    constexpr int kGtkResponseDeleteEvent = -4;
    if (auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response")))
        respond(widget, kGtkResponseDeleteEvent);
}

}  // namespace

std::uint64_t UndoMemoryLimit = 0;

PhothecaApp* GetApplication() {
    return dynamic_cast<PhothecaApp*>(wxApp::GetInstance());
}

int PhothecaApp::ModalCounter::Enter(wxDialog* dialog) {
    ++m_open;
    m_dialogs.push_back(dialog);
    return wxID_NONE;
}

void PhothecaApp::ModalCounter::Exit(wxDialog* dialog) {
    if (m_open > 0) --m_open;
    const auto found = std::find(m_dialogs.rbegin(), m_dialogs.rend(), dialog);
    if (found != m_dialogs.rend()) m_dialogs.erase(std::next(found).base());
}

wxDialog* PhothecaApp::InnermostShownModalDialog() const {
    const std::vector<wxDialog*>& dialogs = m_modalCounter.m_dialogs;
    const auto shown = std::find_if(dialogs.rbegin(), dialogs.rend(),
                                    [](wxDialog* dialog) { return dialog->IsShown(); });
    return shown != dialogs.rend() ? *shown : nullptr;
}

PhothecaApp::PhothecaApp() {
    // Settings are read only from the configuration that start-up installs.
    wxConfigBase::DontCreateOnDemand();
    const wxString folder = GetInstanceFolder();
    if (!folder.empty()) {
        m_checkerReady = m_instanceChecker.Create(GetInstanceLockName(), folder);
        m_handOverSocket = GetHandOverSocketPath(folder);
    }
    m_modalCounter.Register();
    Bind(wxEVT_IDLE, &PhothecaApp::OnIdle, this);
    Bind(wxEVT_QUERY_END_SESSION, &PhothecaApp::OnEndSession, this);
    Bind(wxEVT_END_SESSION, &PhothecaApp::OnEndSession, this);
    m_endTimer.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { ContinueEndingSession(); }, m_endTimer.GetId());
}

PhothecaApp::~PhothecaApp() {
    ReleaseState();
    m_modalCounter.Unregister();
    if (m_startedMagick) DestroyMagick();
}

bool PhothecaApp::HoldsInstanceLock() const {
    return m_checkerReady && !m_instanceChecker.IsAnotherRunning();
}

namespace {

class PhothecaAppTraits : public wxGUIAppTraits {
public:
    wxLog* CreateLogTarget() override { return new AppLogGui; }
};

}  // namespace

wxAppTraits* PhothecaApp::CreateTraits() {
    return new PhothecaAppTraits;
}

bool PhothecaApp::OnInit() {
    // The program's own start of GraphicsMagick (a test binary starts it
    // itself and runs StartUp directly). The library's signal handlers would
    // end the process at once on a terminate signal; the program ends itself
    // (InstallEndSignalHandlers).
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    InitializeMagickEx(argv[0].utf8_str(), MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
    DestroyExceptionInfo(&exception);
    m_startedMagick = true;
    wxArrayString files;
    for (int n = 1; n < argc; ++n) files.push_back(argv[n]);
    if (StartUp(files)) return true;
    // The toolkit ends a failed start with status 255; a start whose files
    // the running program took has done its work and runs on into OnRun.
    return m_handedOver;
}

int PhothecaApp::OnRun() {
    if (m_handedOver) return 0;
    return wxApp::OnRun();
}

bool PhothecaApp::StartUp(const wxArrayString& files) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The toolkit's own debug messages ("window ... lost focus even though it
    // didn't have it") are for its developers; Debian's build keeps them in,
    // and they would reach the user's standard error in every run.
    wxLog::SetComponentLevel("wx", wxLOG_Info);

    if (m_checkerReady && m_instanceChecker.IsAnotherRunning()) {
        m_handedOver = HandOverToRunningInstance(files);
        return false;
    }

    delete m_ipcServer;
    m_ipcServer = nullptr;
    if (m_checkerReady) {
        m_ipcServer = new IpcServer(this);
        if (!m_ipcServer->Create(m_handOverSocket))
            wxLogDebug("hand-over server could not listen on %s", m_handOverSocket);
    }
    m_printProgress = nullptr;
    m_startedUp = false;
    m_endingSession = false;
    m_endingSteps = 0;
    m_endTimer.Stop();
    InstallEndSignalHandlers();

    InstallImageErrorHandlers();
    PruneImageFormats();
    InstallCatalogProgress();
    InstallLocateFileDialog();

    wxConfigBase* config = CreateProgramConfig();
    delete wxConfigBase::Set(config);

    LoadIconAndBranding();

    m_autoRefresh = config->ReadLong(kKeyAutoRefresh, 1) != 0;
    m_hideDeleted = config->ReadLong(kKeyHideDeleted, 1) != 0;
    {
        wxLogNull quiet;
        m_dateFormat = config->Read(kKeyDateFormat, kDefaultDateFormat);
    }

    SetMemoryBudgets();

    m_docManager = new PhothecaDocManager;
    m_docManager->SetLastDirectory(config->Read(kKeyPhothecaPath, GetDefaultPhothecaFolder()));
    if (wxFileHistory* history = m_docManager->GetFileHistory())
        history->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    CreateTemplates();
    m_docManager->FileHistoryLoad(*config);
    m_metaDataMaps.Load(config);

    const bool maximized = config->ReadLong(kKeyMaximized, 0) != 0;
    long style = wxDEFAULT_FRAME_STYLE;
    if (maximized) style |= wxMAXIMIZE;
    auto* frame = new MainFrame(m_docManager, nullptr, wxID_ANY, m_appTitle + " " + kProgramVersion,
                                wxDefaultPosition, wxDefaultSize, style);
    SetTopWindow(frame);
    if (maximized) frame->Maximize();
    // Under a window manager the toolkit port holds back showing a frame that
    // has no window yet until the manager reports the size of its border, and
    // then shows it inside the start-up dialog's loop: GTK first lays the
    // frame out at a few pixels (its tool bar and tab strip at negative sizes,
    // which it reports on standard error). A frame whose window exists is
    // shown at once, at its size.
    gtk_widget_realize(frame->m_widget);
    frame->Show();
    Yield(true);

    m_acquireProvider =
        m_modules.defaultAcquireProvider ? m_modules.defaultAcquireProvider() : nullptr;

    OpenFirstDocuments(files);

    // The scanner chosen last time is selected again. The provider opens its
    // scanner manager, which probes every scanner backend (seconds on a
    // machine set up for many), only when a scanner is first used, so neither
    // the start-up dialog nor the first documents wait for it.
    if (m_acquireProvider != nullptr) {
        config = wxConfigBase::Get();
        const wxString source = config->Read(kKeyAcquireSource, "");
        if (!source.empty()) {
            if (m_acquireProvider->SelectSource(source, false, nullptr) == 0)
                m_acquireProvider->SetSourceConfig(config->Read(kKeyAcquireSourceConfig, ""));
            else
                m_acquireProvider->SelectDefaultSource();
        }
    }
    m_startedUp = true;
    return true;
}

bool PhothecaApp::HandOverToRunningInstance(const wxArrayString& files) {
    wxArrayString paths;
    for (const wxString& file : files) paths.push_back(MakeAbsolutePath(file));
    return HandOverFiles(m_handOverSocket, paths, kHandOverRetryMillis);
}

void PhothecaApp::LoadIconAndBranding() {
    wxConfigBase* config = wxConfigBase::Get();
    const wxString folder = GetBrandingFolder(config->Read(kKeyHelpFile, kDefaultHelpFile));

    m_appIcon = wxIcon();
    const wxString iconPath = wxFileName(folder, "smallicon.ico").GetFullPath();
    if (wxFileName::FileExists(iconPath)) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_ICO) == nullptr)
            wxImage::AddHandler(new wxICOHandler);
        wxLogNull quiet;
        m_appIcon.LoadFile(iconPath, wxBITMAP_TYPE_ICO);
    }
    if (!m_appIcon.IsOk()) m_appIcon = wxIcon(app_icon_xpm);

    BrandingTexts texts = BrandingTexts::Defaults();
    ApplyBrandingFile(wxFileName(folder, "branding.cfg").GetFullPath(), texts);
    m_appTitle = texts.appTitle;
    m_appNameAbbrev = texts.appNameAbbrev;
    m_appVendor = texts.appVendor;
    m_website = texts.website;
    m_extraAboutText = texts.extraAboutText;
    SetAppName(m_appTitle);
}

void PhothecaApp::SetMemoryBudgets() {
    wxConfigBase* config = wxConfigBase::Get();
    const std::uint64_t total = GetTotalMemory();
    long megabytes = config->ReadLong(kKeyThumbnailCacheSize, 100);
    if (megabytes < 1) megabytes = 100;
    kvObjectCache::SetMaxSize(CacheBudgetBytes(megabytes, total));
    const long megapixels = config->ReadLong(
        kKeyMaxImageMegapixels, static_cast<long>(imImage::kDefaultPixelLimit / 1000000));
    if (megapixels >= 1) imImage::SetPixelLimit(static_cast<std::uint64_t>(megapixels) * 1000000);
    if (total != 0) {
        UndoMemoryLimit = total / 4;
        imImage::SetMemoryLimit(static_cast<std::int64_t>(total / 2));
    }
}

void PhothecaApp::CreateTemplates() {
    const wxString title = m_appTitle;
    wxClassInfo* viewClass = m_modules.imageSetViewClass != nullptr ? m_modules.imageSetViewClass
                                                                    : CLASSINFO(PhothecaView);
    new CatalogDocTemplate(m_docManager, title + " Photheca PHX", title + " Photheca PHX|*.phx",
                           wxString(), "phx", "Photheca PHX", _("Photheca PHX"),
                           CLASSINFO(sqlitePhothecaDocument), viewClass, wxTEMPLATE_VISIBLE);
    new CatalogDocTemplate(m_docManager, title + " Photheca PHB", title + " Photheca PHB|*.phb",
                           wxString(), "phb", "Photheca PHB", _("Photheca PHB"),
                           CLASSINFO(xbPhothecaDocument), viewClass, wxTEMPLATE_VISIBLE);
    m_imageTemplate =
        m_modules.makeImageTemplate
            ? m_modules.makeImageTemplate(m_docManager, MakeImageFileFilter(wxString(), false))
            : nullptr;
}

void PhothecaApp::OpenFirstDocuments(const wxArrayString& files) {
    wxConfigBase* config = wxConfigBase::Get();
    if (config->ReadLong(kKeyShowSplash, 1) != 0 && files.empty()) {
        RunStartupDialog(this);
    } else if (!files.empty()) {
        for (const wxString& file : files) {
            wxBusyCursor busy;
            m_docManager->OpenSilently(MakeAbsolutePath(file));
        }
    } else if (config->ReadLong(kKeyReopenLastDoc, 0) != 0) {
        wxBusyCursor busy;
        const wxString last = config->Read(kKeyLastPhotheca, "");
        if (!last.empty()) m_docManager->OpenSilently(last);
    }
}

int PhothecaApp::OnExit() {
    // A second start built nothing that is to be stored.
    if (m_handedOver) return 0;
    if (wxConfigBase* config = wxConfigBase::Get()) {
        if (m_docManager != nullptr)
            config->Write(kKeyPhothecaPath, m_docManager->GetLastDirectory());
        if (m_acquireProvider != nullptr) {
            if (m_acquireProvider->IsSourceSelected()) {
                config->Write(kKeyAcquireSource,
                              m_acquireProvider->GetSelectedSourceInfo().GetName());
                config->Write(kKeyAcquireSourceConfig, m_acquireProvider->GetSourceConfig());
            } else {
                config->Write(kKeyAcquireSource, wxString());
                config->Write(kKeyAcquireSourceConfig, wxString());
            }
        }
        config->Flush();
    }
    // What this program put on the clipboard stays there after it ends (the
    // desktop's clipboard keeper takes a copy, where one runs).
    if (wxTheClipboard != nullptr) wxTheClipboard->Flush();
    // Cached thumbnails go while the documents and windows they belong to still exist.
    kvObjectCache::Clear();
    delete m_ipcServer;
    m_ipcServer = nullptr;
    return 0;
}

void PhothecaApp::EndSession() {
    if (m_endingSession) return;
    m_endingSession = true;
    RestoreDefaultEndSignals();
    LogToStandardErrorFromNowOn();
    // The steps run from a timer, which fires in every event loop: a modal
    // dialog's loop too, and after a long operation that yields has ended.
    m_endTimer.Start(kEndingStepMillis);
}

bool PhothecaApp::RunsMainLoopOnly() const {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (active != nullptr && active->IsYielding()) return false;
    const wxEventLoopBase* main = GetMainLoop();
    return main == nullptr || active == main;
}

void PhothecaApp::ContinueEndingSession() {
    if (!m_modalCounter.m_dialogs.empty()) {
        // The innermost first: its caller may go on to the next question,
        // which a later step cancels in turn.
        if (++m_endingSteps <= kMaxEndingSteps) CancelModalDialog(m_modalCounter.m_dialogs.back());
        return;
    }
    // Windows are closed only from the main loop itself: an operation that
    // yields (an insert under its progress dialog) finishes first, and the
    // start-up sequence is not cut short.
    if (!m_startedUp || m_docManager == nullptr || !RunsMainLoopOnly()) return;
    m_endTimer.Stop();
    // Nothing is asked: an editor's unsaved picture is given up rather than
    // written over its file without the user's word.
    for (wxDocument* document : m_docManager->GetDocumentsVector()) document->Modify(false);
    if (wxWindow* top = GetTopWindow()) top->Close(true);
}

void PhothecaApp::OnEndSession(wxCloseEvent& /*event*/) {
    EndSession();
}

void PhothecaApp::ReleaseState() {
    // The Locate File dialog is the running program's; without it a catalog
    // gives up on a missing file at once.
    FileLocator::SetDialog(nullptr);
    delete wxConfigBase::Set(nullptr);
    delete m_docManager;
    m_docManager = nullptr;
    m_imageTemplate = nullptr;
    delete m_ipcServer;
    m_ipcServer = nullptr;
    m_handOvers.clear();
}

void PhothecaApp::ShowHelp() {
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr) return;
    const wxString viewer = config->Read(kKeyHelpViewer, kDefaultHelpViewer);
    const wxString book = FindHelpBook(config->Read(kKeyHelpFile, kDefaultHelpFile));
    if (!kvStartHelpViewer(viewer, book, kvCurrentHelpPage()))
        wxLogError(_("Unable to start the help viewer '%s'."), viewer);
}

void PhothecaApp::SetAutoRefresh(bool on) {
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write(kKeyAutoRefresh, on ? 1L : 0L);
        config->Flush();
    }
    m_autoRefresh = on;
}

void PhothecaApp::SetHideDeleted(bool on) {
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write(kKeyHideDeleted, on ? 1L : 0L);
        config->Flush();
    }
    m_hideDeleted = on;
}

void PhothecaApp::SetDateFormat(const wxString& format) {
    m_dateFormat = format;
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write(kKeyDateFormat, format);
        config->Flush();
    }
}

void PhothecaApp::OnHandOver(const wxString& path) {
    m_handOvers.push_back(path);
    wxWakeUpIdle();
}

bool PhothecaApp::CanOpenHandOvers() const {
    return m_docManager != nullptr && m_modalCounter.m_open == 0 && RunsMainLoopOnly();
}

bool PhothecaApp::ProcessHandOvers() {
    if (m_handOvers.empty() || !CanOpenHandOvers()) return false;
    const wxString path = m_handOvers.front();
    m_handOvers.erase(m_handOvers.begin());
    if (!path.empty()) {
        wxBusyCursor busy;
        m_docManager->OpenSilently(path);
    }
    if (wxWindow* top = GetTopWindow()) {
        if (auto* frame = dynamic_cast<wxTopLevelWindow*>(top)) {
            if (frame->IsIconized()) frame->Iconize(false);
        }
        top->Raise();
    }
    return !m_handOvers.empty();
}

bool PhothecaApp::ProcessIdle() {
    const bool more = wxApp::ProcessIdle();
    // After the windows' update-UI step: a control of a dialog that it
    // greyed while it had the keyboard hands it on.
    kvHandOnGreyedFocus();
    return more;
}

void PhothecaApp::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (ProcessHandOvers()) event.RequestMore();
}
