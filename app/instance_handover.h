// Single-instance hand-over.
//
// Only one process of the program runs per user. The first takes a
// wxSingleInstanceChecker lock in a private folder and listens on a Unix
// socket in the same folder (wxServer); a later start finds the lock, connects
// (wxClient) on the topic "OPENPHOTHECA", sends each file of its command line
// as an absolute path, one execute request per file (one empty text when it
// names none), and ends without a window. The first process queues what it
// receives; the application opens queued paths one at a time, only while no
// modal dialog is up (see PhothecaApp::ProcessHandOvers).
//
// The private folder is $XDG_RUNTIME_DIR/lumivault-studio, or, without a
// usable XDG_RUNTIME_DIR, lumivault-studio-<uid> in the temporary folder. It is
// made with mode 0700 and refused unless it is a real folder of this user.
//
// GUI thread only. Requests arrive wherever events are dispatched: in the main
// loop, in modal dialog loops and in progress-dialog yields.
//
// Invariants:
//  (1) There is no fixed payload size: a path of any length arrives whole.
//  (2) Requests on any topic but "OPENPHOTHECA" are refused and queue nothing.
//  (3) A second start that finds the lock but no listening server yet (the
//      first process is still starting) retries for a few seconds before it
//      gives up, so its files are not lost to a start-up race.
#ifndef APP_INSTANCE_HANDOVER_H
#define APP_INSTANCE_HANDOVER_H

#include <wx/arrstr.h>
#include <wx/ipc.h>
#include <wx/string.h>

extern const char kHandOverTopic[];  // "OPENPHOTHECA"

// The private folder of the lock and the socket (see the file comment), made
// when missing. Empty when no safe folder can be had; the program then runs
// without the single-instance rule.
wxString GetInstanceFolder();

// Lock-file name and socket path inside GetInstanceFolder().
wxString GetInstanceLockName();  // "Lumivault Studio.lock"
wxString GetHandOverSocketPath(const wxString& folder);

// Receives what a second start hands over.
class HandOverReceiver {
public:
    virtual ~HandOverReceiver() = default;
    // One request: a path to open, or an empty text (nothing to open; the
    // main window is to come to the front all the same).
    virtual void OnHandOver(const wxString& path) = 0;
};

// One conversation end. On the server side it hands every accepted request
// to the server's receiver.
class IpcConnection : public wxConnection {
public:
    explicit IpcConnection(HandOverReceiver* receiver = nullptr) : m_receiver(receiver) {}

    // Refuses every topic but "OPENPHOTHECA"; otherwise hands the text to
    // the receiver and returns true.
    bool OnExec(const wxString& topic, const wxString& data) override;

private:
    HandOverReceiver* m_receiver;
};

// The first process's server. Accepts a conversation on any topic; the topic
// is only examined per request (IpcConnection::OnExec).
class IpcServer : public wxServer {
public:
    // REQUIRES: receiver outlives the server.
    explicit IpcServer(HandOverReceiver* receiver) : m_receiver(receiver) {}

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    HandOverReceiver* m_receiver;
};

// The second process's client.
class IpcClient : public wxClient {
public:
    wxConnectionBase* OnMakeConnection() override;
};

// Second start: connects to the server at `socketPath`, retrying for up to
// `retryMillis` while it is not listening yet, and sends each of `paths` once,
// in order (one empty text when `paths` is empty). Returns false, after
// logging "wxClient unable to connect to server!", when no connection could
// be made.
bool HandOverFiles(const wxString& socketPath, const wxArrayString& paths, int retryMillis);

#endif  // APP_INSTANCE_HANDOVER_H
