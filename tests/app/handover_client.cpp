// Test helper: a hand-over client that talks to a running program the way a
// foreign client might. Usage: handover_client SOCKET TOPIC [TEXT...]
// sends each TEXT as one execute request on TOPIC ("@LONG:n" sends a path of
// n characters). Exit status 0 when connected, 1 otherwise.
#include "app/instance_handover.h"

#include <wx/init.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    wxInitializer init;
    if (!init.IsOk() || argc < 3) return 2;
    IpcClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection(
        "localhost", wxString::FromUTF8(argv[1]), wxString::FromUTF8(argv[2])));
    if (!connection) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    for (int n = 3; n < argc; ++n) {
        wxString text = wxString::FromUTF8(argv[n]);
        long length = 0;
        if (text.StartsWith("@LONG:") && text.Mid(6).ToLong(&length))
            text = "/" + wxString('x', static_cast<size_t>(length - 1));
        connection->Execute(text);
    }
    connection->Disconnect();
    return 0;
}
