// FilterPreviewWindow and FilterPreviewPanel: the live preview that the image
// operation dialogs (editor/operations/) embed.
//
// The panel shows one image twice, side by side, in two FilterPreviewWindows
// that are each other's partner: the left one untouched ("Original"), the
// right one with the dialog's operation applied to exactly the part it shows.
// The panel knows no operation. Whenever the view changes (zoom buttons, the
// release of a drag) or "Preview" is ticked, it sends imEVT_PREVIEW_UPDATE to
// its parent, which is processed at once; the dialog then takes
// GetSampleImage(), applies its operation and hands the result back with
// SetPreviewImage().
//
// Invariants:
//  (1) The two windows of a panel always show the same scale and origin: every
//      change made in one is passed to its partner before the window where it
//      began reports it (the partner's report comes first).
//  (2) Every change of scale or origin drops the processed image; a window
//      shows a processed image only between SetPreviewImage and the next
//      change of view.
//  (3) The sample is only the visible part of the image at the image's own
//      resolution: an operation never previews on the whole image unless the
//      whole image is in view.
//  (4) One zoom click or one finished drag (a click without movement
//      included) sends exactly one imEVT_PREVIEW_UPDATE; a drag in progress
//      sends none.
//
// Ids 5000-5004 are local to the panel (they equal the framework's
// wxID_OPEN..wxID_SAVEAS; the panel consumes their events itself).
//
// Thread: GUI thread only.
#ifndef EDITOR_FILTER_PREVIEW_H
#define EDITOR_FILTER_PREVIEW_H

#include "foundation/image.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/window.h>

class wxCheckBox;

// A window's scale or origin changed (sent by a FilterPreviewWindow to its
// parent, id = the window's id).
wxDECLARE_EVENT(imEVT_PREVIEW_VIEW_CHANGED, wxCommandEvent);
// The dialog must recompute its preview now (sent by a FilterPreviewPanel to
// its parent, id = the panel's id).
wxDECLARE_EVENT(imEVT_PREVIEW_UPDATE, wxCommandEvent);

class FilterPreviewWindow : public wxWindow {
public:
    // `bitmap` is the image drawn at scale 1.0; a bitmap that is not Ok is
    // made from the image. Scale 1.0, origin (0, 0), no partner.
    FilterPreviewWindow(wxWindow* parent, wxWindowID id, const imImage& image,
                        const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0);
    ~FilterPreviewWindow() override;

    // The visible part of the source image (not scaled); an image that is not
    // Ok when the source is not Ok.
    imImage GetSampleImage() const;
    // Shows `image` (the processed sample) in place of the visible part; an
    // image that is not Ok removes the preview. Sends nothing.
    void SetPreviewImage(const imImage& image);
    bool HasPreview() const { return m_previewBitmap.IsOk(); }

    // Keeps the image point at the centre of the view where it is, drops the
    // preview, passes the scale to the partner and reports. A scale that is
    // not a finite number above 0 is ignored.
    void SetScale(double scale);
    double GetScale() const { return m_scale; }
    // Moves the view (clamped to the image), drops the preview, passes the
    // origin to the partner and, with `notify`, reports.
    void SetOrigin(int x, int y, bool notify);
    wxPoint GetOrigin() const { return wxPoint(m_originX, m_originY); }
    void SetPartnerWindow(FilterPreviewWindow* partner) { m_partner = partner; }

    // The window is moved with the mouse only and draws no sign of the
    // keyboard: Tab passes it by.
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // The visible image size at the current client size and scale.
    wxSize GetVisibleSize() const;
    // Draws what the window shows into `dc`, whose size is the client size.
    void Render(wxDC& dc);

private:
    wxPoint ClientToImage(const wxPoint& window) const;
    wxPoint GetCenter() const;
    void CenterOn(int x, int y, bool notify);
    void SendViewChanged();

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDrag();

    bool m_dragging = false;
    bool m_propagating = false;
    imImage m_image;
    double m_scale = 1.0;
    int m_originX = 0;
    int m_originY = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    wxBitmap m_sourceBitmap;
    wxBitmap m_previewBitmap;
    wxBitmap m_backBuffer;
    FilterPreviewWindow* m_partner = nullptr;
};

class FilterPreviewPanel : public wxPanel {
public:
    enum {
        ID_ZOOM_IN = 5000,
        ID_ZOOM_OUT = 5001,
        ID_SOURCE_WINDOW = 5002,
        ID_PREVIEW_WINDOW = 5003,
        ID_PREVIEW_CHECK = 5004,
    };

    // `bitmap` is the image drawn at zoom 1.0 (spares a conversion); one that
    // is not Ok is made from the image. "Preview" starts unticked.
    FilterPreviewPanel(wxWindow* parent, wxWindowID id, const imImage& image,
                       const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);
    ~FilterPreviewPanel() override;

    // The part of the source that the preview window shows (invariant 3).
    imImage GetSampleImage() const;
    // The processed sample for the preview window; not Ok removes it.
    void SetPreviewImage(const imImage& image);
    bool IsPreviewEnabled() const;
    // Sets "Preview" and sends nothing.
    void EnablePreview(bool enable);

    FilterPreviewWindow* GetSourceWindow() const { return m_sourceWindow; }
    FilterPreviewWindow* GetPreviewWindow() const { return m_previewWindow; }

    // Zoom limits: zooming in is allowed below 10, out above 0.03, so the
    // reachable scales are the powers of two from 1/64 to 16.
    static bool CanZoomIn(double scale) { return scale < 10.0; }
    static bool CanZoomOut(double scale) { return scale > 0.03; }

private:
    void SendUpdate();
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnViewChanged(wxCommandEvent& event);
    void OnPreviewCheck(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    FilterPreviewWindow* m_sourceWindow = nullptr;
    FilterPreviewWindow* m_previewWindow = nullptr;
    wxCheckBox* m_previewCheck = nullptr;
};

#endif  // EDITOR_FILTER_PREVIEW_H
