// The help viewer and the help book: opening the built book at a page, the
// fallback to the index page, contents and search over every page, the real
// viewer process, and the book's pages against every help page name the
// program's code uses. What the toolkit prints on standard error, here or in
// the viewer process, fails the test.
#include "helpviewer/help_book.h"

#include "test_env.h"
#include "toolkit_messages.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/htmlwin.h>
#include <wx/process.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// A toolkit critical or warning on standard error fails the test that printed
// it, the viewer process's own too (it writes to this binary's standard error).
const bool kQuietToolkit = lvtest::FailTestsOnToolkitMessages();

class HelpBook : public ::testing::Test {
protected:
    void SetUp() override {
        InstallHelpBookHandlers();
        m_controller = std::make_unique<HelpBookController>(wxHF_DEFAULT_STYLE);
    }
    // The help window tells its controller when it is deleted, so the frame
    // is deleted before the controller goes (a frame left for the next idle
    // time would write into the freed controller).
    void TearDown() override {
        if (wxHtmlHelpWindow* window = m_controller->GetHelpWindow()) {
            if (wxWindow* frame = wxGetTopLevelParent(window)) {
                frame->Destroy();
                while (wxTheApp->IsScheduledForDestruction(frame)) wxTheApp->ProcessIdle();
            }
        }
        EXPECT_EQ(m_controller->GetHelpWindow(), nullptr);
        wxTheApp->ProcessPendingEvents();
        m_controller.reset();
    }

    // The file name of the page the help window shows.
    wxString OpenedPage() const {
        wxHtmlHelpWindow* window = m_controller->GetHelpWindow();
        if (window == nullptr) return wxString();
        const wxString url = window->GetHtmlWindow()->GetOpenedPage();
        return url.AfterLast(':');
    }

    std::unique_ptr<HelpBookController> m_controller;
};

TEST_F(HelpBook, OpensTheBuiltBookAtTheAskedPage) {
    wxString error;
    ASSERT_TRUE(OpenHelpBook(*m_controller, LV_HELP_BOOK, error)) << error;
    EXPECT_EQ(ShowHelpPage(*m_controller, "prefdialog.html"), "prefdialog.html");
    EXPECT_EQ(OpenedPage(), "prefdialog.html");
    EXPECT_EQ(ShowHelpPage(*m_controller, "startupdialog.html"), "startupdialog.html");
    EXPECT_EQ(OpenedPage(), "startupdialog.html");
}

// The viewer closes from the keyboard: Escape or Ctrl+W, pressed while it
// has the keyboard.
TEST_F(HelpBook, EscapeAndCtrlWCloseTheViewer) {
    const struct {
        int key;
        int modifiers;
    } keys[] = {{WXK_ESCAPE, wxMOD_NONE}, {'W', wxMOD_CONTROL}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        wxString error;
        ASSERT_TRUE(StartHelpViewer(*m_controller, LV_HELP_BOOK, "index.html", error)) << error;
        wxWindow* frame = wxGetTopLevelParent(m_controller->GetHelpWindow());
        ASSERT_NE(frame, nullptr);
        // Without a window manager nothing gives the new window the X
        // keyboard; raising it does.
        frame->Raise();
        for (int n = 0; n < 200 && wxWindow::FindFocus() == nullptr; ++n) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        ASSERT_NE(wxWindow::FindFocus(), nullptr);
        wxUIActionSimulator().Char(k.key, k.modifiers);
        for (int n = 0; n < 200 && m_controller->GetHelpWindow() != nullptr; ++n) {
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
        EXPECT_EQ(m_controller->GetHelpWindow(), nullptr) << "the viewer is still open";
    }
}

TEST_F(HelpBook, APageTheBookLacksShowsTheIndex) {
    wxString error;
    ASSERT_TRUE(OpenHelpBook(*m_controller, LV_HELP_BOOK, error)) << error;
    for (const char* page : {"nosuchpage.html", "", "sub/none.html"}) {
        EXPECT_EQ(ShowHelpPage(*m_controller, page), "index.html") << page;
        EXPECT_EQ(OpenedPage(), "index.html") << page;
    }
}

TEST_F(HelpBook, AMissingOrForeignBookIsRefusedWithItsName) {
    lvtest::ScopedTempDir dir;
    const std::string notABook = dir.File("notes.zip");
    ASSERT_TRUE(lvtest::WriteFile(notABook, "plain text, not a zip archive"));
    for (const std::string& path : {dir.File("missing.zip"), notABook}) {
        wxString error;
        EXPECT_FALSE(OpenHelpBook(*m_controller, wxString::FromUTF8(path), error)) << path;
        EXPECT_NE(error.Find(wxString::FromUTF8(path)), wxNOT_FOUND) << error;
    }
}

// Shown and fitted, the contents tree has room for each of its shown titles
// ("Acquire and Insert Images", "Properties of Several Images" were cut at
// the toolkit's first width), and the page beside it keeps its width.
TEST_F(HelpBook, ContentsPaneShowsEveryTitleWhole) {
    wxString error;
    ASSERT_TRUE(OpenHelpBook(*m_controller, LV_HELP_BOOK, error)) << error;
    ShowHelpPage(*m_controller, "acquireimagesdialog.html");
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    wxHtmlHelpWindow* window = m_controller->GetHelpWindow();
    ASSERT_NE(window, nullptr);
    const int pageWidth = window->GetHtmlWindow()->GetSize().x;
    FitContentsPane(*m_controller);
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    wxTreeCtrl* tree = window->GetTreeCtrl();
    ASSERT_NE(tree, nullptr);
    const int client = tree->GetClientSize().x;
    int titles = 0;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
        wxRect rect;
        if (tree->GetBoundingRect(item, rect, true)) {
            ++titles;
            EXPECT_LE(rect.GetRight(), client) << tree->GetItemText(item);
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            walk(child);
    };
    walk(tree->GetRootItem());
    EXPECT_GT(titles, 20);
    EXPECT_GE(window->GetHtmlWindow()->GetSize().x, pageWidth);
}

// F1 in the main frame starts the viewer with the main frame's page,
// "index.html": the book is collapsed in the contents tree, so the fit at
// the first show measures only its title. The user opens the book (a click
// on its title through the X server, then the Right key): every title it
// now shows is whole.
TEST_F(HelpBook, OpeningTheBookInTheContentsShowsEveryTitleWhole) {
    auto settle = [](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    };
    wxString error;
    ASSERT_TRUE(StartHelpViewer(*m_controller, LV_HELP_BOOK, "index.html", error)) << error;
    settle(50);
    wxHtmlHelpWindow* window = m_controller->GetHelpWindow();
    ASSERT_NE(window, nullptr);
    wxTreeCtrl* tree = window->GetTreeCtrl();
    ASSERT_NE(tree, nullptr);
    // The first collapsed book or chapter the tree shows.
    wxTreeItemId book;
    for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk() && !book.IsOk();
         item = tree->GetNextVisible(item)) {
        if (tree->ItemHasChildren(item) && !tree->IsExpanded(item)) book = item;
    }
    ASSERT_TRUE(book.IsOk()) << "the contents show no collapsed book";
    wxRect title;
    ASSERT_TRUE(tree->GetBoundingRect(book, title, true));
    const wxPoint at = tree->ClientToScreen(title.GetPosition() + wxPoint(4, title.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    settle(10);
    sim.MouseClick();
    settle(20);
    sim.Char(WXK_RIGHT);
    for (int i = 0; i < 100 && !tree->IsExpanded(book); ++i) settle(1);
    ASSERT_TRUE(tree->IsExpanded(book)) << "the book did not open";
    settle(50);

    const int client = tree->GetClientSize().x;
    int titles = 0;
    for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk();
         item = tree->GetNextVisible(item)) {
        wxRect rect;
        if (!tree->GetBoundingRect(item, rect, true)) continue;
        ++titles;
        EXPECT_LE(rect.GetRight(), client) << tree->GetItemText(item);
    }
    EXPECT_GT(titles, 5) << "the opened book shows few titles";
    // With LV_SCREENSHOT_DIR set, the viewer's window as the X server shows it.
    wxString shots;
    using WindowOf = void* (*)(void*);
    using Xid = unsigned long (*)(void*);
    auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    auto xid = reinterpret_cast<Xid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    wxWindow* frame = wxGetTopLevelParent(window);
    if (wxGetEnv("LV_SCREENSHOT_DIR", &shots) && windowOf != nullptr && xid != nullptr) {
        const std::string command = "gm import -window " +
                                    std::to_string(xid(windowOf(frame->GetHandle()))) + " '" +
                                    shots.utf8_string() + "/help-book-opened.png'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

TEST_F(HelpBook, ContentsAndSearchReachEveryPage) {
    wxString error;
    ASSERT_TRUE(OpenHelpBook(*m_controller, LV_HELP_BOOK, error)) << error;
    wxHtmlHelpData* data = m_controller->GetHelpData();
    std::set<wxString> contents;
    const wxHtmlHelpDataItems& items = data->GetContentsArray();
    for (size_t n = 0; n < items.size(); ++n) contents.insert(items[n].page);
    EXPECT_TRUE(contents.count("index.html"));
    EXPECT_TRUE(contents.count("prefdialog.html"));
    EXPECT_TRUE(contents.count("locatefiledialog.html"));
    EXPECT_FALSE(data->GetIndexArray().empty());

    // Full-text search, as the window's Search tab runs it.
    wxHtmlSearchStatus search(data, "volume label", false, false);
    std::set<wxString> found;
    while (search.IsActive()) {
        if (search.Search()) found.insert(search.GetCurItem()->page);
    }
    EXPECT_TRUE(found.count("locatefiledialog.html"));
}

// Every help page name the program's code uses: string literals naming an
// ".html" file in the program's folders (tests excluded), with where each is
// first used.
std::map<std::string, std::string> HelpPageNamesInCode() {
    std::map<std::string, std::string> names;
    const std::regex literal("\"([A-Za-z0-9_.-]+\\.html)\"");
    for (const char* folder : {"foundation", "catalog", "sqlstore", "app", "admin", "browser",
                               "editor", "intake", "textio", "program"}) {
        const wxString root = wxString(LV_SOURCE_DIR) + "/" + folder;
        if (!wxDir::Exists(root)) continue;
        wxArrayString files;
        wxDir::GetAllFiles(root, &files);
        for (const wxString& file : files) {
            if (!file.EndsWith(".cpp") && !file.EndsWith(".h")) continue;
            std::ifstream in(file.utf8_string());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end;
                 ++it) {
                names.emplace((*it)[1].str(), file.Mid(wxStrlen(LV_SOURCE_DIR) + 1).utf8_string());
            }
        }
    }
    return names;
}

std::set<std::string> PagesInBook() {
    std::set<std::string> pages;
    wxFileInputStream file(LV_HELP_BOOK);
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
        pages.insert(entry->GetName().utf8_string());
    return pages;
}

TEST(HelpBookPages, EveryHelpPageNameInTheCodeHasAPage) {
    const std::map<std::string, std::string> names = HelpPageNamesInCode();
    const std::set<std::string> pages = PagesInBook();
    ASSERT_FALSE(pages.empty()) << "no help book at " << LV_HELP_BOOK;
    // The pages the shell itself opens must be among the names found.
    for (const char* page : {"index.html", "logindialog.html", "prefdialog.html",
                             "startupdialog.html", "metadatamapdialog.html"})
        EXPECT_TRUE(names.count(page)) << page << " is not named in the code";
    std::string missing;
    for (const auto& [name, where] : names) {
        if (!pages.count(name)) missing += "\n  " + name + "  (used in " + where + ")";
    }
    EXPECT_TRUE(missing.empty())
        << "Help pages used in the code but missing from the help book; add an HTML page "
           "help/<name> with a <title> for each:"
        << missing;
}

// Records the end of a started process instead of deleting itself.
class EndWatch : public wxProcess {
public:
    void OnTerminate(int /*pid*/, int /*status*/) override { ended = true; }
    bool ended = false;
};

TEST(HelpViewerProgram, RunsOnTheBuiltBookAtAPageUntilClosed) {
    const wxString command[] = {LV_HELP_VIEWER, LV_HELP_BOOK, "prefdialog.html"};
    const wchar_t* argv[] = {command[0].wc_str(), command[1].wc_str(), command[2].wc_str(),
                             nullptr};
    lvtest::ToolkitMessageCheck quiet("the viewer process");
    EndWatch process;
    const long pid = wxExecute(argv, wxEXEC_ASYNC, &process);
    ASSERT_GT(pid, 0);
    // A viewer that cannot open the book or the page ends (or waits in an
    // error box that this test would then find alive, so the book and page
    // are checked in-process above); a good start keeps running.
    wxMilliSleep(1500);
    EXPECT_TRUE(wxProcess::Exists(static_cast<int>(pid)));
    EXPECT_EQ(wxProcess::Kill(static_cast<int>(pid), wxSIGTERM), wxKILL_OK);
    // The toolkit reports the child's end from its event loop; the test waits
    // for it, so no notice arrives after `process` or the toolkit are gone.
    const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
    while (!process.ended && wxGetLocalTimeMillis() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_TRUE(process.ended);
}

}  // namespace
