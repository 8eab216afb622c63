// The journeys' test support. See journey_fixture.h.
#include "journey_fixture.h"

#include "app/doc_manager.h"
#include "app/login_dialog.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "program/modules.h"

#include "layout_check.h"
#include "test_env.h"
#include "toolkit_messages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dcclient.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace journeys {
namespace {

// Empty until JourneyFolder::SetUp names the folder, so paths built from it make sense only while
// tests run. It is shared by all journeys of one run: a catalog or a ".passed" mark left by one
// journey can be read by a later one.
std::string g_folder;

// A journey fails on every toolkit critical or warning, toolkit debug message
// and image-library warning printed while it runs, as a user would see them
// on the terminal.
const bool kQuietToolkit = lvtest::FailTestsOnToolkitMessages();

// Walks the window tree depth first, in child order, and takes text controls nested in panels too.
// The order matters: callers pick fields by index, as LogIn does with 0 for the user and 1 for the
// password. The parent itself is not tested, only what lies below it.
void CollectTexts(wxWindow* parent, std::vector<wxTextCtrl*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) out.push_back(text);
        CollectTexts(child, out);
    }
}

}  // namespace

namespace {

// GTK's save chooser hands out the name typed into it only once it was shown
// and accepted: the answer types the name and presses the chooser's Save, as
// the user does. The toolkit's functions are looked up in the program (the
// toolkit library is loaded with it; its headers are not needed).
bool AcceptSaveChooser(wxFileDialog* dialog, const wxString& path) {
    using SetText = int (*)(void*, const char*);
    using SetName = void (*)(void*, const char*);
    using Respond = void (*)(void*, int);
    // dlsym returns null for a name it cannot find, so all three pointers and the widget are
    // tested before any is used; the caller turns the false into a test failure.
    auto folder =
        reinterpret_cast<SetText>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_folder"));
    auto name = reinterpret_cast<SetName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_name"));
    auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    void* widget = dialog->GetHandle();
    if (folder == nullptr || name == nullptr || respond == nullptr || widget == nullptr)
        return false;
    const wxFileName target(path);
    // The file type of the name's extension, picked as the user does from the
    // chooser's list of types.
    const wxArrayString parts = wxSplit(dialog->GetWildcard(), '|', 0);
    // The wildcard alternates labels and pattern lists, so after the split the odd indices hold
    // patterns. For "A|*.phx|B|*.phb;*.dbf" and a target ending in ".PHB", the pattern is "*.phb",
    // found in parts[3], where i is 2 and the filter index 2 / 2 = 1. Both sides are lowered, so
    // case does not matter. Without a match the chooser keeps the type it has.
    const wxString pattern = "*." + target.GetExt().Lower();
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (wxSplit(parts[i + 1].Lower(), ';', 0).Index(pattern) != wxNOT_FOUND) {
            dialog->SetFilterIndex(static_cast<int>(i / 2));
            break;
        }
    }
    // The chooser takes folder and file name apart, so the path is split. Both must be set before
    // the response below, which is what accepts the chooser with the name it then holds.
    folder(widget, target.GetPath().utf8_str());
    name(widget, target.GetFullName().utf8_str());
    const int kAccept = -3;  // GTK_RESPONSE_ACCEPT
    respond(widget, kAccept);
    return true;
}

}  // namespace

// The answer only queues the work and returns wxID_NONE, so the chooser must really open: the
// queued call runs from its event loop. The path is captured by value because that happens long
// after this function has returned.
DialogScript::Answer TypeSaveName(const wxString& path) {
    return [path](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) {
            ADD_FAILURE() << "expected a file chooser, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        files->CallAfter([files, path]() {
            if (!AcceptSaveChooser(files, path)) {
                ADD_FAILURE() << "cannot answer the save chooser";
                // Nobody else would close the chooser, so without this its modal loop would go on
                // and the test would hang.
                files->EndModal(wxID_CANCEL);
            }
        });
        return static_cast<int>(wxID_NONE);
    };
}

// Unlike Later, this answers at once: the value is set and wxID_OK returned with no step queued. A
// dialog of another kind is reported and cancelled, so the program goes on as if the user had
// backed out.
DialogScript::Answer EnterText(const wxString& text) {
    return [text](wxDialog* dialog) {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            entry->SetValue(text);
            return static_cast<int>(wxID_OK);
        }
        ADD_FAILURE() << "expected a text entry, got " << dialog->GetTitle().utf8_string();
        return static_cast<int>(wxID_CANCEL);
    };
}

// Types through the simulated keyboard, so the dialog's own focus and input handling take part. It
// relies on exactly two text controls, the user's name coming first in child order. An ASSERT that
// fails leaves only the inner function; Later then closes the dialog.
DialogScript::Answer LogIn(const std::string& user, const std::string& password) {
    return Later([=](wxDialog* dialog) {
        ASSERT_NE(dynamic_cast<LoginDialog*>(dialog), nullptr) << "the login dialog expected";
        std::vector<wxTextCtrl*> fields = TextControls(dialog);
        ASSERT_EQ(fields.size(), 2u);
        UserType(fields[0], wxString::FromUTF8(user));
        UserType(fields[1], wxString::FromUTF8(password));
        UserClick(dialog->FindWindow(wxID_OK));
    });
}

// Runs the steps inside the dialog's own event loop, so they can use it as a live window. A step
// may open a further modal dialog; its answer has to be queued before that step, since the step
// returns only when the inner dialog has closed. HasFatalFailure covers the whole test so far, so
// an earlier fatal failure also makes a dialog still open here close with Cancel.
DialogScript::Answer Later(std::function<void(wxDialog*)> steps) {
    return [steps](wxDialog* dialog) {
        dialog->CallAfter([steps, dialog]() {
            steps(dialog);
            // A step that failed may have left the dialog open.
            if (::testing::Test::HasFatalFailure() && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    };
}

// Sends the button event straight to the control, without pointer or keyboard, so it does not
// check that a user could reach the button; UserClick does that. The handler runs before Press
// returns, including any modal dialog it opens. The ASSERT returns from Press only, and the caller
// carries on.
void Press(wxWindow* window, int id) {
    wxWindow* button = window->FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id << " in " << window->GetLabel().utf8_string();
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->HandleWindowEvent(event);
}

namespace {

// Lets the X server deliver what was sent and the program handle it.
void Settle() {
    // Simulated input travels through the X server and comes back as events, so one pump could run
    // before they arrive. Five rounds of 20 ms and a pump give at least 100 ms for events, and for
    // those they cause in turn.
    for (int i = 0; i < 5; ++i) {
        wxMilliSleep(20);
        lvtest::Pump(2);
    }
}

// The control's rectangle on the screen, failing when the user cannot reach
// it; empty then.
wxRect Reachable(wxWindow* control) {
    // Null comes first because the name used in the later messages is read from the control. Each
    // refusal records a non-fatal failure and returns an empty rectangle, which is the sign for
    // UserClick to do nothing.
    if (control == nullptr) {
        ADD_FAILURE() << "no control to use";
        return wxRect();
    }
    const std::string name = control->GetLabel().utf8_string() + " (" +
                             wxString(control->GetClassInfo()->GetClassName()).utf8_string() + ")";
    // Looks at the parents as well: a control on a hidden page counts as not on the screen even if
    // it is itself marked as shown.
    if (!control->IsShownOnScreen()) {
        ADD_FAILURE() << name << " is not on the screen";
        return wxRect();
    }
    if (!control->IsEnabled()) {
        ADD_FAILURE() << name << " is disabled";
        return wxRect();
    }
    const wxRect rect = control->GetScreenRect();
    if (rect.width < 4 || rect.height < 4) {
        ADD_FAILURE() << name << " has no room: " << rect.width << " x " << rect.height;
        return wxRect();
    }
    return rect;
}

}  // namespace

// The simulator works in screen coordinates, which is why the rectangle is the screen one: left
// 100 and width 50 put the pointer at x = 125. The window is raised first, or another one over
// that point would get the click. The pause between move and click lets the control see the
// pointer arrive before the button goes down.
void UserClick(wxWindow* control) {
    const wxRect rect = Reachable(control);
    if (rect.IsEmpty()) return;
    wxGetTopLevelParent(control)->Raise();
    Settle();
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetLeft() + rect.width / 2, rect.GetTop() + rect.height / 2);
    Settle();
    sim.MouseClick();
    Settle();
}

void UserType(wxWindow* control, const wxString& text) {
    UserClick(control);
    // HasFailure covers the whole test, so a failure alone does not stop the typing; the missing
    // focus must go with it. Keys sent then would land in whatever other control has the keyboard.
    if (::testing::Test::HasFailure() && !control->HasFocus()) return;
    // A composite control passes the focus to a child window of its own, so a focused descendant
    // counts as well.
    EXPECT_TRUE(control->HasFocus() || control->IsDescendant(wxWindow::FindFocus()))
        << "the click left the keyboard elsewhere";
    wxUIActionSimulator sim;
    // Selects what the field holds, so that the text typed next replaces it instead of being added
    // to it.
    sim.Char('a', wxMOD_CONTROL);
    Settle();
    sim.Text(text.utf8_str());
    Settle();
}

// Clicks only when the state differs, since a click toggles: clicking a box that is already right
// would undo it. The check afterwards catches a click that had no effect.
void UserCheck(wxCheckBox* box, bool value) {
    if (box->GetValue() != value) UserClick(box);
    EXPECT_EQ(box->GetValue(), value) << box->GetLabel().utf8_string();
}

void UserSelect(wxWindow* control, const wxString& text) {
    auto* items = dynamic_cast<wxItemContainer*>(control);
    ASSERT_NE(items, nullptr) << "not a list or choice";
    // The match is case sensitive and on the whole line.
    const int target = items->FindString(text, true);
    ASSERT_NE(target, wxNOT_FOUND) << text.utf8_string();
    const int from = std::max(0, items->GetSelection());
    // A click gives the choice the keyboard (and may open its list); the
    // arrow keys move to the wanted line, and Return takes it when the list
    // is open (on a closed choice it would press the default button).
    ListOpenWatch list(control);
    // The watch is made before this click because the click itself may open the list; bound later,
    // it would miss that event and Return would not be sent.
    UserClick(control);
    wxUIActionSimulator sim;
    // One arrow key for each line between the two: from 4 to 1 the loop runs for n = 4, 3 and 2,
    // which is three times Up. When the wanted line is already selected no key is sent.
    for (int n = from; n != target; n += target > from ? 1 : -1) {
        sim.Char(target > from ? WXK_DOWN : WXK_UP);
        wxMilliSleep(10);
    }
    Settle();
    if (list.Open()) {
        sim.Char(WXK_RETURN);
        Settle();
    }
    EXPECT_EQ(items->GetSelection(), target) << "cannot choose " << text.utf8_string();
}

// Follows the control's open and close events for as long as the object lives. The control must
// outlive it, because the destructor unbinds from it.
ListOpenWatch::ListOpenWatch(wxWindow* control) : m_control(control) {
    m_control->Bind(wxEVT_COMBOBOX_DROPDOWN, &ListOpenWatch::OnDropDown, this);
    m_control->Bind(wxEVT_COMBOBOX_CLOSEUP, &ListOpenWatch::OnCloseUp, this);
}

// Unbind finds a handler only by the same event, method and object as were given to Bind, so these
// lines must stay in step with the constructor.
ListOpenWatch::~ListOpenWatch() {
    m_control->Unbind(wxEVT_COMBOBOX_DROPDOWN, &ListOpenWatch::OnDropDown, this);
    m_control->Unbind(wxEVT_COMBOBOX_CLOSEUP, &ListOpenWatch::OnCloseUp, this);
}

// Skip lets the event go on to the program's own handlers; the watch only looks on.
void ListOpenWatch::OnDropDown(wxCommandEvent& event) {
    event.Skip();
    m_open = true;
}

void ListOpenWatch::OnCloseUp(wxCommandEvent& event) {
    event.Skip();
    m_open = false;
}

// Names no control: the key goes to whatever has the keyboard, so the caller must have set the
// focus before.
void UserKey(int key, int modifiers) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Settle();
}

void ExpectCleanScreen(wxWindow* window, const std::string& what) {
    SCOPED_TRACE(what);
    lvtest::ExpectCleanLayout(window);
}

// Sends the press and release directly to the window, so neither the pointer nor the window's
// place on the screen matters. The point is 12 pixels inside the cell's corner, turned from
// scrolled-content into window coordinates: a cell at y = 300 in a window scrolled down by 200
// pixels is clicked at 300 + 12 - 200 = 112.
void ClickThumbnail(ImageSetWindow* window, int position, bool ctrl) {
    int x = 0, y = 0;
    window->GetCellPosition(position, x, y);
    const wxPoint at = window->CalcScrolledPosition(wxPoint(x + 12, y + 12));
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_controlDown = ctrl;
        // Set for the press only; at the release the button is already up.
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(window);
        window->HandleWindowEvent(event);
    }
}

std::vector<wxTextCtrl*> TextControls(wxWindow* parent) {
    std::vector<wxTextCtrl*> out;
    CollectTexts(parent, out);
    return out;
}

void ExpectGridShowsValues(ImageSetGrid* grid, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetNumberRows(), 0);
    ASSERT_GT(grid->GetNumberCols(), 0);
    wxClientDC dc(grid->GetGridWindow());
    // Text widths depend on the font, so the measuring context needs the one the cells use by
    // default.
    dc.SetFont(grid->GetDefaultCellFont());
    const int limit = grid->FittedWidthLimit();
    // A path of 40 characters at least shows whole.
    EXPECT_GE(limit, 40 * dc.GetCharWidth());
    // Only the first 20 rows are measured, so a cut value further down is not noticed.
    const int rows = std::min(grid->GetNumberRows(), 20);
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
        for (int row = 0; row < rows; ++row) {
            const wxString value = grid->GetCellValue(row, col);
            // The renderer draws the text one pixel in, clipped to the cell
            // less its grid line.
            const int needed = dc.GetTextExtent(value).x + 2;
            // A column must fit its text or, for long text, reach the limit. With a limit of 300,
            // a value needing 120 pixels wants a column of 120, while one needing 500 passes at
            // 300.
            if (grid->GetColSize(col) >= std::min(needed, limit)) continue;
            // The first cut value of a column names it.
            ADD_FAILURE() << "column \"" << grid->GetColLabelValue(col).utf8_string() << "\" ("
                          << grid->GetColSize(col) << " px) cuts \"" << value.utf8_string()
                          << "\" of row " << row << " (" << needed << " px)";
            break;
        }
    }
}

wxImage Screenshot(wxWindow* window) {
    // The X server keeps what was on the screen until the window has drawn
    // itself: a real event loop runs for a moment, so that it maps, lays out
    // and paints (yields alone leave the toolkit's frame clock waiting).
    wxWindow* top = wxGetTopLevelParent(window);
    // The grab below reads the whole screen, so a window lying over this one would appear in the
    // picture.
    top->Raise();
    top->Refresh();
    {
        // The timer is declared after the loop and so destroyed before it; its handler, which
        // holds a reference to the loop, cannot run once the loop is gone.
        wxGUIEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(200);
        loop.Run();
    }
    const wxRect rect = window->GetScreenRect();
    if (rect.width <= 0 || rect.height <= 0) return wxImage();
    // The X server's own pixels, read by GraphicsMagick's screen grabber (the
    // toolkit's screen context keeps the first picture it took).
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    const std::string path = g_folder + "/screen.png";
    const CommandResult grab = RunCommand("gm import -window root " + Quoted(path));
    if (grab.status != 0) {
        ADD_FAILURE() << "cannot grab the screen: " << grab.output;
        return wxImage();
    }
    wxImage screen(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    std::remove(path.c_str());
    if (!screen.IsOk()) return wxImage();
    // A window can reach past the screen's edge, while GetSubImage needs a rectangle within the
    // picture. On a screen 1280 wide, a window at x = 1000 with width 400 gives a picture 280
    // wide.
    return screen.GetSubImage(rect.Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight())));
}

// Counts distinct colours but stops at the limit, so the result means "at least this many" once it
// equals the limit. An invalid image counts as 0, which fails a blank-window check too.
int ColourCount(const wxImage& image, int limit) {
    if (!image.IsOk()) return 0;
    std::set<unsigned long> colours;
    const unsigned char* data = image.GetData();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long p = 0; p < pixels && static_cast<int>(colours.size()) < limit; ++p) {
        const unsigned char* rgb = data + 3 * p;
        // Packs the three bytes into one number, so each colour has one key: 255, 128, 0 becomes
        // 0xFF8000.
        colours.insert((static_cast<unsigned long>(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2]);
    }
    return static_cast<int>(colours.size());
}

// Error output is merged into the result so that failure messages can show it. For the same reason
// a warning from a command that succeeds ends up in the text a test compares.
CommandResult RunCommand(const std::string& command) {
    return lvtest::RunCommand(command + " 2>&1");
}

std::string Quoted(const std::string& text) {
    return lvtest::ShellQuoted(text);
}

// Creates a new catalog at the path and stores one picture in it, without the program's windows.
// Returns the new image's id, or 0 after recording a failure.
long StorePictureEntry(ptPhotheca& catalog, const std::string& path, const std::string& picture,
                       int imageType, long width, long height) {
    std::ifstream in(picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) {
        ADD_FAILURE() << "cannot read " << picture;
        return 0;
    }
    if (!catalog.Create(wxString::FromUTF8(path))) {
        ADD_FAILURE() << catalog.GetLastErrorText();
        return 0;
    }
    const wxFileName file(wxString::FromUTF8(picture));
    const wxDateTime now = wxDateTime::Now();
    std::unique_ptr<ptImageInfo> info(
        catalog.CreateImageInfo(0, file.GetFullName(), file.GetPath(), "", imageType, width, height,
                                static_cast<long>(bytes.size()), 0, now, now, now, now,
                                new CustomValueArray, new wxArrayLong));
    // The stream reads from the string's memory without copying it, so the bytes must stay alive
    // and unchanged until AddImage has returned.
    wxMemoryInputStream data(bytes.data(), bytes.size());
    if (!catalog.AddImage(info.get(), &data, nullptr)) {
        ADD_FAILURE() << catalog.GetLastErrorText();
        return 0;
    }
    // Read only after AddImage has succeeded; the entry was made above with 0 as its first
    // argument.
    return info->GetImageId();
}

// Returns the tool's output as printed, line end included, so a count of one is "1\n". The file is
// opened read-only, so looking at a catalog cannot change it. A failed query is recorded, and its
// error text is still returned.
std::string SqliteQuery(const std::string& path, const std::string& sql) {
    const CommandResult result =
        RunCommand("sqlite3 -readonly " + Quoted(path) + " " + Quoted(sql));
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

// Gives one line for each record, the trimmed values in the order of the fields, joined by "|". A
// single field DESC holding "Place" gives "Place\n". Bytes that are not valid UTF-8 are replaced,
// not treated as an error.
std::string DbfRows(const std::string& path, const std::vector<std::string>& fields) {
    std::string names;
    for (const std::string& field : fields) names += (names.empty() ? "" : ",") + Quoted(field);
    const std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='utf-8', char_decode_errors='replace')\n"
        "names = sys.argv[2:]\n"
        "for r in t:\n"
        "    print('|'.join(str(r[n]).strip() for n in names))\n";
    const std::string scriptPath = g_folder + "/read_dbf.py";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before Python opens it.
    std::ofstream(scriptPath) << script;
    std::string arguments;
    for (const std::string& field : fields) arguments += " " + Quoted(field);
    // Debian's interpreter, where python3-dbfread is installed.
    const CommandResult result =
        RunCommand("/usr/bin/python3 " + Quoted(scriptPath) + " " + Quoted(path) + arguments);
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

std::string StoredSetting(const std::string& group, const std::string& key) {
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.RawConfigParser(strict=False)\n"
        "c.optionxform=str\n"
        "c.read_string('[/]\\n'+open(sys.argv[1],encoding='utf-8').read())\n"
        "print(c.get(sys.argv[2],sys.argv[3],fallback='<none>'))\n";
    return RunCommand("/usr/bin/python3 -c " + Quoted(script) + " " +
                      Quoted(GetSettingsFilePath().utf8_string()) + " " + Quoted(group) + " " +
                      Quoted(key))
        .output;
}

namespace {

// The shared folder lives for the whole binary: made before the first
// journey, removed after the last unless a journey failed.
class JourneyFolder : public ::testing::Environment {
public:
    void SetUp() override {
        // mkdtemp writes the chosen name into this array, so it must be writable, and the pointer
        // it returns leads into the same array; g_folder takes a copy before the array goes away.
        char pattern[] = "/tmp/lvjourneys-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        ASSERT_NE(folder, nullptr);
        g_folder = folder;
    }
    void TearDown() override {
        if (::testing::UnitTest::GetInstance()->failed_test_count() > 0) {
            std::fprintf(stderr, "The journeys' catalogs and screenshots are kept in %s\n",
                         g_folder.c_str());
            return;
        }
        // With an error code passed, remove_all reports trouble through it instead of throwing, so
        // a file that cannot be removed does not fail a good run.
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    }
};

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JourneyFolder);

}  // namespace

void JourneyTest::SetUp() {
    // Every journey starts from fresh settings, as on a fresh machine.
    ShellTest::SetUp();
    // The scanner manager library the build made, as the program finds it
    // beside itself.
    ::setenv("LUMIVAULT_TWAIN_DSM", LV_TWAIN_DSM_PATH, 1);
    // Done here, before the journey calls Start, so that the modules are registered by the time
    // the program starts.
    RegisterModules(App().m_modules);
}

// The picture is taken before the base class tears down, while the main frame still exists. It is
// named after the test, with "-failed", and stays on disk because a failed run keeps the folder.
void JourneyTest::TearDown() {
    if (HasFailure() && Frame() != nullptr) {
        const std::string name =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-failed";
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        Screenshot(Frame()).SaveFile(PathOf(name + ".png"), wxBITMAP_TYPE_PNG);
    }
    ShellTest::TearDown();
}

// Pumps once more after the start, so that events still waiting are handled before the journey
// looks at the windows. Answers to dialogs that open during the start must be queued before this
// call.
bool JourneyTest::Start(const wxArrayString& files) {
    const bool started = ShellTest::Start(files);
    Pump();
    return started;
}

// Sends the menu event as if the item had been chosen. The handler runs before this returns, along
// with the dialogs it opens, so their answers must be queued first, as OpenThroughMenu does.
void JourneyTest::Command(int id) {
    ASSERT_NE(Frame(), nullptr);
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(event);
    Pump();
}

// Null has three causes: no main frame, no active child, or an active child that is not an image
// set frame.
ImageSetChildFrame* JourneyTest::ActiveSetFrame() const {
    if (Frame() == nullptr) return nullptr;
    return dynamic_cast<ImageSetChildFrame*>(Frame()->GetActiveChild());
}

// Finds the new document by its full file name, not by the active window, so the result is right
// even if another child has the focus. The comparison is exact: the path must be written as the
// document stores it. Callers must be ready for null, which comes with a recorded failure.
ImageSetChildFrame* JourneyTest::OpenThroughMenu(const std::string& path) {
    m_dialogs.Add(ChooseFile(wxString::FromUTF8(path)));
    Command(wxID_OPEN);
    for (wxDocument* document : App().m_docManager->GetDocumentsVector()) {
        if (document->GetFilename() != wxString::FromUTF8(path)) continue;
        for (wxView* view : document->GetViewsVector())
            if (auto* setView = dynamic_cast<ImageSetView*>(view))
                return setView->GetImageSetFrame();
    }
    ADD_FAILURE() << "no frame for " << path;
    return nullptr;
}

// The picture is saved before its colours are counted, so that a blank one can be looked at
// afterwards.
wxImage JourneyTest::CheckScreenshot(const std::string& name) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage shot = Screenshot(Frame());
    EXPECT_TRUE(shot.IsOk());
    if (shot.IsOk()) shot.SaveFile(PathOf(name + ".png"), wxBITMAP_TYPE_PNG);
    // A blank window has one colour (or a handful from its frame).
    EXPECT_GT(ColourCount(shot), 8) << "the main frame looks blank: " << PathOf(name + ".png");
    return shot;
}

const std::string& JourneyTest::Folder() {
    return g_folder;
}

// Only joins the names; nothing is created, and the file need not exist.
std::string JourneyTest::PathOf(const std::string& name) {
    return g_folder + "/" + name;
}

// The mark is a file in the shared folder, where Passed looks for it by the same name. Since each
// run makes a new folder, a mark from an earlier run is not seen. The caller decides when to set
// it; the first-start journey does so only without failures.
void JourneyTest::MarkPassed(const std::string& journey) {
    std::ofstream(PathOf(journey + ".passed")) << "passed\n";
}

bool JourneyTest::Passed(const std::string& journey) {
    return std::filesystem::exists(PathOf(journey + ".passed"));
}

}  // namespace journeys
