// The editor's undo history. See undo_history.h.
#include "editor/undo_history.h"

#include "app/application.h"
#include "editor/edit_progress.h"
#include "editor/image_document.h"

#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

namespace {

// Runs image edits as cancellable commands and keeps them in per-document histories that draw on
// one common byte account. Do computes a new picture and keeps the old one; Store then asks the
// command for its size, drops old steps to make room and charges the account. Do has to come
// before Store: without a before-image GetSize is 0 and nothing would be charged. Both variables
// here are shared by the histories of all documents.
std::uint64_t g_undoMemoryUsed = 0;
bool g_commandRunning = false;

wxString UndoMessageCaption() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_appTitle : wxString();
}

}  // namespace

wxIMPLEMENT_ABSTRACT_CLASS(imImageDocCmd, wxCommand);

imImageDocCmd::imImageDocCmd(imImageDocument* document, const wxString& name)
    : wxCommand(true, name), m_document(document) {}

imImageDocCmd::~imImageDocCmd() = default;

bool imImageDocCmd::IsRunning() {
    return g_commandRunning;
}

bool imImageDocCmd::Do() {
    if (g_commandRunning || m_document == nullptr) return false;
    g_commandRunning = true;
    auto* progress =
        new imEditProgress(m_document->GetDocumentWindow(), UndoMessageCaption(), wxString(),
                           wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    imImage::SetMonitor(progress);
    imImage result = Apply();
    const bool aborted = progress->Aborted();
    imImage::SetMonitor(nullptr);
    // Cleared before the result is judged, so that a cancelled or failed command does not block
    // the ones after it.
    g_commandRunning = false;
    if (aborted) return false;
    if (!result.Ok()) {
        wxLogError("%s - %s", result.GetErrorReason(), result.GetErrorDescription());
        return false;
    }
    const imImage before = m_document->GetImage();
    if (m_beforeImage != before) m_beforeImage = before;
    m_document->SetImage(result, false);
    return true;
}

bool imImageDocCmd::Undo() {
    if (!m_beforeImage.Ok() || m_document == nullptr) return false;
    m_document->SetImage(m_beforeImage, false);
    return true;
}

std::uint64_t imImageDocCmd::GetSize() const {
    if (!m_beforeImage.Ok()) return 0;
    const int frames = m_beforeImage.GetFrameCount();
    // Widened before the multiplication, so the product is 64-bit: 3 frames of 1,000,000,000 bytes
    // give 3,000,000,000, too much for a 32-bit int. A frame count below 1 counts as one.
    return static_cast<std::uint64_t>(m_beforeImage.GetMemorySize()) *
           static_cast<std::uint64_t>(frames > 1 ? frames : 1);
}

imImageCommandProcessor::imImageCommandProcessor() : wxCommandProcessor(-1) {}

imImageCommandProcessor::~imImageCommandProcessor() {
    // The base destructor reaches only its own ClearCommands, which knows nothing of charges, so
    // the commands have to go while this class's override still applies.
    ClearCommands();
}

std::uint64_t imImageCommandProcessor::GetUndoMemoryUsed() {
    return g_undoMemoryUsed;
}

void imImageCommandProcessor::Remove(wxList::compatibility_iterator node) {
    auto* command = static_cast<wxCommand*>(node->GetData());
    if (auto* image = wxDynamicCast(command, imImageDocCmd)) {
        g_undoMemoryUsed -= image->m_charge;
        image->m_charge = 0;
    }
    // Both iterators are checked before the node is erased; one left behind would point to freed
    // memory.
    if (m_currentCommand && m_currentCommand == node)
        m_currentCommand = wxList::compatibility_iterator();
    if (m_lastSavedCommand && m_lastSavedCommand == node)
        m_lastSavedCommand = wxList::compatibility_iterator();
    delete command;
    m_commands.Erase(node);
}

void imImageCommandProcessor::ClearCommands() {
    while (wxList::compatibility_iterator node = m_commands.GetFirst()) Remove(node);
    m_currentCommand = wxList::compatibility_iterator();
    m_lastSavedCommand = wxList::compatibility_iterator();
}

void imImageCommandProcessor::Store(wxCommand* command) {
    m_refused = false;
    if (command == nullptr) return;
    auto* image = wxDynamicCast(command, imImageDocCmd);
    const std::uint64_t limit = UndoMemoryLimit;
    const std::uint64_t size = image != nullptr ? image->GetSize() : 0;
    if (image != nullptr && limit != 0) {
        // Example: limit 100, used 60, of which this history's steps hold 30 and 20, size 50. 110
        // is over the limit, so the 30 goes; 80 fits and the step is stored.
        while (!m_commands.IsEmpty() && g_undoMemoryUsed + size > limit)
            Remove(m_commands.GetFirst());
        if (g_undoMemoryUsed + size >= limit) {
            // The edit stays in the picture. The steps left before it would
            // no longer lead to the picture shown, so they go too.
            m_refused = true;
            delete command;
            ClearCommands();
            SetMenuStrings();
            wxLogWarning(
                _("This edit takes more memory than the undo history may hold: it "
                  "cannot be undone, and the earlier steps of this picture were "
                  "forgotten."));
            return;
        }
    }
    // Without a current step the history is empty, was undone completely, or lost its current step
    // to the loop above. What remains then is redo steps, which the new edit makes obsolete.
    if (!m_currentCommand) {
        ClearCommands();
    } else {
        while (wxList::compatibility_iterator next = m_currentCommand->GetNext()) Remove(next);
    }
    m_commands.Append(command);
    m_currentCommand = m_commands.GetLast();
    if (image != nullptr) {
        image->m_charge = size;
        g_undoMemoryUsed += size;
    }
    SetMenuStrings();
}
