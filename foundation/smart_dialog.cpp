// kvSmartDialog; see smart_dialog.h.
#include "foundation/smart_dialog.h"

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// Height of the strip at the top of a dialog that must be on a display for
// the user to reach its caption, and the width of it that must be visible.
constexpr int kCaptionHeight = 32;
constexpr int kCaptionWidth = 100;

// The index of the display whose work area holds the caption strip of `rect`,
// or wxNOT_FOUND.
int DisplayShowingCaption(const wxRect& rect) {
    const wxRect caption(rect.x, rect.y, rect.width, std::min(rect.height, kCaptionHeight));
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect visible = caption.Intersect(wxDisplay(i).GetClientArea());
        if (visible.height == caption.height &&
            visible.width >= std::min(caption.width, kCaptionWidth)) {
            return static_cast<int>(i);
        }
    }
    return wxNOT_FOUND;
}

// The work area of the display that shows `window`'s parent (or `window`),
// of the first display when neither is on one.
wxRect WorkAreaOf(const wxWindow* window) {
    const wxWindow* parent = window->GetParent();
    int display = wxDisplay::GetFromWindow(parent != nullptr ? parent : window);
    if (display == wxNOT_FOUND || static_cast<unsigned>(display) >= wxDisplay::GetCount())
        display = 0;
    return wxDisplay(static_cast<unsigned>(display)).GetClientArea();
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(kvSmartDialog, wxDialog)
    EVT_BUTTON(wxID_HELP, kvSmartDialog::OnHelp)
    EVT_MENU(wxID_HELP, kvSmartDialog::OnHelp)
wxEND_EVENT_TABLE();
// clang-format on

kvSmartDialog::kvSmartDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& geometryKey, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name), m_geometryKey(geometryKey) {
    RestoreGeometry();
    Bind(wxEVT_SIZE, &kvSmartDialog::OnSize, this);
}

kvSmartDialog::~kvSmartDialog() {
    SaveGeometry();
}

void kvSmartDialog::RestoreGeometry() {
    if (m_geometryKey.empty()) return;
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr) return;

    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    long x = position.x, y = position.y, width = size.x, height = size.y;
    const bool hasX = config->Read(m_geometryKey + "/X", &x);
    const bool hasY = config->Read(m_geometryKey + "/Y", &y);
    const bool hasWidth = config->Read(m_geometryKey + "/Width", &width);
    const bool hasHeight = config->Read(m_geometryKey + "/Height", &height);
    if (!hasX && !hasY && !hasWidth && !hasHeight) return;

    wxRect rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                static_cast<int>(height));
    // A new dialog reports (0, 0) until it is shown and placed by the
    // framework, so a position is only applied when both halves are stored and
    // the caption lands on a display; otherwise the initial placement stays.
    int display = hasX && hasY ? DisplayShowingCaption(rect) : wxNOT_FOUND;
    const bool applyPosition = display != wxNOT_FOUND;
    if (!applyPosition) {
        display = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
        if (display == wxNOT_FOUND) display = 0;
    }
    if (static_cast<unsigned>(display) < wxDisplay::GetCount()) {
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        rect.width = std::min(rect.width, area.width);
        rect.height = std::min(rect.height, area.height);
        // A stored rectangle that reaches past the area's right or bottom
        // edge is moved back into it, so that no button is off the screen.
        rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
        rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    }
    if (applyPosition) {
        SetSize(rect, wxSIZE_AUTO);
    } else {
        SetSize(wxDefaultCoord, wxDefaultCoord, rect.width, rect.height,
                wxSIZE_USE_EXISTING | wxSIZE_AUTO);
    }
}

void kvSmartDialog::SaveGeometry() {
    if (m_geometryKey.empty()) return;
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr) return;
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    config->Write(m_geometryKey + "/X", static_cast<long>(position.x));
    config->Write(m_geometryKey + "/Y", static_cast<long>(position.y));
    config->Write(m_geometryKey + "/Width", static_cast<long>(size.x));
    config->Write(m_geometryKey + "/Height", static_cast<long>(size.y));
    config->Flush();
}

void kvSmartDialog::Fit() {
    wxSizer* sizer = GetSizer();
    if (sizer == nullptr) {
        Layout();
        return;
    }
    if (m_geometryKey.empty()) {
        sizer->Fit(this);
        KeepInsideWorkArea();
        return;
    }
    const wxSize minimum = sizer->GetMinSize();
    const wxSize client = GetClientSize();
    if (client.x < minimum.x || client.y < minimum.y) {
        sizer->Fit(this);
    } else {
        Layout();
    }
    SetMinClientSize(minimum);
    KeepInsideWorkArea();
}

void kvSmartDialog::KeepInsideWorkArea() {
    const wxRect area = WorkAreaOf(this);
    const wxSize size = GetSize();
    const wxSize frame = size - GetClientSize();
    // The content's minimum may not be kept then: the lists, which take the
    // room the rest leaves, are the ones that shrink. The minimum is cut even
    // when the size already fits (the toolkit may have cut that alone), or
    // the window manager would grow the dialog past the area again.
    const wxSize minimum = GetMinClientSize();
    const wxSize fitting(std::min(minimum.x, area.width - frame.x),
                         std::min(minimum.y, area.height - frame.y));
    if (fitting != minimum) SetMinClientSize(fitting);
    if (size.x <= area.width && size.y <= area.height) return;
    SetSize(wxDefaultCoord, wxDefaultCoord, std::min(size.x, area.width),
            std::min(size.y, area.height), wxSIZE_USE_EXISTING);
    Layout();
}

void kvSmartDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    // Under a window manager the frame's size is known only once the dialog
    // is on the screen. A dialog cut to the work area before that grows by
    // the frame when its content's minimum fills the area; it is cut again,
    // now with the real frame, once the toolkit has taken the new size.
    if (!IsShown() || m_workAreaCheckPending) return;
    const wxSize size = GetSize();
    const wxRect area = WorkAreaOf(this);
    if (size.x <= area.width && size.y <= area.height) return;
    m_workAreaCheckPending = true;
    CallAfter([this] {
        m_workAreaCheckPending = false;
        KeepInsideWorkArea();
    });
}

void kvSmartDialog::AskRoomForScrolledPages(wxBookCtrlBase* book) {
    const wxRect work = WorkAreaOf(this);
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        wxWindow* page = book->GetPage(i);
        if (dynamic_cast<wxScrolledWindow*>(page) == nullptr || page->GetSizer() == nullptr)
            continue;
        const wxSize content = page->GetSizer()->GetMinSize();
        const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, page);
        page->SetMinSize(wxSize(std::min(content.x + bar, work.width * 3 / 4),
                                std::min(content.y, work.height / 2)));
    }
}

void kvSmartDialog::InstallHelpAccelerator(const std::vector<wxAcceleratorEntry>& more) {
    InstallHelpAccelerator(this, more);
}

void kvSmartDialog::InstallHelpAccelerator(wxWindow* window,
                                           const std::vector<wxAcceleratorEntry>& more) {
    std::vector<wxAcceleratorEntry> entries{{wxACCEL_NORMAL, WXK_F1, wxID_HELP}};
    entries.insert(entries.end(), more.begin(), more.end());
    window->SetAcceleratorTable(
        wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void kvSmartDialog::EndWith(int code) {
    EndWith(this, code);
}

void kvSmartDialog::EndWith(wxDialog* dialog, int code) {
    if (dialog->IsModal()) {
        dialog->EndModal(code);
    } else {
        dialog->SetReturnCode(code);
        dialog->Hide();
    }
}

void kvSmartDialog::OnHelp(wxCommandEvent& event) {
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

wxSizer* kvSmartDialog::CreateButtonRow(long buttons, const std::vector<kvExtraButton>& extra,
                                        const wxString& cancelLabel) {
    return CreateButtonRow(this, buttons, extra, cancelLabel);
}

wxSizer* kvSmartDialog::CreateButtonRow(wxDialog* dialog, long buttons,
                                        const std::vector<kvExtraButton>& extra,
                                        const wxString& cancelLabel) {
    auto* row = new wxStdDialogButtonSizer;
    wxButton* preferred = nullptr;
    auto add = [&](long flag, wxWindowID id, const wxString& label) -> wxButton* {
        if ((buttons & flag) == 0) return nullptr;
        auto* button = new wxButton(dialog, id, label);
        row->AddButton(button);
        return button;
    };
    wxButton* help = add(kvBUTTON_HELP, wxID_HELP, _("&Help"));
    wxButton* ok = add(kvBUTTON_OK, wxID_OK, _("Ok"));
    wxButton* yes = add(kvBUTTON_YES, wxID_YES, _("&Yes"));
    add(kvBUTTON_NO, wxID_NO, _("&No"));
    add(kvBUTTON_APPLY, wxID_APPLY, _("&Apply"));
    add(kvBUTTON_CANCEL, wxID_CANCEL, cancelLabel.empty() ? wxString(_("Cancel")) : cancelLabel);
    wxButton* close = add(kvBUTTON_CLOSE, wxID_CLOSE, _("&Close"));
    row->Realize();
    // The toolkit's row knows only stock ids; the dialog's own buttons go
    // after Help, before the gap that pushes the others to the right.
    size_t at = 0;
    if (help != nullptr) {
        for (const wxSizerItem* item : row->GetChildren()) {
            ++at;
            if (item->GetWindow() == help) break;
        }
    }
    // The keyboard goes through them where they stand, after Help, and not
    // after the toolkit's buttons they are created after.
    wxWindow* previous = help;
    for (const kvExtraButton& button : extra) {
        auto* created = new wxButton(dialog, button.id, button.label);
        row->Insert(at++, created, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT, dialog->FromDIP(6));
        if (previous != nullptr) created->MoveAfterInTabOrder(previous);
        previous = created;
    }

    preferred = ok != nullptr ? ok : (yes != nullptr ? yes : close);
    if (preferred != nullptr) preferred->SetDefault();
    if ((buttons & kvBUTTON_CANCEL) != 0)
        dialog->SetEscapeId(wxID_CANCEL);
    else if ((buttons & kvBUTTON_NO) != 0)
        dialog->SetEscapeId(wxID_NO);
    else if ((buttons & kvBUTTON_CLOSE) != 0)
        dialog->SetEscapeId(wxID_CLOSE);
    // Close ends the dialog as Cancel would; the toolkit does not do that for
    // a plain wxID_CLOSE button.
    if (close != nullptr)
        close->Bind(wxEVT_BUTTON, [dialog](wxCommandEvent&) {
            if (dialog->IsModal())
                dialog->EndModal(wxID_CLOSE);
            else
                dialog->Close();
        });
    return row;
}
