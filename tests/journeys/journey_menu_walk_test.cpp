// Every menu item of every frame, chosen through its menu from the keyboard
// (the menu's mnemonic with Alt, Down to the item, Right into a submenu,
// Enter), in a state where it should work, with the effect that shows the
// right command ran: the dialog it opens (its title, or a message box's
// text; the dialog is cancelled), or the change it makes in the frame (the
// view, the sort, the selection, the windows open). Items that should be
// greyed in that state are checked as greyed. Each frame's table must name
// every item its menus show, so an item added without a row fails the walk.
//
// The frames: the main frame with no Photheca open, the image-set frame of
// an SQL and of an XBase Photheca, and the editor frame of a picture file.
#include "app/acquire_provider.h"
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/frame_command_state.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_window.h"
#include "foundation/wizard_pager.h"
#include "textio/textio_ids.h"

#include "catalog_fixture.h"
#include "frame_fixture.h"
#include "journey_fixture.h"
#include "journey_pictures.h"
#include "menu_keys.h"
#include "screen_helpers.h"
#include "test_helpers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/dataobj.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace journeys {
namespace {

// One item of a frame's menus and what choosing it must do.
//  - `dialog`: the title (or message text) of a dialog it opens, "" for none;
//  - `change`: "key=value" pairs the frame's state shows afterwards and did
//    not show before, or "key~" for a value that changes;
//  - `greyed`: the item is disabled in the walk's state (not chosen);
//  - `start`: the position of the image selected before (image-set frame);
//  - `setup`: what is done before, besides;
//  - `shown`: the item's path when it is chosen, when its label changes
//    with the state (Undo and Redo name the command), "" for `path`;
//  - `exact`: `dialog` is the whole title of the dialog opened, not a part
//    of what identifies it (an item wired to a dialog whose title holds the
//    item's word fails).
struct Row {
    std::string path;
    std::string dialog;
    std::string change;
    bool greyed = false;
    int start = 0;
    std::function<void()> setup;
    std::string shown;
    bool exact = false;
};

Row Dialog(const std::string& path, const std::string& title) {
    return {path, title, "", false, 0, nullptr, ""};
}
Row Change(const std::string& path, const std::string& change) {
    return {path, "", change, false, 0, nullptr, ""};
}
Row Titled(const std::string& path, const std::string& title) {
    return {path, title, "", false, 0, nullptr, "", true};
}
Row Both(const std::string& path, const std::string& title, const std::string& change) {
    return {path, title, change, false, 0, nullptr, ""};
}
Row From(int start, Row row) {
    row.start = start;
    return row;
}
Row After(std::function<void()> setup, Row row) {
    row.setup = std::move(setup);
    return row;
}
Row Greyed(const std::string& path) {
    return {path, "", "", true, 0, nullptr, ""};
}
Row Shown(const std::string& shown, Row row) {
    row.shown = shown;
    return row;
}

std::map<std::string, std::string> Parse(const std::string& state) {
    std::map<std::string, std::string> values;
    std::istringstream in(state);
    std::string pair;
    while (in >> pair) {
        const size_t eq = pair.find('=');
        values[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
    }
    return values;
}

// Whether `after` shows `change` against `before` ("" when it does, else why
// not).
std::string ChangeMissing(const std::string& change, const std::string& before,
                          const std::string& after) {
    const auto was = Parse(before);
    const auto now = Parse(after);
    std::istringstream in(change);
    std::string token;
    while (in >> token) {
        if (token.back() == '~') {
            const std::string key = token.substr(0, token.size() - 1);
            if (was.at(key) == now.at(key)) return key + " did not change";
            continue;
        }
        const size_t eq = token.find('=');
        const std::string key = token.substr(0, eq);
        const std::string value = token.substr(eq + 1);
        if (now.at(key) != value) return key + " is " + now.at(key) + ", not " + value;
        if (was.at(key) == value) return key + " was " + value + " already";
    }
    return "";
}

// Lets events run until `done` or `limit` has passed.
void WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) lvtest::Pump(1);
}

// What identifies a dialog: its kind and title, a message box's caption and
// text, a chooser's prompt.
std::string Described(wxDialog* dialog) {
    if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        return "file chooser: " + files->GetMessage().utf8_string();
    if (auto* folders = dynamic_cast<wxDirDialog*>(dialog))
        return "folder chooser: " + folders->GetMessage().utf8_string();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        return "message: " + box->GetCaption().utf8_string() + ": " +
               box->GetMessage().utf8_string();
    return dialog->GetTitle().utf8_string() + " (" + dialog->GetName().utf8_string() + ", " +
           wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() + ")";
}

// The titles of the top-level windows shown while it lives (progress
// windows, print previews): what items that open no modal dialog show.
class ShownWindows : public wxEventFilter {
public:
    ShownWindows() { wxEvtHandler::AddFilter(this); }
    ~ShownWindows() override { wxEvtHandler::RemoveFilter(this); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()))
                if (dynamic_cast<wxDialog*>(top) == nullptr ||
                    !static_cast<wxDialog*>(top)->IsModal())
                    titles.push_back("window: " + top->GetTitle().utf8_string());
        return Event_Skip;
    }

    std::vector<std::string> titles;
};

class MenuWalk : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        WriteSetting("ShowSplash", 0L);
        // Outside programs that cannot start, so that the items that start
        // them show their failure instead of a window of another program.
        WriteSetting("HelpViewer", "/nonexistent/lumivault-help");
        WriteSetting("UseDefaultViewer", 0L);
        WriteSetting("Viewer", "/nonexistent/viewer");
    }

    // Starts the program with no scanner chosen: the scanner interface keeps
    // the source an earlier journey chose for the whole process, and the
    // scanner manager keeps its default in a file of its own.
    bool StartWithNoScanner() {
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            std::remove((std::string(config) + "/lumivault-twaindsm-default").c_str());
        if (!Start()) return false;
        if (App().m_acquireProvider != nullptr)
            App().m_acquireProvider->SelectSource(wxString(), 0, nullptr);
        return App().m_acquireProvider == nullptr || !App().m_acquireProvider->IsSourceSelected();
    }

    // Walks `rows` through the menus of the frame `frame()` gives (asked anew
    // for each row), after `prepare` has set the state each row starts from;
    // `state` reads the frame's state as "key=value" pairs; `tidy` closes
    // what a row opened.
    void Walk(const std::vector<Row>& rows, const std::function<wxFrame*()>& frame,
              const std::function<void(const Row&)>& prepare,
              const std::function<std::string()>& state, const std::function<void()>& tidy) {
        ASSERT_NE(frame(), nullptr);
        // The table names every item the frame's menus show, once.
        std::set<std::string> named;
        for (const Row& row : rows)
            EXPECT_TRUE(named.insert(row.path).second) << "two rows for " << row.path;
        std::set<std::string> shown;
        for (const lvtest::MenuBarItem& item : lvtest::MenuBarItems(frame()->GetMenuBar())) {
            shown.insert(item.path);
            EXPECT_EQ(1u, named.count(item.path))
                << "the menu item \"" << item.path << "\" has no row in the walk's table";
        }
        for (const Row& row : rows)
            EXPECT_EQ(1u, shown.count(row.path)) << "no menu item \"" << row.path << "\"";

        // Every dialog is seen and cancelled; a close of the main frame (Exit)
        // is seen and refused. The dialogs named by their whole title (the
        // editor's operations) are measured by the layout check first.
        std::vector<std::string> seen;
        const Row* current = nullptr;
        DialogScript dialogs([&seen, &current](wxDialog* dialog) {
            seen.push_back(Described(dialog));
            if (current != nullptr && current->exact) lvtest::CheckDialogLayout(dialog);
            return wxID_CANCEL;
        });
        dialogs.CheckLayout(false);
        lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
        ShownWindows windows;
        int closes = 0;
        auto refuse = [&closes](wxCloseEvent& event) {
            ++closes;
            if (event.CanVeto()) event.Veto();
        };
        Frame()->Bind(wxEVT_CLOSE_WINDOW, refuse);

        for (const Row& row : rows) {
            SCOPED_TRACE(row.path);
            current = &row;
            prepare(row);
            if (row.setup) row.setup();
            wxFrame* target = frame();
            ASSERT_NE(target, nullptr);
            const std::string before = state() + " closes=" + std::to_string(closes);
            const size_t dialogsBefore = seen.size();
            log.Clear();
            windows.titles.clear();
            const bool choose = !row.greyed;
            const lvtest::MenuChoice choice =
                lvtest::ChooseMenuItem(target, row.shown.empty() ? row.path : row.shown, choose);
            Pump();
            const std::string after = state() + " closes=" + std::to_string(closes);
            std::vector<std::string> opened(seen.begin() + dialogsBefore, seen.end());
            for (const std::string& error : log.Errors()) opened.push_back("error: " + error);
            opened.insert(opened.end(), windows.titles.begin(), windows.titles.end());
            std::string titles;
            for (const std::string& title : opened) titles += "[" + title + "] ";
            EXPECT_EQ("", choice.failure);
            EXPECT_EQ(!row.greyed, choice.enabled)
                << (row.greyed ? "should be greyed" : "should be enabled");
            if (choose && choice.failure.empty()) {
                if (row.dialog.empty()) {
                    EXPECT_TRUE(std::all_of(
                        opened.begin(), opened.end(),
                        [](const std::string& title) { return title.rfind("window: ", 0) == 0; }))
                        << "opened " << titles;
                } else {
                    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(),
                                            [&](const std::string& title) {
                                                // Described: "title (name, class)".
                                                if (row.exact)
                                                    return title.rfind(row.dialog + " (", 0) == 0;
                                                return title.find(row.dialog) != std::string::npos;
                                            }))
                        << "no dialog \"" << row.dialog << "\"; opened: " << titles;
                }
                EXPECT_EQ("", ChangeMissing(row.change, before, after))
                    << "before: " << before << "\nafter:  " << after << "\ndialogs: " << titles;
            }
            tidy();
        }
        Frame()->Unbind(wxEVT_CLOSE_WINDOW, refuse);
    }

    // The child frames of the main frame.
    std::vector<wxMDIChildFrame*> Children() const {
        std::vector<wxMDIChildFrame*> children;
        if (Frame() == nullptr) return children;
        for (wxWindow* child : Frame()->GetClientWindow()->GetChildren())
            if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child))
                if (!frame->IsBeingDeleted()) children.push_back(frame);
        return children;
    }

    // Whether `frame` is still one of the open child frames.
    bool IsOpen(const wxMDIChildFrame* frame) const {
        const std::vector<wxMDIChildFrame*> children = Children();
        return std::find(children.begin(), children.end(), frame) != children.end();
    }

    // The top-level windows shown besides the main frame.
    int OtherTops() const {
        int count = 0;
        for (wxWindow* top : wxTopLevelWindows)
            if (top != Frame() && top->IsShown() && !top->IsBeingDeleted()) ++count;
        return count;
    }

    // Closes every top-level window but the main frame and every child
    // frame but `keep`, and makes `keep` the active one.
    void CloseAllBut(wxMDIChildFrame* keep) {
        for (wxWindow* top : wxTopLevelWindows)
            if (top != Frame() && top->IsShown()) top->Close(true);
        for (wxMDIChildFrame* child : Children())
            if (child != keep) child->Close(true);
        // Each closed frame gone, and `keep` active with the focus, before
        // the next keys.
        WaitUntil(
            [&] {
                App().DeletePendingObjects();
                return Children().size() == (keep != nullptr ? 1u : 0u) && OtherTops() == 0;
            },
            std::chrono::seconds(10));
        if (keep != nullptr) {
            keep->Activate();
            WaitUntil([&] { return Frame()->GetActiveChild() == keep; }, std::chrono::seconds(10));
        }
        Pump();
    }
};

// ---- the main frame with no Photheca open ----

TEST_F(MenuWalk, MainFrameWithNoPhothecaOpen) {
    // A Photheca opened and closed again, for the file history.
    const std::string path = PathOf("menu_walk_history.phx");
    ASSERT_TRUE(lvtest::MakeCatalog(lvtest::Storage::Sql, path, 2));
    ASSERT_TRUE(StartWithNoScanner());
    ASSERT_NE(OpenThroughMenu(path), nullptr);
    CloseAllBut(nullptr);
    ASSERT_TRUE(Children().empty());
    const std::vector<Row> rows = {
        Dialog("File > New", "Select Photheca Format"),
        Dialog("File > Open", "file chooser: Select a file"),
        // No scanner is chosen yet.
        Greyed("File > Acquire Image > Acquire Image..."),
        Dialog("File > Acquire Image > Select Source...", "Source"),
        Dialog("File > Preferences", "Preferences"),
        Both("File > 1 " + path, "window: " + path + ": All Images", "children=1"),
        Change("File > Exit", "closes=1"),
        Dialog("Tools > Delete Photheca", "Delete"),
        // The help viewer is not installed where the tests run.
        Dialog("Help > Help", "error: Unable to start the help viewer"),
        // No web browser where the tests run.
        Dialog("Help > Visit Lumivault Studio Website", "Unable to launch web browser"),
        Dialog("Help > About", "Version"),
    };
    Walk(
        rows, [this] { return static_cast<wxFrame*>(Frame()); }, [](const Row&) {},
        [this] {
            return "children=" + std::to_string(Children().size()) +
                   " tops=" + std::to_string(OtherTops());
        },
        [this] { CloseAllBut(nullptr); });
}

// ---- the image-set frame of either storage ----

class SetFrameMenuWalk : public MenuWalk, public ::testing::WithParamInterface<lvtest::Storage> {};

TEST_P(SetFrameMenuWalk, EveryItemThroughItsMenu) {
    const std::string name = std::string("menu_walk_") + lvtest::StorageName(GetParam());
    const std::string path = PathOf(name + "." + lvtest::CatalogExtension(GetParam()));
    ASSERT_TRUE(MakePicturedCatalog(GetParam(), path, PathOf(name + "_pictures"), 6));
    ASSERT_TRUE(StartWithNoScanner());
    ImageSetChildFrame* set = OpenThroughMenu(path);
    ASSERT_NE(set, nullptr);
    Frame()->SetSize(1200, 900);
    Pump();
    // Nothing of an earlier test on the clipboard.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    ImageSetChildFrame::s_clipboardToken.clear();
    auto picture = [] {
        if (!wxTheClipboard->Open()) return;
        wxImage image(16, 12);
        image.SetRGB(wxRect(0, 0, 16, 12), 200, 30, 30);
        wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
        wxTheClipboard->Close();
    };
    const std::vector<Row> rows = {
        Dialog("File > New", "Select Photheca Format"),
        Dialog("File > Open", "file chooser: Select a file"),
        // The Photheca is open already: the document manager keeps its one
        // frame (the main frame's walk opens it from the history).
        Change("File > 1 " + path, ""),
        Dialog("File > Insert Image(s)", "Insert Images Wizard"),
        Dialog("File > Extract Image(s)", "Extract Image(s) Wizard"),
        // No scanner is chosen yet.
        Greyed("File > Acquire Image(s) > Acquire Image..."),
        Greyed("File > Acquire Image(s) > Acquire Image(s) and Insert..."),
        Dialog("File > Acquire Image(s) > Select Source...", "Select Source (TwainSelectSource"),
        Dialog("File > Import from Text File", "Import from Text File Wizard"),
        Dialog("File > Export to Text File", "Export to Text File Wizard"),
        Dialog("File > Photheca Properties", "Photheca Properties:  " + name),
        Dialog("File > Page Setup", "Page Setup (kvSmartDialog"),
        Dialog("File > Printer Setup", "wxGtkPageSetupDialog"),
        Both("File > Print Preview", "Preview selected images only?", "tops=1"),
        Dialog("File > Print", "Print (dialog, wxGtkPrintDialog"),
        Dialog("File > Preferences", "Lumivault Studio Preferences"),
        Change("File > Exit", "closes=1"),
        Change("Edit > Copy", "clip=1"),
        Both("Edit > Paste", "window: Inserting images...", "shown=7"),
        Change("Edit > Clear Clipboard", "clip=0"),
        // The entries' pictures are files, not stored in the Photheca.
        After(picture, Dialog("Edit > Paste Image (Update Image)",
                              "only a stored image can be replaced from the clipboard")),
        Change("Edit > Select All", "selected=7"),
        Change("Edit > Select None", "selected=0"),
        Change("Edit > Invert Selection", "selected=6"),
        Dialog("Edit > View/Edit Image Properties", "Image Properties:  pic0.jpg"),
        Dialog("Edit > Delete Image(s)", "Delete Image(s) (kvSmartDialog"),
        Dialog("Edit > Update Thumbnail(s)", "window: Updating thumbnails..."),
        Dialog("Edit > Update Image from File", "file chooser: Choose file(s) to update from"),
        Dialog("Edit > Update Meta Data", "window: Updating meta data..."),
        Dialog("Edit > View Image", "Unable to launch viewer!"),
        Both("Edit > Edit Image", "window: pic0.jpg [1:1]", "children=2"),
        Dialog("Edit > Copy Images into Photheca", "CONFIRM:  this will copy"),
        Dialog("Edit > Move Images into Photheca", "CONFIRM:  this will move"),
        Dialog("Edit > Move Images to Folder", "Move Images to Folder (kvSmartDialog"),
        Dialog("Edit > Query Photheca...", "New View (kvSmartDialog"),
        Dialog("Edit > Find Image", "Find Image (kvSmartDialog"),
        Dialog("Edit > Find Again", "Find Image (kvSmartDialog"),
        Change("View > Show Categories", "categories=0"),
        Change("View > Thumbnails only", "view=1"),
        Change("View > Grid only", "view=2"),
        Change("View > Split Thumbnails/Grid", "view=0"),
        Dialog("View > Thumbnail Size...", "Thumbnail Size (kvSmartDialog"),
        Dialog("View > Set Colors...", "View Colors (kvSmartDialog"),
        Dialog("View > Set Font...", "fontdialog"),
        Dialog("View > Set Thumbnail Fields...", "Select Fields (kvSmartDialog"),
        Dialog("View > Set Grid Fields...", "Select Fields (kvSmartDialog"),
        Change("View > Double Click Action > Edits Properties", "dclick=2"),
        Change("View > Double Click Action > Views Image", "dclick=0"),
        Change("View > Double Click Action > Edits Image", "dclick=1"),
        Change("View > Sort > by General Field > Image Id", "sort=1/0"),
        Change("View > Sort > by General Field > Filename", "sort=1/1"),
        Change("View > Sort > by General Field > Path", "sort=1/2"),
        Change("View > Sort > by General Field > Volume", "sort=1/3"),
        Change("View > Sort > by General Field > Image Type", "sort=1/4"),
        Change("View > Sort > by General Field > Width", "sort=1/5"),
        Change("View > Sort > by General Field > Height", "sort=1/6"),
        Change("View > Sort > by General Field > Datasize", "sort=1/7"),
        Change("View > Sort > by General Field > Image Create Date", "sort=1/8"),
        Change("View > Sort > by General Field > Image Mod Date", "sort=1/9"),
        Change("View > Sort > by General Field > Entry Create Date", "sort=1/10"),
        Change("View > Sort > by General Field > Entry Mod Date", "sort=1/11"),
        // The Photheca has no custom field to sort by.
        Dialog("View > Sort > by Custom Field...", "Lumivault Studio (dialog"),
        Change("View > Sort > by Category...", "sort=3/0"),
        Change("View > Sort > Not Sorted", "sort=0/0"),
        Change("View > New View > from All Images", "children=2 others=7"),
        Dialog("View > New View > from Query...", "New View (kvSmartDialog"),
        Change("View > New View > from Selection", "children=2 others=1"),
        Change("View > Last Image", "current=6"),
        From(3, Change("View > Prev Image", "current=2")),
        From(3, Change("View > First Image", "current=0")),
        Change("View > Next Image", "current=1"),
        Change("View > Auto Refresh", "autorefresh~"),
        Change("View > Refresh", "set~"),
        Change("Tools > Pack Photheca", "set~"),
        Dialog("Tools > Delete Photheca", "file chooser: Select Photheca to Delete"),
        Dialog("Tools > Slide Show...", "Slide Show (kvSmartDialog"),
        Dialog("Help > Help", "error: Unable to start the help viewer"),
        Dialog("Help > Visit Lumivault Studio Website", "Unable to launch web browser"),
        Dialog("Help > About", "About Lumivault Studio: Lumivault Studio, Version"),
        // Last: the frame goes.
        Change("File > Close", "children=0"),
    };
    auto alive = [this, set] { return IsOpen(set); };
    Walk(
        rows, [&]() -> wxFrame* { return alive() ? set : nullptr; },
        [&](const Row& row) {
            if (!alive()) return;
            // The keys go to the frame's picture window, not to a window of a
            // frame closed before.
            set->GetImageSetWindow()->SetFocus();
            WaitUntil([&] { return wxWindow::FindFocus() == set->GetImageSetWindow(); },
                      std::chrono::seconds(5));
            ClickThumbnail(set->GetImageSetWindow(), row.start, false);
            Pump();
        },
        [&] {
            std::ostringstream out;
            out << "children=" << Children().size() << " tops=" << OtherTops()
                << " autorefresh=" << App().m_autoRefresh << " others=";
            for (wxMDIChildFrame* child : Children())
                if (auto* other = dynamic_cast<ImageSetChildFrame*>(child))
                    if (other != set) out << other->GetShownIds().size();
            if (alive()) {
                ptImageSet* images = set->GetImageSet();
                ptPhotheca* catalog = set->GetPhotheca();
                const long first = set->GetShownIds().empty() ? 0 : set->GetShownIds()[0];
                std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(first));
                const std::string thumb = lvtest::DrainStream(catalog->GetThumbnailStream(first));
                out << " view=" << set->GetViewType()
                    << " categories=" << set->GetTreeSplitter()->IsSplit()
                    << " sort=" << images->GetSortKind() << "/" << images->GetSortField()
                    << " selected=" << set->GetSelection().size()
                    << " current=" << set->GetCurrentPosition()
                    << " dclick=" << ImageSetChildFrame::s_dclickAction << " clip="
                    << ImageSetChildFrame::ClipboardOffers(ClipboardNeed::EntriesOrFiles)
                    << " find=" << set->GetFindPosition() << " set=" << images
                    << " shown=" << set->GetShownIds().size()
                    << " width=" << (info ? info->GetWidth() : -1)
                    << " thumb=" << (thumb != "<null>" && !thumb.empty());
            }
            return out.str();
        },
        [&] { CloseAllBut(alive() ? set : nullptr); });
}

INSTANTIATE_TEST_SUITE_P(Storages, SetFrameMenuWalk,
                         ::testing::Values(lvtest::Storage::Sql, lvtest::Storage::XBase),
                         [](const ::testing::TestParamInfo<lvtest::Storage>& info) {
                             return lvtest::StorageName(info.param);
                         });

// ---- the keyboard in the dialogs of the menus ----

// A control as the user sees it: its kind and its label (a button's or a
// check box's own, a field's the text before it in its panel, a control in a
// table of headed columns its column's head and its row).
std::string StopOf(wxWindow* window) {
    if (window == nullptr) return "nothing";
    auto plain = [](wxString text) {
        text.Replace("&", "");
        text.Trim(true);
        if (text.EndsWith(":")) text.RemoveLast();
        return text.utf8_string();
    };
    if (auto* button = dynamic_cast<wxButton*>(window)) {
        const std::string label = plain(button->GetLabel());
        return "button " + (label.empty() ? std::to_string(button->GetId()) : label);
    }
    if (auto* check = dynamic_cast<wxCheckBox*>(window)) return "check " + plain(check->GetLabel());
    if (auto* radio = dynamic_cast<wxRadioButton*>(window))
        return "radio " + plain(radio->GetLabel());
    std::string kind = wxString(window->GetClassInfo()->GetClassName()).utf8_string();
    if (dynamic_cast<wxTextCtrl*>(window) != nullptr) kind = "field";
    // In a table whose first row holds only labels (the heads of its
    // columns, as the query dialog's rows have), by its column's head and
    // its row: every control of a column shares the label made before it.
    if (auto* table = dynamic_cast<wxFlexGridSizer*>(window->GetContainingSizer())) {
        const int cols = table->GetEffectiveColsCount();
        const wxSizerItemList& items = table->GetChildren();
        std::vector<wxWindow*> cells;
        for (const wxSizerItem* item : items) cells.push_back(item->GetWindow());
        const auto at = std::find(cells.begin(), cells.end(), window);
        bool heads = cols > 0 && cells.size() > static_cast<size_t>(cols);
        for (int c = 0; heads && c < cols; ++c)
            heads = dynamic_cast<wxStaticText*>(cells[c]) != nullptr;
        const long index = at - cells.begin();
        if (heads && at != cells.end() && index >= cols)
            return kind + " " + plain(cells[index % cols]->GetLabel()) + ", row " +
                   std::to_string(index / cols);
    }
    // The static text created last before it among its siblings.
    std::string label;
    if (wxWindow* parent = window->GetParent()) {
        for (wxWindow* sibling : parent->GetChildren()) {
            if (sibling == window) break;
            if (auto* text = dynamic_cast<wxStaticText*>(sibling)) label = plain(text->GetLabel());
        }
    }
    if (label.empty()) return kind + " " + std::to_string(window->GetId());
    return kind + " " + label;
}

// One dialog of a frame's menus and what the keyboard does in it.
struct KeyRow {
    // "set": the image-set frame, "editor": the image editor's frame.
    const char* frame;
    const char* path;
    // Where the keyboard is when the dialog is up, and after one Tab.
    const char* start;
    const char* tab;
    // What Return at once ends the dialog with (opened again); 0: Return is
    // not pressed (it turns a wizard's page, or Ok would change what later
    // rows open over).
    int returnGives;
    // What Escape ends it with: a dialog with no Cancel closes with Ok.
    int escapeGives = wxID_CANCEL;
    // Whether Tab takes the keyboard to another control (not in a dialog
    // whose one control is its button).
    bool tabMoves = true;
};

TEST_F(MenuWalk, DialogsOfTheMenusStartWithTheKeyboardTabMovesItReturnAndEscapeEndThem) {
    const std::string path = PathOf("menu_keys.phx");
    ASSERT_TRUE(MakePicturedCatalog(lvtest::Storage::Sql, path, PathOf("menu_keys_pictures"), 3));
    ASSERT_TRUE(StartWithNoScanner());
    ImageSetChildFrame* set = OpenThroughMenu(path);
    ASSERT_NE(set, nullptr);
    Frame()->SetSize(1200, 900);
    Pump();
    const std::vector<KeyRow> rows = {
        {"set", "File > New", "wxListBox Photheca Formats", "button Cancel", 0},
        {"set", "File > Insert Image(s)", "wxListBox Files to insert (0 files)",
         "button Select Files", 0},
        {"set", "File > Extract Image(s)", "check Rename", "button Help", 0},
        {"set", "File > Import from Text File", "field Input Filename", "button Browse", 0},
        {"set", "File > Export to Text File", "field Output Filename", "button Browse", 0},
        {"set", "File > Acquire Image(s) > Select Source...", "wxListBox Select the scanner to use",
         "button Cancel", 0},
        {"set", "File > Photheca Properties", "field Width", "wxSlider Width", wxID_OK},
        {"set", "File > Page Setup", "field Left", "field Right", wxID_OK},
        {"set", "File > Preferences", "check Use built-in image editor",
         "check Use built-in image viewer", wxID_OK},
        {"set", "Edit > View/Edit Image Properties", "field Filename", "field Path", wxID_OK},
        {"set", "Edit > Delete Image(s)",
         "check Remove selected image files from system even if not stored in Photheca",
         "button Help", 0},
        {"set", "Edit > Move Images to Folder", "field Folder", "button Browse", 0},
        {"set", "Edit > Query Photheca...", "wxComboBox Field, row 1",
         "wxComboBox Condition, row 1", 0},
        {"set", "Edit > Find Image", "wxComboBox Field, row 1", "wxComboBox Condition, row 1", 0},
        {"set", "View > Thumbnail Size...", "field Width", "wxSlider Width", wxID_OK},
        // Return on a colour's button opens GTK's colour chooser.
        {"set", "View > Set Colors...", "button 3090", "button 3091", 0},
        {"set", "View > Set Thumbnail Fields...", "wxCheckListBox Fields", "button 3316", wxID_OK},
        {"set", "View > Set Grid Fields...", "wxCheckListBox Fields", "button 3316", wxID_OK},
        {"set", "View > New View > from Query...", "wxComboBox Field, row 1",
         "wxComboBox Condition, row 1", 0},
        {"editor", "Image > Image Properties", "button Ok", "button Ok", wxID_OK, wxID_OK, false},
        {"editor", "Image > Resize...", "field 4003", "field 4004", wxID_OK},
        {"editor", "Image > Rotate...", "radio Right", "radio 90", wxID_OK},
        {"editor", "File > Page Setup", "field Scale", "check Scale to fit", wxID_OK},
    };
    // The editor's frame of the first entry's picture.
    imImageChildFrame* editor = nullptr;
    auto activate = [&](wxMDIChildFrame* child) {
        if (child != nullptr && Frame()->GetActiveChild() != child) {
            child->Activate();
            WaitUntil([&] { return Frame()->GetActiveChild() == child; }, std::chrono::seconds(5));
        }
        return child;
    };
    auto frameOf = [&](const KeyRow& row) -> wxFrame* {
        if (std::string(row.frame) == "set") return activate(set);
        if (editor != nullptr) return activate(editor);
        {
            activate(set);
            set->GetImageSetWindow()->SetFocus();
            ClickThumbnail(set->GetImageSetWindow(), 0, false);
            Pump();
            EXPECT_EQ("", lvtest::ChooseMenuItem(set, "Edit > Edit Image").failure);
            WaitUntil([&] { return dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild()); },
                      std::chrono::seconds(10));
            editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
        }
        return editor;
    };
    m_dialogs.CheckLayout(false);
    // Chooses the row's item through the menu bar; `whileUp` drives the
    // dialog once it is on the screen; the dialog's answer.
    auto run = [&](const KeyRow& row, const std::function<void(wxDialog*)>& whileUp) {
        wxFrame* frame = frameOf(row);
        int answer = wxID_NONE;
        bool ran = false;
        wxTimer start;
        m_dialogs.Add([&](wxDialog* dialog) {
            start.Bind(wxEVT_TIMER, [&, dialog](wxTimerEvent&) {
                ran = true;
                WaitUntil(
                    [dialog] {
                        return dialog->IsShownOnScreen() &&
                               lvtest::KeyboardControl(dialog) != nullptr;
                    },
                    std::chrono::seconds(3));
                whileUp(dialog);
                WaitUntil([dialog] { return !dialog->IsModal(); }, std::chrono::seconds(3));
                if (dialog->IsModal()) {
                    ADD_FAILURE() << dialog->GetTitle().utf8_string() << " is still up";
                    dialog->EndModal(wxID_CANCEL);
                }
                answer = dialog->GetReturnCode();
            });
            start.StartOnce(50);
            return static_cast<int>(wxID_NONE);
        });
        if (frame == nullptr) return answer;
        if (editor != nullptr && frame == editor) {
            editor->GetImageWindow()->SetFocus();
        } else {
            // The first entry selected, for the items that work on a selection.
            set->GetImageSetWindow()->SetFocus();
            ClickThumbnail(set->GetImageSetWindow(), 0, false);
        }
        Pump();
        EXPECT_EQ("", lvtest::ChooseMenuItem(frame, row.path).failure);
        Pump();
        EXPECT_TRUE(ran) << "no dialog";
        m_dialogs.Clear();
        return answer;
    };
    auto key = [](int code, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator().Char(code, modifiers);
        lvtest::Pump(3);
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.path);
        std::string started, tabbed;
        bool moved = false;
        const int escaped = run(row, [&](wxDialog* dialog) {
            wxWindow* first = lvtest::KeyboardControl(dialog);
            started = StopOf(first);
            key(WXK_TAB);
            WaitUntil([&] { return lvtest::KeyboardControl(dialog) != first; },
                      std::chrono::seconds(1));
            moved = lvtest::KeyboardControl(dialog) != first;
            tabbed = StopOf(lvtest::KeyboardControl(dialog));
            key(WXK_ESCAPE);
        });
        EXPECT_EQ(row.start, started);
        EXPECT_EQ(row.tab, tabbed);
        EXPECT_EQ(row.tabMoves, moved)
            << "Tab " << (moved ? "moved" : "did not move") << " the keyboard";
        EXPECT_EQ(row.escapeGives, escaped) << "Escape";
        if (row.returnGives == 0) continue;
        const int returned = run(row, [&](wxDialog*) { key(WXK_RETURN); });
        EXPECT_EQ(row.returnGives, returned) << "Return";
    }

    {
        SCOPED_TRACE("Alt+N and Alt+B of a wizard from its number field");
        const std::string text = PathOf("menu_keys.csv");
        FILE* out = std::fopen(text.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs("Filename,Path\npic0.jpg,here\n", out);
        ASSERT_EQ(0, std::fclose(out));
        std::vector<int> pages;
        const int answer =
            run({"set", "File > Import from Text File", "", "", 0}, [&](wxDialog* dialog) {
                auto* pager = FindChild<kvWizardPager>(dialog);
                ASSERT_NE(pager, nullptr);
                auto* firstLine = FindChild<wxTextCtrl>(dialog, ID_TEXTIO_FIRST_DATA_LINE);
                ASSERT_NE(firstLine, nullptr);
                // Into the field the keyboard starts in, the input file's name.
                wxUIActionSimulator().Text(text.c_str());
                lvtest::Pump(3);
                key('n', wxMOD_ALT);
                WaitUntil([&] { return pager->GetCurrentPage() == 1; }, std::chrono::seconds(2));
                pages.push_back(pager->GetCurrentPage());
                for (int turn : {'b', 'n', 'n'}) {
                    if (pager->GetPage(pager->GetCurrentPage())->IsDescendant(firstLine)) {
                        UserClick(firstLine);
                        WaitUntil([&] { return lvtest::KeyboardControl(dialog) == firstLine; },
                                  std::chrono::seconds(2));
                    }
                    const int before = pager->GetCurrentPage();
                    key(turn, wxMOD_ALT);
                    WaitUntil([&] { return pager->GetCurrentPage() != before; },
                              std::chrono::seconds(2));
                    pages.push_back(pager->GetCurrentPage());
                }
                key(WXK_ESCAPE);
            });
        // From the first data line (page 1) back, on, and on from it again.
        EXPECT_EQ((std::vector<int>{1, 0, 1, 2}), pages);
        EXPECT_EQ(wxID_CANCEL, answer);
    }

    {
        SCOPED_TRACE("File > Print Preview of the editor");
        wxFrame* frame = frameOf({"editor", "", "", "", 0});
        ASSERT_NE(frame, nullptr);
        editor->GetImageWindow()->SetFocus();
        Pump();
        EXPECT_EQ("", lvtest::ChooseMenuItem(frame, "File > Print Preview").failure);
        auto preview = [] {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* found = dynamic_cast<wxPreviewFrame*>(top))
                    if (found->IsShown() && !found->IsBeingDeleted()) return found;
            return static_cast<wxPreviewFrame*>(nullptr);
        };
        WaitUntil(
            [&] {
                return preview() != nullptr && lvtest::FocusedWindow() == lvtest::XidOf(preview());
            },
            std::chrono::seconds(5));
        ASSERT_NE(preview(), nullptr);
        EXPECT_EQ(lvtest::XidOf(preview()), lvtest::FocusedWindow())
            << "the preview does not have the keyboard";
        key(WXK_ESCAPE);
        WaitUntil([&] { return preview() == nullptr; }, std::chrono::seconds(5));
        EXPECT_EQ(preview(), nullptr) << "Escape did not close the preview";
        if (wxPreviewFrame* left = preview()) left->Close(true);
    }
    // The picture turned and resized is not saved.
    editor->GetImageDocument()->Modify(false);
}

// ---- the editor frame of a picture file ----

TEST_F(MenuWalk, EditorFrameEveryItemThroughItsMenu) {
    // A picture of many colours, so that each colour depth shows.
    const std::string picture = PathOf("menu_walk_editor.png");
    ASSERT_TRUE(StartWithNoScanner());
    wxImage colourful(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            colourful.SetRGB(x, y, static_cast<unsigned char>(x * 2),
                             static_cast<unsigned char>(y * 2), static_cast<unsigned char>(x + y));
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(colourful.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
    Frame()->SetSize(1200, 900);
    m_dialogs.Add(ChooseFile(wxString::FromUTF8(picture)));
    Command(wxID_OPEN);
    ASSERT_EQ(m_dialogs.Left(), 0u);
    auto* editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(editor, nullptr);
    Pump();
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    // The operations' dialogs by their whole titles.
    const std::vector<Row> rows = {
        Dialog("File > New", "Select Photheca Format"),
        Dialog("File > Open", "file chooser: Select a file"),
        // No scanner is chosen yet.
        Greyed("File > Acquire Image > Acquire Image..."),
        Dialog("File > Acquire Image > Select Source...", "Select Source (TwainSelectSource"),
        Dialog("File > Page Setup", "Page Setup"),
        Dialog("File > Printer Setup", "wxGtkPageSetupDialog"),
        Change("File > Print Preview", "tops=1"),
        Dialog("File > Print", "Print (dialog, wxGtkPrintDialog"),
        Dialog("File > Preferences", "Lumivault Studio Preferences"),
        Change("File > Exit", "closes=1"),
        // The picture is open already: the document manager keeps its one
        // frame.
        Change("File > 1 " + picture, ""),
        // The zoom steps go from the strongest magnification down; the
        // picture fits unmagnified (step 24).
        Change("View > Zoom In", "zoom=23"),
        Change("View > Fit Image to Window", "zoom=24"),
        Change("View > Zoom Out", "zoom=25"),
        // A tab of the main frame keeps the size the main frame gives it.
        Change("View > Fit Window to Image", ""),
        Titled("Image > Image Properties", "Image Info"),
        Titled("Image > Resize...", "Resize"),
        Titled("Image > Rotate...", "Rotate"),
        Change("Image > Horizontal Mirror", "done~ modified=1 pixels~"),
        Change("Image > Vertical Mirror", "done~ pixels~"),
        Change("Image > Enhancements > Increase Contrast", "done~ pixels~"),
        Change("Image > Enhancements > Descrease Contrast", "done~ pixels~"),
        Titled("Image > Enhancements > Adjust Hue/Saturation/Lightness...",
               "Adjust Hue/Saturation/Lightness"),
        Titled("Image > Enhancements > Adjust Levels...", "Levels"),
        Titled("Image > Enhancements > Gamma Correct...", "Gamma Correct"),
        Change("Image > Enhancements > Equalize", "done~"),
        Change("Image > Enhancements > Normalize", "done~"),
        Titled("Image > Enhancements > Sharpen...", "Sharpen"),
        Titled("Image > Enhancements > Unsharp Mask...", "Unsharp Mask"),
        Change("Image > Enhancements > Enhance", "done~"),
        Change("Image > Enhancements > Despeckle", "done~"),
        Titled("Image > Enhancements > Blur...", "Blur"),
        Titled("Image > Enhancements > Gaussian Blur...", "Gaussian Blur"),
        Titled("Image > Enhancements > Median Filter...", "Median Filter"),
        Titled("Image > Enhancements > Add Noise...", "Add Noise"),
        Titled("Image > Enhancements > Reduce Noise...", "Reduce Noise"),
        Titled("Image > Effects > Charcoal...", "Charcoal"),
        Titled("Image > Effects > Colorize...", "Colorize"),
        Titled("Image > Effects > Edge Detect...", "Edge Detect"),
        Titled("Image > Effects > Emboss...", "Emboss"),
        Titled("Image > Effects > Implode...", "Implode"),
        Titled("Image > Effects > Oil Paint...", "Oil Paint"),
        Titled("Image > Effects > Solarize...", "Solarize"),
        Titled("Image > Effects > Swirl...", "Swirl"),
        Titled("Image > Effects > Threshold...", "Threshold"),
        Titled("Image > Effects > Wave...", "Wave"),
        Change("Image > Effects > Negate", "done~ pixels~"),
        Shown("Edit > Undo Negate", Change("Edit > Undo", "done~ pixels~")),
        Shown("Edit > Redo Negate", Change("Edit > Redo", "done~ pixels~")),
        Titled("Image > Effects > Spread...", "Spread"),
        Titled("Image > Effects > Shade...", "Shade"),
        Titled("Image > Effects > Motion Blur...", "Motion Blur"),
        Titled("Image > Decorations > Border...", "Border"),
        Titled("Image > Decorations > Frame...", "Frame"),
        Titled("Image > Decorations > Raise/Lower...", "Raise/Lower"),
        Change("Image > Colors > 256 Colors (8 bit)", "colours=256"),
        Change("Image > Colors > 16 Colors (4 bit)", "colours=16"),
        Change("Image > Colors > 2 Colors (1 bit)", "colours=2"),
        Change("Image > Colors > 16 Million Colors (24 bit)", "colours=16777216"),
        Dialog("File > Save As", "file chooser"),
        Change("Edit > Copy", "clip=1"),
        Change("Edit > Clear Clipboard", "clip=0"),
        Change("Edit > Select All", "selection=120x90"),
        Change("Edit > Select None", "selection=0x0"),
        Change("Image > Crop", "width=40 height=30"),
        Change("Edit > Clear Command History", "commands=0"),
        // Saved into the picture's file, so that Close asks nothing.
        Change("File > Save", "modified=0"),
        Dialog("Help > Help", "error: Unable to start the help viewer"),
        Dialog("Help > Visit Lumivault Studio Website", "Unable to launch web browser"),
        Dialog("Help > About", "About Lumivault Studio: Lumivault Studio, Version"),
        // Last: the frame goes.
        Change("File > Close", "children=0"),
    };
    auto alive = [this, editor] { return IsOpen(editor); };
    Walk(
        rows, [&]() -> wxFrame* { return alive() ? editor : nullptr; },
        [&](const Row& row) {
            if (!alive()) return;
            // A selection for the items that work on one (set through the
            // window: the mouse is not what is walked here).
            if (row.path != "Edit > Select All")
                editor->GetImageWindow()->SetSelection({10, 10, 40, 30});
            editor->GetImageWindow()->SetFocus();
            WaitUntil([&] { return wxWindow::FindFocus() == editor->GetImageWindow(); },
                      std::chrono::seconds(5));
            Pump();
        },
        [&] {
            std::ostringstream out;
            out << "children=" << Children().size() << " tops=" << OtherTops();
            bool clip = false;
            if (wxTheClipboard->Open()) {
                clip = wxTheClipboard->IsSupported(wxDF_BITMAP);
                wxTheClipboard->Close();
            }
            out << " clip=" << clip;
            if (alive()) {
                imImageDocument* document = editor->GetImageDocument();
                wxCommandProcessor* processor = document->GetCommandProcessor();
                const wxList& commands = processor->GetCommands();
                int done = 0;
                for (wxList::compatibility_iterator node = commands.GetFirst(); node != nullptr;
                     node = node->GetNext()) {
                    ++done;
                    if (node->GetData() == processor->GetCurrentCommand()) break;
                }
                if (processor->GetCurrentCommand() == nullptr) done = 0;
                imImage image = editor->GetImage();
                const wxImage shown = image.ConvertToImage();
                unsigned long sum = 0;
                if (shown.IsOk())
                    for (int i = 0; i < shown.GetWidth() * shown.GetHeight() * 3; ++i)
                        sum = sum * 31 + shown.GetData()[i];
                const wxRect selection = editor->GetSelection();
                out << " zoom=" << editor->GetZoomIndex() << " size=" << editor->GetSize().x << "x"
                    << editor->GetSize().y << " commands=" << commands.GetCount()
                    << " done=" << done << " modified=" << document->IsModified()
                    << " width=" << image.GetWidth() << " height=" << image.GetHeight()
                    << " colours=" << editor->GetColourCount() << " pixels=" << sum
                    << " selection=" << selection.width << "x" << selection.height;
            }
            return out.str();
        },
        [&] { CloseAllBut(alive() ? editor : nullptr); });
}

}  // namespace
}  // namespace journeys
