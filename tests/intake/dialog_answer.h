// Dialog steps of the intake tests that drive the program's commands: a hook
// that plays the user's part for every modal dialog, and a button click.
#ifndef TESTS_INTAKE_DIALOG_ANSWER_H
#define TESTS_INTAKE_DIALOG_ANSWER_H

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <functional>
#include <utility>

namespace intaketest {

// While it lives, every modal dialog is answered by `act` instead of being
// shown; what `act` returns is the dialog's result.
class DialogAnswer : public wxModalDialogHook {
public:
    explicit DialogAnswer(std::function<int(wxDialog*)> act) : m_act(std::move(act)) { Register(); }
    ~DialogAnswer() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override { return m_act(dialog); }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> m_act;
};

// Clicks the button `id` of `dialog` as the user would.
inline void Click(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

}  // namespace intaketest

#endif  // TESTS_INTAKE_DIALOG_ANSWER_H
