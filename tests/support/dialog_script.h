// The modal-dialog script every test binary answers dialogs with: while it
// lives, each dialog shown modally is handed to an answer instead of the
// user. An answer gets the dialog and returns the id ShowModal is to return
// at once, or wxID_NONE to let the dialog run (the answer then typically
// posts what it does with CallAfter, and the posted steps end the dialog).
//
// Answers are taken in order from a queue (Add, AddNext); a script made with
// one answer gives that answer to every dialog instead. A dialog with no
// answer left fails the test and is cancelled, unless the unanswered rule
// (SetUnanswered) gives it a result.
//
// Before its answer, every dialog the program lays out itself (not the
// toolkit's message boxes, file and folder choosers, colour, font and print
// dialogs) is shown for a moment and measured by the layout check
// (layout_check.h); each fault fails the test.
//
// GUI binaries only; the script is used on the main thread.
#ifndef TESTS_SUPPORT_DIALOG_SCRIPT_H
#define TESTS_SUPPORT_DIALOG_SCRIPT_H

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace lvtest {

class DialogScript : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;

    // Answers from the queue.
    DialogScript();
    // Answers every dialog with `every`; a wxID_NONE from it lets the dialog
    // run unless `noneCancels`, when it cancels the dialog instead.
    explicit DialogScript(Answer every, bool noneCancels = false);
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void Add(Answer answer);
    // Puts `answer` before the answers waiting: for a dialog that a dialog
    // being answered opens.
    void AddNext(Answer answer);
    size_t Left() const { return m_answers.size(); }
    void Clear() { m_answers.clear(); }
    // What a dialog with no answer left gets: the rule's id, or (wxID_NONE
    // from the rule, or no rule) a test failure and wxID_CANCEL.
    void SetUnanswered(Answer rule) { m_unanswered = std::move(rule); }
    // Lets a dialog with no answer left run as it would for the user (for
    // tests that answer dialogs by other means once they are shown).
    void LetUnansweredRun(bool on) { m_letUnansweredRun = on; }
    // Whether dialogs go through the layout check before their answer (on
    // by default).
    void CheckLayout(bool on) { m_checkLayout = on; }

    // Titles (or message texts for message boxes) of the dialogs answered.
    const std::vector<std::string>& Seen() const { return m_seen; }
    // How many dialogs were answered.
    int Shown() const { return static_cast<int>(m_seen.size()); }

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::deque<Answer> m_answers;
    Answer m_every;
    bool m_noneCancels = false;
    Answer m_unanswered;
    bool m_letUnansweredRun = false;
    bool m_checkLayout = true;
    std::vector<std::string> m_seen;
    // Dialogs let run, once for every Enter not yet matched by its Exit: a
    // file chooser enters twice (its own ShowModal, then its base class's).
    std::vector<wxDialog*> m_running;
};

// Shows `dialog` (not modally) for a moment, runs the layout check over it
// and hides it again; each fault fails the current test. Dialogs the toolkit
// lays out are left alone.
void CheckDialogLayout(wxDialog* dialog);

// The layout check over a shown top-level window: each fault fails the
// current test.
void CheckWindowLayout(wxWindow* window);

// Clicks the button `id` of `window` (a dialog or a panel in it) as the
// button does when the user presses it.
void PressButton(wxWindow* window, int id);

}  // namespace lvtest

#endif  // TESTS_SUPPORT_DIALOG_SCRIPT_H
