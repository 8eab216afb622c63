// Dialog steps of the intake tests that drive the program's commands: a hook
// that plays the user's part for every modal dialog, and a button click.
#ifndef TESTS_INTAKE_DIALOG_ANSWER_H
#define TESTS_INTAKE_DIALOG_ANSWER_H

#include "dialog_script.h"

namespace intaketest {

// While it lives, every modal dialog is answered by `act` instead of being
// shown; what `act` returns is the dialog's result.
using DialogAnswer = lvtest::DialogScript;

// Clicks the button `id` of `dialog` as the user would.
inline void Click(wxWindow* dialog, int id) {
    lvtest::PressButton(dialog, id);
}

}  // namespace intaketest

#endif  // TESTS_INTAKE_DIALOG_ANSWER_H
