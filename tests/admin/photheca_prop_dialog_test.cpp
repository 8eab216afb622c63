// The Photheca properties dialog and its user, password and custom field
// dialogs, driven through their events over real catalogs.
#include "admin/photheca_prop_dialog.h"

#include "admin/custom_field_dialog.h"
#include "admin/user_dialogs.h"
#include "foundation/small_widgets.h"

#include "admin_fixture.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <memory>

using namespace admintest;

namespace {

// The text fields of a dialog, in creation order.
std::vector<wxTextCtrl*> Fields(wxWindow* window) {
    // The walk is depth first: a child comes before its own descendants, and a panel's fields
    // stand where the panel stands among its siblings. The tests pick fields by index, so moving a
    // field in a dialog's construction changes what an index means here.
    std::vector<wxTextCtrl*> fields;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) fields.push_back(text);
        for (wxTextCtrl* inner : Fields(child)) fields.push_back(inner);
    }
    return fields;
}

// Gives null when the window holds no text field, so callers assert on the result before typing
// into it.
wxTextCtrl* FindChildText(wxWindow* window) {
    std::vector<wxTextCtrl*> fields = Fields(window);
    return fields.empty() ? nullptr : fields.front();
}

// Walks the same way as Fields. In the user dialog the indices used below are 0 for Admin, 1 for
// Read and 2 for Write.
std::vector<wxCheckBox*> Checks(wxWindow* window) {
    std::vector<wxCheckBox*> boxes;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* box = dynamic_cast<wxCheckBox*>(child)) boxes.push_back(box);
        for (wxCheckBox* inner : Checks(child)) boxes.push_back(inner);
    }
    return boxes;
}

}  // namespace

// Every row starts with a fresh UserInfo and dialog, so a refusal cannot colour the next case. The
// dialog is never shown: InitDialog loads the controls and Press plays the button. A wxDialog's
// return code starts at 0, so 0 after Ok means that the dialog refused to close.
TEST(UserDialogs, NewUserNeedsANameAndMatchingPasswords) {
    const struct {
        const char* name;
        const char* password;
        const char* confirmation;
        const char* error;  // "" when accepted
    } cases[] = {
        {"", "pw", "pw", "Username cannot be empty!"},
        {"   ", "pw", "pw", "Username cannot be empty!"},
        {"ann", "pw", "pW", "Passwords do not match!"},
        {"ann", "", "", ""},
        {"ann  ", "secret", "secret", ""},
    };
    for (const auto& c : cases) {
        UserInfo user;
        UserDialog dialog(nullptr, &user, true, true);
        dialog.InitDialog();
        std::vector<wxTextCtrl*> fields = Fields(&dialog);
        // Asserted rather than expected, because the lines below index the vector up to 2.
        ASSERT_EQ(3u, fields.size());
        EXPECT_TRUE(fields[1]->GetWindowStyle() & wxTE_PASSWORD);
        fields[0]->SetValue(c.name);
        fields[1]->SetValue(c.password);
        fields[2]->SetValue(c.confirmation);
        Checks(&dialog)[0]->SetValue(true);  // Admin
        Checks(&dialog)[2]->SetValue(true);  // Write
        // The capture begins after the controls are filled, so what it holds comes from pressing
        // Ok.
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        if (*c.error != 0) {
            EXPECT_EQ(0, dialog.GetReturnCode()) << c.error;
            EXPECT_TRUE(log.Mentions(c.error)) << c.error;
            // A refusal must leave the caller's UserInfo as it was, with neither the name nor the
            // password half written.
            EXPECT_EQ("", user.name);
            EXPECT_FALSE(user.passwordChanged);
        } else {
            EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
            // Both accepted rows end as "ann": the trailing blanks of "ann  " are trimmed. The "
            // " row shows the same trimming from the other side, since blanks alone count as an
            // empty name.
            EXPECT_EQ("ann", user.name);
            EXPECT_EQ(c.password, user.password);
            EXPECT_TRUE(user.passwordChanged);
            // Read was not ticked, so the exact comparison also proves that no permission comes
            // along uninvited.
            EXPECT_EQ(PERM_ADMIN | PERM_WRITE, user.perms);
        }
    }
    // Edit mode shows no password field and rewrites only the three bits.
    UserInfo admin("Administrator", PERM_ALL);
    UserDialog edit(nullptr, &admin, false, false);
    edit.InitDialog();
    EXPECT_TRUE(Fields(&edit).empty());
    // The Admin box is greyed for this user, yet the Admin bit must survive Ok, as the comparison
    // below checks.
    EXPECT_FALSE(Checks(&edit)[0]->IsEnabled());
    Press(&edit, wxID_OK);
    EXPECT_EQ(PERM_ADMIN | PERM_READ | PERM_WRITE, admin.perms);
    EXPECT_FALSE(admin.passwordChanged);
}

TEST(UserDialogs, ChangingOnesOwnPasswordChecksTheCurrentOneThroughTheCatalog) {
    Catalog c(SQL);
    ASSERT_TRUE(c.photheca->SetUserPassword("Administrator", "old"));
    UserInfo user("Administrator", PERM_ALL);
    // Both passes share one UserInfo, so the order matters: "wrong" must run first, while
    // passwordChanged is still false. After "old" the flag stays set, and a later refusal could
    // not be told from an acceptance.
    for (const char* current : {"wrong", "old"}) {
        ChangePasswordDialog dialog(nullptr, &user, c.photheca.get(), true);
        dialog.InitDialog();
        std::vector<wxTextCtrl*> fields = Fields(&dialog);
        ASSERT_EQ(3u, fields.size());
        fields[0]->SetValue(current);
        fields[1]->SetValue("new");
        fields[2]->SetValue("new");
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        const bool right = std::string(current) == "old";
        EXPECT_EQ(right ? wxID_OK : 0, dialog.GetReturnCode()) << current;
        EXPECT_EQ(right, user.passwordChanged);
        EXPECT_EQ(!right, log.Mentions("The current password is not correct!"));
    }
    EXPECT_EQ("new", user.password);
    // The dialog only leaves the new password in the UserInfo. The catalog is asked while checking
    // the current password but is not written, so "old" still opens the account.
    EXPECT_TRUE(c.photheca->CheckUserPassword("Administrator", "old")) << "nothing stored yet";
}

// A refusal typed from the keyboard gives the keyboard back to the field at
// fault, its text selected: what is typed next replaces it.
TEST(UserDialogs, RefusedPasswordGivesTheKeyboardToTheFieldAtFault) {
    Catalog c(SQL);
    ASSERT_TRUE(c.photheca->SetUserPassword("Administrator", "old"));
    // The fault member is an index into Fields: 0 is the current password, 2 the confirmation. In
    // the second row the current password is right and "new" meets "newer", so the confirmation is
    // the field to mend.
    const struct {
        const char* current;
        const char* confirmation;
        size_t fault;
        const char* error;
    } cases[] = {{"wrong", "new", 0, "The current password is not correct!"},
                 {"old", "newer", 2, "Passwords do not match!"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.error);
        UserInfo user("Administrator", PERM_ALL);
        ChangePasswordDialog dialog(nullptr, &user, c.photheca.get(), true);
        dialog.Show();
        // Without a window manager a click would give the dialog the X
        // keyboard; raising it does the same.
        dialog.Raise();
        std::vector<wxTextCtrl*> fields = Fields(&dialog);
        ASSERT_EQ(3u, fields.size());
        // Simulated keys go to whichever window has the focus, so nothing may be typed before the
        // first field has it. The loop stops as soon as that holds and gives up after 100 rounds,
        // where the assertion reports it.
        for (int n = 0; n < 100 && wxWindow::FindFocus() != fields[0]; ++n) lvtest::Pump(4);
        ASSERT_EQ(wxWindow::FindFocus(), fields[0]);
        lvtest::LogCapture log;
        wxUIActionSimulator sim;
        sim.Text(k.current);
        // Tab has to lead from the current password to the new one and on to the confirmation, so
        // the typing also relies on the dialog's tab order.
        sim.Char(WXK_TAB);
        sim.Text("new");
        sim.Char(WXK_TAB);
        sim.Text(k.confirmation);
        sim.Char(WXK_RETURN);
        for (int n = 0; n < 100 && !log.Mentions(k.error); ++n) lvtest::Pump(4);
        ASSERT_TRUE(log.Mentions(k.error));
        // One more round after the message gives the focus change time to arrive before it is
        // read.
        lvtest::Pump(4);
        EXPECT_EQ(wxWindow::FindFocus(), fields[k.fault]);
        // A single key tells selected text from a mere focus: with "wrong" selected the field
        // becomes "x", otherwise the old text would still be there beside the new letter and the
        // wait below would run out.
        sim.Text("x");
        for (int n = 0; n < 100 && fields[k.fault]->GetValue() != "x"; ++n) lvtest::Pump(4);
        EXPECT_EQ(fields[k.fault]->GetValue(), "x");
        EXPECT_FALSE(user.passwordChanged);
    }
}

TEST(CustomFieldDialogTest, NumberOptionsComposeTheRTypeAndKeepChoicesPending) {
    Catalog c(XBASE);
    // Id 0 marks a field that is not stored yet. It gives the dialog its "New" title and is still
    // 0 after Ok, so the dialog hands out no id of its own.
    CustomFieldDef def(0, "", "A100", CUSTOM_FIELD_STRING, 999);
    wxArrayString choices;
    CustomFieldDialog dialog(nullptr, &def, &choices);
    EXPECT_EQ("New Custom Field", dialog.GetTitle());
    dialog.InitDialog();
    Fields(&dialog)[0]->SetValue("Rating");
    auto* type = Find<wxComboBox>(&dialog, ID_FIELD_TYPE);
    // SetSelection sends no event in wxWidgets, so the dialog has to take the type from the
    // control itself when Ok is pressed.
    type->SetSelection(CUSTOM_FIELD_NUMBER);
    dialog.GetNumberMaxLength()->SetValue("10");
    dialog.GetDecimals()->SetValue("2");
    dialog.GetMinValue()->SetValue("1");
    dialog.GetMaxValue()->SetValue("5");
    Press(&dialog, wxID_OK);
    ASSERT_EQ(wxID_OK, dialog.GetReturnCode());
    EXPECT_EQ("Rating", def.GetDescription());
    EXPECT_EQ(CUSTOM_FIELD_NUMBER, def.GetType());
    // The length of 10 counts the whole number: 7 integer digits, the point and 2 decimals. The
    // range follows the comma, the limits written with six decimals and parted by a blank.
    EXPECT_EQ("7I.DD,1.000000 5.000000", def.GetRType());
    EXPECT_EQ(0, def.GetId());

    // A String List: the choices go to the caller's list, not the catalog.
    CustomFieldDef list(c.attr[F_PLACE], "Place", "A30", CUSTOM_FIELD_STRING_LIST, 4);
    wxArrayString listChoices;
    listChoices.Add("Oslo");
    CustomFieldDialog second(nullptr, &list, &listChoices);
    second.InitDialog();
    // A field that is already stored keeps its type; only a new one may choose it.
    EXPECT_FALSE(Find<wxComboBox>(&second, ID_FIELD_TYPE)->IsEnabled());
    // The script answers the modal prompt that Add opens: it fills in the text, and the value it
    // returns stands for the button pressed.
    DialogScript answer([](wxDialog* d) {
        dynamic_cast<wxTextEntryDialog*>(d)->SetValue("Tromso");
        return int(wxID_OK);
    });
    Press(&second, ID_FIELD_STRING_ADD);
    Press(&second, wxID_OK);
    ASSERT_EQ(2u, listChoices.GetCount());
    EXPECT_EQ("Tromso", listChoices[1]);
    // GetCustomFieldChoices hands over an array that the caller must delete, hence the unique_ptr.
    // The field dialog's own Ok has been pressed by now and the catalog still lacks "Tromso":
    // storing it is left to whoever owns the list.
    std::unique_ptr<wxArrayString> stored(c.photheca->GetCustomFieldChoices(c.attr[F_PLACE]));
    EXPECT_EQ(wxNOT_FOUND, stored->Index("Tromso")) << "nothing reaches the catalog before Ok";
}

// Min Value and Max Value are checked at Ok as numbers written with a
// point, also on the hidden Number panel: a decimal comma is answered with
// how to write the number, anything else by the number check.
TEST(CustomFieldDialogTest, RangeFieldsAreCheckedAtOk) {
    // The third row sets a text type, so its Min Value sits on a panel that does not apply, and it
    // is refused all the same. "1000000000" is a well-formed number and fails on its size instead.
    const struct {
        int type;
        const char* min;
        const char* max;
        const char* error;  // "" when accepted
    } cases[] = {
        {CUSTOM_FIELD_NUMBER, "1,5", "3", "Enter the values with a decimal point, such as 1.5"},
        {CUSTOM_FIELD_NUMBER, "1", "2,5", "Enter the values with a decimal point, such as 1.5"},
        {CUSTOM_FIELD_STRING, "1,5", "", "Enter the values with a decimal point, such as 1.5"},
        {CUSTOM_FIELD_NUMBER, "1.2.3", "5", "Invalid numeric format"},
        {CUSTOM_FIELD_NUMBER, "1000000000", "", "Number must be between"},
        {CUSTOM_FIELD_NUMBER, "-1.5", "3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " " + c.max);
        CustomFieldDef def(0, "", "A100", CUSTOM_FIELD_STRING, 999);
        wxArrayString choices;
        CustomFieldDialog dialog(nullptr, &def, &choices);
        dialog.InitDialog();
        Find<wxComboBox>(&dialog, ID_FIELD_TYPE)->SetSelection(c.type);
        dialog.GetMinValue()->SetValue(c.min);
        dialog.GetMaxValue()->SetValue(c.max);
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        if (*c.error != 0) {
            EXPECT_EQ(0, dialog.GetReturnCode());
            EXPECT_TRUE(log.Mentions(c.error)) << log.Text();
            EXPECT_EQ("A100", def.GetRType()) << "a refused Ok changed the field";
        } else {
            ASSERT_EQ(wxID_OK, dialog.GetReturnCode()) << log.Text();
            // Length and decimals were left as the dialog opened them, which gives ten integer
            // digits and no decimal part: "10I" where the length of 10 with 2 decimals gave
            // "7I.DD".
            EXPECT_EQ("10I,-1.500000 3.000000", def.GetRType());
        }
    }
}

TEST(PhothecaPropDialogTest, XBaseCatalogEditsCategoriesAndApplies) {
    Catalog c(XBASE);
    PhothecaPropDialog dialog(nullptr, c.photheca.get());
    dialog.InitDialog();
    EXPECT_EQ("Photheca Properties:  test.phb", dialog.GetTitle());
    // Pages are addressed by position, counted from 0: 2 is the categories, 3 the saved queries
    // and 4 the users. Inserting a page shifts these numbers throughout the tests.
    kvRecurNotebook* book = dialog.GetNotebook();
    EXPECT_TRUE(book->GetPage(0)->IsEnabled());
    EXPECT_TRUE(book->GetPage(2)->IsEnabled());
    EXPECT_FALSE(book->GetPage(4)->IsEnabled()) << "XBase has no users";
    auto* list = Find<wxListBox>(&dialog, ID_CATEGORY_LIST);
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ("alpha", list->GetString(0));

    // Remove and Edit follow the selection.
    wxUpdateUIEvent update(ID_CATEGORY_REMOVE);
    dialog.GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetSetEnabled() && !update.GetEnabled());

    // Add: a name another entry has in other letter case is asked for again.
    std::vector<wxString> answers = {"CHARLIE", "  ", "Delta"};
    // The index runs on across both Adds: the first takes "CHARLIE" and the blanks, the second
    // "Delta". Once the answers run out the script cancels, so an unexpected extra prompt ends
    // instead of repeating for ever.
    size_t asked = 0;
    lvtest::LogCapture log;
    {
        DialogScript script([&](wxDialog* d) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
            if (entry == nullptr || asked >= answers.size()) return int(wxID_CANCEL);
            entry->SetValue(answers[asked++]);
            return int(wxID_OK);
        });
        Press(&dialog, ID_CATEGORY_ADD);  // CHARLIE refused, then blanks end it
        Press(&dialog, ID_CATEGORY_ADD);  // Delta
    }
    EXPECT_TRUE(log.Mentions("Category 'CHARLIE' already exists!"));
    ASSERT_EQ(4u, list->GetCount());
    EXPECT_EQ("Delta", list->GetString(3));
    list->SetSelection(0);
    Press(&dialog, ID_CATEGORY_REMOVE);
    // The entry after the removed one moves up and takes the selection, so Remove can be pressed
    // again without choosing anew.
    EXPECT_EQ(0, list->GetSelection());

    Press(&dialog, wxID_OK);
    ASSERT_EQ(wxID_OK, dialog.GetReturnCode());
    // GetCategoryId gives -1 for a name the catalog does not have. Both edits were pending in the
    // list until Ok wrote them.
    EXPECT_EQ(-1, c.photheca->GetCategoryId("alpha"));
    EXPECT_GT(c.photheca->GetCategoryId("Delta"), 0);
}

// The users grid from the keyboard: Down and Up move the highlighted row
// with the cell cursor (the row Edit and Change Password act on), and Return
// presses Ok.
TEST(PhothecaPropDialogTest, UsersGridKeepsTheHighlightOnTheCursorRowAndReturnPressesOk) {
    Catalog c(SQL);
    ASSERT_TRUE(c.photheca->AddUser("clerk", "c"));
    ASSERT_TRUE(c.photheca->AddUser("intern", "i"));
    PhothecaPropDialog dialog(nullptr, c.photheca.get());
    dialog.Show();
    // Without a window manager a click would give the dialog the X
    // keyboard; raising it does the same.
    dialog.Raise();
    for (int n = 0; n < 100 && wxWindow::FindFocus() == nullptr; ++n) lvtest::Pump(4);
    dialog.GetNotebook()->SetSelection(4);
    auto* grid = Find<wxGrid>(&dialog, ID_USER_GRID);
    // The two users added above and the built-in Administrator.
    ASSERT_EQ(3, grid->GetNumberRows());
    for (int n = 0; n < 100 && !grid->IsShownOnScreen(); ++n) lvtest::Pump(4);
    lvtest::Pump(4);
    // wxGrid draws its cells in a child window, and that window takes the keys. This is also why
    // inGrid climbs from the focused window through its parents instead of comparing it with the
    // grid directly.
    grid->GetGridWindow()->SetFocus();
    auto inGrid = [grid] {
        for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent())
            if (w == grid) return true;
        return false;
    };
    for (int n = 0; n < 100 && !inGrid(); ++n) lvtest::Pump(4);
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_TRUE(inGrid()) << "the keyboard is in "
                          << (focus != nullptr ? wxString(focus->GetClassInfo()->GetClassName())
                                               : wxString("no window"));
    wxUIActionSimulator sim;
    // The cursor starts in row 0, so the keys lead to rows 1, 2 and back to 1. Going up as well as
    // down shows that the highlight follows in both directions.
    const struct {
        int key;
        int row;
    } steps[] = {{WXK_DOWN, 1}, {WXK_DOWN, 2}, {WXK_UP, 1}};
    for (const auto& step : steps) {
        sim.Char(step.key);
        for (int n = 0; n < 100 && grid->GetGridCursorRow() != step.row; ++n) lvtest::Pump(4);
        // The wait above watches the cursor; this extra round lets the highlight catch up before
        // it is read.
        lvtest::Pump(4);
        EXPECT_EQ(grid->GetGridCursorRow(), step.row);
        const wxArrayInt selected = grid->GetSelectedRows();
        // Exactly one row may be selected. A highlight left behind on the old row would make it
        // two.
        EXPECT_TRUE(selected.size() == 1 && selected[0] == step.row)
            << selected.size() << " rows highlighted after the key to row " << step.row;
    }
    // Cleared first, so that the code the loop waits for can only come from the Return key.
    dialog.SetReturnCode(0);
    sim.Char(WXK_RETURN);
    for (int n = 0; n < 100 && dialog.GetReturnCode() == 0; ++n) lvtest::Pump(4);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
}

TEST(PhothecaPropDialogTest, SqlUsersPageAddsProtectsAndRefusesLockOut) {
    Catalog c(SQL);
    ASSERT_TRUE(c.photheca->AddUser("boss", "b"));
    ASSERT_TRUE(c.photheca->SetUserPerms("boss", PERM_ALL));
    // The session belongs to "boss", an ordinary user with full rights. That makes it possible to
    // remove the logged-in user below, which the protected Administrator would not allow.
    ASSERT_TRUE(c.photheca->LoginUser("boss", "b"));
    PhothecaPropDialog dialog(nullptr, c.photheca.get());
    dialog.InitDialog();
    EXPECT_TRUE(dialog.GetNotebook()->GetPage(4)->IsEnabled());
    auto* grid = Find<wxGrid>(&dialog, ID_USER_GRID);
    ASSERT_EQ(2, grid->GetNumberRows());
    EXPECT_EQ("Administrator", grid->GetCellValue(0, 0));
    EXPECT_EQ("Y", grid->GetCellValue(0, 1));

    // The Administrator cannot be removed.
    grid->SetGridCursor(0, 0);
    Press(&dialog, ID_USER_REMOVE);
    EXPECT_EQ(2, grid->GetNumberRows());

    // A new user; a second one of the same name is refused.
    int shown = 0;
    {
        // The script fills the real user dialog and presses its Ok, so the dialog's own checks
        // run, and then passes on the code they led to. "CLERK" is refused as the same name in
        // other letter case; if the prompt comes back, the third showing cancels it.
        DialogScript script([&](wxDialog* d) {
            ++shown;
            if (shown > 2) return int(wxID_CANCEL);
            std::vector<wxTextCtrl*> fields = Fields(d);
            fields[0]->SetValue(shown == 1 ? "clerk" : "CLERK");
            Checks(d)[1]->SetValue(true);  // Read
            Press(d, wxID_OK);
            return d->GetReturnCode();
        });
        Press(&dialog, ID_USER_ADD);
        Press(&dialog, ID_USER_ADD);
    }
    ASSERT_EQ(3, grid->GetNumberRows());
    // Column 0 is the name, 1 Admin and 2 Read. Only Read was ticked, hence "N" and then "Y".
    EXPECT_EQ("clerk", grid->GetCellValue(2, 0));
    EXPECT_EQ("N", grid->GetCellValue(2, 1));
    EXPECT_EQ("Y", grid->GetCellValue(2, 2));

    // Removing oneself is refused at Ok, with nothing written and the dialog open.
    grid->SetGridCursor(1, 0);
    ASSERT_EQ("boss", grid->GetCellValue(1, 0));
    Press(&dialog, ID_USER_REMOVE);
    lvtest::LogCapture log;
    Press(&dialog, wxID_OK);
    EXPECT_EQ(0, dialog.GetReturnCode());
    EXPECT_TRUE(log.Mentions("logged in as"));
    wxArrayString users;
    c.photheca->GetUsers(users);
    // The counts agree but the users differ: the catalog still holds Administrator and boss, while
    // the grid shows Administrator and the pending clerk.
    EXPECT_EQ(2u, users.GetCount()) << "clerk was not added either";
    EXPECT_EQ(2, grid->GetNumberRows()) << "the pending state stays";
}

TEST(PhothecaPropDialogTest, RemovingAStoredFieldIsConfirmedAtOkWithItsName) {
    Catalog c(SQL);
    // The field must hold a value at the start, or its being empty at the end would prove nothing.
    ASSERT_EQ("Title 1", c.Value(c.ids[0], F_TITLE));
    PhothecaPropDialog dialog(nullptr, c.photheca.get());
    dialog.InitDialog();
    auto* list = Find<wxListBox>(&dialog, ID_FIELD_LIST);
    ASSERT_NE(nullptr, list);
    list->SetSelection(F_TITLE);
    Press(&dialog, ID_FIELD_REMOVE);
    wxString asked;
    // The script captures the answer by reference, so the same script says No to the first Ok and
    // Yes to the second.
    int answer = wxID_NO;
    {
        DialogScript script([&](wxDialog* d) {
            auto* message = dynamic_cast<wxMessageDialog*>(d);
            if (message == nullptr) return int(wxID_CANCEL);
            asked = message->GetMessage();
            return answer;
        });
        // "No": the dialog stays open and nothing is written.
        Press(&dialog, wxID_OK);
        EXPECT_EQ(0, dialog.GetReturnCode());
        EXPECT_TRUE(asked.Contains("Title")) << asked;
        // The question names the field being removed and no field that stays.
        EXPECT_FALSE(asked.Contains("Rating")) << asked;
        EXPECT_EQ("Title 1", c.Value(c.ids[0], F_TITLE));
        // "Yes": applied.
        asked.clear();
        answer = wxID_YES;
        Press(&dialog, wxID_OK);
        EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
        EXPECT_FALSE(asked.empty());
    }
    std::unique_ptr<CustomFieldDefArray> fields(c.photheca->GetCustomFields());
    for (size_t i = 0; i < fields->GetCount(); ++i)
        EXPECT_NE(c.attr[F_TITLE], (*fields)[i].GetId());
    // Removing the definition takes the photo's stored value with it.
    EXPECT_EQ("", c.Value(c.ids[0], F_TITLE));

    // Nothing removed: no question.
    PhothecaPropDialog again(nullptr, c.photheca.get());
    again.InitDialog();
    int shown = 0;
    {
        DialogScript script([&](wxDialog*) {
            ++shown;
            // Answering No makes a stray question show twice: in the count, and in the dialog
            // staying open.
            return int(wxID_NO);
        });
        Press(&again, wxID_OK);
    }
    EXPECT_EQ(0, shown);
    EXPECT_EQ(wxID_OK, again.GetReturnCode());
}

namespace {

// Lets each modal dialog run and, once it is on the screen, plays `steps`
// (real input; the steps must end the dialog). Each call gets the dialog and
// its number, counted from 1.
class LetRun : public lvtest::DialogScript {
public:
    // The hook runs before the dialog's own loop starts, so it cannot type yet. It starts a
    // one-shot timer and returns wxID_NONE, which lets ShowModal go on; 300 ms later the timer
    // fires inside the modal loop and plays the steps.
    explicit LetRun(std::function<void(wxDialog*, int)> steps)
        : DialogScript([this, steps = std::move(steps)](wxDialog* dialog) {
              const int number = ++shown;
              auto* timer = new wxTimer;
              timer->Bind(wxEVT_TIMER, [steps, dialog, number, timer](wxTimerEvent&) {
                  timer->Stop();
                  steps(dialog, number);
                  // A failed ASSERT inside the steps returns from them early and leaves the dialog
                  // open. Ending it here keeps the modal loop from waiting for ever.
                  if (dialog->IsModal() && ::testing::Test::HasFailure())
                      dialog->EndModal(wxID_CANCEL);
                  // The timer is still running its handler at this point, so its deletion is put
                  // off until the handler has returned.
                  dialog->CallAfter([timer] { delete timer; });
              });
              timer->StartOnce(300);
              return static_cast<int>(wxID_NONE);
          }) {}
    int shown = 0;
};

// Shows `dialog` modelessly and waits until it is drawn.
void ShowAndSettle(wxDialog& dialog) {
    dialog.Show();
    dialog.Raise();
    // A fixed wait of at least 200 ms, 20 rounds of 10, with events handled in each round.
    for (int i = 0; i < 20; ++i) {
        Pump();
        wxMilliSleep(10);
    }
}

}  // namespace

TEST(PhothecaPropDialogTest, AWriterWithoutAdminLeavesWithOkAndTheDefinitionPagesAreOff) {
    Catalog c(SQL);
    ASSERT_TRUE(c.photheca->AddUser("clerk", "c"));
    ASSERT_TRUE(c.photheca->SetUserPerms("clerk", PERM_READ | PERM_WRITE));
    ASSERT_TRUE(c.photheca->LoginUser("clerk", "c"));
    const std::string before = SqliteRows(c.path, "select catid, desc from catdef order by 1");
    // Without rows to compare, the equality at the end would hold for nothing.
    ASSERT_NE("", before);

    lvtest::LogCapture log;
    PhothecaPropDialog dialog(nullptr, c.photheca.get());
    ShowAndSettle(dialog);
    kvRecurNotebook* book = dialog.GetNotebook();
    EXPECT_FALSE(book->GetPage(2)->IsEnabled()) << "categories need Admin in the storage";
    EXPECT_FALSE(book->GetPage(3)->IsEnabled()) << "saved queries need Admin in the storage";
    EXPECT_TRUE(book->GetPage(4)->IsEnabled());
    Click(dialog.FindWindow(wxID_OK));
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(before, SqliteRows(c.path, "select catid, desc from catdef order by 1"));
}

TEST(PhothecaPropDialogTest, AQueryAddedAndRemovedIsNotDeletedAndARefusedNameStaysTyped) {
    Catalog c(SQL);
    ASSERT_TRUE(c.photheca->SaveQuery(SavedQuery("Old", QueryConditionList())));
    lvtest::LogCapture log;
    // The callback takes the place of the query editor and accepts at once, so the name prompt is
    // the one dialog that LetRun meets.
    PhothecaPropDialog dialog(
        nullptr, c.photheca.get(),
        [](wxWindow*, SavedQuery&, ptPhotheca*, const wxString&, const wxString&) { return true; });
    ShowAndSettle(dialog);
    dialog.GetNotebook()->SetSelection(3);
    Pump();
    auto* list = Find<wxListBox>(&dialog, ID_QUERY_LIST);
    ASSERT_EQ(1u, list->GetCount());

    // The starting text differs from anything typed, so a second prompt that never came can be
    // told from one that opened empty.
    wxString secondPrompt = "(not shown)";
    {
        LetRun run([&](wxDialog* prompt, int number) {
            auto* field = FindChildText(prompt);
            ASSERT_NE(nullptr, field);
            if (number == 1) {
                Type(field, "old", true);  // refused: "Old" is listed
                return;
            }
            secondPrompt = field->GetValue();
            field->SetFocus();
            wxUIActionSimulator sim;
            // The refused name is still in the field. Selecting it all lets "Fresh" replace "old"
            // rather than join it.
            sim.Char('a', wxMOD_CONTROL);
            Pump();
            Type(field, "Fresh", true);
        });
        Click(dialog.FindWindow(ID_QUERY_ADD));
        EXPECT_EQ(2, run.shown);
    }
    EXPECT_TRUE(log.Mentions("A query named 'old' already exists!"));
    EXPECT_EQ("old", secondPrompt) << "the refused name is kept for mending";
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_EQ("Fresh", list->GetString(1));

    // Removed again before Ok: nothing is queued for a query never stored.
    list->SetFocus();
    Pump();
    wxUIActionSimulator sim;
    // End moves to the last entry, row 1, which is the "Fresh" just added.
    sim.Char(WXK_END);
    Pump();
    ASSERT_EQ(1, list->GetSelection());
    Click(dialog.FindWindow(ID_QUERY_REMOVE));
    ASSERT_EQ(1u, list->GetCount());
    // The refusal of "old" is still in the log and would fail the check for errors below.
    log.Clear();
    Click(dialog.FindWindow(wxID_OK));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
    EXPECT_EQ("Old\n", SqliteRows(c.path, "select desc from query order by 1"));
}

TEST(PhothecaPropDialogTest, EachCategoryAddStartsEmpty) {
    Catalog c(SQL);
    lvtest::LogCapture log;
    PhothecaPropDialog dialog(nullptr, c.photheca.get());
    ShowAndSettle(dialog);
    dialog.GetNotebook()->SetSelection(2);
    Pump();
    auto* list = Find<wxListBox>(&dialog, ID_CATEGORY_LIST);
    const unsigned before = list->GetCount();

    // Two Adds with real typing: the second prompt must not offer the first name.
    std::vector<wxString> offered;
    const char* names[] = {"Zebra", "Yak"};
    {
        LetRun run([&](wxDialog* prompt, int number) {
            auto* field = FindChildText(prompt);
            ASSERT_NE(nullptr, field);
            offered.push_back(field->GetValue());
            // Two prompts are expected. A third would mean that a name was refused, and cancelling
            // it lets the count report that instead of leaving the prompt open.
            if (number <= 2)
                Type(field, names[number - 1], true);
            else
                prompt->EndModal(wxID_CANCEL);
        });
        Click(dialog.FindWindow(ID_CATEGORY_ADD));
        Click(dialog.FindWindow(ID_CATEGORY_ADD));
        EXPECT_EQ(2, run.shown) << "no name was refused";
    }
    ASSERT_EQ(2u, offered.size());
    EXPECT_EQ("", offered[0]);
    EXPECT_EQ("", offered[1]) << "the second Add opened with the first one's name";
    EXPECT_FALSE(log.Mentions("already exists")) << log.Errors().front();
    ASSERT_EQ(before + 2, list->GetCount());
    // New names go to the end in the order they were added, not by alphabet: "Zebra" is at index
    // before and "Yak" at before + 1.
    EXPECT_EQ("Yak", list->GetString(before + 1));

    Click(dialog.FindWindow(wxID_OK));
    EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
    // The filter leaves out the categories the catalog came with, and the sorting makes the result
    // independent of the order of adding.
    EXPECT_EQ(
        "Yak\nZebra\n",
        SqliteRows(c.path, "select desc from catdef where desc in ('Zebra', 'Yak') order by 1"));
}
