// The image-set frame's own commands over real catalogs: sorting from the
// menu and the sort box with the sort restored by the next frame, find over
// the shown order, new views through the document, the category commands
// with the tree and the memberships, and the view colours and select fields
// dialogs driven through their events.
#include "admin/image_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "admin/thumbnail_size_dialog.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "app/update_hint.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/frame_command_state.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "browser/query_dialog.h"
#include "browser/select_fields_dialog.h"
#include "browser/slide_show.h"
#include "browser/view_colours_dialog.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/vocabulary.h"

#include "catalog_fixture.h"
#include "command_output.h"
#include "dialog_expect.h"
#include "frame_fixture.h"
#include "screen_helpers.h"
#include "toolkit_messages.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>

namespace lvtest {
namespace {

// Opens one catalog per test in the test's folder and offers the lookups that several tests share.
// The layout tests further down derive from it to reuse them.
class FrameCommandsTest : public BrowserTest {
protected:
    // The storage kind picks the file extension. The path is handed out for tests that open the
    // same file again, and it is set before the frame is made. The result can be null, so callers
    // assert it first.
    ImageSetChildFrame* OpenNew(Storage kind, int count, std::string* path = nullptr) {
        const std::string file = Folder() + (kind == Storage::XBase ? "/cmd.phb" : "/cmd.phx");
        if (path != nullptr) *path = file;
        return MakeAndOpen(kind, count, file);
    }

    // A frame without a sort box gives an empty text, so a comparison with an entry's name fails
    // as an expectation instead of through a null pointer.
    static wxString BoxText(ImageSetChildFrame* frame) {
        return frame->GetSortBox() != nullptr ? frame->GetSortBox()->GetStringSelection()
                                              : wxString();
    }

    // Returns the image-set views in the document's own order, leaving out views of another type.
    // The tests rely on that order when they take views[1] as the view opened last.
    static std::vector<ImageSetView*> Views(ImageSetChildFrame* frame) {
        std::vector<ImageSetView*> views;
        for (wxView* view : frame->GetDocument()->GetViewsVector())
            if (auto* v = dynamic_cast<ImageSetView*>(view)) views.push_back(v);
        return views;
    }
};

TEST_F(FrameCommandsTest, SortCommandsMoveTheBoxStoreTheSortAndANewFrameStartsWithIt) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 6);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetSortBox(), nullptr);
    // Fixed entries first, then the general fields, all untranslated.
    EXPECT_EQ(frame->GetSortBox()->GetString(0), "{None}");
    EXPECT_EQ(frame->GetSortBox()->GetString(1), "{Category}");
    EXPECT_EQ(frame->GetSortBox()->GetString(2), "ID");
    // Then one entry per custom field of the catalog.
    std::unique_ptr<CustomFieldDefArray> custom(frame->GetPhotheca()->GetCustomFields());
    // 14 is the two fixed entries plus twelve general fields. The array belongs to the test, hence
    // the unique_ptr, and a null one counts as no custom fields.
    EXPECT_EQ(frame->GetSortBox()->GetCount(), 14u + (custom ? custom->GetCount() : 0u));

    // The offset from ID_SORT_GENERAL_FIRST is the field number, so + 1 must come back as kind 1
    // with field 1.
    Command(frame, ID_SORT_GENERAL_FIRST + 1);  // Filename
    EXPECT_EQ(frame->GetImageSet()->GetSortKind(), 1);
    EXPECT_EQ(frame->GetImageSet()->GetSortField(), 1);
    EXPECT_EQ(BoxText(frame), "Filename");
    // The default -1 is not a sort kind, so a value that was not stored cannot pass as one that
    // was.
    EXPECT_EQ(frame->ReadLong("/ImageSetChildFrame/LastSortType", -1), 1);
    EXPECT_EQ(frame->ReadLong("/ImageSetChildFrame/LastSortId", -1), 1);
    // This joins the live frame to the pure rule: the frame's own state has to tick the command
    // just used.
    EXPECT_TRUE(DecideCommandState(ID_SORT_GENERAL_FIRST + 1, frame->GetCommandState()).checked);

    // Datasize descending is not offered; Width sorts (all equal) and Not
    // Sorted keeps the order it had.
    const wxArrayLong before = frame->GetShownIds();
    Command(frame, ID_SORT_NONE);
    EXPECT_EQ(BoxText(frame), "{None}");
    // The ids were noted after the Filename sort, so equality shows that dropping the sort does
    // not reshuffle the entries.
    EXPECT_EQ(frame->GetShownIds(), before);
    EXPECT_EQ(frame->ReadLong("/ImageSetChildFrame/LastSortType", -1), 0);

    // Choosing in the box: the combo-box event sorts.
    frame->GetSortBox()->SetSelection(1);
    // SetSelection called from code sends no event, so the one a user's choice would send is built
    // by hand. Index 1 is {Category}, which is sort kind 3.
    wxCommandEvent chosen(wxEVT_COMBOBOX, ID_SORT_BOX);
    chosen.SetEventObject(frame->GetSortBox());
    chosen.SetInt(1);
    frame->GetSortBox()->ProcessWindowEvent(chosen);
    EXPECT_EQ(frame->GetImageSet()->GetSortKind(), 3);
    EXPECT_EQ(frame->ReadLong("/ImageSetChildFrame/LastSortType", -1), 3);

    // A custom field sort asks for the field; Cancel keeps the sort.
    wxTEST_DIALOG(
        Command(frame, ID_SORT_CUSTOM),
        ExpectDialog<wxSingleChoiceDialog>([](wxSingleChoiceDialog*) { return wxID_CANCEL; }));
    // The kind is still 3 and not 2, so the command may not touch the sort until a field has been
    // chosen.
    EXPECT_EQ(frame->GetImageSet()->GetSortKind(), 3);

    // The next frame over the same Photheca starts with the stored sort.
    Command(frame, ID_SORT_GENERAL_FIRST + 7);  // Datasize
    Command(frame, ID_NEW_VIEW_ALL);
    Pump();
    const std::vector<ImageSetView*> views = Views(frame);
    ASSERT_EQ(views.size(), 2u);
    ImageSetChildFrame* second = views[1]->GetImageSetFrame();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetImageSet()->GetSortKind(), 1);
    // Kind 1 with field 7 is what the first frame was given last. The earlier sorts by Filename
    // and Category must have been overwritten in the settings.
    EXPECT_EQ(second->GetImageSet()->GetSortField(), 7);
    EXPECT_EQ(BoxText(second), "Datasize");
    EXPECT_EQ(views[1]->GetImageSetName(), "All Images");
}

TEST_F(FrameCommandsTest, FindStepsThroughTheShownOrderAndWrapsAfterTellingTheEnd) {
    ImageSetChildFrame* frame = OpenNew(Storage::Sql, 8);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetShownIds().size(), 8u);
    // Entries 2 and 6 (file names ending in 2.jpg / 6.jpg: positions 1, 5).
    SavedQuery query;
    // No file name can end in both texts, so finding positions 1 and 5 shows that either condition
    // is enough for a match.
    query.Add(new QueryCondition(0, QUERY_KIND_GENERAL, QUERY_OP_ENDS_WITH, QUERY_FIELD_FILENAME,
                                 "2.jpg"));
    query.Add(new QueryCondition(1, QUERY_KIND_GENERAL, QUERY_OP_ENDS_WITH, QUERY_FIELD_FILENAME,
                                 "6.jpg"));
    // The second argument is the position to start from. From 2 the match at 1 is passed over and
    // 5 comes back. From 6 no match is left, and the entry count, 8, stands for "not found", as it
    // does for a start far beyond the end.
    EXPECT_EQ(frame->FindNextMatch(query, 0), 1);
    EXPECT_EQ(frame->FindNextMatch(query, 2), 5);
    EXPECT_EQ(frame->FindNextMatch(query, 6), 8);
    EXPECT_EQ(frame->FindNextMatch(query, 99), 8);

    // Before the first search the find position is past the end, so Find
    // starts at position 0.
    EXPECT_EQ(frame->GetFindPosition(), 8);
    // The expectation answers in place of a shown dialog, so the query is put into the dialog and
    // the OK button event sent by hand. That lets the dialog's own OK handling run before the
    // command reads the query.
    wxTEST_DIALOG(Command(frame, ID_FIND), ExpectDialog<QueryDialog>([&query](QueryDialog* d) {
                      d->ShowQuery(query);
                      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                      d->ProcessWindowEvent(ok);
                      return wxID_OK;
                  }));
    EXPECT_EQ(frame->GetFindPosition(), 1);
    EXPECT_EQ(frame->GetImageSetWindow()->GetCurrent(), 1);
    // No dialog this time: the stored query is used again, from the position after 1, and reaches
    // 5.
    Command(frame, ID_FIND_AGAIN);
    EXPECT_EQ(frame->GetFindPosition(), 5);
    // Nothing matches after 5, so the user is told and the position becomes 8, the same
    // past-the-end value as before the first search.
    wxTEST_DIALOG(Command(frame, ID_FIND_AGAIN), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(frame->GetFindPosition(), 8);
    // From 8 the search starts over at position 0 and finds 1.
    Command(frame, ID_FIND_AGAIN);
    EXPECT_EQ(frame->GetFindPosition(), 1);
}

// Tools > Slide Show: the show fills exactly the display it is on and the
// keys reach it at once, pressed on the keyboard.
TEST_F(FrameCommandsTest, TheSlideShowFillsTheDisplayExactlyAndTakesTheKeys) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 3);
    ASSERT_NE(frame, nullptr);
    // The command is off without a selection, so all three entries are selected. That makes 2 the
    // last position of the show.
    frame->GetImageSetWindow()->SetSelection(frame->GetShownIds(), 0);
    // This queued answer serves the first dialog the command opens. Later dialogs fall through to
    // the Cancel set below.
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_OK); });
    // The entries have no files: the locator that asks for each is cancelled.
    m_dialogs.LetUnansweredRun(false);
    m_dialogs.SetUnanswered([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    Command(frame, ID_SLIDE_SHOW);
    // An answer left over would mean that the command had opened no dialog at all.
    ASSERT_EQ(m_dialogs.Left(), 0u);
    // The command does not hand its frame back, so it is searched for among the top-level windows.
    SlideShowFrame* show = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<SlideShowFrame*>(window)) show = found;
    ASSERT_NE(show, nullptr);
    Pump(20);
    ToolkitMessageCheck quiet("the slide show's keys");
    // GetGeometry is the whole display, including space a panel or task bar takes up, and the
    // comparison covers position as well as size.
    EXPECT_EQ(show->GetRect(), wxDisplay(static_cast<wxWindow*>(show)).GetGeometry());
    // Simulated keys go to the focused window, so the key checks below depend on the canvas having
    // the focus already.
    EXPECT_EQ(wxWindow::FindFocus(), show->GetCanvas());
    wxUIActionSimulator().Char(WXK_END);
    Pump(10);
    EXPECT_EQ(show->GetPosition(), 2) << "End did not reach the show";
    // The show may delete itself once it is closed. The weak reference turns null then, whereas
    // the plain pointer would dangle.
    wxWeakRef<SlideShowFrame> shown(show);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    // Closing takes a few event rounds. The loop stops as soon as the frame is hidden or gone and
    // gives up after 50 rounds.
    for (int n = 0; n < 50 && shown && shown->IsShown(); ++n) Pump(2);
    EXPECT_FALSE(shown && shown->IsShown()) << "Escape did not end the show";
}

TEST_F(FrameCommandsTest, NewViewFromTheSelectionShowsExactlyTheSelectedEntries) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 5);
    ASSERT_NE(frame, nullptr);
    wxArrayLong picked;
    // Position 3 is picked before position 1, against the shown order, so the comparison below
    // also checks that the new view keeps the order of the picked list.
    picked.push_back(frame->GetShownIds()[3]);
    picked.push_back(frame->GetShownIds()[1]);
    frame->GetImageSetWindow()->SetSelection(picked, 0);
    Command(frame, ID_NEW_VIEW_SELECTION);
    Pump();
    const std::vector<ImageSetView*> views = Views(frame);
    ASSERT_EQ(views.size(), 2u);
    // Without a query the view stands for a fixed list of ids, so a re-query has nothing to
    // compute anew for it.
    EXPECT_FALSE(views[1]->HasQuery());
    ImageSetChildFrame* second = views[1]->GetImageSetFrame();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetShownIds(), picked);
    // A re-query notice reaches both views through the document; the
    // selection view keeps its ids.
    PhothecaUpdateHint hint(HINT_REQUERY);
    // The null sender means that no view is left out of the notice.
    frame->GetDocument()->UpdateAllViews(nullptr, &hint);
    Pump();
    EXPECT_EQ(second->GetShownIds(), picked);
}

TEST_F(FrameCommandsTest, CategoriesAreAddedRenamedAndRemovedWithTreeAndMemberships) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 4);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    // Makes an expectation that types the given name and confirms. The text is captured by value
    // because the dialog opens after this call has returned.
    auto answer = [](const wxString& text) {
        return ExpectDialog<wxTextEntryDialog>([text](wxTextEntryDialog* d) {
            d->SetValue(text);
            return wxID_OK;
        });
    };
    wxTEST_DIALOG(Command(frame, ID_ADD_CATEGORY), answer("beta  "));
    Pump();
    // Added second but expected first in the tree, so the order checked below cannot be the order
    // of creation.
    wxTEST_DIALOG(Command(frame, ID_ADD_CATEGORY), answer(" Alpha"));
    Pump();
    EXPECT_NE(catalog->GetCategoryId("beta"), -1);    // trailing blanks go
    EXPECT_NE(catalog->GetCategoryId(" Alpha"), -1);  // leading ones stay
    // An existing name: the error, then the dialog again (cancelled).
    {
        LogCapture log(LogCapture::PassOn::Yes);
        // The expectations are used in turn. The first enters the taken name, the second meets the
        // dialog that comes back after the error and cancels it, which ends the command.
        wxTEST_DIALOG(
            Command(frame, ID_ADD_CATEGORY), answer("beta"),
            ExpectDialog<wxTextEntryDialog>([](wxTextEntryDialog*) { return wxID_CANCEL; }));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "Category 'beta' already exists!");
    }
    // The tree, sorted without regard to case, under the root.
    ASSERT_TRUE(frame->GetCategoryTree()->GetRootItem().IsOk());
    // The cookie carries the position of the walk from GetFirstChild to GetNextChild, so both
    // calls must share it.
    wxTreeItemIdValue cookie;
    wxTreeItemId first =
        frame->GetCategoryTree()->GetFirstChild(frame->GetCategoryTree()->GetRootItem(), cookie);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(frame->GetCategoryTree()->GetItemText(first), " Alpha");
    wxTreeItemId second =
        frame->GetCategoryTree()->GetNextChild(frame->GetCategoryTree()->GetRootItem(), cookie);
    ASSERT_TRUE(second.IsOk());
    EXPECT_EQ(frame->GetCategoryTree()->GetItemText(second), "beta");

    // Entry 1 belongs to "beta"; the rename keeps the membership.
    const long beta = catalog->GetCategoryId("beta");
    const long entry = frame->GetShownIds()[0];
    {
        // The record is the test's own copy and is freed at the end of the block. Its new
        // membership reaches the catalog through UpdateImage, which the check after the block
        // confirms.
        std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(entry));
        ASSERT_TRUE(record);
        record->AddCategory(beta);
        ASSERT_TRUE(catalog->UpdateImage(record.get()));
    }
    ASSERT_TRUE(catalog->IsImageInCategory(entry, beta));
    frame->GetCategoryTree()->SelectItem(second);
    Pump();
    EXPECT_EQ(frame->GetShownIds().size(), 1u);  // the category alone is shown
    wxTEST_DIALOG(Command(frame, ID_EDIT_CATEGORY), answer("Gamma"));
    Pump();
    // The id noted before the rename still finds the category, now under its new name. The
    // membership is looked up by that same id.
    EXPECT_EQ(catalog->GetCategoryName(beta), "Gamma");
    EXPECT_TRUE(catalog->IsImageInCategory(entry, beta));
    // The selection was carried over the refill: still that category.
    EXPECT_EQ(frame->GetShownIds().size(), 1u);

    // Removing asks nothing; the entry stays, its membership goes.
    frame->GetCategoryTree()->SelectItem(
        frame->GetCategoryTree()->GetLastChild(frame->GetCategoryTree()->GetRootItem()));
    // The category was fetched afresh as the last child because the rename refilled the tree, and
    // the item noted earlier need not outlive that. The selection has to take effect before Remove
    // acts on it.
    Pump();
    Command(frame, ID_REMOVE_CATEGORY);
    Pump();
    EXPECT_EQ(catalog->GetCategoryId("Gamma"), -1);
    EXPECT_FALSE(catalog->IsImageInCategory(entry, beta));
    // With the category gone the selection falls back to the root, which shows all four entries
    // instead of the single member.
    EXPECT_EQ(frame->GetShownIds().size(), 4u);
    EXPECT_EQ(frame->GetCategoryTree()->GetSelection(), frame->GetCategoryTree()->GetRootItem());
    // Edit and Remove with the root selected do nothing.
    Command(frame, ID_REMOVE_CATEGORY);
    EXPECT_NE(catalog->GetCategoryId(" Alpha"), -1);
}

// A user who may write entries but not administer the Photheca: the category
// tree's popup greys Add, Edit and Remove, and a change that reaches the
// catalog all the same is refused with the catalog's own text.
TEST_F(FrameCommandsTest, AWriterWithoutAdminRightsMeetsGreyedCategoryCommandsAndRefusals) {
    const std::string file = Folder() + "/writer.phx";
    ASSERT_TRUE(MakeCatalog(Storage::Sql, file, 2));
    {
        // A catalog object of its own prepares the file before the program starts, so the frame
        // later opens it with a fresh login.
        std::unique_ptr<ptPhotheca> admin = NewPhotheca(Storage::Sql);
        ASSERT_TRUE(admin->Open(file)) << admin->GetLastErrorText();
        ASSERT_NE(admin->AddCategory("Kept", 0), -1);
        ASSERT_TRUE(admin->AddUser("writer", "pw"));
        ASSERT_TRUE(admin->SetUserPerms("writer", PERM_READ | PERM_WRITE));
        ASSERT_TRUE(admin->SetUserPassword("Administrator", "admin"));
        // This makes the next opening ask for a user, so the account and its rights have to be
        // stored by now.
        ASSERT_TRUE(admin->SetLoginRequired(true));
        ASSERT_TRUE(admin->Close());
    }
    // Taken as ordered text so that the same query at the end of the test can be compared with it
    // directly.
    const std::string before = SqliteRows(file, "select catid, desc from catdef order by 1");
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = nullptr;
    // The dialog is matched as a plain wxDialog and recognised by what it contains.
    wxTEST_DIALOG(frame = Open(file), ExpectDialog<wxDialog>([](wxDialog* d) {
                      std::vector<wxTextCtrl*> fields;
                      // Text fields may sit inside nested panels, so the whole child tree is
                      // walked. The lambda is held in a std::function because it has to call
                      // itself.
                      std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
                          for (wxWindow* child : w->GetChildren()) {
                              if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                                  fields.push_back(text);
                              collect(child);
                          }
                      };
                      collect(d);
                      // Anything without exactly two text fields is cancelled, which also keeps
                      // the two index accesses below in range.
                      if (fields.size() != 2u) return int(wxID_CANCEL);
                      fields[0]->ChangeValue("writer");
                      fields[1]->ChangeValue("pw");
                      // No OK button event is sent here, so the transfer from controls to data
                      // that wxDialog does on OK is called directly.
                      d->TransferDataFromWindow();
                      return int(wxID_OK);
                  }));
    ASSERT_NE(frame, nullptr);
    // Checks that the login took the limited user. With the administration right the rest of the
    // test would prove nothing.
    ASSERT_FALSE(frame->GetPhotheca()->CurrentUserHasPermission(PERM_ADMIN));
    ASSERT_TRUE(frame->GetPhotheca()->CurrentUserHasPermission(PERM_WRITE));
    // Simulated clicks land on whatever window is on top, so the frame is brought forward first.
    frame->Raise();
    Pump();

    // A right click on the tree opens its popup; its entries are read while
    // it is up, then a real Down and Return try to choose the first one.
    CategoryTreeCtrl* tree = frame->GetCategoryTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->IsShownOnScreen());
    // Besides holding the result, this vector tells the wait loop below that the timer has run.
    std::vector<bool> enabled;
    int asked = 0;
    {
        // Stands ready for the name dialog that an enabled Add would open, and cancels it. The
        // test expects it to stay unused.
        m_dialogs.Add([&asked](wxDialog*) {
            ++asked;
            return int(wxID_CANCEL);
        });
        // A popup menu runs its own event loop, so nothing after the right click can look at it
        // while it is up. The timer is started before the click and fires inside that loop.
        auto* timer = new wxTimer;
        timer->Bind(wxEVT_TIMER, [&, timer](wxTimerEvent&) {
            timer->Stop();
            wxMenu* popup = tree->GetPopupMenu();
            for (int id : {ID_ADD_CATEGORY, ID_EDIT_CATEGORY, ID_REMOVE_CATEGORY})
                enabled.push_back(popup->IsEnabled(id));
            wxUIActionSimulator sim;
            sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
            // Lets Down and Return be handled before Escape is sent. Escape then closes the menu
            // if Return has left it open, so that its loop can end.
            wxYield();
            sim.Char(WXK_ESCAPE);
        });
        // The delay leaves time for the mouse move and the click to bring the popup up before its
        // entries are read.
        timer->StartOnce(500);
        const wxRect rect = tree->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        Pump();
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        // Twenty rounds of at least 50 ms give the timer a second or more, twice its delay, and
        // the loop ends early once the entries have been read.
        for (int i = 0; i < 20 && enabled.empty(); ++i) {
            Pump();
            wxMilliSleep(50);
        }
        Pump();
        // The handler refers to local variables, so the timer goes before they do. Deleting it
        // also stops it if it has not fired.
        delete timer;
    }
    EXPECT_EQ(enabled, std::vector<bool>(3, false)) << "the popup offers category changes";
    EXPECT_EQ(asked, 0) << "a greyed Add asked for a name";
    // The unused answer is taken back so that it cannot reply to a later dialog.
    m_dialogs.Clear();

    // Chosen anyway (the command reaches the frame by other means), Add and
    // Remove are refused with the catalog's text, and nothing is stored.
    auto answer = [](const wxString& text) {
        return ExpectDialog<wxTextEntryDialog>([text](wxTextEntryDialog* d) {
            d->SetValue(text);
            return wxID_OK;
        });
    };
    {
        LogCapture log(LogCapture::PassOn::Yes);
        // The command still asks for the name. The refusal comes when the category is to be
        // stored, and it arrives as a logged error.
        wxTEST_DIALOG(Command(frame, ID_ADD_CATEGORY), answer("Zebra"));
        Pump();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "Permission denied");
    }
    {
        wxTreeItemIdValue cookie;
        const wxTreeItemId kept = tree->GetFirstChild(tree->GetRootItem(), cookie);
        ASSERT_TRUE(kept.IsOk());
        // Remove does nothing on the root, so a real category must be selected for the refusal to
        // be reached.
        tree->SelectItem(kept);
        Pump();
        // Opened after the selection has settled, so the single error counted below belongs to
        // Remove.
        LogCapture log(LogCapture::PassOn::Yes);
        Command(frame, ID_REMOVE_CATEGORY);
        Pump();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "Permission denied");
    }
    EXPECT_EQ(SqliteRows(file, "select catid, desc from catdef order by 1"), before);
}

TEST_F(FrameCommandsTest, ViewColoursDialogWritesTheArrayOnlyOnOk) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 1);
    ASSERT_NE(frame, nullptr);
    // The five colours all differ, so a mix-up between two buttons would show.
    const wxColour start[VIEW_COLOUR_COUNT] = {*wxRED, *wxGREEN, *wxBLACK, *wxWHITE, *wxCYAN};
    // Sends the event a click on the button with this id would send, with that button as its
    // source, so the dialog's own handler runs.
    auto press = [](wxDialog* d, int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(d->FindWindow(id));
        d->ProcessWindowEvent(event);
    };
    // Ok at once: the caller's colours.
    wxColour colours[VIEW_COLOUR_COUNT];
    // The dialogs work on this copy, and start remains as the reference.
    std::copy(start, start + VIEW_COLOUR_COUNT, colours);
    {
        ViewColorsDialog dialog(frame, colours);
        for (int i = 0; i < VIEW_COLOUR_COUNT; ++i)
            EXPECT_EQ(dialog.GetColourButton(i)->GetBackgroundColour(), start[i]);
        wxTEST_DIALOG(dialog.ShowModal(), ExpectDialog<ViewColorsDialog>([&](ViewColorsDialog* d) {
                          press(d, wxID_OK);
                          // The code set by the OK handler becomes the result of ShowModal, so the
                          // modal call ends as it would for a user.
                          return d->GetReturnCode();
                      }));
    }
    for (int i = 0; i < VIEW_COLOUR_COUNT; ++i) EXPECT_EQ(colours[i], start[i]);
    // Restore Defaults then Cancel: untouched.
    {
        ViewColorsDialog dialog(frame, colours);
        wxTEST_DIALOG(dialog.ShowModal(), ExpectDialog<ViewColorsDialog>([&](ViewColorsDialog* d) {
                          // The defaults may change the dialog's buttons at this point, but the
                          // caller's array has to wait for OK.
                          press(d, ID_VIEW_COLOURS_DEFAULTS);
                          return wxID_CANCEL;
                      }));
    }
    for (int i = 0; i < VIEW_COLOUR_COUNT; ++i) EXPECT_EQ(colours[i], start[i]);
    // Restore Defaults then Ok: the program's colours.
    {
        ViewColorsDialog dialog(frame, colours);
        wxTEST_DIALOG(dialog.ShowModal(), ExpectDialog<ViewColorsDialog>([&](ViewColorsDialog* d) {
                          press(d, ID_VIEW_COLOURS_DEFAULTS);
                          press(d, wxID_OK);
                          return d->GetReturnCode();
                      }));
    }
    // One red, green and blue triple per colour, in index order. Each differs from the start
    // colour at the same index, so an element left unwritten fails.
    const unsigned char expected[VIEW_COLOUR_COUNT][3] = {
        {128, 128, 128}, {255, 255, 255}, {0, 0, 128}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < VIEW_COLOUR_COUNT; ++i)
        EXPECT_EQ(colours[i], wxColour(expected[i][0], expected[i][1], expected[i][2])) << i;
}

TEST_F(FrameCommandsTest, SelectFieldsDialogListsOrdersAndReturnsTheCheckedFields) {
    ImageSetChildFrame* frame = OpenNew(Storage::Sql, 1);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    // The returned id is what the field list stores for a custom field, offset by
    // CUSTOM_FIELD_INDEX_BASE.
    const long notes = catalog->AddCustomField("Notes", "A40", 0, 0, 0);
    ASSERT_GT(notes, 0);
    SelectFieldsData data;
    // It must drop out on the way: the list below opens with Filename, and the fields written on
    // OK do not include it.
    data.fields.push_back(CUSTOM_FIELD_INDEX_BASE + 999);  // a field that is gone
    data.fields.push_back(1);
    data.fields.push_back(2);
    data.centerFields = false;
    data.displayFieldNames = true;
    auto press = [](wxDialog* d, int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(d->FindWindow(id));
        d->ProcessWindowEvent(event);
    };
    {
        SelectFieldsDialog dialog(frame, &data, catalog, true);
        wxCheckListBox* list = dialog.GetFieldList();
        std::unique_ptr<CustomFieldDefArray> custom(catalog->GetCustomFields());
        ASSERT_TRUE(custom);
        // Fields 1 and 2, already chosen, come first in their stored order. The twelve remaining
        // general fields and the custom ones make up the rest.
        ASSERT_EQ(list->GetCount(), 2u + 12u + custom->GetCount());
        EXPECT_EQ(list->GetString(0), "Filename");
        EXPECT_EQ(list->GetString(1), "Path");
        EXPECT_TRUE(list->IsChecked(0) && list->IsChecked(1));
        EXPECT_EQ(list->GetString(2), "ID");
        EXPECT_FALSE(list->IsChecked(2));
        EXPECT_NE(list->FindString("Notes"), wxNOT_FOUND);
        EXPECT_FALSE(dialog.GetCenterBox()->IsEnabled());
        wxTEST_DIALOG(dialog.ShowModal(),
                      ExpectDialog<SelectFieldsDialog>([&](SelectFieldsDialog* d) {
                          wxCheckListBox* l = d->GetFieldList();
                          // "Path" up above "Filename"; check "Notes".
                          l->SetSelection(1);
                          press(d, ID_SELECT_FIELDS_UP);
                          // The moved row has to take its selection along, so a second press would
                          // move the same field again.
                          EXPECT_EQ(l->GetSelection(), 0);
                          EXPECT_TRUE(l->IsChecked(0));
                          // The row is found by name because its index depends on how many fields
                          // come before it.
                          l->Check(static_cast<unsigned int>(l->FindString("Notes")), true);
                          press(d, wxID_OK);
                          return d->GetReturnCode();
                      }));
    }
    // The result is the ticked rows in list order: Path (2) after its move up, then Filename (1),
    // then Notes as the base plus its id. ID was left unticked and does not appear.
    wxArrayInt expected;
    expected.push_back(2);
    expected.push_back(1);
    expected.push_back(static_cast<int>(CUSTOM_FIELD_INDEX_BASE + notes));
    EXPECT_EQ(data.fields, expected);
    EXPECT_FALSE(data.centerFields);  // disabled boxes write their values back
    EXPECT_TRUE(data.displayFieldNames);
    // Cancel leaves the record as it was, whatever was moved.
    const SelectFieldsData kept = data;
    {
        SelectFieldsDialog dialog(frame, &data, catalog, false);
        wxTEST_DIALOG(dialog.ShowModal(),
                      ExpectDialog<SelectFieldsDialog>([&](SelectFieldsDialog* d) {
                          d->GetFieldList()->SetSelection(0);
                          press(d, ID_SELECT_FIELDS_DOWN);
                          // A moved row and a changed box give Cancel something to discard in both
                          // parts of the record.
                          d->GetCenterBox()->SetValue(true);
                          return wxID_CANCEL;
                      }));
    }
    EXPECT_EQ(data.fields, kept.fields);
    EXPECT_FALSE(data.centerFields);
}

TEST_F(FrameCommandsTest, EditViewAndActivationOpenTheCurrentImageThroughTheShell) {
    ImageSetChildFrame* frame = OpenNew(Storage::Sql, 3);
    ASSERT_NE(frame, nullptr);
    // Both settings are in place before the commands run, and the test then expects Edit and View
    // to arrive at the openCatalogImage hook.
    wxConfigBase::Get()->Write(kKeyUseDefaultEditor, 1L);
    wxConfigBase::Get()->Write(kKeyUseDefaultViewer, 1L);
    std::vector<long> opened;
    PhothecaDocument* openedIn = nullptr;
    // The hook belongs to the application and outlives this test. The replacement below holds
    // references to local variables, so the previous one is kept here and put back at the end.
    auto previous = App().m_modules.openCatalogImage;
    App().m_modules.openCatalogImage = [&](PhothecaDocument* document, long id) {
        openedIn = document;
        opened.push_back(id);
    };
    // The selection is made before GoToImage moves on, so the current image is the one GoToImage
    // went to.
    frame->GetImageSetWindow()->SelectCell(0, false, false);
    frame->GoToImage(2);
    const long current = frame->GetImageSetWindow()->GetCurrentImageId();
    ASSERT_NE(-1, current);

    // The commands act on the current image, not on the selection.
    Command(frame, ID_EDIT_IMAGE);
    Command(frame, ID_VIEW_IMAGE);
    // One opening from each of the two commands, both with the current image's id.
    EXPECT_EQ(opened, std::vector<long>(2, current));
    EXPECT_EQ(openedIn, frame->GetPhothecaDocument());

    // Activation follows the double-click action.
    const int action = ImageSetChildFrame::s_dclickAction;
    // Sends the window's activation event through its handler chain, so it travels to the frame as
    // a real double click would.
    auto activate = [frame] {
        wxCommandEvent event(wxEVT_IMAGESET_ACTIVATE, frame->GetImageSetWindow()->GetId());
        event.SetEventObject(frame->GetImageSetWindow());
        frame->GetImageSetWindow()->GetEventHandler()->ProcessEvent(event);
    };
    opened.clear();
    // Actions 0 and 1 both have to open the current image through the hook, once each, which gives
    // two equal ids.
    for (int value : {0, 1}) {
        ImageSetChildFrame::s_dclickAction = value;
        activate();
    }
    EXPECT_EQ(opened, std::vector<long>(2, current));
    // 2: the image properties dialog over the selection.
    opened.clear();
    ImageSetChildFrame::s_dclickAction = 2;
    int propertiesShown = 0;
    wxTEST_DIALOG(activate(), ExpectDialog<ImagePropDialog>([&](ImagePropDialog*) {
                      ++propertiesShown;
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(1, propertiesShown);
    // Action 2 shows the dialog instead of opening the image, so the recorder stays empty.
    EXPECT_TRUE(opened.empty());

    // The action is static and therefore shared by all frames, so a value left behind would reach
    // later tests.
    ImageSetChildFrame::s_dclickAction = action;
    App().m_modules.openCatalogImage = previous;
}

TEST_F(FrameCommandsTest, ThumbnailSizeCommandAppliesAndStoresOnlyOnOk) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 2);
    ASSERT_NE(frame, nullptr);
    ImageSetWindow* window = frame->GetImageSetWindow();
    // A known start size with two different sides lets the dialog's opening texts be checked, and
    // a swap of width and height would be noticed.
    window->SetThumbnailSize(128, 96);
    // Builds the expectation for one run of the dialog: it checks the opening texts, types the new
    // size and leaves with the given result.
    auto answer = [](const char* width, const char* height, int result) {
        return ExpectDialog<ThumbnailSizeDialog>([=](ThumbnailSizeDialog* d) {
            EXPECT_EQ("128",
                      dynamic_cast<wxTextCtrl*>(d->FindWindow(ID_THUMB_WIDTH_TEXT))->GetValue());
            EXPECT_EQ("96",
                      dynamic_cast<wxTextCtrl*>(d->FindWindow(ID_THUMB_HEIGHT_TEXT))->GetValue());
            // Check boxes are cleared before typing, so that 60 and 200 stand as entered although
            // they do not keep the 4 to 3 ratio of 128 x 96.
            for (wxWindow* child : d->GetChildren())
                if (auto* lock = dynamic_cast<wxCheckBox*>(child)) lock->SetValue(false);
            dynamic_cast<wxTextCtrl*>(d->FindWindow(ID_THUMB_WIDTH_TEXT))->SetValue(width);
            dynamic_cast<wxTextCtrl*>(d->FindWindow(ID_THUMB_HEIGHT_TEXT))->SetValue(height);
            // Cancel leaves before the OK event, so the typed texts are not transferred.
            if (result != wxID_OK) return result;
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(d->FindWindow(wxID_OK));
            d->ProcessWindowEvent(ok);  // checks and transfers the two texts
            // The other return gives an int, and a lambda without a stated return type needs both
            // to agree, hence the cast.
            return int(wxID_OK);
        });
    };
    wxTEST_DIALOG(Command(frame, ID_THUMBNAIL_SIZE), answer("60", "200", wxID_CANCEL));
    EXPECT_EQ(window->GetThumbnailSize(), wxSize(128, 96));
    // Has to be checked before the run with OK, which stores the setting. It also shows that
    // setting the size directly on the window stores nothing.
    EXPECT_FALSE(frame->HasSetting("ThumbWidth"));
    wxTEST_DIALOG(Command(frame, ID_THUMBNAIL_SIZE), answer("60", "200", wxID_OK));
    EXPECT_EQ(window->GetThumbnailSize(), wxSize(60, 200));
    EXPECT_EQ(60, frame->ReadLong("ThumbWidth", 0));
    EXPECT_EQ(200, frame->ReadLong("ThumbHeight", 0));
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// Adds nothing of its own. It reuses the helpers and lists the layout tests as a separate suite.
class FrameLayoutTest : public FrameCommandsTest {};

TEST_F(FrameLayoutTest, TheDraggedSashStaysThroughTheViewTypesAndTheNextOpening) {
    std::string path;
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 3, &path);
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Settle(frame);
    wxSplitterWindow* splitter = frame->GetViewSplitter();
    ASSERT_TRUE(splitter->IsSplit());
    const int start = splitter->GetSashPosition();
    // The drag goes up to 200, so a start below 260 makes it a clear move rather than one lost in
    // the tolerance.
    ASSERT_GT(start, 260);

    // The user drags the sash up to 200.
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates, so the sash's position inside the splitter is
    // added to this origin.
    const wxPoint origin = splitter->GetScreenPosition();
    const int x = origin.x + splitter->GetClientSize().x / 2;
    // The sash position is its upper edge. Half its thickness is added so that the press lands on
    // the middle of it.
    sim.MouseMove(x, origin.y + start + splitter->GetSashSize() / 2);
    Settle(frame);
    sim.MouseDown();
    Settle(frame);
    // The first move goes past the target and the second comes back to it, so the position at
    // release is the one that counts.
    sim.MouseMove(x, origin.y + 150);
    Settle(frame);
    sim.MouseMove(x, origin.y + 200 + splitter->GetSashSize() / 2);
    Settle(frame);
    sim.MouseUp();
    Settle(frame);
    const int dragged = splitter->GetSashPosition();
    // The pointer may hold the sash a few pixels off. The later checks compare with the position
    // read here, not with 200.
    ASSERT_NEAR(200, dragged, 6);

    // The view type keys of the View menu: each ends split again.
    const struct {
        const char* what;
        int key;      // Ctrl + key before Ctrl+2, or 0
        int focused;  // which page gets the focus: 1 thumbnails, 2 grid
    } cases[] = {
        {"split again", 0, 0},
        {"thumbnails only", '3', 1},
        {"grid only", '4', 2},
    };
    for (const auto& c : cases) {
        // The shortcuts need the focus inside this frame, and the previous case may have left it
        // on the other page.
        frame->GetImageSetWindow()->SetFocus();
        Settle(frame);
        if (c.key != 0) {
            sim.Char(c.key, wxMOD_CONTROL);
            Settle(frame);
            EXPECT_FALSE(splitter->IsSplit()) << c.what;
            wxWindow* focus = wxWindow::FindFocus();
            wxWindow* page = c.focused == 1 ? frame->GetThumbnailPage() : frame->GetGridPage();
            // The focus may sit on a control inside the page, so a descendant counts as well as
            // the page itself.
            EXPECT_TRUE(focus != nullptr && (focus == page || page->IsDescendant(focus)))
                << c.what << ": the focus goes to the page shown";
        }
        // In the first case the frame is split already, so the command must leave the sash alone.
        // In the other two it has to restore the position from before.
        sim.Char('2', wxMOD_CONTROL);
        Settle(frame);
        EXPECT_TRUE(splitter->IsSplit()) << c.what;
        EXPECT_EQ(dragged, splitter->GetSashPosition()) << c.what;
    }

    // The next opening of the Photheca starts where the sash was left.
    frame->Close(true);
    // The old frame is on its way out, so the main frame is used for settling, and frame is not
    // used again until Open has given it a new value.
    Settle(Frame());
    frame = Open(path);
    ASSERT_NE(frame, nullptr);
    Settle(frame);
    ASSERT_TRUE(frame->GetViewSplitter()->IsSplit());
    EXPECT_EQ(dragged, frame->GetViewSplitter()->GetSashPosition());
    EXPECT_EQ(dragged, frame->ReadLong("/ImageSetChildFrame/HSashPosition", 0));
}

// The View menu's submenus are enabled with a Photheca open: the menu bar's
// own update pass decides them as the user sees them.
TEST_F(FrameLayoutTest, TheViewSubmenusAreEnabledWithAPhothecaOpen) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 3);
    ASSERT_NE(frame, nullptr);
    Settle(frame);
    // The menu bar can belong to the child frame or to the main frame, so the child's own is
    // preferred and the main one is the fallback.
    wxMenuBar* bar = frame->GetMenuBar() != nullptr ? frame->GetMenuBar() : Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // Runs the update handlers now instead of waiting for a menu to be opened, so the states read
    // below are current.
    bar->UpdateMenus();
    for (int id : {ID_SORT_MENU, ID_DCLICK_MENU, ID_NEW_VIEW_MENU}) {
        wxMenuItem* item = bar->FindItem(id);
        // A fatal check, because the next line uses the item.
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->IsEnabled()) << item->GetItemLabelText().utf8_string();
    }
}

}  // namespace
}  // namespace lvtest
