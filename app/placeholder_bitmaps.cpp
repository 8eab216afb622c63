// The placeholder pictures of the application object and the switch of every
// view frame. See application.h.
#include "app/application.h"
#include "app/doc_manager.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>

namespace {

// The background, which the mask makes transparent.
const wxColour kPlaceholderBackground(0, 0, 128);

// Draws the icon of `artId` with the lines of `lines` below it, centred
// together, in `colour` on a transparent W x H bitmap; keeps it in `cache`
// and returns the cached one while the size stays the same.
wxBitmap DrawPlaceholder(wxBitmap& cache, int width, int height, const wxArtID& artId,
                         const wxArrayString& lines, const wxColour& colour) {
    if (cache.IsOk() && cache.GetWidth() == width && cache.GetHeight() == height) return cache;
    if (width <= 0 || height <= 0) return wxNullBitmap;

    wxBitmap bitmap(width, height);
    const wxBitmap icon = wxArtProvider::GetBitmap(artId, wxART_OTHER);
    // Without an icon theme the provider may have no picture: the text stands
    // alone then.
    const int iconWidth = icon.IsOk() ? icon.GetWidth() : 0;
    const int iconHeight = icon.IsOk() ? icon.GetHeight() : 0;
    {
        wxMemoryDC dc(bitmap);
        // Cleared first: a filled rectangle may leave the last row and column
        // of a fresh bitmap undrawn, which the mask would then show.
        dc.SetBackground(wxBrush(kPlaceholderBackground));
        dc.Clear();
        dc.SetBrush(wxBrush(kPlaceholderBackground));
        dc.SetPen(wxPen(kPlaceholderBackground, 1));
        dc.DrawRectangle(0, 0, width, height);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(colour);
        dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));

        wxCoord firstWidth = 0;
        wxCoord firstHeight = 0;
        dc.GetTextExtent(lines[0], &firstWidth, &firstHeight);
        const int iconX = (width - iconWidth) / 2;
        const int iconY =
            (height - (iconHeight + static_cast<int>(lines.size()) * firstHeight)) / 2;
        if (icon.IsOk()) dc.DrawBitmap(icon, iconX, iconY, true);
        int y = iconY + iconHeight;
        for (size_t n = 0; n < lines.size(); ++n) {
            wxCoord lineWidth = 0;
            wxCoord lineHeight = 0;
            dc.GetTextExtent(lines[n], &lineWidth, &lineHeight);
            // The second line starts one line height below the first.
            if (n > 0) y = iconY + iconHeight + static_cast<int>(n) * lineHeight;
            dc.DrawText(lines[n], (width - lineWidth) / 2, y);
        }
        dc.SelectObject(wxNullBitmap);
    }
    bitmap.SetMask(new wxMask(bitmap, kPlaceholderBackground));
    cache = bitmap;
    return cache;
}

wxArrayString Lines(const wxString& first, const wxString& second = wxString()) {
    wxArrayString lines;
    lines.push_back(first);
    if (!second.empty()) lines.push_back(second);
    return lines;
}

}  // namespace

wxBitmap PhothecaApp::MakeNoImageBitmap(int width, int height) {
    return DrawPlaceholder(m_noImageBitmap, width, height, wxART_WARNING, Lines(_("No Image")),
                           wxColour(0, 0, 255));
}

wxBitmap PhothecaApp::MakeTooLargeBitmap(int width, int height) {
    return DrawPlaceholder(m_tooLargeBitmap, width, height, wxART_WARNING,
                           Lines(_("Too Large"), _("for Preview")), wxColour(0, 0, 255));
}

wxBitmap PhothecaApp::MakeInvalidImageBitmap(int width, int height) {
    return DrawPlaceholder(m_invalidImageBitmap, width, height, wxART_ERROR,
                           Lines(_("Invalid Image")), wxColour(255, 0, 0));
}

void PhothecaApp::EnableViewFrames(bool enable) {
    if (m_docManager == nullptr) return;
    for (wxDocument* document : m_docManager->GetDocumentsVector())
        for (wxView* view : document->GetViewsVector())
            if (wxWindow* frame = view->GetFrame()) frame->Enable(enable);
}
