// Another program on the same display for the clipboard tests: it puts the
// files named on its command line on the clipboard as a file list and keeps
// the clipboard until it is ended (SIGTERM) or another program takes it.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

class ClipboardOwner : public wxApp {
public:
    bool OnInit() override {
        auto* files = new wxFileDataObject;
        for (int i = 1; i < argc; ++i) files->AddFile(argv[i]);
        if (!wxTheClipboard->Open()) {
            delete files;
            return false;
        }
        const bool placed = wxTheClipboard->SetData(files);
        wxTheClipboard->Close();
        // Without a window the loop runs until the program is ended.
        return placed;
    }
};

wxIMPLEMENT_APP(ClipboardOwner);
