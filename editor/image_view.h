// imImageView: the view of one editor document, and imImageViewEvent, the
// report a view opened by the acquisition series sends when it closes.
//
// The view draws nothing itself: it makes the editor frame
// (imImageChildFrame), hands it the document's picture after every change,
// keeps the frame's title in step with the file name and the frame's zoom
// label, and makes the printout.
//
// Modes, fixed at construction:
//   normal    (no target): closing follows the document's rules (asks to save
//             when modified).
//   reporting (a target): the frames of every other view are disabled while it
//             is open, its document never stays modified, and closing posts an
//             imImageViewEvent (imEVT_IMAGE_VIEW_CLOSED) with the final picture
//             and m_result to the target: 0 insert and go on, 1 skip and go on,
//             2 stop the series.
//
// GUI thread only.
//
// Invariants:
//  (1) The close event is queued (never delivered at once) and carries its
//      own shared copy of the picture.
//  (2) The target is watched: a target destroyed before the view closes is
//      not posted to.
//  (3) A reporting view that closes without a button having set m_result
//      reports 2, ending the series: nothing is inserted without the user's
//      "Ok".
//  (4) The other frames are enabled again whenever a reporting view goes,
//      however it goes.
#ifndef EDITOR_IMAGE_VIEW_H
#define EDITOR_IMAGE_VIEW_H

#include "app/view.h"
#include "foundation/image.h"

#include <wx/event.h>
#include <wx/weakref.h>

class imImageChildFrame;

class imImageViewEvent : public wxEvent {
public:
    imImageViewEvent(wxEventType type = wxEVT_NULL, const imImage& image = imImage(),
                     int result = 0);
    imImageViewEvent(const imImageViewEvent& other);
    ~imImageViewEvent() override;

    wxEvent* Clone() const override { return new imImageViewEvent(*this); }

    imImage GetImage() const { return m_image; }
    int GetResult() const { return m_result; }

    imImage m_image;
    int m_result;

private:
    wxDECLARE_CLASS(imImageViewEvent);
};

wxDECLARE_EVENT(imEVT_IMAGE_VIEW_CLOSED, imImageViewEvent);

class imImageView : public PhothecaView {
public:
    // Result codes of the close event.
    enum { RESULT_INSERT = 0, RESULT_SKIP = 1, RESULT_CANCEL = 2 };

    // `target` null: normal mode. The target is not owned.
    explicit imImageView(wxEvtHandler* target = nullptr);
    ~imImageView() override;

    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    void OnChangeFilename() override;
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    // A one-image printout of the document's picture, placed by the page
    // setup stored in the configuration; owned by the caller. Null without
    // an editor document.
    wxPrintout* OnCreatePrintout() override;
    bool HasSelection() const override { return false; }

    // Stores the suffix (" [" + zoom label + "]") and retitles the frame.
    // A picture without a file (a scan, an acquired picture under review)
    // is named as the document framework names an untitled document
    // ("unnamed"), the name its save question uses too.
    void SetTitleSuffix(const wxString& suffix);
    const wxString& GetTitleSuffix() const { return m_titleSuffix; }

    bool IsReporting() const { return m_reporting; }
    imImageChildFrame* GetImageFrame() const;

    // The frame title for a document name and a suffix: base name, ".",
    // extension, suffix.
    static wxString MakeTitle(const wxString& name, const wxString& suffix);

    wxString m_titleSuffix;
    // Set by the frame's reporting buttons before it closes itself.
    int m_result = RESULT_CANCEL;

private:
    void ReenableFrames();

    wxWeakRef<wxEvtHandler> m_target;
    bool m_reporting;
    bool m_framesDisabled = false;

    wxDECLARE_DYNAMIC_CLASS(imImageView);
};

// Enables or disables the frames of every view of every document.
void EnableViewFrames(bool enable);

#endif  // EDITOR_IMAGE_VIEW_H
