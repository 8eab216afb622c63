// A modal-dialog expectation for wxTEST_DIALOG that answers with a function:
//   wxTEST_DIALOG(dialog.ShowModal(),
//                 ExpectDialog<wxTextEntryDialog>([](wxTextEntryDialog* d) {
//                     d->SetValue("x");
//                     return wxID_OK;
//                 }));
#ifndef TESTS_BROWSER_DIALOG_EXPECT_H
#define TESTS_BROWSER_DIALOG_EXPECT_H

#include <wx/testing.h>

#include <functional>

namespace lvtest {

template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T*)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_answer(dialog); }

private:
    std::function<int(T*)> m_answer;
};

}  // namespace lvtest

#endif  // TESTS_BROWSER_DIALOG_EXPECT_H
