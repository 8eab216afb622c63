// Printing to a PDF file through GTK, and reading it back. See
// file_printing.h.
#include "file_printing.h"

#include "command_output.h"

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
    // RTLD_DEFAULT searches what the process has already loaded. A name found nowhere gives null,
    // so callers test the pointer before using it. Nothing checks Function against the real
    // signature: a wrong one compiles and goes wrong only at the call.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// Mirrors the memory layout of GLib's GList, so the order and types of the fields must stay. GLib
// allocates the nodes; g_list_free frees them but not the widgets that data points to.
struct GListNode {
    void* data;
    GListNode* next;
    GListNode* prev;
};

// These must equal GTK's GtkResponseType values, since they are passed to GTK as plain integers.
const int kGtkResponseOk = -5;
const int kGtkResponseCancel = -6;
const int kGtkResponseAccept = -3;
// Used both to select the printer and, byte for byte, to recognise it by the name GTK reports.
const char kFilePrinter[] = "Print to File";

void LoadOnlyTheFileBackend() {
    auto settings = Find<void* (*)()>("gtk_settings_get_default");
    // g_object_set is variadic, so the call below must end its list of names and values with a
    // null pointer.
    auto set = Find<void (*)(void*, const char*, ...)>("g_object_set");
    // There are no default settings without a display; nothing is changed then.
    if (settings != nullptr && set != nullptr && settings() != nullptr)
        set(settings(), "gtk-print-backends", "file", nullptr);
}

}  // namespace

void UseOnlyTheFileBackend() {
    LoadOnlyTheFileBackend();
}

// The order matters: the wx fields are converted to GTK's settings first, the output file is then
// added to those settings directly, and the result is converted back. Adding the file before
// ConvertToNative would risk it being overwritten.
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
        // The settings object still belongs to the native data, so it is edited in place and not
        // released here.
        void* settings = native->GetPrintConfig();
        set(settings, "output-uri",
            wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(path))).utf8_string().c_str());
        set(settings, "output-file-format", "pdf");
    }
    data.ConvertFromNative();
    return data;
}

// GLib calls Tick about every 50 ms from the main loop, also from the nested loop of a modal
// dialog. That is how a dialog gets answered while the printing call is still waiting for it. The
// timer holds this object's address, so the object must not move.
PrintDialogPresser::PrintDialogPresser() {
    auto add = Find<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add");
    if (add != nullptr) m_source = add(50, &PrintDialogPresser::Tick, this);
}

PrintDialogPresser::~PrintDialogPresser() {
    auto remove = Find<int (*)(unsigned)>("g_source_remove");
    // Without this the timer would go on calling Tick with a pointer to a destroyed object. An id
    // of 0 means that no timer was started.
    if (m_source != 0 && remove != nullptr) remove(m_source);
}

// Returning 0 makes GLib drop the timer, which happens here only when a needed function is
// missing.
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
    // The list is newly made for the caller, who frees it, but the windows in it stay GTK's.
    GListNode* windows = list();
    for (GListNode* node = windows; node != nullptr; node = node->next) {
        if (std::strcmp(typeName(node->data), "GtkPrintUnixDialog") != 0) continue;
        // A dialog can exist before it is shown or after it is hidden; only a visible one is
        // answered.
        if (!visible(node->data)) continue;
        respond(node->data, kGtkResponseOk);
        ++presser->m_pressed;
    }
    freeList(windows);
    return 1;  // keep watching: a test may print more than once
}

namespace {

// An empty result means that no printer is selected or that its name cannot be had. Step takes it
// as a sign that the list may still be filling. The text belongs to GTK and is copied into the
// returned string.
std::string SelectedPrinter(void* dialog) {
    auto selected = Find<void* (*)(void*)>("gtk_print_unix_dialog_get_selected_printer");
    auto name = Find<const char* (*)(void*)>("gtk_printer_get_name");
    void* printer = selected != nullptr ? selected(dialog) : nullptr;
    const char* text = printer != nullptr && name != nullptr ? name(printer) : nullptr;
    return text != nullptr ? text : "";
}

// The button of the dialog's file option that opens the file chooser: the
// only plain button among the printer's option widgets.
void* FileButton(void* widget, bool inOption = false) {
    auto typeName = Find<const char* (*)(void*)>("g_type_name_from_instance");
    auto isA = Find<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto typeFromName = Find<unsigned long (*)(const char*)>("g_type_from_name");
    auto children = Find<GListNode* (*)(void*)>("gtk_container_get_children");
    auto freeList = Find<void (*)(GListNode*)>("g_list_free");
    if (typeName == nullptr || isA == nullptr || typeFromName == nullptr || children == nullptr ||
        freeList == nullptr)
        return nullptr;
    const char* type = typeName(widget);
    // The dialog's other buttons, such as Print and Cancel, are plain buttons too. They are passed
    // over because inOption becomes true only below a GtkPrinterOptionWidget. It is passed by
    // value, so one branch does not affect its siblings.
    if (inOption && std::strcmp(type, "GtkButton") == 0) return widget;
    inOption = inOption || std::strcmp(type, "GtkPrinterOptionWidget") == 0;
    // Only a container may be asked for its children; any other widget ends the recursion.
    if (!isA(widget, typeFromName("GtkContainer"))) return nullptr;
    GListNode* list = children(widget);
    void* found = nullptr;
    for (GListNode* node = list; node != nullptr && found == nullptr; node = node->next)
        found = FileButton(node->data, inOption);
    freeList(list);
    return found;
}

// The dialog's number of copies: the spin button that shows 1 (the other
// one, the scale, shows 100).
void* CopiesSpin(void* widget) {
    auto typeName = Find<const char* (*)(void*)>("g_type_name_from_instance");
    auto isA = Find<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto typeFromName = Find<unsigned long (*)(const char*)>("g_type_from_name");
    auto children = Find<GListNode* (*)(void*)>("gtk_container_get_children");
    auto freeList = Find<void (*)(GListNode*)>("g_list_free");
    auto value = Find<double (*)(void*)>("gtk_spin_button_get_value");
    if (typeName == nullptr || isA == nullptr || typeFromName == nullptr || children == nullptr ||
        freeList == nullptr || value == nullptr)
        return nullptr;
    // A value of 1 is below 1.5 and matches, while 100 gives null and the search goes on
    // elsewhere. This works only while the count is still 1: after it is set to 3, the same button
    // would no longer be found.
    if (std::strcmp(typeName(widget), "GtkSpinButton") == 0)
        return value(widget) < 1.5 ? widget : nullptr;
    if (!isA(widget, typeFromName("GtkContainer"))) return nullptr;
    GListNode* list = children(widget);
    void* found = nullptr;
    for (GListNode* node = list; node != nullptr && found == nullptr; node = node->next)
        found = CopiesSpin(node->data);
    freeList(list);
    return found;
}

// The visible top-level window of GTK type `type`, or null.
void* VisibleWindow(const char* type) {
    auto list = Find<GListNode* (*)()>("gtk_window_list_toplevels");
    auto typeName = Find<const char* (*)(void*)>("g_type_name_from_instance");
    auto visible = Find<int (*)(void*)>("gtk_widget_get_visible");
    auto freeList = Find<void (*)(GListNode*)>("g_list_free");
    if (list == nullptr || typeName == nullptr || visible == nullptr || freeList == nullptr)
        return nullptr;
    GListNode* windows = list();
    void* found = nullptr;
    // The loop does not stop at a match, so with several matching windows the last in GTK's list
    // is returned.
    for (GListNode* node = windows; node != nullptr; node = node->next)
        if (std::strcmp(typeName(node->data), type) == 0 && visible(node->data)) found = node->data;
    freeList(windows);
    return found;
}

}  // namespace

PrintToFileChooser::PrintToFileChooser(const std::string& path, int copies)
    : m_path(path), m_copies(copies) {
    // The backends are restricted before the timer starts, so before a dialog can be answered.
    LoadOnlyTheFileBackend();
    auto add = Find<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add");
    if (add != nullptr) m_source = add(50, &PrintToFileChooser::Tick, this);
}

PrintToFileChooser::~PrintToFileChooser() {
    auto remove = Find<int (*)(unsigned)>("g_source_remove");
    if (m_source != 0 && remove != nullptr) remove(m_source);
}

int PrintToFileChooser::Tick(void* self) {
    auto* chooser = static_cast<PrintToFileChooser*>(self);
    void* dialog = VisibleWindow("GtkPrintUnixDialog");
    // Forgetting the answered dialog once none is visible lets a later one be answered even if it
    // gets the same address.
    if (dialog == nullptr) chooser->m_answered = nullptr;  // it has gone
    // A dialog can stay visible for a while after its response; this comparison keeps it from
    // being answered twice.
    if (dialog != nullptr && dialog != chooser->m_answered) chooser->Step(dialog);
    return 1;  // keep watching: a journey may print more than once
}

// Runs one step per tick, and an early return means to look again at the next tick. The stages
// are: wait for the printers, select the file printer, open the file chooser, enter the name,
// accept it, wait for the chooser to close, set the copies, and press Print. Waiting in a loop
// here instead would block the main loop that GTK needs to make progress.
void PrintToFileChooser::Step(void* dialog) {
    auto respond = Find<void (*)(void*, int)>("gtk_dialog_response");
    auto getSettings = Find<void* (*)(void*)>("gtk_print_unix_dialog_get_settings");
    auto setSettings = Find<void (*)(void*, void*)>("gtk_print_unix_dialog_set_settings");
    auto setPrinter = Find<void (*)(void*, const char*)>("gtk_print_settings_set_printer");
    auto click = Find<void (*)(void*)>("gtk_button_clicked");
    auto setFolder = Find<int (*)(void*, const char*)>("gtk_file_chooser_set_current_folder");
    auto setName = Find<void (*)(void*, const char*)>("gtk_file_chooser_set_current_name");
    auto forResponse = Find<void* (*)(void*, int)>("gtk_dialog_get_widget_for_response");
    auto getUri = Find<char* (*)(void*)>("gtk_file_chooser_get_uri");
    auto freeText = Find<void (*)(void*)>("g_free");
    auto unref = Find<void (*)(void*)>("g_object_unref");
    if (respond == nullptr || getSettings == nullptr || setSettings == nullptr ||
        setPrinter == nullptr || click == nullptr || setFolder == nullptr || setName == nullptr ||
        forResponse == nullptr || getUri == nullptr || freeText == nullptr || unref == nullptr)
        return;
    // A different dialog starts from the first stage, with nothing carried over from the one
    // before.
    if (dialog != m_dialog) {
        m_dialog = dialog;
        m_ticks = 0;
        m_fileAsked = m_fileChosen = false;
        m_fileTicks = 0;
    }
    const std::string selected = SelectedPrinter(dialog);
    // The printers are listed a moment after the dialog shows.
    if (m_ticks == 10 || (m_ticks < 10 && !selected.empty())) {
        // Runs once per dialog, because the count goes to 10 here and to 11 just below. A printer
        // seen at the first tick is recorded at once and the next stage starts in the same tick.
        // If none appears, the empty name is recorded when the count reaches 10, about half a
        // second later.
        m_shown.push_back(selected);
        m_ticks = 10;
    }
    ++m_ticks;
    if (m_ticks <= 10) return;
    // The limit covers all stages together, the file chooser's included. With 50 ms ticks it comes
    // after about five seconds, or somewhat sooner when the count jumped ahead to 10.
    if (m_ticks > 100) {
        respond(dialog, kGtkResponseCancel);
        ++m_givenUp;
        m_answered = dialog;
        m_dialog = nullptr;
        return;
    }
    if (selected != kFilePrinter) {
        // Picking a printer by name, as a click on its line does.
        void* settings = getSettings(dialog);
        // The dialog hands out a new settings object, so the change counts only once it is set
        // back, and the reference is released here. The next tick checks the selection and repeats
        // this if it did not take.
        setPrinter(settings, kFilePrinter);
        setSettings(dialog, settings);
        unref(settings);
        return;
    }
    if (!m_fileChosen) {
        // The file option's button opens GTK's file chooser; the name is
        // typed there and accepted.
        if (void* files = VisibleWindow("GtkFileChooserDialog")) {
            // The chooser changes folder in the background: the name is
            // given again until the chooser holds it, then accepted.
            const wxFileName name(wxString::FromUTF8(m_path));
            // GTK allocates this string, or returns null when no file is chosen yet. It is freed
            // only after the comparison, which turns the URI back into a file name.
            char* uri = getUri(files);
            const bool holds =
                uri != nullptr && wxFileName::URLToFileName(wxString::FromUTF8(uri)).SameAs(name);
            if (uri != nullptr) freeText(uri);
            if (!holds) {
                // True at counts 0, 5, 10 and so on, about every 250 ms, which gives a folder
                // change time to finish before it is asked for again.
                if (m_fileTicks++ % 5 == 0) {
                    setFolder(files, name.GetPath().utf8_string().c_str());
                    setName(files, name.GetFullName().utf8_string().c_str());
                }
                return;
            }
            // Its Select button, whichever response GTK gave it.
            void* select = nullptr;
            // A response that no button carries gives null, so OK is tried only when Accept finds
            // nothing.
            for (int response : {kGtkResponseAccept, kGtkResponseOk})
                if (select == nullptr) select = forResponse(files, response);
            if (select == nullptr) return;
            click(select);
            m_fileChosen = true;
        } else if (!m_fileAsked) {
            void* button = FileButton(dialog);
            // m_fileAsked stays false, so the button is looked for again at the next tick. Once it
            // is set, the button is not clicked twice while the chooser is still opening.
            if (button == nullptr) return;
            click(button);
            m_fileAsked = true;
        }
        return;
    }
    // The chooser checks the name in the background before it answers.
    if (VisibleWindow("GtkFileChooserDialog") != nullptr) return;
    if (m_copies > 1) {
        auto setValue = Find<void (*)(void*, double)>("gtk_spin_button_set_value");
        void* copies = CopiesSpin(dialog);
        // Waits for the next tick rather than print the wrong number of copies; the tick limit
        // ends the wait.
        if (copies == nullptr || setValue == nullptr) return;
        setValue(copies, m_copies);
    }
    respond(dialog, kGtkResponseOk);
    ++m_printed;
    m_answered = dialog;
    // The next dialog then counts as new even at the same address.
    m_dialog = nullptr;
}

bool PrintThroughTheDialog(wxPrinter& printer, wxPrintout& printout, wxWindow* parent) {
    // Must live across the Print call, which returns only after the dialog has been answered.
    PrintDialogPresser presser;
    return printer.Print(parent, &printout, true);
}

PdfInfo ReadPdfInfo(const std::string& path) {
    PdfInfo info;
    // Error output is merged in, so the text also tells why a file could not be read. Such output
    // has no Pages line and leaves pages at -1.
    info.text = CommandOutput("pdfinfo " + ShellQuoted(path) + " 2>&1");
    std::istringstream lines(info.text);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 tests for a prefix. In "Pages:   3" the number is read from offset
        // 6, atoi skips the spaces, and pages becomes 3.
        if (line.rfind("Pages:", 0) == 0) {
            info.pages = std::atoi(line.c_str() + 6);
        } else if (line.rfind("Page size:", 0) == 0) {
            // "Page size:   595 x 842 pts" gives width 595 and height 842; the rest of the line is
            // ignored.
            std::sscanf(line.c_str() + 10, "%lf x %lf", &info.width, &info.height);
        }
    }
    return info;
}

wxImage RenderPdfPage(const std::string& path, int dpi, int page) {
    // With -singlefile, pdftoppm adds only ".png" and no page number: a.pdf becomes
    // a.pdf.page.png, the name looked for below.
    const std::string stem = path + ".page";
    CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                  std::to_string(page) + " -png -singlefile " + ShellQuoted(path) + " " +
                  ShellQuoted(stem) + " 2>&1");
    // wxImage takes ownership of the handler, and the lookup keeps a second call from adding
    // another.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (wxFileExists(stem + ".png")) image.LoadFile(stem + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

bool HavePopplerTools() {
    // The shell prints where it finds a command and nothing when it does not, so empty output
    // means a missing tool.
    return !CommandOutput("command -v pdfinfo").empty() &&
           !CommandOutput("command -v pdftoppm").empty();
}

}  // namespace lvtest
