// ImageSetChildFrame: the clipboard commands. Copy puts the selected entries
// on the clipboard as their file list (and, for one entry, its picture) with
// the program's marker; the entries themselves are named by the clipboard
// state of the application object, recorded only when the clipboard took the
// data, and matched to the clipboard by a token in the marker.
#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/clipboard_watch.h"
#include "browser/frame_command_state.h"
#include "browser/image_info_data_object.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

wxString ImageSetChildFrame::s_clipboardToken;

namespace {

// Unique within the machine and the session: process id, time and a count.
wxString MakeClipboardToken() {
    static unsigned long counter = 0;
    return wxString::Format("%lu:%lld:%lu", wxGetProcessId(),
                            static_cast<long long>(wxGetUTCTimeMillis().GetValue()), ++counter);
}

}  // namespace

bool ImageSetChildFrame::ClipboardOffers(ClipboardNeed need) {
    // Never a question to the clipboard here: update-UI asks this, and a
    // synchronous question runs a loop of its own.
    return ClipboardWatchOffers(need);
}

void ImageSetChildFrame::OnCopy(wxCommandEvent& /*event*/) {
    if (m_imageSet == nullptr || GetSelection().empty()) return;
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || clipboard->IsOpened() || !clipboard->Open()) return;
    wxYield();
    wxYield();
    wxBusyCursor busy;
    // The selection as it stands after the yields.
    const wxArrayLong ids = GetSelection();
    const wxString token = MakeClipboardToken();
    const bool placed =
        !ids.empty() && clipboard->SetData(new ImageInfoDataObject(m_imageSet, &ids, true, token));
    clipboard->Close();
    if (!placed) {
        // The clipboard state keeps naming the last copy the clipboard took.
        if (!ids.empty()) wxLogError(_("Unable to place data on clipboard!"));
        return;
    }
    s_clipboardToken = token;
    if (PhothecaApp* app = GetApplication()) {
        app->m_clipboardPhotheca = m_imageSet->GetPhotheca();
        app->m_clipboardIds = ids;
    }
}

void ImageSetChildFrame::OnClearClipboard(wxCommandEvent& /*event*/) {
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || clipboard->IsOpened() || !clipboard->Open()) return;
    clipboard->Clear();
    clipboard->Close();
}

void ImageSetChildFrame::InsertFiles(const wxArrayString& files) {
    if (files.empty() || m_readOnly) return;
    if (FrameInsertFilesAction insert = ImageSetFrameActions().InsertFiles()) insert(*this, files);
}

void ImageSetChildFrame::OnPaste(wxCommandEvent& /*event*/) {
    if (m_readOnly) return;
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || clipboard->IsOpened() || !clipboard->Open()) return;
    const wxDataFormat markerFormat(kImageInfoFormatName);
    const bool markerOffered = clipboard->IsSupported(markerFormat);
    wxString token;
    if (markerOffered) {
        wxCustomDataObject marker(markerFormat);
        if (clipboard->GetData(marker)) token = ImageInfoDataObject::TokenOf(marker);
    }
    wxArrayString files;
    if (clipboard->IsSupported(wxDF_FILENAME)) {
        wxFileDataObject list;
        if (clipboard->GetData(list)) files = list.GetFilenames();
    }
    clipboard->Close();
    PhothecaApp* app = GetApplication();
    ptPhotheca* source = app != nullptr ? app->m_clipboardPhotheca : nullptr;
    switch (DecidePaste(markerOffered, token, s_clipboardToken, source != nullptr, files.size())) {
        case PasteSource::Entries: {
            InsertImagesFromPhotheca(source, app->m_clipboardIds, false);
            if (PhothecaDocument* document = GetPhothecaDocument())
                document->NotifyViews(HINT_ENTRIES_CHANGED);
            break;
        }
        case PasteSource::Files:
            InsertFiles(files);
            break;
        case PasteSource::Nothing:
            break;
    }
}

void ImageSetChildFrame::InsertImagesFromPhotheca(ptPhotheca* source, const wxArrayLong& ids,
                                                  bool move) {
    ptImageSet* set = m_imageSetWindow != nullptr ? m_imageSetWindow->GetImageSet() : m_imageSet;
    ptPhotheca* target = set != nullptr ? set->GetPhotheca() : nullptr;
    if (target == nullptr || source == nullptr || ids.empty() || m_readOnly) return;
    CopyImagesOptions options;
    options.move = move;
    options.onlyCategory = m_imageSetWindow != nullptr ? m_imageSetWindow->GetCategoryKey() : -1;
    options.showProgress = true;
    options.progressParent = this;
    const CopyImagesResult result = target->CopyImagesFrom(source, ids, options);
    for (const auto& failure : result.failures) wxLogError("%s", failure.message);
    // This frame shows its new entries at once; the other views follow the
    // change notice of the caller as their auto-refresh setting says.
    if (ImageSetView* view = GetImageSetView()) view->Requery();
    RefreshAll();
}

wxDragResult ImageSetChildFrame::InsertDroppedImages(wxDragResult proposed) {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_dragPhotheca == nullptr || app->m_dragIds.empty() || m_readOnly)
        return wxDragNone;
    InsertImagesFromPhotheca(app->m_dragPhotheca, app->m_dragIds, app->m_dragMove);
    if (PhothecaDocument* document = GetPhothecaDocument())
        document->NotifyViews(HINT_ENTRIES_CHANGED);
    Activate();
    if (app->m_dragMove) app->m_dropDone = true;
    return proposed;
}
