// The editor view and its close event. See image_view.h.
#include "editor/image_view.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "editor/catalog_image_document.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_printout.h"

#include <wx/filename.h>
#include <wx/mdi.h>

// Links an editor document to its MDI child frame. OnCreate builds the frame and hands it the
// document's picture, OnUpdate hands it over again after a change, and OnClose cuts the links
// between frame, document and view before the window goes. When a target was given, OnCreate also
// disables the other frames and OnClose queues an event with the picture and m_result. The
// m_framesDisabled flag records that the frames are still disabled, and both OnClose and the
// destructor undo that through ReenableFrames.
wxIMPLEMENT_CLASS(imImageViewEvent, wxEvent);
wxDEFINE_EVENT(imEVT_IMAGE_VIEW_CLOSED, imImageViewEvent);

imImageViewEvent::imImageViewEvent(wxEventType type, const imImage& image, int result)
    : wxEvent(-1, type), m_image(image), m_result(result) {}

// Clone relies on this copy: AddPendingEvent queues a clone, so the picture and the result have to
// be carried over here.
imImageViewEvent::imImageViewEvent(const imImageViewEvent& other)
    : wxEvent(other), m_image(other.m_image), m_result(other.m_result) {}

imImageViewEvent::~imImageViewEvent() = default;

// Sets the state directly and keeps no count of calls, so one enabling call undoes any number of
// disabling ones. Views that have no frame yet are passed over.
void EnableViewFrames(bool enable) {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_docManager == nullptr) return;
    for (wxDocument* document : app->m_docManager->GetDocumentsVector())
        for (wxView* view : document->GetViewsVector())
            if (wxWindow* frame = view->GetFrame()) frame->Enable(enable);
}

wxIMPLEMENT_DYNAMIC_CLASS(imImageView, PhothecaView);

imImageView::imImageView(wxEvtHandler* target) : m_target(target), m_reporting(target != nullptr) {}

imImageView::~imImageView() {
    // Covers a view that is deleted without OnClose having got as far as enabling the frames.
    ReenableFrames();
}

void imImageView::ReenableFrames() {
    // The flag makes a second call harmless, so OnClose and the destructor can both call this.
    if (!m_framesDisabled) return;
    m_framesDisabled = false;
    EnableViewFrames(true);
}

imImageChildFrame* imImageView::GetImageFrame() const {
    return wxDynamicCast(GetFrame(), imImageChildFrame);
}

void imImageView::OnDraw(wxDC* /*dc*/) {}

wxPrintout* imImageView::OnCreatePrintout() {
    auto* document = wxDynamicCast(GetDocument(), imImageDocument);
    if (document == nullptr) return nullptr;
    return imCreateImagePrintout(document->GetImage());
}

bool imImageView::OnCreate(wxDocument* doc, long /*flags*/) {
    auto* document = wxDynamicCast(doc, imImageDocument);
    if (document == nullptr) return false;
    PhothecaApp* app = GetApplication();
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxMDIParentFrame);
    if (parent == nullptr) return false;
    long style = wxDEFAULT_FRAME_STYLE;
    if (app != nullptr && app->m_docManager != nullptr) {
        wxView* current = app->m_docManager->GetCurrentView();
        // The new frame opens maximised when the current view's frame is, so opening an editor
        // keeps the window layout.
        if (current != nullptr && current != this) {
            auto* frame = wxDynamicCast(current->GetFrame(), wxTopLevelWindow);
            if (frame != nullptr && frame->IsMaximized()) style |= wxMAXIMIZE;
        }
    }
    // This must come before the new frame is made and set: this view's GetFrame() is still null
    // here, so its own frame is not disabled with the others.
    if (m_reporting) {
        EnableViewFrames(false);
        m_framesDisabled = true;
    }
    auto* frame = new imImageChildFrame(doc, this, imImage(), parent, doc->GetDocumentName(),
                                        wxDefaultPosition, wxDefaultSize, m_reporting, style);
    SetFrame(frame);
    const imImage image = document->GetImage();
    // A document that has no picture yet leaves the frame empty; OnUpdate fills and shows it once
    // the picture arrives.
    if (image.Ok()) {
        frame->SetImage(image, true);
        frame->Show(true);
    }
    return true;
}

void imImageView::OnUpdate(wxView* /*sender*/, wxObject* /*hint*/) {
    auto* document = wxDynamicCast(GetDocument(), imImageDocument);
    imImageChildFrame* frame = GetImageFrame();
    if (frame != nullptr && document != nullptr) {
        frame->SetImage(document->GetImage(), true);
        frame->Show(true);
    }
    // With the modified flag cleared, the Close call in OnClose has no reason to ask about saving.
    if (m_reporting && GetDocument() != nullptr) GetDocument()->Modify(false);
}

// Drops the directory: "photos/cat.jpg" with the suffix " [50%]" becomes "cat.jpg [50%]".
wxString imImageView::MakeTitle(const wxString& name, const wxString& suffix) {
    wxString base, ext;
    wxFileName::SplitPath(name, nullptr, &base, &ext);
    return base + "." + ext + suffix;
}

void imImageView::OnChangeFilename() {
    wxWindow* frame = GetFrame();
    wxDocument* document = GetDocument();
    if (frame == nullptr || document == nullptr) return;
    wxString name = document->GetFilename();
    if (auto* catalogImage = dynamic_cast<PhothecaImageDocument*>(document)) {
        if (name.empty()) name = catalogImage->GetImageName();
    }
    // Split as a path, no name at all would read "." before the zoom.
    if (name.empty()) {
        frame->SetLabel(document->GetUserReadableName() + m_titleSuffix);
        return;
    }
    frame->SetLabel(MakeTitle(name, m_titleSuffix));
}

void imImageView::SetTitleSuffix(const wxString& suffix) {
    m_titleSuffix = suffix;
    OnChangeFilename();
}

bool imImageView::OnClose(bool deleteWindow) {
    auto* document = wxDynamicCast(GetDocument(), imImageDocument);
    // Taken before Close, because closing a wxDocument deletes its contents and the event still
    // needs the picture.
    const imImage image = document != nullptr ? document->GetImage() : imImage();
    // A refused close returns before anything has changed: the other frames stay disabled and no
    // event is queued.
    if (GetDocument() != nullptr && !GetDocument()->Close()) return false;
    Activate(false);
    if (wxWindow* window = GetFrame()) {
        if (auto* frame = wxDynamicCast(window, wxDocMDIChildFrame)) frame->SetDocument(nullptr);
        if (m_reporting) {
            ReenableFrames();
            if (wxEvtHandler* target = m_target.get()) {
                // A local event is enough, since AddPendingEvent queues its own clone.
                imImageViewEvent event(imEVT_IMAGE_VIEW_CLOSED, image, m_result);
                target->AddPendingEvent(event);
            }
        }
        if (deleteWindow) {
            // The frame's pointer to this view is cleared before Destroy, so the frame cannot
            // reach the view while it is going down. Without deleteWindow the window is left to
            // the caller.
            if (auto* frame = wxDynamicCast(window, wxDocMDIChildFrame)) frame->SetView(nullptr);
            window->Destroy();
            SetFrame(nullptr);
        }
    }
    return true;
}
