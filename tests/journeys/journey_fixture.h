// The journeys' test support: the real program (its application object with
// every window module registered, its main frame, menus and commands) started
// and stopped around each journey with a temporary home and settings folder,
// dialogs answered as a user answers them, independent readers of the
// catalogs and screenshots of the main frame.
//
// The journeys build on each other's catalogs: they share one folder, kept
// (and named on the output) when a journey fails.
#ifndef TESTS_JOURNEYS_JOURNEY_FIXTURE_H
#define TESTS_JOURNEYS_JOURNEY_FIXTURE_H

#include "app_under_test.h"
#include "command_output.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

class ImageSetChildFrame;
class ImageSetGrid;
class ImageSetWindow;
class MainFrame;
class ptPhotheca;
class wxCheckBox;
class wxDialog;
class wxWindow;

namespace journeys {

// The binary's application object is the shell tests' one; each journey
// registers every window module in it, as the program does, and starts the
// program itself. Dialogs are answered in order as in the shell tests.
using lvtest::App;
using lvtest::ChooseFile;
using lvtest::ChooseLine;
using lvtest::DialogScript;
using lvtest::ExpectMessage;

// Answers a save chooser by typing the folder and name of `path` into it,
// picking the file type of the name's extension when the chooser lists it,
// and pressing its Save (for callers that read more than its path).
DialogScript::Answer TypeSaveName(const wxString& path);
// Answers a text entry (or password entry) dialog with `text`.
DialogScript::Answer EnterText(const wxString& text);
// The login dialog: the user's name and password typed, then Ok.
DialogScript::Answer LogIn(const std::string& user, const std::string& password);
// Lets the dialog run and posts `steps` to it: what a user does in it
// (typing, choosing, pressing its buttons). The steps must end the dialog.
DialogScript::Answer Later(std::function<void(wxDialog*)> steps);

// Clicks the button `id` of `window` (a dialog or a panel in it).
void Press(wxWindow* window, int id);

// What a user does with the mouse and keyboard, sent through the X server
// (wxUIActionSimulator) to the control as it is on the screen. Each fails the
// test when the control is not shown on the screen, is disabled or has no
// room, as the user could not reach it either.
//  - UserClick: a left click at the middle of the control.
//  - UserType: a click into the text box, all its text selected, `text` typed.
//  - UserCheck: a click on the check box when its state is not `value`.
//  - UserSelect: a click on the choice, then the line `text` chosen from the
//    keyboard in the list it opens.
void UserClick(wxWindow* control);
void UserType(wxWindow* control, const wxString& text);
void UserCheck(wxCheckBox* box, bool value);
void UserSelect(wxWindow* control, const wxString& text);
// Presses the key `key` (with `modifiers`) in whatever has the focus.
void UserKey(int key, int modifiers = 0);

// Whether the list of a choice or combo box is open, from its drop-down and
// close-up events, while the watch lives: a step that moves in the list by
// keys takes the line with Return only when the list is open (on a closed
// choice Return would press the dialog's default button).
class ListOpenWatch {
public:
    explicit ListOpenWatch(wxWindow* control);
    ~ListOpenWatch();
    ListOpenWatch(const ListOpenWatch&) = delete;
    ListOpenWatch& operator=(const ListOpenWatch&) = delete;

    bool Open() const { return m_open; }

private:
    void OnDropDown(wxCommandEvent& event);
    void OnCloseUp(wxCommandEvent& event);

    wxWindow* m_control;
    bool m_open = false;
};
// The shared layout check over the shown window of `control`, then the page
// the user sees named in failures.
void ExpectCleanScreen(wxWindow* window, const std::string& what);
// A click on the thumbnail at `position`, with Ctrl held when `ctrl`.
void ClickThumbnail(ImageSetWindow* window, int position, bool ctrl);
// The first window of class T below `parent` (depth first), optionally with
// id `id`; null when there is none.
template <class T>
T* FindChild(wxWindow* parent, int id = wxID_ANY);
// Every text control below `parent`, in window order.
std::vector<class wxTextCtrl*> TextControls(wxWindow* parent);

// Checks that every column of `grid` is wide enough for the texts of its
// first rows as the cell font draws them (or as wide as a fitted column
// gets), naming the column, row and text that is cut.
void ExpectGridShowsValues(ImageSetGrid* grid, const std::string& what);

// What a journey sees of a window: its pixels as drawn on the screen.
wxImage Screenshot(wxWindow* window);
// The number of different colours in `image` (counted to `limit`).
int ColourCount(const wxImage& image, int limit = 1000);

// Output of a shell command with its exit code; the readers of the catalogs
// (sqlite3, Debian's python3 with dbfread) run through it.
using lvtest::CommandResult;
CommandResult RunCommand(const std::string& command);
// The result rows of `sql` over the SQL catalog at `path`, as sqlite3 prints
// them ("|" between values, a line feed after each row).
std::string SqliteQuery(const std::string& path, const std::string& sql);
// The rows of the dBase table at `path` read by dbfread, one per line, the
// values of `fields` (blank-trimmed) joined by "|"; records marked deleted are
// left out.
std::string DbfRows(const std::string& path, const std::vector<std::string>& fields);
// A value of the program's settings file, read by Python's configparser
// (the keys before the first group go to a group "/"), with a line feed
// after it; "<none>" when the file has no such key.
std::string StoredSetting(const std::string& group, const std::string& key);
// Single-quotes a path for the shell.
std::string Quoted(const std::string& text);

// Creates the Photheca `catalog` at `path` and stores in it one entry that
// holds the bytes of the picture file `picture` (`width` x `height`, type
// code `imageType`), under the file's name and folder. The entry's id, or 0
// after a test failure.
long StorePictureEntry(ptPhotheca& catalog, const std::string& path, const std::string& picture,
                       int imageType, long width, long height);

class JourneyTest : public lvtest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program's start-up sequence with `files` on its command line
    // and lets the windows it opened settle.
    bool Start(const wxArrayString& files = wxArrayString());

    // Chooses the menu command `id` in the main frame's menu bar (the active
    // child frame's menus while one is active).
    void Command(int id);
    // The child frame that is active, or null.
    ImageSetChildFrame* ActiveSetFrame() const;
    // Opens `path` through File > Open; the frame of its first view.
    ImageSetChildFrame* OpenThroughMenu(const std::string& path);

    // Saves a screenshot of the main frame as `name`.png in the journey folder,
    // checking that it is not blank; returns it.
    wxImage CheckScreenshot(const std::string& name);

    // The journeys' shared folder and a path in it.
    static const std::string& Folder();
    static std::string PathOf(const std::string& name);
    // Marks a journey's result in the folder, so that later journeys skip
    // when one they build on failed.
    static void MarkPassed(const std::string& journey);
    static bool Passed(const std::string& journey);
};

template <class T>
T* FindChild(wxWindow* parent, int id) {
    if (parent == nullptr) return nullptr;
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            if (id == wxID_ANY || child->GetId() == id) return found;
        if (T* below = FindChild<T>(child, id)) return below;
    }
    return nullptr;
}

}  // namespace journeys

#endif  // TESTS_JOURNEYS_JOURNEY_FIXTURE_H
