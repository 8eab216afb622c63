// The standard button row with a dialog's own buttons: they follow Help at the
// left, the stock buttons keep their places at the right, and the OK and
// Cancel labels can be the dialog's own; the same row serves a dialog of
// another base.
#include "foundation/smart_dialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kOwnA = wxID_HIGHEST + 1;
constexpr int kOwnB = wxID_HIGHEST + 2;

}  // namespace

TEST(SmartDialogButtonRow, OwnButtonsFollowHelpAndLabelsAreTheDialogs) {
    struct Case {
        bool plainDialog;
        std::vector<kvExtraButton> extra;
        wxString cancelLabel;
        wxString shownCancel;
    };
    const Case cases[] = {
        {false, {{kOwnA, "&Defaults"}}, "", "Cancel"},
        {false, {{kOwnA, "&Load Query"}, {kOwnB, "&Save Query"}}, "Cancel Insert", "Cancel Insert"},
        {true, {{kOwnA, "Restore Defaults"}}, "", "Cancel"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<wxDialog> dialog;
        if (c.plainDialog)
            dialog = std::make_unique<wxDialog>(nullptr, wxID_ANY, "row");
        else
            dialog = std::make_unique<kvSmartDialog>(nullptr, wxID_ANY, "row");
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(kvSmartDialog::CreateButtonRow(dialog.get(), kvBUTTONS_HELP_OK_CANCEL, c.extra,
                                                c.cancelLabel),
                 wxSizerFlags().Expand().Border());
        dialog->SetSizer(top);
        dialog->SetClientSize(600, 80);
        dialog->Layout();
        wxWindow* help = dialog->FindWindow(wxID_HELP);
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        ASSERT_TRUE(help != nullptr && ok != nullptr && cancel != nullptr);
        EXPECT_EQ(cancel->GetLabel(), c.shownCancel);
        EXPECT_EQ(ok->GetLabel(), "Ok");
        EXPECT_EQ(dialog->GetDefaultItem(), ok);
        EXPECT_EQ(dialog->GetEscapeId(), wxID_CANCEL);
        int left = help->GetRect().GetRight();
        for (const kvExtraButton& own : c.extra) {
            wxWindow* button = dialog->FindWindow(own.id);
            ASSERT_NE(button, nullptr) << own.label;
            EXPECT_EQ(button->GetLabel(), own.label);
            EXPECT_GT(button->GetPosition().x, left) << own.label << ": after Help, in order";
            left = button->GetRect().GetRight();
        }
        // The gap stays between the dialog's buttons and the stock ones.
        EXPECT_GT(std::min(ok->GetPosition().x, cancel->GetPosition().x), left + 20);
    }
}
