// Slide show frame and canvas. See slide_show.h.
#include "browser/slide_show.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/update_hint.h"
#include "browser/dialog_support.h"
#include "catalog/file_locator.h"
#include "catalog/photheca.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <cstdlib>

// ---- SlideShowCanvas ----

// clang-format off
wxBEGIN_EVENT_TABLE(SlideShowCanvas, wxWindow)
    EVT_PAINT(SlideShowCanvas::OnPaint)
    EVT_SIZE(SlideShowCanvas::OnSize)
    EVT_CHAR(SlideShowCanvas::OnChar)
wxEND_EVENT_TABLE();
// clang-format on

SlideShowCanvas::SlideShowCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style) {
    // Painted wholly by OnPaint: no background erase, so nothing flickers.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style | wxWANTS_CHARS, wxPanelNameStr);
    SetBackgroundColour(*wxBLACK);
}

SlideShowCanvas::~SlideShowCanvas() = default;

void SlideShowCanvas::SetImage(const imImage& image) {
    if (m_image != image) m_image = image;
    m_bitmap = wxBitmap();
    Refresh(true);
}

void SlideShowCanvas::Render(wxDC& dc, const wxSize& size) {
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    if (m_image.Ok() && (!m_bitmap.IsOk() || m_bitmapFor != size)) {
        const int iw = m_image.GetWidth();
        const int ih = m_image.GetHeight();
        if (m_scaleToFit || iw > W || ih > H) {
            int fw = std::max(1, W);
            int fh = std::max(1, H);
            m_image.FitSize(fw, fh);
            m_bitmap = m_image.ConvertToBitmap(static_cast<double>(fw) / iw);
        } else {
            m_bitmap = m_image.ConvertToBitmap(1.0);
        }
        m_bitmapFor = size;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    if (m_image.Ok() && m_bitmap.IsOk()) {
        const int w = m_bitmap.GetWidth();
        const int h = m_bitmap.GetHeight();
        const int x = (W - w) / 2;
        const int y = (H - h) / 2;
        // Bands wherever the picture leaves room, also a one-pixel rest whose
        // offset truncates to 0, so every pixel of the client area is painted.
        if (w < W) {
            dc.DrawRectangle(0, 0, x, H);
            dc.DrawRectangle(x + w, 0, W - x - w, H);
        }
        if (h < H) {
            dc.DrawRectangle(0, 0, W, y);
            dc.DrawRectangle(0, y + h, W, H - y - h);
        }
        dc.DrawBitmap(m_bitmap, x, y, false);
    } else {
        dc.DrawRectangle(0, 0, W, H);
    }
}

void SlideShowCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Render(dc, GetClientSize());
}

void SlideShowCanvas::OnSize(wxSizeEvent& event) {
    m_bitmap = wxBitmap();
    Refresh(true);
    event.Skip();
}

void SlideShowCanvas::OnChar(wxKeyEvent& event) {
    if (wxWindow* parent = GetParent()) {
        wxKeyEvent forwarded(event);
        forwarded.SetEventObject(parent);
        parent->GetEventHandler()->ProcessEvent(forwarded);
    }
}

// ---- SlideShowFrame ----

// The GTK 3 call that asks for full screen (see ShowOnFullScreen). The GTK
// headers are not a build dependency; the function is part of GTK 3's
// stable interface and the library is already loaded by the toolkit.
extern "C" {
struct _GtkWindow;
void gtk_window_fullscreen(_GtkWindow* window);
}

// clang-format off
wxBEGIN_EVENT_TABLE(SlideShowFrame, wxFrame)
    EVT_CHAR(SlideShowFrame::OnChar)
    EVT_CLOSE(SlideShowFrame::OnClose)
    EVT_TIMER(wxID_ANY, SlideShowFrame::OnTimer)
    EVT_BUTTON(wxID_ANY, SlideShowFrame::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

SlideShowFrame::SlideShowFrame() = default;

SlideShowFrame::~SlideShowFrame() {
    m_timer.Stop();
    m_disabler.reset();
}

wxBitmap SlideShowFrame::ButtonPicture(int id) {
    wxImage picture(16, 15);
    picture.SetMaskColour(255, 255, 255);
    unsigned char* data = picture.GetData();
    for (int i = 0; i < 16 * 15 * 3; ++i) data[i] = 255;
    auto black = [&](int row, int from, int to) {
        for (int c = from; c <= to; ++c) picture.SetRGB(c, row, 0, 0, 0);
    };
    for (int r = 2; r <= 12; ++r) {
        const int d = std::abs(r - 7);
        switch (id) {
            case ID_SLIDE_FIRST:
                black(r, 3, 4);
                black(r, 7 + d, 12);
                break;
            case ID_SLIDE_PREVIOUS:
                black(r, 4 + d, 9);
                break;
            case ID_SLIDE_NEXT:
                black(r, 6, 11 - d);
                break;
            case ID_SLIDE_LAST:
                black(r, 3, 8 - d);
                black(r, 11, 12);
                break;
            default:
                break;
        }
    }
    return wxBitmap(picture);
}

bool SlideShowFrame::Create(wxWindow* parent, const wxString& title, const SlideShowData& data,
                            const wxPoint& pos, const wxSize& size, long style) {
    m_focusBefore = wxWindow::FindFocus();
    wxFrame::Create(parent, wxID_ANY, title, pos, size, style);
    m_disabler = std::make_unique<wxWindowDisabler>(this);
    if (m_data.document != data.document) m_data.document = data.document;
    m_data.catalog = data.catalog;
    m_data.imageIds = data.imageIds;
    m_data.seconds = data.seconds;
    m_data.scaleToFit = data.scaleToFit;
    m_data.loop = data.loop;
    m_data.showControls = data.showControls;
    m_position = 0;
    m_playing = false;
    SetIcon(BrowserAppIcon());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_canvas = new SlideShowCanvas(this, wxID_ANY);
    sizer->Add(m_canvas, 1, wxEXPAND);
    m_canvas->SetScaleToFit(m_data.scaleToFit);
    m_canvas->InvalidateBitmap();
    m_canvas->Refresh();
    if (m_data.showControls) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(1, 1, 1, wxEXPAND);
        for (int id : {ID_SLIDE_FIRST, ID_SLIDE_PREVIOUS, ID_SLIDE_NEXT, ID_SLIDE_LAST})
            row->Add(new wxBitmapButton(this, id, ButtonPicture(id)), 0, wxLEFT, 5);
        if (m_data.seconds != 0) {
            m_playButton = new wxButton(this, ID_SLIDE_PLAY, _("Pause"));
            row->Add(m_playButton, 0, wxLEFT, 5);
        }
        row->Add(new wxButton(this, ID_SLIDE_QUIT, _("Quit")), 0, wxLEFT, 20);
        sizer->Add(row, 0, wxEXPAND | wxALL, 10);
    }
    SetAutoLayout(true);
    SetSizer(sizer);
    SetBackgroundColour(*wxBLACK);
    const wxRect screen = wxDisplay(static_cast<wxWindow*>(this)).GetGeometry();
    SetSize(screen.GetX(), screen.GetY(), screen.GetWidth(), screen.GetHeight());
    Layout();

    ShowImage(m_position);
    m_timer.SetOwner(this, wxID_ANY);
    Play();
    m_canvas->SetFocus();
    return true;
}

void SlideShowFrame::ShowOnFullScreen() {
    Show();
    // The window already has the display's geometry (Create). GTK's own
    // request lets a window manager make it full screen; the toolkit's
    // ShowFullScreen, where no window manager takes that request, instead
    // sizes the window one pixel wider and higher than the display.
    gtk_window_fullscreen(reinterpret_cast<_GtkWindow*>(m_widget));
    Raise();
    // The canvas took the focus while it was not on the screen: keys would
    // go to a window that cannot have them.
    m_canvas->SetFocus();
}

void SlideShowFrame::ShowImage(int index) {
    imImage image;
    if (index >= 0 && index < Count() && m_data.catalog != nullptr) {
        m_loading = true;
        const long id = m_data.imageIds[static_cast<size_t>(index)];
        // Decoding at the screen's size keeps a step short for large JPEGs.
        wxSize hint = m_canvas->GetClientSize();
        if (hint.GetWidth() <= 0 || hint.GetHeight() <= 0)
            hint = wxDisplay(static_cast<wxWindow*>(this)).GetGeometry().GetSize();
        if (m_data.catalog->HasImageFile(id)) {
            FileLocator locator(this);
            const wxString path = m_data.catalog->LocateImageFile(id, &locator);
            // A file found where the user pointed has moved the entry to it:
            // the Photheca's views are told when the show ends (they are out
            // of sight until then, and a view's update must not take the
            // keyboard from the show).
            if (locator.Answered() && !path.IsEmpty() && m_moved.Index(id) == wxNOT_FOUND)
                m_moved.Add(id);
            // A missing file has rung the bell in the locator; it shows black.
            if (!path.IsEmpty() && wxFileExists(path))
                image.LoadFile(path, wxString(), 0, 1, hint.GetWidth(), hint.GetHeight());
        } else {
            std::unique_ptr<wxInputStream> stream(m_data.catalog->GetImageStream(id, nullptr));
            if (stream)
                image.LoadFile(*stream, wxString(), 0, 1, hint.GetWidth(), hint.GetHeight());
        }
        m_loading = false;
    }
    m_canvas->SetImage(image);
}

void SlideShowFrame::NotifyEntriesMoved() {
    PhothecaApp* app = GetApplication();
    if (m_moved.empty() || app == nullptr) return;
    if (PhothecaDocument* document = FindPhothecaDocument(app->m_docManager, m_data.document))
        document->NotifyViews(HINT_ENTRIES_CHANGED, m_moved);
    m_moved.clear();
}

void SlideShowFrame::OnClose(wxCloseEvent& /*event*/) {
    Pause();
    // The program's windows take input again, and the keyboard goes back to
    // the window that had it before the show: without a window manager
    // nothing else hands it back.
    m_disabler.reset();
    Hide();
    NotifyEntriesMoved();
    if (m_focusBefore) {
        wxWindow* top = wxGetTopLevelParent(m_focusBefore);
        if (top != nullptr && top->IsShown()) top->Raise();
        m_focusBefore->SetFocus();
    }
    Destroy();
}

void SlideShowFrame::First() {
    m_position = 0;
    ShowImage(m_position);
}

void SlideShowFrame::Last() {
    m_position = Count() - 1;
    ShowImage(m_position);
}

void SlideShowFrame::Next() {
    const int n = Count();
    if (n == 0 || (m_position >= n - 1 && !m_data.loop)) {
        wxBell();
        return;
    }
    m_position = (m_position + 1) % n;
    ShowImage(m_position);
}

void SlideShowFrame::Previous() {
    const int n = Count();
    if (n == 0 || (m_position <= 0 && !m_data.loop)) {
        wxBell();
        return;
    }
    m_position = m_position - 1 < 0 ? n - 1 : m_position - 1;
    ShowImage(m_position);
}

void SlideShowFrame::Play() {
    if (m_data.seconds == 0 || m_playing) return;
    m_timer.Start(m_data.seconds * 1000, wxTIMER_CONTINUOUS);
    m_playing = true;
    if (m_playButton != nullptr) m_playButton->SetLabel(_("Pause"));
}

void SlideShowFrame::Pause() {
    if (!m_playing) return;
    m_timer.Stop();
    m_playing = false;
    if (m_playButton != nullptr) m_playButton->SetLabel(_("Play"));
}

void SlideShowFrame::OnTimer(wxTimerEvent&) {
    if (m_loading) return;  // invariant (2)
    if (m_position < Count() - 1 || m_data.loop)
        Next();
    else
        Pause();
}

void SlideShowFrame::OnChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            First();
            break;
        case WXK_END:
        case WXK_NUMPAD_END:
            Last();
            break;
        case WXK_LEFT:
        case WXK_UP:
        case WXK_NUMPAD_LEFT:
        case WXK_NUMPAD_UP:
            Previous();
            break;
        case WXK_RIGHT:
        case WXK_DOWN:
        case WXK_RETURN:
        case WXK_NUMPAD_RIGHT:
        case WXK_NUMPAD_DOWN:
        case WXK_NUMPAD_ENTER:
            Next();
            break;
        case WXK_SPACE:
            if (m_data.seconds == 0)
                Next();
            else if (m_playing)
                Pause();
            else
                Play();
            break;
        case WXK_ESCAPE:
            Pause();
            Close(true);
            break;
        default:
            event.Skip();
            break;
    }
}

void SlideShowFrame::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_SLIDE_FIRST:
            First();
            break;
        case ID_SLIDE_LAST:
            Last();
            break;
        case ID_SLIDE_NEXT:
            Next();
            break;
        case ID_SLIDE_PREVIOUS:
            Previous();
            break;
        case ID_SLIDE_PLAY:
            if (m_playing) {
                Pause();
            } else {
                if (m_position == Count() - 1 && !m_data.loop) {
                    m_position = 0;
                    ShowImage(m_position);
                }
                Play();
            }
            break;
        case ID_SLIDE_QUIT:
            Pause();
            Close(true);
            break;
        default:
            event.Skip();
            return;
    }
    if (m_canvas != nullptr) m_canvas->SetFocus();
}
