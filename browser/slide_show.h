// The slide show: its options record SlideShowData, the full-screen frame
// SlideShowFrame and its picture window SlideShowCanvas.
//
// The frame is modeless. Until it closes every other top-level window of the
// program is disabled, and when it closes the keyboard goes back to the window
// that had it before the show; it shows the record's images one at a time on black,
// stepped by keys (Home, End, arrows, Return, Space, Escape), by an optional
// row of buttons (ids 1 First, 2 Last, 3 Next, 4 Previous, 5 Play/Pause,
// 6 Quit) or by a periodic timer of `seconds`.
//
// States: Manual (seconds 0: no timer, no Play/Pause button), Playing and
// Paused.
//   Paused --Play (button 5, Space)--> Playing
//   Playing --Pause (button 5, Space, Escape, Quit)--> Paused
//   Playing --tick on the last image without loop--> Paused
//
// Thread: GUI thread only; ticks arrive through the event loop.
//
// Invariants:
//  (1) The canvas keeps the bitmap rendered for its client size and rebuilds
//      it only after a new image or a size change; repaints only blit.
//  (2) A tick that arrives while an image is being loaded (a locate-file
//      dialog may be up) is ignored, so dialogs never nest.
//  (3) An image that cannot be had is shown as black at its position; the
//      show goes on.
#ifndef BROWSER_SLIDE_SHOW_H
#define BROWSER_SLIDE_SHOW_H

#include "app/document.h"
#include "foundation/image.h"

#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>

class ptPhotheca;
class wxButton;
class wxWindowDisabler;

struct SlideShowData {
    PhothecaHandle document;  // keeps the catalog alive while the show runs
    ptPhotheca* catalog = nullptr;
    wxArrayLong imageIds;  // in showing order; never empty for a show
    int seconds = 0;       // delay between automatic steps; 0: no timer
    bool scaleToFit = false;
    bool loop = false;
    bool showControls = true;
};

class SlideShowCanvas : public wxWindow {
public:
    SlideShowCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0);
    ~SlideShowCanvas() override;

    // Takes over the image's data (when it differs), drops the rendered
    // bitmap and repaints.
    void SetImage(const imImage& image);
    const imImage& GetImage() const { return m_image; }
    void SetScaleToFit(bool scale) { m_scaleToFit = scale; }
    void InvalidateBitmap() { m_bitmap = wxBitmap(); }

    // Paints the picture centred on black over a client area of `size`,
    // rendering the bitmap first when needed (as a paint does).
    void Render(wxDC& dc, const wxSize& size);
    // The rendered bitmap; invalid when none.
    const wxBitmap& GetBitmap() const { return m_bitmap; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);

    imImage m_image;
    wxBitmap m_bitmap;
    wxSize m_bitmapFor;
    bool m_scaleToFit = true;

    wxDECLARE_EVENT_TABLE();
};

enum {
    ID_SLIDE_FIRST = 1,
    ID_SLIDE_LAST = 2,
    ID_SLIDE_NEXT = 3,
    ID_SLIDE_PREVIOUS = 4,
    ID_SLIDE_PLAY = 5,
    ID_SLIDE_QUIT = 6,
};

class SlideShowFrame : public wxFrame {
public:
    SlideShowFrame();
    ~SlideShowFrame() override;

    // Creates the window, disables the program's other top-level windows,
    // copies `data`, builds the canvas and the control row, fills the display,
    // shows the first image and starts playing. True.
    bool Create(wxWindow* parent, const wxString& title, const SlideShowData& data,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxSTAY_ON_TOP);

    // Shows the window over the whole display, exactly its size, in front,
    // with the keyboard focus on the canvas.
    void ShowOnFullScreen();

    // The window that gets the keyboard back when the show closes (null:
    // none). Create sets it to the window that has the keyboard then; a
    // caller that showed a dialog before the show (whose controls had the
    // keyboard last) names the window that had it before that dialog.
    void SetKeyboardBack(wxWindow* window) { m_focusBefore = window; }

    // Loads the image at `index` (nothing when out of range) and hands it to
    // the canvas, empty when it cannot be had.
    void ShowImage(int index);
    void First();
    void Last();
    void Next();
    void Previous();
    void Play();
    void Pause();

    int GetPosition() const { return m_position; }
    bool IsPlaying() const { return m_playing; }
    wxButton* GetPlayButton() const { return m_playButton; }
    SlideShowCanvas* GetCanvas() const { return m_canvas; }
    const SlideShowData& GetData() const { return m_data; }
    wxTimer& GetTimer() { return m_timer; }

    // The handlers, public so that keys, buttons and ticks can be driven.
    void OnChar(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnButton(wxCommandEvent& event);
    // Ends the show: the other windows enabled again, the keyboard back in the
    // window that had it when the show was made.
    void OnClose(wxCloseEvent& event);

    // The 16 x 15 pictures of buttons 1-4 (black on transparent).
    static wxBitmap ButtonPicture(int id);

private:
    int Count() const { return static_cast<int>(m_data.imageIds.GetCount()); }
    // Tells the Photheca's views that the entries of m_moved now refer to
    // other files (the Locate File dialog moved them), once.
    void NotifyEntriesMoved();

    SlideShowData m_data;
    int m_position = 0;
    SlideShowCanvas* m_canvas = nullptr;
    wxTimer m_timer;
    bool m_playing = false;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    wxButton* m_playButton = nullptr;
    bool m_loading = false;
    wxWeakRef<wxWindow> m_focusBefore;  // the keyboard's window before the show
    wxArrayLong m_moved;                // entries moved to a located file

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_SLIDE_SHOW_H
