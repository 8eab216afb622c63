// The modal-dialog script and the layout check of answered dialogs. See
// dialog_script.h.
#include "dialog_script.h"

#include "layout_check.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <iterator>

namespace lvtest {
namespace {

// Dialogs the toolkit lays out (or builds only inside ShowModal).
bool ToolkitDialog(wxDialog* dialog) {
    return dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
           dynamic_cast<wxFileDialogBase*>(dialog) != nullptr ||
           dynamic_cast<wxDirDialogBase*>(dialog) != nullptr ||
           dynamic_cast<wxColourDialog*>(dialog) != nullptr ||
           dynamic_cast<wxFontDialogBase*>(dialog) != nullptr ||
           dynamic_cast<wxPrintDialogBase*>(dialog) != nullptr ||
           dynamic_cast<wxPageSetupDialogBase*>(dialog) != nullptr;
}

// GTK's file chooser reads its folder in the background and then updates its
// file list from an idle call. An answered chooser is destroyed without being
// shown, often before that call, which then works on a destroyed list and GTK
// prints a critical message; a user never answers that fast. The reading is
// let end first: events are handled until none has been waiting for a few
// rounds (a few milliseconds for a test's small folders).
void LetFolderReadingEnd(wxDialog* dialog) {
    if (dynamic_cast<wxFileDialogBase*>(dialog) == nullptr &&
        dynamic_cast<wxDirDialogBase*>(dialog) == nullptr)
        return;
    const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
    for (int quiet = 0; quiet < 4 && wxGetLocalTimeMillis() < deadline;) {
        Pump(1);
        quiet = wxTheApp->Pending() ? 0 : quiet + 1;
    }
}

std::string Described(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) return box->GetMessage().utf8_string();
    return dialog->GetTitle().utf8_string();
}

}  // namespace

void CheckWindowLayout(wxWindow* window) {
    for (const std::string& problem : LayoutProblems(window)) ADD_FAILURE() << problem;
}

void CheckDialogLayout(wxDialog* dialog) {
    if (dialog == nullptr || ToolkitDialog(dialog)) return;
    const bool wasShown = dialog->IsShown();
    if (!wasShown) {
        dialog->Show();
        Pump(3);
    }
    CheckWindowLayout(dialog);
    if (!wasShown) dialog->Hide();
}

void PressButton(wxWindow* window, int id) {
    wxWindow* button = window->FindWindow(id);
    ASSERT_NE(nullptr, button) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

DialogScript::DialogScript() {
    Register();
}

DialogScript::DialogScript(Answer every, bool noneCancels)
    : m_every(std::move(every)), m_noneCancels(noneCancels) {
    Register();
}

DialogScript::~DialogScript() {
    Unregister();
}

void DialogScript::Add(Answer answer) {
    m_answers.push_back(std::move(answer));
}

void DialogScript::AddNext(Answer answer) {
    m_answers.push_front(std::move(answer));
}

int DialogScript::Enter(wxDialog* dialog) {
    // The second Enter of a dialog that its answer lets run.
    if (std::find(m_running.begin(), m_running.end(), dialog) != m_running.end()) {
        m_running.push_back(dialog);
        return wxID_NONE;
    }
    Answer answer;
    if (m_every) {
        answer = m_every;
    } else if (!m_answers.empty()) {
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    } else {
        const int id = m_unanswered ? m_unanswered(dialog) : wxID_NONE;
        if (id != wxID_NONE) return id;
        m_seen.push_back(Described(dialog));
        if (m_letUnansweredRun) {
            m_running.push_back(dialog);
            return wxID_NONE;
        }
        ADD_FAILURE() << "unexpected dialog: " << m_seen.back();
        return wxID_CANCEL;
    }
    m_seen.push_back(Described(dialog));
    if (m_checkLayout) CheckDialogLayout(dialog);
    int id = answer(dialog);
    if (id == wxID_NONE && m_noneCancels) id = wxID_CANCEL;
    // A dialog let run is shown and answered through its controls.
    if (id != wxID_NONE) LetFolderReadingEnd(dialog);
    if (id == wxID_NONE) m_running.push_back(dialog);
    return id;
}

void DialogScript::Exit(wxDialog* dialog) {
    const auto last = std::find(m_running.rbegin(), m_running.rend(), dialog);
    if (last != m_running.rend()) m_running.erase(std::next(last).base());
}

}  // namespace lvtest
