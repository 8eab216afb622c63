// The shortcuts that the image-set frame's menus and the thumbnails' pop-up
// menu show, pressed on the keyboard (real key events through the X server)
// with the thumbnails or the grid in front, each checked by what its command
// does; the dialogs they open are answered and named.
#include "admin/image_prop_dialog.h"
#include "admin/image_properties.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/preferences_dialog.h"
#include "app/settings.h"
#include "app/update_hint.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "browser/query_dialog.h"
#include "browser/query_value_panel.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/wizard_pager.h"
#include "intake/extract_dialog.h"
#include "intake/image_dialogs.h"
#include "intake/insert_files_dialog.h"

#include "dialog_expect.h"
#include "dialog_script.h"
#include "file_printing.h"
#include "frame_keys_fixture.h"
#include "menu_keys.h"
#include "screen_helpers.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <memory>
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
    wxWindow* thumbs = frame->GetImageSetWindow();
    wxWindow* grid = frame->GetGrid()->GetGridWindow();
    auto selected = [frame] { return frame->GetSelection().GetCount(); };

    {
        SCOPED_TRACE("Ctrl+A, Ctrl+D, Shift+Ctrl+I: all, none, the others");
        PressOn(thumbs, 'A', wxMOD_CONTROL);
        EXPECT_EQ(selected(), 4u);
        PressOn(thumbs, 'D', wxMOD_CONTROL);
        EXPECT_EQ(selected(), 0u);
        frame->GetImageSetWindow()->SelectCell(0, false, false);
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
            EXPECT_EQ(frame->GetCurrentPosition(), s.position) << s.key;
        }
    }
    {
        SCOPED_TRACE("Ctrl+3, Ctrl+4, Ctrl+2, Ctrl+1 twice: the views and the tree");
        PressOn(thumbs, '3', wxMOD_CONTROL);
        EXPECT_TRUE(frame->GetThumbnailPage()->IsShownOnScreen());
        EXPECT_FALSE(frame->GetGridPage()->IsShownOnScreen());
        PressOn(thumbs, '4', wxMOD_CONTROL);
        EXPECT_FALSE(frame->GetThumbnailPage()->IsShownOnScreen());
        EXPECT_TRUE(frame->GetGridPage()->IsShownOnScreen());
        PressOn(grid, '2', wxMOD_CONTROL);
        EXPECT_TRUE(frame->GetViewSplitter()->IsSplit());
        const bool tree = frame->GetTreeSplitter()->IsSplit();
        PressOn(thumbs, '1', wxMOD_CONTROL);
        EXPECT_EQ(frame->GetTreeSplitter()->IsSplit(), !tree);
        PressOn(thumbs, '1', wxMOD_CONTROL);
        EXPECT_EQ(frame->GetTreeSplitter()->IsSplit(), tree);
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
        frame->GetImageSetWindow()->SelectCell(1, false, false);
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
        const long current = frame->GetImageSetWindow()->GetCurrentImageId();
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
            frame->GetImageSetWindow()->SelectCell(0, false, false);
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
    frame->GetImageSetWindow()->SelectCell(0, false, false);
    Settle();
    frame->GetNotebook()->SetSelection(1);
    Settle();
    wxTextCtrl* text = FirstEditableText(frame->GetNotebook()->GetPage(1));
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

// ---- Keys and pop-up menus, reached only through windows found on screen ----

// The thumbnails and the grid of `frame`, found as the user sees them.
ImageSetWindow* Thumbnails(ImageSetChildFrame* frame) {
    return FindShown<ImageSetWindow>(frame);
}
wxGrid* Grid(ImageSetChildFrame* frame) {
    return FindShown<wxGrid>(frame);
}

// The screen point in the middle of thumbnail cell `cell`, or (-1, -1).
wxPoint CellCentre(ImageSetWindow* window, int cell) {
    const wxSize client = window->GetClientSize();
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = 0; y < client.y; y += 2)
        for (int x = 0; x < client.x; x += 2) {
            const wxPoint at = window->CalcUnscrolledPosition(wxPoint(x, y));
            if (window->CellAt(at.x, at.y) != cell) continue;
            if (left == -1 || x < left) left = x;
            if (top == -1) top = y;
            right = std::max(right, x);
            bottom = y;
        }
    if (left == -1) return wxPoint(-1, -1);
    return window->ClientToScreen(wxPoint((left + right) / 2, (top + bottom) / 2));
}

// GTK is loaded by the toolkit; its functions are looked up in the process.
template <class Function>
Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GListNode {
    void* data;
    GListNode* next;
    GListNode* prev;
};

// While it lives, a pop-up menu that GTK shows is answered as a user does:
// the mouse is moved onto its item labelled `label` and clicked there, or,
// `byKeys`, Down is pressed until that item is highlighted and then Return.
// The labels of the first menu seen are kept.
class PopupClicker {
public:
    // A GLib timeout, since the toolkit holds its own timers back while it
    // shows a pop-up menu from inside a yield.
    explicit PopupClicker(const std::string& label, bool byKeys = false)
        : m_label(label), m_byKeys(byKeys) {
        auto add = Gtk<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add");
        if (add != nullptr) m_source = add(50, &PopupClicker::OnTimeout, this);
    }
    ~PopupClicker() {
        auto remove = Gtk<int (*)(unsigned)>("g_source_remove");
        if (m_source != 0 && remove != nullptr) remove(m_source);
    }

    bool Shown() const { return m_shown; }
    bool Clicked() const { return m_clicked; }
    const std::vector<std::string>& Labels() const { return m_labels; }

private:
    static int OnTimeout(void* self) {
        static_cast<PopupClicker*>(self)->Tick();
        return 1;  // G_SOURCE_CONTINUE
    }

    void Tick() {
        auto toplevels = Gtk<GListNode* (*)()>("gtk_window_list_toplevels");
        auto visible = Gtk<int (*)(void*)>("gtk_widget_get_visible");
        auto child = Gtk<void* (*)(void*)>("gtk_bin_get_child");
        auto typeName = Gtk<const char* (*)(void*)>("g_type_name_from_instance");
        auto children = Gtk<GListNode* (*)(void*)>("gtk_container_get_children");
        auto itemLabel = Gtk<const char* (*)(void*)>("gtk_menu_item_get_label");
        auto translate =
            Gtk<int (*)(void*, void*, int, int, int*, int*)>("gtk_widget_translate_coordinates");
        auto width = Gtk<int (*)(void*)>("gtk_widget_get_allocated_width");
        auto height = Gtk<int (*)(void*)>("gtk_widget_get_allocated_height");
        auto window = Gtk<void* (*)(void*)>("gtk_widget_get_window");
        auto origin = Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
        auto freeList = Gtk<void (*)(GListNode*)>("g_list_free");
        if (!toplevels || !visible || !child || !typeName || !children || !itemLabel ||
            !translate || !width || !height || !window || !origin || !freeList)
            return;
        GListNode* all = toplevels();
        bool clickedNow = false;
        for (GListNode* node = all; node != nullptr && !clickedNow; node = node->next) {
            void* popup = node->data;
            void* menu = visible(popup) ? child(popup) : nullptr;
            if (menu == nullptr || std::string(typeName(menu)) != "GtkMenu") continue;
            m_shown = true;
            // The menu is let settle on screen before the first click, and
            // clicked again should it still show half a second later.
            if (++m_ticksShown < 3 || (m_clicked && m_ticksShown < 10)) break;
            GListNode* items = children(menu);
            const bool first = m_labels.empty();
            if (m_byKeys) {
                auto selected = Gtk<void* (*)(void*)>("gtk_menu_shell_get_selected_item");
                void* item = selected != nullptr ? selected(menu) : nullptr;
                if (item != nullptr && PlainLabel(item) == m_label) {
                    wxUIActionSimulator().Char(WXK_RETURN);
                    m_clicked = clickedNow = true;
                } else if (++m_keysPressed <= 20) {
                    wxUIActionSimulator().Char(WXK_DOWN);
                } else if (m_keysPressed == 21) {
                    // Never highlighted (a greyed item): the menu is closed.
                    wxUIActionSimulator().Char(WXK_ESCAPE);
                }
                for (GListNode* node = items; node != nullptr && first; node = node->next)
                    m_labels.push_back(PlainLabel(node->data));
                freeList(items);
                break;
            }
            for (GListNode* item = items; item != nullptr; item = item->next) {
                const std::string plain = PlainLabel(item->data);
                if (first) m_labels.push_back(plain);
                if (plain != m_label || clickedNow) continue;
                int x = 0, y = 0, ox = 0, oy = 0;
                if (!translate(item->data, popup, 0, 0, &x, &y)) continue;
                origin(window(popup), &ox, &oy);
                wxUIActionSimulator sim;
                sim.MouseMove(ox + x + width(item->data) / 2, oy + y + height(item->data) / 2);
                wxMilliSleep(50);
                sim.MouseClick();
                m_clicked = clickedNow = true;
                m_ticksShown = 3;
            }
            freeList(items);
        }
        freeList(all);
    }

    // The label of the menu item `item` without its mnemonic mark.
    static std::string PlainLabel(void* item) {
        auto itemLabel = Gtk<const char* (*)(void*)>("gtk_menu_item_get_label");
        const char* text = itemLabel != nullptr ? itemLabel(item) : nullptr;
        // An item with a picture holds its label in a box.
        if (text == nullptr || *text == '\0') text = LabelBelow(item);
        std::string plain;
        for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c)
            if (*c != '_') plain += *c;
        return plain;
    }

    // The text of the first label below `widget`, or null.
    static const char* LabelBelow(void* widget) {
        auto typeName = Gtk<const char* (*)(void*)>("g_type_name_from_instance");
        auto isContainer = Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
        auto containerType = Gtk<unsigned long (*)()>("gtk_container_get_type");
        auto children = Gtk<GListNode* (*)(void*)>("gtk_container_get_children");
        auto labelText = Gtk<const char* (*)(void*)>("gtk_label_get_text");
        auto freeList = Gtk<void (*)(GListNode*)>("g_list_free");
        if (!typeName || !isContainer || !containerType || !children || !labelText || !freeList)
            return nullptr;
        const std::string type = typeName(widget);
        if (type == "GtkLabel" || type == "GtkAccelLabel") return labelText(widget);
        if (!isContainer(widget, containerType())) return nullptr;
        const char* found = nullptr;
        GListNode* list = children(widget);
        for (GListNode* node = list; node != nullptr && found == nullptr; node = node->next)
            found = LabelBelow(node->data);
        freeList(list);
        return found;
    }

    std::string m_label;
    bool m_byKeys;
    int m_keysPressed = 0;
    unsigned m_source = 0;
    bool m_shown = false;
    bool m_clicked = false;
    int m_ticksShown = 0;  // ticks the menu showed since it was found or last clicked
    std::vector<std::string> m_labels;
};

// Waits up to two seconds for `done`, letting events run.
template <class Done>
bool WaitFor(Done done) {
    for (int n = 0; n < 100 && !done(); ++n) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return done();
}

class FrameKeysAndMenusTest : public FrameKeysTest {
protected:
    // The ids the clipboard of this process holds as copied entries.
    wxArrayLong CopiedIds() { return App().m_clipboardIds; }

    void ClearClipboard() {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        App().m_clipboardIds.clear();
    }

    // The ids of the entries stored in the Photheca at `path`, in id order,
    // as the sqlite3 program reads them.
    std::string StoredIds(const std::string& path, const std::string& where = "imageid > 0") {
        return Sqlite(path,
                      "select group_concat(imageid) from (select imageid from imageinfo "
                      "where " +
                          where + " order by imageid)");
    }
};

// Ctrl+V pastes the entry copied with Ctrl+C in another frame; Ctrl+F finds
// the first entry of a query and F3 moves on to the next one.
TEST_F(FrameKeysAndMenusTest, PasteAndFindAgainRunFromTheirKeys) {
    ImageSetChildFrame* source = OpenNew(3);
    ASSERT_NE(source, nullptr);
    const std::string sourcePath = Path();
    ImageSetChildFrame* target = FrameKeysFixture::OpenNew("paste.phx", 0);
    ASSERT_NE(target, nullptr);
    const std::string targetPath = Path();
    {
        SCOPED_TRACE("Ctrl+C on the second entry of one frame, Ctrl+V in the other");
        ClearClipboard();
        source->Activate();
        Settle();
        ImageSetWindow* from = Thumbnails(source);
        ASSERT_NE(from, nullptr);
        from->SelectCell(1, false, false);
        PressOn(from, 'C', wxMOD_CONTROL);
        ASSERT_EQ(CopiedIds().size(), 1u);
        target->Activate();
        Settle();
        ASSERT_EQ(Sqlite(targetPath, "select count(*) from imageinfo where imageid > 0"), "0");
        PressOn(Thumbnails(target), 'V', wxMOD_CONTROL);
        EXPECT_EQ(Sqlite(targetPath, "select filename from imageinfo where imageid > 0"),
                  Sqlite(sourcePath, "select filename from imageinfo where imageid = " +
                                         std::to_string(CopiedIds()[0])));
        EXPECT_EQ(target->GetShownIds().size(), 1u);
    }
    {
        SCOPED_TRACE("Ctrl+F with Datasize greater than 1500, then F3");
        source->Activate();
        Settle();
        ImageSetWindow* thumbs = Thumbnails(source);
        const std::string matches = StoredIds(sourcePath, "imageid > 0 and datasize > 1500");
        ASSERT_EQ(std::count(matches.begin(), matches.end(), ','), 1) << matches;
        const long first = std::stol(matches.substr(0, matches.find(',')));
        const long second = std::stol(matches.substr(matches.find(',') + 1));
        thumbs->SelectCell(0, false, false);
        Settle();
        m_dialogs.Add([](wxDialog* d) {
            d->CallAfter([d] {
                auto* dialog = dynamic_cast<QueryDialog*>(d);
                if (dialog == nullptr) {
                    ADD_FAILURE() << "the query dialog expected";
                    d->EndModal(wxID_CANCEL);
                    return;
                }
                wxComboBox* field = dialog->GetFieldCombo(0);
                field->SetSelection(field->FindString("Datasize"));
                wxCommandEvent chosen(wxEVT_COMBOBOX, field->GetId());
                chosen.SetEventObject(field);
                chosen.SetInt(field->GetSelection());
                field->HandleWindowEvent(chosen);
                wxComboBox* condition = dialog->GetConditionCombo(0);
                dialog->SelectCondition(0, QUERY_OP_GREATER);
                wxCommandEvent picked(wxEVT_COMBOBOX, condition->GetId());
                picked.SetEventObject(condition);
                picked.SetInt(condition->GetSelection());
                condition->HandleWindowEvent(picked);
                dialog->GetValuePanel(0)->SetValue("1500");
                PressButton(dialog, wxID_OK);
            });
            return int(wxID_NONE);
        });
        PressOn(thumbs, 'F', wxMOD_CONTROL);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(thumbs->GetCurrentImageId(), first);
        PressOn(thumbs, WXK_F3, wxMOD_NONE);
        EXPECT_EQ(thumbs->GetCurrentImageId(), second);
    }
}

// Ctrl+P with every entry selected asks whether to print the selection only,
// then prints through GTK's print dialog, answered with "Print to File": the
// PDF file has a page, read back with pdfinfo.
TEST_F(FrameKeysAndMenusTest, PrintKeyPrintsThroughThePrintDialog) {
    if (!HavePopplerTools()) GTEST_SKIP() << "poppler-utils missing";
    UseOnlyTheFileBackend();
    ImageSetChildFrame* frame = OpenNew(4);
    ASSERT_NE(frame, nullptr);
    ImageSetWindow* thumbs = Thumbnails(frame);
    PressOn(thumbs, 'A', wxMOD_CONTROL);
    const std::string pdf = Folder() + "/keys.pdf";
    PrintToFileChooser chooser(pdf);
    std::string asked;
    m_dialogs.Add([&asked](wxDialog* d) {
        asked = wxString(d->GetClassInfo()->GetClassName()).utf8_string();
        return int(wxID_YES);  // "Print selected images only?"
    });
    m_dialogs.Add([](wxDialog*) { return int(wxID_NONE); });  // GTK's print dialog runs
    PressOn(thumbs, 'P', wxMOD_CONTROL);
    EXPECT_EQ(asked, "wxMessageDialog");
    EXPECT_EQ(m_dialogs.Left(), 0u);
    WaitFor([&chooser] { return chooser.Printed() + chooser.GivenUp() > 0; });
    EXPECT_EQ(chooser.Printed(), 1) << "GTK's print dialog was not answered";
    EXPECT_EQ(chooser.GivenUp(), 0);
    WaitFor([&pdf] { return ReadPdfInfo(pdf).pages > 0; });
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_GE(info.pages, 1) << info.text;
}

// F1 with the image-set frame in front starts the help viewer, Alt+P and
// Alt+B show the properties and the browser page, and Alt+X ends the program
// with the frame still open.
TEST_F(FrameKeysAndMenusTest, HelpAndExitKeysRunWithTheImageSetFrameInFront) {
    const std::string record = Folder() + "/help.txt";
    const std::string viewer = Folder() + "/viewer.sh";
    ASSERT_TRUE(WriteFile(viewer, "#!/bin/sh\necho \"$2\" > '" + record + "'\n"));
    ASSERT_EQ(::chmod(viewer.c_str(), 0700), 0);
    ImageSetChildFrame* frame = OpenNew(2);
    ASSERT_NE(frame, nullptr);
    wxConfigBase::Get()->Write("HelpViewer", wxString::FromUTF8(viewer));
    wxConfigBase::Get()->Flush();
    ASSERT_EQ(Frame()->GetActiveChild(), frame);
    PressOn(Thumbnails(frame), WXK_F1, wxMOD_NONE);
    WaitFor([&record] { return wxFileExists(wxString::FromUTF8(record)); });
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(record)));
    // Alt+P and Alt+B, the notebook's pages, before the program ends.
    auto* pages = FindShown<wxNotebook>(frame);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetSelection(), 0);
    PressOn(Thumbnails(frame), 'P', wxMOD_ALT);
    EXPECT_EQ(pages->GetSelection(), 1);
    PressOn(pages, 'B', wxMOD_ALT);
    EXPECT_EQ(pages->GetSelection(), 0);
    PressOn(Grid(frame)->GetGridWindow(), 'X', wxMOD_ALT);
    EXPECT_TRUE(Frame() == nullptr || Frame()->IsBeingDeleted());
}

// The pop-up menu opened with a right click on a thumbnail and on a grid
// row: an item clicked in it runs its command on the entry clicked.
TEST_F(FrameKeysAndMenusTest, PopUpMenuFromARightClickRunsTheClickedItem) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    ImageSetWindow* thumbs = Thumbnails(frame);
    wxGrid* grid = Grid(frame);
    ASSERT_NE(thumbs, nullptr);
    ASSERT_NE(grid, nullptr);
    const wxArrayLong shown = frame->GetShownIds();
    ASSERT_EQ(shown.size(), 3u);
    wxUIActionSimulator sim;
    {
        SCOPED_TRACE("right click on the third thumbnail, then Copy");
        ClearClipboard();
        const wxPoint cell = CellCentre(thumbs, 2);
        ASSERT_NE(cell.x, -1);
        PopupClicker clicker("Copy");
        sim.MouseMove(cell);
        Settle();
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        WaitFor([&clicker] { return clicker.Clicked(); });
        Settle();
        EXPECT_TRUE(clicker.Shown()) << "no pop-up menu";
        EXPECT_TRUE(clicker.Clicked());
        ASSERT_EQ(CopiedIds().size(), 1u);
        EXPECT_EQ(CopiedIds()[0], shown[2]);
    }
    {
        SCOPED_TRACE(
            "a click on the second grid row, a right click, then View/Edit Image Properties");
        const wxRect rect = grid->CellToRect(1, 0);
        const wxPoint at =
            grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(rect.GetPosition()) +
                                                  wxPoint(rect.width / 2, rect.height / 2));
        std::string title;
        m_dialogs.Add([&title](wxDialog* d) {
            title = d->GetTitle().utf8_string();
            EXPECT_NE(dynamic_cast<ImagePropDialog*>(d), nullptr) << title;
            return int(wxID_CANCEL);
        });
        PopupClicker clicker("View/Edit Image Properties");
        sim.MouseMove(at);
        Settle();
        sim.MouseClick();  // the row is chosen first: a right click keeps the selection
        Settle();
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        WaitFor([&title] { return !title.empty(); });
        EXPECT_TRUE(clicker.Shown()) << "no pop-up menu";
        EXPECT_NE(title.find("img0002.jpg"), std::string::npos) << title;
    }
}

// The texts of the static labels of `dialog`, one after the other.
std::string LabelsOf(wxDialog* dialog) {
    std::string texts;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            texts += label->GetLabel().utf8_string() + "\n";
    return texts;
}

// A selection outlives a change of the shown category: Ctrl+A over seven
// entries, then a click on a category of three in the tree. Delete Image(s)
// chosen from the Edit menu then says how many of the entries it deletes
// the view does not show; with every selected entry shown it says nothing of
// the kind. Ok deletes the whole selection, the unseen entries too.
TEST_F(FrameKeysTest, DeleteQuestionCountsTheSelectedEntriesTheViewDoesNotShow) {
    ImageSetChildFrame* frame = OpenNew(7);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    const long alpha = catalog->AddCategory("Alpha", 0);
    ASSERT_GT(alpha, 0);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(frame->GetShownIds()[i]));
        ASSERT_TRUE(record);
        record->AddCategory(alpha);
        ASSERT_TRUE(catalog->UpdateImage(record.get()));
    }
    frame->GetPhothecaDocument()->NotifyViews(HINT_REQUERY);
    Settle();
    wxWindow* thumbs = Thumbnails(frame);
    ASSERT_NE(thumbs, nullptr);
    if (!frame->GetTreeSplitter()->IsSplit()) PressOn(thumbs, '1', wxMOD_CONTROL);
    ASSERT_TRUE(frame->GetTreeSplitter()->IsSplit());

    std::vector<std::string> asked;
    int answer = wxID_CANCEL;
    auto expectQuestion = [&] {
        m_dialogs.Add([&](wxDialog* dialog) {
            EXPECT_NE(dynamic_cast<DeleteImagesDialog*>(dialog), nullptr)
                << dialog->GetTitle().utf8_string();
            asked.push_back(LabelsOf(dialog));
            // Answered once it is up and drawn, so that it can be looked at.
            dialog->CallAfter([&, dialog] {
                RunEventLoopFor(300);
                SaveScreenshot(dialog, "delete-question-" + std::to_string(asked.size()));
                dialog->EndModal(answer);
            });
            return static_cast<int>(wxID_NONE);
        });
    };

    PressOn(thumbs, 'A', wxMOD_CONTROL);
    ASSERT_EQ(frame->GetSelection().GetCount(), 7u);
    expectQuestion();
    ASSERT_EQ(ChooseMenuItem(frame, "Edit > Delete Image(s)").failure, "");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("There is no undelete!"), std::string::npos) << asked[0];
    EXPECT_EQ(asked[0].find("not shown"), std::string::npos) << asked[0];

    // The category of three, chosen with the mouse: the seven stay selected.
    CategoryTreeCtrl* tree = frame->GetCategoryTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(item.IsOk());
    ASSERT_EQ(tree->GetCategoryOf(item), alpha);
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(item, label, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(label.GetPosition() + wxPoint(3, label.height / 2)));
    Settle();
    sim.MouseClick();
    Settle();
    ASSERT_EQ(frame->GetShownIds().GetCount(), 3u);
    ASSERT_EQ(frame->GetSelection().GetCount(), 7u);

    expectQuestion();
    ASSERT_EQ(ChooseMenuItem(frame, "Edit > Delete Image(s)").failure, "");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].find("There is no undelete!\n4 of the selected image(s) are not shown in "
                            "this view!"),
              std::string::npos)
        << asked[1];
    EXPECT_EQ(Sqlite(m_path, "select count(*) from imageinfo where imageid > 0"), "7");

    answer = wxID_OK;
    expectQuestion();
    ASSERT_EQ(ChooseMenuItem(frame, "Edit > Delete Image(s)").failure, "");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], asked[1]);
    EXPECT_EQ(Sqlite(m_path, "select count(*) from imageinfo where imageid > 0"), "0");
}

// File > Extract of one entry into a folder that holds its file already: while
// the run asks whether to overwrite, the catalog is not locked, so the
// thumbnails and the grid behind the question go on showing the entries
// (they draw nothing from a locked catalog).
TEST_F(FrameKeysTest, ExtractLeavesTheViewsDrawnWhileItRuns) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    std::unique_ptr<ptImageInfo> first(catalog->GetImageInfo(frame->GetShownIds()[0]));
    ASSERT_TRUE(first);
    const std::string folder = Folder() + "/out";
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder)));
    const std::string existing = folder + "/" + first->GetFilename().Trim().utf8_string();
    FILE* file = std::fopen(existing.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("earlier", file);
    std::fclose(file);
    frame->GetImageSetWindow()->SelectCell(0, false, false);
    Settle();
    ASSERT_EQ(frame->GetSelection().GetCount(), 1u);

    m_dialogs.Add([&](wxDialog* dialog) {
        auto* extract = dynamic_cast<ExtractDialog*>(dialog);
        EXPECT_NE(extract, nullptr) << dialog->GetTitle().utf8_string();
        if (extract == nullptr) return static_cast<int>(wxID_CANCEL);
        dialog->CallAfter([&, extract] {
            RunEventLoopFor(200);
            extract->m_folder->SetValue(wxString::FromUTF8(folder));
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            extract->ProcessWindowEvent(ok);
        });
        return static_cast<int>(wxID_NONE);
    });
    bool locked = true;
    std::string gridText;
    m_dialogs.Add([&](wxDialog* dialog) {
        dialog->CallAfter([&, dialog] {
            RunEventLoopFor(300);
            locked = catalog->IsLocked();
            wxGridTableBase* table = frame->GetGrid()->GetTable();
            for (int col = 0; col < table->GetNumberCols() && gridText.empty(); ++col)
                gridText = table->GetValue(0, col).Trim().utf8_string();
            SaveScreenshot(Frame(), "extract-question-main-frame");
            dialog->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    });
    ASSERT_EQ(ChooseMenuItem(frame, "File > Extract Image(s)").failure, "");
    EXPECT_EQ(m_dialogs.Left(), 0u);
    EXPECT_FALSE(locked) << "the catalog was locked during the run";
    EXPECT_FALSE(gridText.empty()) << "the grid's first row read empty";
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// Lets the X server deliver what was sent and the program handle it,
// leaving the windows where they are.
void Deliver() {
    for (int i = 0; i < 5; ++i) {
        wxMilliSleep(20);
        Pump(2);
    }
}

// The window that has the keyboard, once the keys sent have been handled.
wxWindow* Focused() {
    return wxWindow::FindFocus();
}

// Whether `window` is `ancestor` or lies below it.
bool Inside(const wxWindow* window, const wxWindow* ancestor) {
    for (; window != nullptr; window = window->GetParent())
        if (window == ancestor) return true;
    return false;
}

// A control as the test names it: a text box by the label made just before
// it, another control by its label, else by its window id.
std::string Named(const wxWindow* window) {
    if (window == nullptr) return "(none)";
    wxString label = wxStripMenuCodes(window->GetLabel());
    if (dynamic_cast<const wxTextCtrl*>(window) != nullptr && window->GetParent() != nullptr) {
        label.clear();
        for (const wxWindow* sibling : window->GetParent()->GetChildren()) {
            if (sibling == window) break;
            if (dynamic_cast<const wxStaticText*>(sibling) != nullptr)
                label = sibling->GetLabel();
            else if (sibling->AcceptsFocus())
                label.clear();
        }
    }
    if (!label.empty()) return label.utf8_string();
    return "#" + std::to_string(window->GetId());
}

// The image-set frame from the keyboard alone: Tab from the frame's tabs to
// the category tree, a category chosen with Down, Tab on to the thumbnails
// and the grid, out of the grid by Ctrl+Tab and by Tab at its row's last
// cell, Alt+P and Tabs to the properties page's Filename; then Ctrl+I and
// Escape, and Right moves the current image: the keyboard came back to the
// thumbnails.
TEST_F(FrameKeysTest, TabWalksThePanesAndTheKeyboardComesBackAfterInsert) {
    ImageSetChildFrame* frame = OpenNew(6);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    const long alpha = catalog->AddCategory("Alpha", 0);
    ASSERT_GT(alpha, 0);
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(frame->GetShownIds()[i]));
        ASSERT_TRUE(record);
        record->AddCategory(alpha);
        ASSERT_TRUE(catalog->UpdateImage(record.get()));
    }
    frame->GetPhothecaDocument()->NotifyViews(HINT_REQUERY);
    Settle();
    ImageSetWindow* thumbs = Thumbnails(frame);
    ASSERT_NE(thumbs, nullptr);
    if (!frame->GetTreeSplitter()->IsSplit()) PressOn(thumbs, '1', wxMOD_CONTROL);
    auto* tree = FindShown<CategoryTreeCtrl>(frame);
    wxGrid* grid = Grid(frame);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(grid, nullptr);
    wxNotebook* tabs = frame->GetNotebook();
    wxUIActionSimulator sim;
    auto press = [&](int key, int modifiers) {
        sim.Char(key, modifiers);
        Settle();
    };

    PressOn(tabs, WXK_TAB, wxMOD_NONE);
    ASSERT_EQ(Focused(), tree) << "Tab from the frame's tabs: " << Named(Focused());
    press(WXK_DOWN, wxMOD_NONE);
    EXPECT_EQ(frame->GetShownIds().size(), 2u) << "Down in the tree did not choose Alpha";
    press(WXK_UP, wxMOD_NONE);
    EXPECT_EQ(frame->GetShownIds().size(), 6u) << "Up in the tree did not choose all";
    press(WXK_TAB, wxMOD_NONE);
    EXPECT_EQ(Focused(), thumbs);
    press(WXK_TAB, wxMOD_NONE);
    EXPECT_TRUE(Inside(Focused(), grid)) << "Tab from the thumbnails";
    press(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(Focused(), thumbs) << "Shift+Tab from the grid's first cell";

    {
        SCOPED_TRACE("the grid keeps Tab inside its row, and lets it go at its ends");
        const int last = grid->GetNumberCols() - 1;
        ASSERT_GT(last, 0);
        const struct {
            int column, key, modifiers;
            bool leaves;
        } steps[] = {{0, WXK_TAB, wxMOD_NONE, false},
                     {0, WXK_TAB, wxMOD_CONTROL, true},
                     {last, WXK_TAB, wxMOD_NONE, true},
                     {last, WXK_TAB, wxMOD_SHIFT, false}};
        for (const auto& s : steps) {
            grid->SetGridCursor(0, s.column);
            PressOn(grid->GetGridWindow(), s.key, s.modifiers);
            EXPECT_EQ(!Inside(Focused(), grid), s.leaves)
                << "column " << s.column << " modifiers " << s.modifiers;
        }
    }

    {
        SCOPED_TRACE("Alt+P, then Tab reaches the properties page's Filename");
        PressOn(thumbs, 'P', wxMOD_ALT);
        ASSERT_EQ(tabs->GetSelection(), 1);
        wxWindow* filename = wxWindow::FindWindowById(ID_IMAGEPROP_FILENAME, tabs->GetPage(1));
        ASSERT_NE(filename, nullptr);
        for (int n = 0; n < 12 && Focused() != filename; ++n) press(WXK_TAB, wxMOD_NONE);
        EXPECT_EQ(Focused(), filename);
        PressOn(filename, 'B', wxMOD_ALT);
        ASSERT_EQ(tabs->GetSelection(), 0);
    }

    {
        SCOPED_TRACE("Ctrl+I, Escape, Right");
        frame->GoToImage(0);
        Settle();
        bool shown = false;
        m_dialogs.Add([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                // Without a window manager the user's click gives a dialog
                // the X keyboard; raising it does the same.
                dialog->Raise();
                for (int n = 0; n < 100 && !Inside(Focused(), dialog); ++n) Deliver();
                shown = Inside(Focused(), dialog);
                wxUIActionSimulator().Char(WXK_ESCAPE);
            });
            return static_cast<int>(wxID_NONE);
        });
        PressOn(thumbs, 'I', wxMOD_CONTROL);
        EXPECT_TRUE(shown) << "the insert dialog never had the keyboard";
        EXPECT_EQ(m_dialogs.Left(), 0u);
        press(WXK_RIGHT, wxMOD_NONE);
        EXPECT_EQ(frame->GetCurrentPosition(), 1);
        EXPECT_EQ(Focused(), thumbs);
    }
}

// The context menus from the keyboard: the Menu key and Shift+F10 open the
// category tree's menu below its selected item, the thumbnails' and the
// grid's image menu on the current entry, and an item chosen there with
// Down and Return does its work (a category added, an entry copied, the
// properties of the grid's current entry shown). On the frame's tabs, Left
// and Right turn the page and the tabs keep the keyboard with its ring.
TEST_F(FrameKeysAndMenusTest, MenuKeyAndShiftF10OpenTheContextMenusFromTheKeyboard) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    if (!frame->GetTreeSplitter()->IsSplit()) PressOn(Thumbnails(frame), '1', wxMOD_CONTROL);
    auto* tree = FindShown<CategoryTreeCtrl>(frame);
    ImageSetWindow* thumbs = Thumbnails(frame);
    wxGrid* grid = Grid(frame);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(thumbs, nullptr);
    ASSERT_NE(grid, nullptr);
    const wxArrayLong shown = frame->GetShownIds();
    ASSERT_EQ(shown.size(), 3u);
    struct Case {
        const char* name;
        wxWindow* window;
        int key, modifiers;
        const char* item;
        std::function<void()> before;
        std::function<void()> check;
    };
    std::string title;
    const Case cases[] = {
        {"the tree, Shift+F10, Add", tree, WXK_F10, wxMOD_SHIFT, "Add",
         [&] {
             m_dialogs.Add([](wxDialog* d) {
                 static_cast<wxTextEntryDialog*>(d)->SetValue("harbour");
                 return int(wxID_OK);
             });
         },
         [&] {
             EXPECT_EQ(Sqlite(Path(), "select desc from catdef where desc = 'harbour'"), "harbour");
         }},
        {"the tree, the Menu key, Add", tree, WXK_MENU, wxMOD_NONE, "Add",
         [&] {
             m_dialogs.Add([](wxDialog* d) {
                 static_cast<wxTextEntryDialog*>(d)->SetValue("fog");
                 return int(wxID_OK);
             });
         },
         [&] { EXPECT_EQ(Sqlite(Path(), "select desc from catdef where desc = 'fog'"), "fog"); }},
        {"the thumbnails, the Menu key, Copy", thumbs, WXK_MENU, wxMOD_NONE, "Copy",
         [&] {
             // Home and Right: the second entry chosen.
             ClearClipboard();
             PressOn(thumbs, WXK_HOME, wxMOD_NONE);
             PressOn(thumbs, WXK_RIGHT, wxMOD_NONE);
         },
         [&] { EXPECT_EQ(CopiedIds(), wxArrayLong(1, shown[1])); }},
        {"the grid, Shift+F10, View/Edit Image Properties", grid->GetGridWindow(), WXK_F10,
         wxMOD_SHIFT, "View/Edit Image Properties",
         [&] {
             // End: the last entry chosen.
             PressOn(thumbs, WXK_END, wxMOD_NONE);
             title.clear();
             m_dialogs.Add([&title](wxDialog* d) {
                 title = d->GetTitle().utf8_string();
                 return int(wxID_CANCEL);
             });
         },
         [&] { EXPECT_NE(title.find("img0003.jpg"), std::string::npos) << title; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        PopupClicker keys(c.item, true);
        PressOn(c.window, c.key, c.modifiers);
        WaitFor([&keys] { return keys.Clicked(); });
        Settle();
        EXPECT_TRUE(keys.Shown()) << "no pop-up menu";
        EXPECT_TRUE(keys.Clicked()) << "no item " << c.item << " chosen";
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        c.check();
    }

    SCOPED_TRACE("Right and Left on the tabs");
    wxNotebook* tabs = frame->GetNotebook();
    PressOn(tree, WXK_TAB, wxMOD_SHIFT);
    ASSERT_EQ(Focused(), tabs) << "Shift+Tab from the tree: " << Named(Focused());
    auto focusVisible = Gtk<int (*)(void*)>("gtk_window_get_focus_visible");
    ASSERT_NE(focusVisible, nullptr);
    for (const auto& step : {std::make_pair(WXK_RIGHT, 1), std::make_pair(WXK_RIGHT, 1),
                             std::make_pair(WXK_LEFT, 0)}) {
        wxUIActionSimulator().Char(step.first);
        Settle();
        EXPECT_EQ(tabs->GetSelection(), step.second);
        EXPECT_EQ(Focused(), tabs) << "the tabs lost the keyboard to " << Named(Focused());
        EXPECT_NE(focusVisible(wxGetTopLevelParent(tabs)->GetHandle()), 0) << "no focus ring";
    }
}

// Moving through the grid by keys keeps the selection the user made: Ctrl+A
// over eight entries (or a click on one thumbnail), Tab into the grid, the
// arrows, Tab and Shift+Tab along a row cell by cell, and Ctrl+Tab out of
// the grid at once; after every key the status bar counts the same entries
// and bytes.
TEST_F(FrameKeysTest, TabThroughTheGridKeepsTheSelection) {
    ImageSetChildFrame* frame = OpenNew(8);
    ASSERT_NE(frame, nullptr);
    ImageSetWindow* thumbs = Thumbnails(frame);
    wxGrid* grid = Grid(frame);
    ASSERT_NE(thumbs, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetNumberCols(), 3);
    wxUIActionSimulator sim;
    const struct {
        const char* how;
        bool all;              // Ctrl+A, else a click on the third thumbnail
        const char* selected;  // the status bar's count and bytes
    } selections[] = {{"Ctrl+A", true, "8 36000\n"},
                      {"a click on the third thumbnail", false, "1 3000\n"}};
    for (const auto& selection : selections) {
        SCOPED_TRACE(selection.how);
        if (selection.all) {
            PressOn(thumbs, 'A', wxMOD_CONTROL);
        } else {
            PressOn(thumbs, 'D', wxMOD_CONTROL);
            sim.MouseMove(CellCentre(thumbs, 2));
            Settle();
            sim.MouseClick();
            Settle();
        }
        ASSERT_EQ(SelectionStatusTotal(Frame()), selection.selected);
        PressOn(thumbs, WXK_TAB, wxMOD_NONE);
        ASSERT_TRUE(Inside(Focused(), grid)) << "Tab from the thumbnails: " << Named(Focused());
        const struct {
            const char* name;
            int key, modifiers;
            bool inGrid;
        } keys[] = {
            {"Right", WXK_RIGHT, wxMOD_NONE, true},     {"Down", WXK_DOWN, wxMOD_NONE, true},
            {"Left", WXK_LEFT, wxMOD_NONE, true},       {"Tab", WXK_TAB, wxMOD_NONE, true},
            {"Tab", WXK_TAB, wxMOD_NONE, true},         {"Shift+Tab", WXK_TAB, wxMOD_SHIFT, true},
            {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL, false}};
        for (const auto& key : keys) {
            sim.Char(key.key, key.modifiers);
            Deliver();
            EXPECT_EQ(Inside(Focused(), grid), key.inGrid) << key.name << ": " << Named(Focused());
            EXPECT_EQ(SelectionStatusTotal(Frame()), selection.selected) << "after " << key.name;
        }
    }
}

// The other keys that move the grid's cursor keep the selection too: three
// rows selected in the grid (a click on a cell, Shift+Down twice), then Page
// Up or Down, Home, End, or Ctrl with Home, End or an arrow, each typed
// through the X server; the status bar still counts three images, and shows
// the cursor where the toolkit's key takes it. With Shift the same keys
// extend the selection from its first row, as the toolkit does.
TEST_F(FrameKeysTest, EveryKeyThatMovesTheGridCursorKeepsTheSelection) {
    const int entries = 60;
    ImageSetChildFrame* frame = OpenNew(entries);
    ASSERT_NE(frame, nullptr);
    // View > Grid only, by its key.
    ASSERT_NE(Thumbnails(frame), nullptr);
    PressOn(Thumbnails(frame), '4', wxMOD_CONTROL);
    ASSERT_EQ(Thumbnails(frame), nullptr) << "Ctrl+4 left the thumbnails shown";
    wxGrid* grid = Grid(frame);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetNumberCols(), 2);
    const int lastRow = entries - 1;
    const int lastCol = grid->GetNumberCols() - 1;
    wxUIActionSimulator sim;
    // The selection's first and last rows, the cell clicked.
    const int first = 4, last = 6, column = 1;
    // The row a window's height of rows below (or above) `row`, where the
    // toolkit's Page keys go.
    auto pageFrom = [&](int row, bool down) {
        const int height = grid->GetGridWindow()->GetClientSize().y;
        const int top = grid->CellToRect(row, 0).y;
        return grid->YToRow(down ? top + height : top - height, true);
    };
    // The status bar's texts: where the cursor is, how many are selected.
    auto position = [&] { return Frame()->GetStatusBar()->GetStatusText(0).utf8_string(); };
    auto count = [&] {
        const std::string total = SelectionStatusTotal(Frame());
        return total.substr(0, total.find(' '));
    };
    auto imageText = [&](int row) {
        return "Image " + std::to_string(row + 1) + " of " + std::to_string(entries) + " Images";
    };
    // Lets the frame's idle passes write the status bar until it shows
    // `where` and `selected` (or three seconds have gone), and one round more.
    auto settleOn = [&](const std::string& where, const std::string& selected) {
        const wxLongLong end = wxGetLocalTimeMillis() + 3000;
        while ((position() != where || count() != selected) && wxGetLocalTimeMillis() < end)
            Pump(1);
        Pump(2);
    };
    auto click = [&](int row, int col) {
        const wxRect cell = grid->CellToRect(row, col);
        const wxPoint centre = grid->CalcScrolledPosition(cell.GetPosition()) +
                               wxSize(cell.width / 2, cell.height / 2);
        sim.MouseMove(grid->GetGridWindow()->ClientToScreen(centre));
        Deliver();
        sim.MouseClick();
        settleOn(imageText(row), "1");
    };
    auto selectThree = [&] {
        grid->MakeCellVisible(0, 0);
        // A click on a cell other than the cursor's first: one on the
        // cursor's own cell would start editing it.
        click(first - 2, 0);
        click(first, column);
        sim.Char(WXK_DOWN, wxMOD_SHIFT);
        settleOn(imageText(first), "2");
        sim.Char(WXK_DOWN, wxMOD_SHIFT);
        settleOn(imageText(first), "3");
    };
    grid->MakeCellVisible(0, 0);
    Settle();
    selectThree();
    // Shift+Down leaves the cursor on the row clicked and moves the
    // selection's far end.
    const int cursor = grid->GetGridCursorRow();
    ASSERT_EQ(cursor, first);
    const int pageDown = pageFrom(cursor, true), pageUp = pageFrom(cursor, false);
    const int farDown = pageFrom(last, true), farUp = pageFrom(last, false);
    ASSERT_GT(pageDown, last + 1) << "the grid shows too few rows for a page";
    ASSERT_LT(pageDown, lastRow) << "a page reaches the last row";
    const struct {
        const char* name;
        int key, modifiers;
        int row, col;  // where the cursor goes
        int selected;  // the images selected after the key
    } keys[] = {
        {"Page Down", WXK_PAGEDOWN, wxMOD_NONE, pageDown, column, 3},
        {"Page Up", WXK_PAGEUP, wxMOD_NONE, pageUp, column, 3},
        {"Home", WXK_HOME, wxMOD_NONE, cursor, 0, 3},
        {"End", WXK_END, wxMOD_NONE, cursor, lastCol, 3},
        {"Ctrl+Home", WXK_HOME, wxMOD_CONTROL, 0, 0, 3},
        {"Ctrl+End", WXK_END, wxMOD_CONTROL, lastRow, lastCol, 3},
        {"Ctrl+Up", WXK_UP, wxMOD_CONTROL, 0, column, 3},
        {"Ctrl+Down", WXK_DOWN, wxMOD_CONTROL, lastRow, column, 3},
        {"Ctrl+Left", WXK_LEFT, wxMOD_CONTROL, cursor, 0, 3},
        {"Ctrl+Right", WXK_RIGHT, wxMOD_CONTROL, cursor, lastCol, 3},
        // Shift extends the selection's block from its first row to the row
        // the key reaches; the cursor stays, as the toolkit leaves it.
        {"Shift+Page Down", WXK_PAGEDOWN, wxMOD_SHIFT, first, column, farDown - first + 1},
        {"Shift+Page Up", WXK_PAGEUP, wxMOD_SHIFT, first, column, first - farUp + 1},
        {"Shift+End", WXK_END, wxMOD_SHIFT, first, column, 3},
        {"Shift+Ctrl+Home", WXK_HOME, wxMOD_SHIFT | wxMOD_CONTROL, first, column, first + 1},
        {"Shift+Ctrl+End", WXK_END, wxMOD_SHIFT | wxMOD_CONTROL, first, column, entries - first},
        {"Shift+Ctrl+Down", WXK_DOWN, wxMOD_SHIFT | wxMOD_CONTROL, first, column, entries - first},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        selectThree();
        ASSERT_EQ(count(), "3") << "three rows selected by Shift+Down";
        sim.Char(key.key, key.modifiers);
        const std::string selected = std::to_string(key.selected);
        settleOn(imageText(key.row), selected);
        EXPECT_EQ(count(), selected) << "images selected after " << key.name;
        EXPECT_EQ(position(), imageText(key.row));
        EXPECT_EQ(grid->GetGridCursorCol(), key.col);
        EXPECT_TRUE(Inside(Focused(), grid)) << "the keyboard left the grid: " << Named(Focused());
    }
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// The dialogs the image-set frame opens, chosen from its menus with the
// keyboard: where the keyboard starts, and where Tab takes it next, in the
// order the fields were made (before the button row). A stop that leaves the
// keyboard nowhere shows as "(none)".
TEST_F(FrameKeysTest, DialogsOpenWithTheKeyboardOnTheirFirstFieldAndTabFollowsTheFields) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    wxWindow* thumbs = Thumbnails(frame);
    ASSERT_NE(thumbs, nullptr);
    PressOn(thumbs, 'A', wxMOD_CONTROL);
    const struct {
        const char* path;
        std::vector<std::string> stops;  // the first, then each Tab's
    } rows[] = {
        {"Edit > Move Images to Folder",
         {"Folder:", "Browse", "Overwrite existing files", "File Naming Options", "Help"}},
        {"File > Page Setup",
         {"Left:", "Right:", "Top:", "Bottom:", "Rows:", "Columns:", "Padding (inches):", "Header:",
          "Footer:", "Print Page Numbers"}},
        {"File > Preferences",
         {"Use built-in image editor", "Use built-in image viewer",
          "Re-open last Photheca at startup"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::vector<std::string> seen;
        m_dialogs.Add([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                // Without a window manager the user's click gives a dialog
                // the X keyboard; raising it does the same.
                dialog->Raise();
                for (int n = 0; n < 100 && !(dialog->IsActive() && Inside(Focused(), dialog)); ++n)
                    Deliver();
                // What the dialog does once it is active has run.
                Deliver();
                seen.push_back(Named(Focused()));
                while (seen.size() < row.stops.size()) {
                    wxUIActionSimulator().Char(WXK_TAB);
                    Deliver();
                    seen.push_back(Named(Focused()));
                }
                wxUIActionSimulator().Char(WXK_ESCAPE);
            });
            return static_cast<int>(wxID_NONE);
        });
        thumbs->SetFocus();
        Settle();
        ASSERT_EQ(ChooseMenuItem(frame, row.path).failure, "");
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(seen, row.stops);
    }
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// Ctrl+PageDown and Ctrl+PageUp turn the pages of Preferences from the
// button row and from a list box, not only from the pages' fields; the
// Insert wizard's Next and Back, pressed with Space, give the keyboard to
// the new page's first control.
TEST_F(FrameKeysTest, PageKeysTurnNotebookPagesAndWizardPagesTakeTheKeyboard) {
    ImageSetChildFrame* frame = OpenNew(2);
    ASSERT_NE(frame, nullptr);
    wxWindow* thumbs = Thumbnails(frame);
    ASSERT_NE(thumbs, nullptr);
    // Raises `dialog` (a click would, without a window manager) and waits
    // until it is active with the keyboard.
    auto takeKeyboard = [](wxDialog* dialog) {
        dialog->Raise();
        for (int n = 0; n < 100 && !(dialog->IsActive() && Inside(Focused(), dialog)); ++n)
            Deliver();
        Deliver();
    };
    auto press = [](int key, int modifiers) {
        wxUIActionSimulator().Char(key, modifiers);
        Deliver();
    };
    // Escape, and, should it not reach the dialog, the end a click on Cancel
    // would give.
    auto close = [&press](wxDialog* dialog) {
        press(WXK_ESCAPE, wxMOD_NONE);
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    };
    {
        SCOPED_TRACE("Preferences");
        std::vector<int> pages;
        m_dialogs.Add([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                takeKeyboard(dialog);
                auto* preferences = dynamic_cast<PreferencesDialog*>(dialog);
                if (preferences == nullptr) return dialog->EndModal(wxID_CANCEL);
                wxNotebook* book = preferences->GetNotebook();
                wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
                const struct {
                    wxWindow* focus;
                    int key;
                } steps[] = {{cancel, WXK_PAGEDOWN},
                             {cancel, WXK_PAGEDOWN},
                             {preferences->GetMapListBox(), WXK_PAGEUP}};
                for (const auto& step : steps) {
                    step.focus->SetFocus();
                    Deliver();
                    press(step.key, wxMOD_CONTROL);
                    pages.push_back(book->GetSelection());
                }
                close(dialog);
            });
            return static_cast<int>(wxID_NONE);
        });
        thumbs->SetFocus();
        Settle();
        ASSERT_EQ(ChooseMenuItem(frame, "File > Preferences").failure, "");
        EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
    }
    {
        SCOPED_TRACE("Insert wizard");
        bool onNext = false, onBack = false;
        std::string after;
        m_dialogs.Add([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                takeKeyboard(dialog);
                auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
                if (insert == nullptr || insert->GetPager() == nullptr)
                    return dialog->EndModal(wxID_CANCEL);
                insert->m_fileList->Append(wxString::FromUTF8(Path()));
                Deliver();
                kvWizardPager* pager = insert->GetPager();
                pager->GetNextButton()->SetFocus();
                Deliver();
                press(WXK_SPACE, wxMOD_NONE);
                onNext = pager->GetCurrentPage() == 1 && Inside(Focused(), pager->GetPage(1));
                after = "page " + std::to_string(pager->GetCurrentPage()) + ", " + Named(Focused());
                pager->GetBackButton()->SetFocus();
                Deliver();
                press(WXK_SPACE, wxMOD_NONE);
                onBack = pager->GetCurrentPage() == 0 && Inside(Focused(), pager->GetPage(0));
                close(dialog);
            });
            return static_cast<int>(wxID_NONE);
        });
        PressOn(thumbs, 'I', wxMOD_CONTROL);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_TRUE(onNext) << "Next left the keyboard off the new page: " << after;
        EXPECT_TRUE(onBack) << "Back left the keyboard off the first page";
    }
}

}  // namespace
}  // namespace lvtest
