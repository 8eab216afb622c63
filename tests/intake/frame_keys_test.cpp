// The shortcuts that the image-set frame's menus and the thumbnails' pop-up
// menu show, pressed on the keyboard (real key events through the X server)
// with the thumbnails or the grid in front, each checked by what its command
// does; the dialogs they open are answered and named.
#include "admin/image_prop_dialog.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"

#include "dialog_expect.h"
#include "frame_keys_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace lvtest {
namespace {

class FrameKeysTest : public FrameKeysFixture {
protected:
    ImageSetChildFrame* OpenNew(int count) { return FrameKeysFixture::OpenNew("keys.phx", count); }
};

// The name of the class of the dialog a key opens (answered with Cancel).
struct Opened {
    std::string name;
    ExpectDialog<wxDialog> Expect() {
        return ExpectDialog<wxDialog>([this](wxDialog* d) {
            name = d->GetClassInfo() != nullptr
                       ? wxString(d->GetClassInfo()->GetClassName()).utf8_string()
                       : std::string("?");
            if (name == "wxDialog" || name.empty()) name = d->GetTitle().utf8_string();
            return int(wxID_CANCEL);
        });
    }
};

TEST_F(FrameKeysTest, EveryMenuShortcutRunsItsCommand) {
    ImageSetChildFrame* frame = OpenNew(4);
    ASSERT_NE(frame, nullptr);
    wxWindow* thumbs = frame->m_imageSetWindow;
    wxWindow* grid = frame->m_grid->GetGridWindow();
    auto selected = [frame] { return frame->GetSelection().GetCount(); };

    {
        SCOPED_TRACE("Ctrl+A, Ctrl+D, Shift+Ctrl+I: all, none, the others");
        PressOn(thumbs, 'A', wxMOD_CONTROL);
        EXPECT_EQ(selected(), 4u);
        PressOn(thumbs, 'D', wxMOD_CONTROL);
        EXPECT_EQ(selected(), 0u);
        frame->m_imageSetWindow->SelectCell(0, false, false);
        Settle();
        ASSERT_EQ(selected(), 1u);
        PressOn(thumbs, 'I', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(selected(), 3u);
    }
    {
        SCOPED_TRACE("F8, F6, F5, F7: last, previous, first, next");
        const struct {
            int key;
            int position;
        } steps[] = {{WXK_F8, 3}, {WXK_F6, 2}, {WXK_F5, 0}, {WXK_F7, 1}};
        for (const auto& s : steps) {
            PressOn(thumbs, s.key, wxMOD_NONE);
            EXPECT_EQ(frame->m_currentPos, s.position) << s.key;
        }
    }
    {
        SCOPED_TRACE("Ctrl+3, Ctrl+4, Ctrl+2, Ctrl+1 twice: the views and the tree");
        PressOn(thumbs, '3', wxMOD_CONTROL);
        EXPECT_TRUE(frame->m_thumbnailPage->IsShownOnScreen());
        EXPECT_FALSE(frame->m_gridPage->IsShownOnScreen());
        PressOn(thumbs, '4', wxMOD_CONTROL);
        EXPECT_FALSE(frame->m_thumbnailPage->IsShownOnScreen());
        EXPECT_TRUE(frame->m_gridPage->IsShownOnScreen());
        PressOn(grid, '2', wxMOD_CONTROL);
        EXPECT_TRUE(frame->m_viewSplitter->IsSplit());
        const bool tree = frame->m_treeSplitter->IsSplit();
        PressOn(thumbs, '1', wxMOD_CONTROL);
        EXPECT_EQ(frame->m_treeSplitter->IsSplit(), !tree);
        PressOn(thumbs, '1', wxMOD_CONTROL);
        EXPECT_EQ(frame->m_treeSplitter->IsSplit(), tree);
    }
    {
        SCOPED_TRACE("Alt+F5, Alt+F6, Alt+F7: the double-click action");
        const int action = ImageSetChildFrame::s_dclickAction;
        for (int value : {2, 1, 0}) {
            PressOn(thumbs, WXK_F5 + value, wxMOD_ALT);
            EXPECT_EQ(ImageSetChildFrame::s_dclickAction, value);
        }
        ImageSetChildFrame::s_dclickAction = action;
    }
    {
        SCOPED_TRACE("Ctrl+C: the selected entries on the clipboard");
        frame->m_imageSetWindow->SelectCell(1, false, false);
        Settle();
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        PressOn(thumbs, 'C', wxMOD_CONTROL);
        ASSERT_TRUE(wxTheClipboard->Open());
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat("LumivaultPhothecaImageInfo")));
        wxTheClipboard->Close();
    }
    {
        SCOPED_TRACE("Shift+Ctrl+P and, on the thumbnails, Shift+P: the image properties");
        for (int modifiers : {wxMOD_CONTROL | wxMOD_SHIFT, int(wxMOD_SHIFT)}) {
            int shown = 0;
            wxTEST_DIALOG(PressOn(thumbs, 'P', modifiers),
                          ExpectDialog<ImagePropDialog>([&shown](ImagePropDialog*) {
                              ++shown;
                              return int(wxID_CANCEL);
                          }));
            EXPECT_EQ(shown, 1) << modifiers;
        }
    }
    {
        SCOPED_TRACE("Ctrl+F: the query dialog; Ctrl+I, Ctrl+E: insert and extract");
        for (int key : {'F', 'I', 'E'}) {
            Opened opened;
            wxTEST_DIALOG(PressOn(thumbs, key, wxMOD_CONTROL), opened.Expect());
            EXPECT_FALSE(opened.name.empty()) << char(key);
        }
    }
    {
        SCOPED_TRACE("Shift+Ctrl+E, Shift+Ctrl+V: the current image to the editor, the viewer");
        wxConfigBase::Get()->Write(kKeyUseDefaultEditor, 1L);
        wxConfigBase::Get()->Write(kKeyUseDefaultViewer, 1L);
        std::vector<long> opened;
        auto previous = App().m_modules.openCatalogImage;
        App().m_modules.openCatalogImage = [&opened](PhothecaDocument*, long id) {
            opened.push_back(id);
        };
        const long current = frame->m_imageSetWindow->GetCurrentImageId();
        ASSERT_NE(current, -1);
        PressOn(thumbs, 'E', wxMOD_CONTROL | wxMOD_SHIFT);
        PressOn(thumbs, 'V', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(opened, std::vector<long>(2, current));
        App().m_modules.openCatalogImage = previous;
    }
    {
        SCOPED_TRACE("Ctrl+N, Ctrl+O: the shell's new and open dialogs");
        for (int key : {'N', 'O'}) {
            Opened opened;
            wxTEST_DIALOG(PressOn(thumbs, key, wxMOD_CONTROL), opened.Expect());
            EXPECT_FALSE(opened.name.empty()) << char(key);
        }
    }
    {
        SCOPED_TRACE("Shift+Del on the thumbnails, then on the grid: the entry goes");
        for (wxWindow* focus : {thumbs, grid}) {
            const std::string before =
                Sqlite(m_path, "select count(*) from imageinfo where imageid > 0");
            frame->m_imageSetWindow->SelectCell(0, false, false);
            Settle();
            ASSERT_EQ(selected(), 1u);
            int asked = 0;
            wxTEST_DIALOG(PressOn(focus, WXK_DELETE, wxMOD_SHIFT),
                          ExpectDialog<wxDialog>([&asked](wxDialog*) {
                              ++asked;
                              return int(wxID_OK);
                          }));
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(std::stoi(Sqlite(m_path, "select count(*) from imageinfo where imageid > 0")),
                      std::stoi(before) - 1);
        }
    }
}

// The main frame's own menus, with no Photheca open: Ctrl+N and Ctrl+O open
// their dialogs, F1 starts the help viewer, Alt+X ends the program.
TEST_F(FrameKeysTest, MainFrameShortcutsRunTheirCommands) {
    const std::string record = Folder() + "/help.txt";
    const std::string viewer = Folder() + "/viewer.sh";
    ASSERT_TRUE(WriteFile(viewer, "#!/bin/sh\necho \"$2\" > '" + record + "'\n"));
    ASSERT_EQ(::chmod(viewer.c_str(), 0700), 0);
    ASSERT_TRUE(Start());
    wxConfigBase::Get()->Write("HelpViewer", wxString::FromUTF8(viewer));
    wxConfigBase::Get()->Flush();
    ASSERT_EQ(Frame()->GetActiveChild(), nullptr);
    for (int key : {'N', 'O'}) {
        Opened opened;
        wxTEST_DIALOG(PressOn(Frame(), key, wxMOD_CONTROL), opened.Expect());
        EXPECT_FALSE(opened.name.empty()) << char(key);
    }
    PressOn(Frame(), WXK_F1, wxMOD_NONE);
    for (int n = 0; n < 100 && !wxFileExists(wxString::FromUTF8(record)); ++n) {
        wxMilliSleep(20);
        Settle();
    }
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(record)));
    PressOn(Frame(), 'X', wxMOD_ALT);
    EXPECT_TRUE(Frame() == nullptr || Frame()->IsBeingDeleted());
}

// The first editable text box shown below `window`.
wxTextCtrl* FirstEditableText(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            if (text->IsEditable() && text->IsShownOnScreen()) return text;
        if (wxTextCtrl* found = FirstEditableText(child)) return found;
    }
    return nullptr;
}

// Shift+Del in a text box of the properties page cuts the selected text:
// the menu's Shift+Del deletes entries only from the thumbnails and grid.
TEST_F(FrameKeysTest, ShiftDelInAPropertiesTextBoxCutsTheTextAndDeletesNoEntry) {
    ImageSetChildFrame* frame = OpenNew(2);
    ASSERT_NE(frame, nullptr);
    frame->m_imageSetWindow->SelectCell(0, false, false);
    Settle();
    frame->m_notebook->SetSelection(1);
    Settle();
    wxTextCtrl* text = FirstEditableText(frame->m_notebook->GetPage(1));
    ASSERT_NE(text, nullptr);
    PressOn(text, 'a', wxMOD_NONE);
    ASSERT_TRUE(text->GetValue().Contains("a")) << text->GetValue();
    text->SelectAll();
    bool asked = false;
    class Watch : public wxModalDialogHook {
    public:
        explicit Watch(bool* asked) : m_asked(asked) { Register(); }
        ~Watch() override { Unregister(); }
        int Enter(wxDialog*) override {
            *m_asked = true;
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}

    private:
        bool* m_asked;
    } watch(&asked);
    const std::string before = Sqlite(m_path, "select count(*) from imageinfo where imageid > 0");
    wxUIActionSimulator().Char(WXK_DELETE, wxMOD_SHIFT);
    Settle();
    EXPECT_FALSE(asked) << "a dialog opened";
    EXPECT_EQ(Sqlite(m_path, "select count(*) from imageinfo where imageid > 0"), before);
    EXPECT_EQ(text->GetValue(), "");
}

}  // namespace
}  // namespace lvtest
