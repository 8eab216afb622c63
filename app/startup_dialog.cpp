// StartupDialog and the start-up picture. See startup_dialog.h.
#include "app/startup_dialog.h"

#include "app/application.h"
#include "app/settings.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/image.h"
#include "foundation/small_widgets.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>

namespace {

// The built-in picture (resources/splash.jpg), as bytes.
const unsigned char kBuiltInSplash[] = {
#include "splash_jpeg.inc"
};

// Describes only the latest MakeSplashBitmap call, which clears it first and sets it again when
// the file's picture converts.
bool g_splashFromFile = false;

wxString AppTitle() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_appTitle : wxString(kProductName);
}

}  // namespace

bool SplashCameFromFile() {
    return g_splashFromFile;
}

// Tries the file, then the built-in bytes, and draws the text into the pixels of whichever was
// read, so the caller gets one finished bitmap.
wxBitmap MakeSplashBitmap() {
    wxConfigBase* config = wxConfigBase::Get();
    wxFileName file(config != nullptr ? config->Read(kKeyHelpFile, kDefaultHelpFile)
                                      : wxString(kDefaultHelpFile));
    // Keeps the help book's folder and swaps the name: "/opt/books/guide.htb" gives
    // "/opt/books/splash.bmp".
    file.SetFullName("splash.bmp");
    // A bare help-book name means the program's folder, where the book is
    // installed (the current folder is rarely that on this platform).
    const wxFileName splash(GetBrandingFolder(file.GetFullPath()), "splash.bmp");

    imImage image;
    wxBitmap bitmap;
    // Cleared before the file is tried, so a missing or unreadable file leaves it false and no
    // notice is drawn on the built-in picture.
    g_splashFromFile = false;
    if (splash.FileExists()) {
        // A file that cannot be read is no error for the user, since the built-in picture takes
        // its place; its log messages are dropped.
        wxLogNull quiet;
        if (image.LoadFile(splash.GetFullPath()) && image.Ok()) {
            bitmap = image.ConvertToBitmap(1.0, 24);
            g_splashFromFile = bitmap.IsOk();
        }
    }
    if (!bitmap.IsOk()) {
        wxLogNull quiet;
        image.LoadFile("splash.jpg", "JPEG", 0, 1, 0, 0, kBuiltInSplash, sizeof kBuiltInSplash);
        if (image.Ok()) bitmap = image.ConvertToBitmap(1.0, 24);
    }
    // With no picture at all there is nothing to draw on, so the bitmap goes back not Ok before a
    // device context is made for it.
    if (!bitmap.IsOk()) return bitmap;

    wxMemoryDC dc(bitmap);
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxString::Format(_("%s Version %s"), AppTitle(), kProgramVersion), 10, 10);
    if (g_splashFromFile) {
        const wxString notice =
            wxString::Format(_("Powered by %s, (c) %s"), kProductName, kVendorName);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(notice, &w, &h);
        // Centred, with half a text line free below: in a picture 300 high with text 14 high, the
        // top is 300 - 14 - 7 = 279 and the text ends at 293.
        dc.DrawText(notice, (bitmap.GetWidth() - w) / 2, bitmap.GetHeight() - h - h / 2);
    }
    // The bitmap must be out of the device context before others use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// clang-format off
wxBEGIN_EVENT_TABLE(StartupDialog, kvSmartDialog)
    EVT_BUTTON(wxID_NEW, StartupDialog::OnChoice)
    EVT_BUTTON(wxID_OPEN, StartupDialog::OnChoice)
    EVT_BUTTON(ID_OPEN_LAST_PHOTHECA, StartupDialog::OnChoice)
    EVT_UPDATE_UI(wxID_ANY, StartupDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

StartupDialog::StartupDialog(wxWindow* parent)
    : kvSmartDialog(parent, wxID_ANY, _("Welcome to ") + AppTitle(), wxDefaultPosition,
                    wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    wxConfigBase* config = wxConfigBase::Get();
    // Read once, here: OnUpdateUI and the keyboard focus below both rely on this value, and a
    // later change of the setting does not reach the open dialog.
    m_hasLastPhotheca = config != nullptr && !config->Read(kKeyLastPhotheca, "").empty();
    // Paired with the pop in the destructor, not with EndModal, so the page stays on the stack
    // after the dialog has closed until the object is destroyed.
    kvPushHelpPage("startupdialog.html");

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new kvBitmapWindow(this, wxID_ANY, MakeSplashBitmap()), 0, wxALL, 5);
    m_showAtStartup = new wxCheckBox(this, wxID_ANY, _("Show this window at startup"));
    // A missing setting, or no configuration at all, counts as on.
    m_showAtStartup->SetValue(config == nullptr || config->ReadLong(kKeyShowSplash, 1) != 0);
    left->Add(m_showAtStartup, 0, wxALL | wxEXPAND, 5);

    auto* right = new wxBoxSizer(wxVERTICAL);
    // This stretching spacer and its twin after the loop share the spare height, which keeps the
    // buttons in the middle of the column.
    right->Add(1, 1, 1, wxEXPAND);
    const struct {
        int id;
        const char* label;
    } buttons[] = {
        {wxID_NEW, "Create new Photheca"},
        {wxID_OPEN, "Open an existing Photheca"},
        {ID_OPEN_LAST_PHOTHECA, "Open last Photheca"},
        {wxID_HELP, "Browse online help"},
        {wxID_CANCEL, "Close window"},
    };
    for (const auto& entry : buttons) {
        auto* button = new wxButton(this, entry.id, wxGetTranslation(entry.label));
        if (entry.id == ID_OPEN_LAST_PHOTHECA) {
            button->SetDefault();
            // GTK's Return presses the button that has the keyboard, which
            // would otherwise be the first one, Create new Photheca: the
            // keyboard starts on the default whenever it can be pressed.
            if (m_hasLastPhotheca) kvStartKeyboardIn(this, button);
        }
        right->Add(button, 0, wxALL | wxEXPAND, 5);
    }
    right->Add(1, 1, 1, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 0, wxALL | wxEXPAND, 10);
    row->Add(right, 0, wxALL | wxEXPAND, 10);
    SetAutoLayout(true);
    SetSizer(row);
    // Fit takes the size from the sizer set just before, and Centre needs that final size, so the
    // order matters.
    Fit();
    Centre(wxBOTH);
    InstallHelpAccelerator();
}

StartupDialog::~StartupDialog() {
    kvPopHelpPage();
}

// Saves the check box before the base class ends the modal loop, and flushes it so that the
// setting is written out before the caller acts on the code.
void StartupDialog::EndModal(int code) {
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write(kKeyShowSplash, m_showAtStartup->GetValue() ? 1L : 0L);
        config->Flush();
    }
    kvSmartDialog::EndModal(code);
}

// The button's id serves as the dialog's result, so one handler covers all three choices.
void StartupDialog::OnChoice(wxCommandEvent& event) {
    if (IsModal()) {
        EndModal(event.GetId());
    } else {
        // EndModal is only valid for a modal dialog. Shown modeless, the dialog stores the check
        // box itself, leaves the id as return code and hides; the object lives on until its owner
        // destroys it.
        if (wxConfigBase* config = wxConfigBase::Get())
            config->Write(kKeyShowSplash, m_showAtStartup->GetValue() ? 1L : 0L);
        SetReturnCode(event.GetId());
        Hide();
    }
}

void StartupDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    // The table routes update events of every id here, so the others must pass through untouched.
    if (event.GetId() == ID_OPEN_LAST_PHOTHECA) event.Enable(m_hasLastPhotheca);
}
