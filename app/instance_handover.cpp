// Single-instance hand-over. See instance_handover.h.
#include "app/instance_handover.h"

#include "app/settings.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// A process either listens on a socket in a private folder or connects to it and passes its paths
// on. Both sides must get the folder and socket path from the functions here, or they would not
// meet. Received text runs from the connection made in OnAcceptConnection through OnExec to the
// receiver.
const char kHandOverTopic[] = "OPENPHOTHECA";

namespace {

// A folder that only this user can enter: made 0700 when missing; an
// existing one must be a real folder (not a link) owned by this user, and is
// tightened to 0700.
bool MakePrivateFolder(const wxString& path) {
    const wxScopedCharBuffer name = path.fn_str();
    if (::mkdir(name, 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    // lstat describes a link itself, so a link to a folder fails the S_ISDIR test.
    if (::lstat(name, &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // The mask picks the group and other bits: 0755 leaves 055 and is tightened, 0700 leaves 0 and
    // stays untouched.
    if ((st.st_mode & 077) != 0 && ::chmod(name, 0700) != 0) return false;
    return true;
}

}  // namespace

wxString GetInstanceFolder() {
    wxString runtime;
    if (wxGetEnv("XDG_RUNTIME_DIR", &runtime) && wxFileName(runtime).IsAbsolute() &&
        wxFileName::DirExists(runtime)) {
        wxString folder = runtime + "/lumivault-studio";
        if (MakePrivateFolder(folder)) return folder;
    }
    // The user id keeps users apart who share one temporary folder.
    wxString folder = wxString::Format("%s/lumivault-studio-%lu", wxFileName::GetTempDir(),
                                       static_cast<unsigned long>(::getuid()));
    if (MakePrivateFolder(folder)) return folder;
    return wxString();
}

wxString GetInstanceLockName() {
    return wxString(kProductName) + ".lock";
}

wxString GetHandOverSocketPath(const wxString& folder) {
    return folder + "/" + kProductName + ".socket";
}

bool IpcConnection::OnExec(const wxString& topic, const wxString& data) {
    if (topic != kHandOverTopic) return false;
    if (m_receiver != nullptr) m_receiver->OnHandOver(data);
    return true;
}

wxConnectionBase* IpcServer::OnAcceptConnection(const wxString& /*topic*/) {
    return new IpcConnection(m_receiver);
}

wxConnectionBase* IpcClient::OnMakeConnection() {
    return new IpcConnection;
}

bool HandOverFiles(const wxString& socketPath, const wxArrayString& paths, int retryMillis) {
    IpcClient client;
    std::unique_ptr<wxConnectionBase> connection;
    wxStopWatch waited;
    for (;;) {
        connection.reset(client.MakeConnection("localhost", socketPath, kHandOverTopic));
        // The time is tested after an attempt, so even 0 tries once. With 250 and instant
        // refusals, attempts fall at about 0, 100, 200 and 300 ms.
        if (connection || waited.Time() >= retryMillis) break;
        wxMilliSleep(100);
    }
    if (!connection) {
        wxLogError(_("wxClient unable to connect to server!"));
        return false;
    }
    if (paths.empty()) {
        connection->Execute(wxString());
    } else {
        for (const wxString& path : paths) connection->Execute(path);
    }
    connection->Disconnect();
    return true;
}
