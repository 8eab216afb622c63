// Printing to a PDF file through GTK, and reading it back. See
// file_printing.h.
#include "file_printing.h"

#include <wx/filename.h>
#include <wx/gtk/print.h>
#include <wx/imagpng.h>
#include <wx/print.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sstream>

namespace lvtest {
namespace {

// The toolkit has loaded GTK; its functions are looked up in the process
// (the test binaries are not linked against GTK themselves).
template <class Function>
Function Find(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GListNode {
    void* data;
    GListNode* next;
    GListNode* prev;
};

const int kGtkResponseOk = -5;

void LoadOnlyTheFileBackend() {
    auto settings = Find<void* (*)()>("gtk_settings_get_default");
    auto set = Find<void (*)(void*, const char*, ...)>("g_object_set");
    if (settings != nullptr && set != nullptr && settings() != nullptr)
        set(settings(), "gtk-print-backends", "file", nullptr);
}

std::string Run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    return output;
}

std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

wxPrintData PdfFilePrintData(const std::string& path, wxPaperSize paper,
                             wxPrintOrientation orientation) {
    LoadOnlyTheFileBackend();
    wxPrintData data;
    data.SetPaperId(paper);
    data.SetOrientation(orientation);
    data.SetPrinterName("Print to File");
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    // The toolkit passes neither the mode nor the file name on to GTK: the
    // file printer's own settings name the file.
    data.ConvertToNative();
    auto* native = static_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    auto set = Find<void (*)(void*, const char*, const char*)>("gtk_print_settings_set");
    if (native != nullptr && set != nullptr) {
        void* settings = native->GetPrintConfig();
        set(settings, "output-uri",
            wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(path))).utf8_string().c_str());
        set(settings, "output-file-format", "pdf");
    }
    data.ConvertFromNative();
    return data;
}

PrintDialogPresser::PrintDialogPresser() {
    auto add = Find<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add");
    if (add != nullptr) m_source = add(50, &PrintDialogPresser::Tick, this);
}

PrintDialogPresser::~PrintDialogPresser() {
    auto remove = Find<int (*)(unsigned)>("g_source_remove");
    if (m_source != 0 && remove != nullptr) remove(m_source);
}

int PrintDialogPresser::Tick(void* self) {
    auto* presser = static_cast<PrintDialogPresser*>(self);
    auto list = Find<GListNode* (*)()>("gtk_window_list_toplevels");
    auto typeName = Find<const char* (*)(void*)>("g_type_name_from_instance");
    auto respond = Find<void (*)(void*, int)>("gtk_dialog_response");
    auto visible = Find<int (*)(void*)>("gtk_widget_get_visible");
    auto freeList = Find<void (*)(GListNode*)>("g_list_free");
    if (list == nullptr || typeName == nullptr || respond == nullptr || visible == nullptr ||
        freeList == nullptr)
        return 0;
    GListNode* windows = list();
    for (GListNode* node = windows; node != nullptr; node = node->next) {
        if (std::strcmp(typeName(node->data), "GtkPrintUnixDialog") != 0) continue;
        if (!visible(node->data)) continue;
        respond(node->data, kGtkResponseOk);
        ++presser->m_pressed;
    }
    freeList(windows);
    return 1;  // keep watching: a test may print more than once
}

bool PrintThroughTheDialog(wxPrinter& printer, wxPrintout& printout, wxWindow* parent) {
    PrintDialogPresser presser;
    return printer.Print(parent, &printout, true);
}

PdfInfo ReadPdfInfo(const std::string& path) {
    PdfInfo info;
    info.text = Run("pdfinfo " + Quoted(path) + " 2>&1");
    std::istringstream lines(info.text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Pages:", 0) == 0) {
            info.pages = std::atoi(line.c_str() + 6);
        } else if (line.rfind("Page size:", 0) == 0) {
            std::sscanf(line.c_str() + 10, "%lf x %lf", &info.width, &info.height);
        }
    }
    return info;
}

wxImage RenderPdfPage(const std::string& path, int dpi, int page) {
    const std::string stem = path + ".page";
    Run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
        std::to_string(page) + " -png -singlefile " + Quoted(path) + " " + Quoted(stem) + " 2>&1");
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (wxFileExists(stem + ".png")) image.LoadFile(stem + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

bool HavePopplerTools() {
    return !Run("command -v pdfinfo").empty() && !Run("command -v pdftoppm").empty();
}

}  // namespace lvtest
