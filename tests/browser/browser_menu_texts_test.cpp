// The image-set frame's menus, popup menu and toolbar as the user reads
// them: every item's id, label with its shortcut, and help text, in order,
// written out here rather than taken from the command table the frame is
// built from, so that a wrong text in that table is caught.
#include "app/application.h"
#include "browser/image_set_frame.h"
#include "catalog/photheca.h"

#include "frame_fixture.h"
#include "menu_texts.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvtest {
namespace {

// The image-set frame's File menu ends with the file history; the other
// menus are held to the same rule.
void ExpectItems(wxMenu* menu, const std::vector<MenuItemText>& expected, const char* name) {
    ExpectMenuItems(menu, expected, name, AfterLastItem::FileHistory);
}

// Finds the submenu that hangs on the item with this id. A null menu, an id that isn't there and
// an item without a submenu all give null, so calls can be chained without checks in between.
// FindChildItem looks only at the menu's own items, not inside its submenus, so a nested submenu
// has to be reached one level at a time.
wxMenu* Submenu(wxMenu* menu, int id) {
    wxMenuItem* item = menu != nullptr ? menu->FindChildItem(id) : nullptr;
    return item != nullptr ? item->GetSubMenu() : nullptr;
}

class BrowserMenuTexts : public BrowserTest {
protected:
    // Gives each test its own catalog and an open frame on it, or null as soon as a step fails, so
    // callers must check the result before using it. The catalog is made before the program
    // starts, and Open comes last because it needs both.
    ImageSetChildFrame* OpenFrame() {
        const std::string path = Folder() + "/test.phb";
        if (!MakeCatalog(Storage::XBase, path, 3)) return nullptr;
        if (!Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        // Lets pending events run, so that menus and toolbar are read after the frame has handled
        // what opening it queued.
        Pump();
        return frame;
    }
};

// Walks the frame's menus one after another and compares each with a literal list. A menu with its
// own FrameMenu key is fetched directly, while the submenus of View are reached through the id of
// the item that opens them. An id can stand in several menus with different texts: 3002 has the
// help "Delete selected image(s)" in Edit but "Mark image(s) as deleted" in the popup. Changing a
// command's text may therefore mean changing more than one list.
TEST_F(BrowserMenuTexts, EveryMenuItemShowsItsLabelShortcutAndHelpText) {
    ImageSetChildFrame* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    // Stops here if the catalog can't be packed, so that the cause is named instead of showing up
    // later as a mismatch in the Tools list.
    ASSERT_TRUE(frame->GetPhotheca()->CanPack()) << "the Tools menu below holds Pack";
    // Taken from the running application, so it must be read after OpenFrame has started it. The
    // Help texts below are built from it and follow a changed title without an edit here.
    const std::string title = GetApplication()->m_appTitle.utf8_string();

    // Each row holds the id, the label and the help text. In the label, & marks the mnemonic
    // letter and the part after the tab is the shortcut. Separators are rows too, so adding or
    // moving one in the menu changes this list as well.
    ExpectItems(frame->GetFrameMenu(FrameMenu::File),
                {{wxID_NEW, "&New\tCtrl-N", "Create a new Photheca"},
                 {wxID_OPEN, "&Open\tCtrl-O", "Open an Image or Photheca"},
                 {wxID_CLOSE, "&Close", "Close Photheca"},
                 kMenuSeparator,
                 {3000, "Insert Image(s)\tCtrl-I", "Insert image(s)"},
                 {3001, "Extract Image(s)\tCtrl-E", "Extract selected image(s)"},
                 kMenuSeparator,
                 {3299, "&Acquire Image(s)", "Acquire image(s) from scanner"},
                 kMenuSeparator,
                 {3135, "Import from Text File", "Import from Text File"},
                 {3136, "Export to Text File", "Export to Text File"},
                 kMenuSeparator,
                 {3008, "&Photheca Properties", "Edit Photheca Properties"},
                 kMenuSeparator,
                 {3061, "Page Setup", "Page setup"},
                 {wxID_PRINT_SETUP, "Printer &Setup", "Print setup"},
                 {wxID_PREVIEW, "Print Preview", "Print preview"},
                 {wxID_PRINT, "&Print\tCtrl-P", "Print"},
                 kMenuSeparator,
                 {3096, "Preferences", "Set program preferences"},
                 kMenuSeparator,
                 {wxID_EXIT, "E&xit\tAlt-X", "Quit the program"}},
                "File");
    ExpectItems(frame->GetFrameMenu(FrameMenu::Acquire),
                {{3297, "Acquire Image...", "Aquire image from scanner"},
                 {3300, "Acquire Image(s) and Insert...",
                  "Aquire image(s) from scanner and insert into Photheca"},
                 {3298, "Select Source...", "Select scanner"}},
                "Acquire");
    ExpectItems(frame->GetFrameMenu(FrameMenu::Edit),
                {{wxID_COPY, "&Copy\tCtrl-C", "Copy selected images to clipboard"},
                 {wxID_PASTE, "&Paste\tCtrl-V", "Paste images from clipboard"},
                 {3102, "&Paste Image (Update Image)", "Paste updated image from clipboard"},
                 {wxID_SELECTALL, "Select &All\tCtrl-A", "Select all images"},
                 {3100, "Select &None\tCtrl-D", "Remove all images from selection"},
                 {3168, "Invert Selection\tShift-Ctrl-I", "Invert current selection"},
                 {3101, "Clear Clipboard", "Clear clipboard"},
                 kMenuSeparator,
                 {3004, "View/&Edit Image Properties\tShift-Ctrl-P", "View/Edit Image Properties"},
                 {3002, "&Delete Image(s)\tShift-Del", "Delete selected image(s)"},
                 {3050, "Update &Thumbnail(s)", "Update thumbnail from image"},
                 {3051, "Update &Image from File", "Update image from File"},
                 {3052, "Update &Meta Data", "Update meta data from image(s)"},
                 {3054, "&View Image\tShift-Ctrl-V", "View image"},
                 {3053, "E&dit Image\tShift-Ctrl-E", "Edit image"},
                 kMenuSeparator,
                 {3108, "Copy Images into Photheca", "Copy image files into Photheca"},
                 {3109, "Move Images into Photheca", "Move image files into Photheca"},
                 {3110, "Move Images to Folder", "Move image to a folder"},
                 kMenuSeparator,
                 {3080, "&Query Photheca...",
                  "Query the Photheca and create a new view with matching images"},
                 {3055, "&Find Image\tCtrl-F", "Find image(s) that match a query"},
                 {3056, "Find &Again\tF3", "Find next image matching query"}},
                "Edit");
    // Desktops take Alt+F1 .. Alt+F4 (Alt+F4 closes the main window and
    // would end the program), so the four views switch with Ctrl+1 .. Ctrl+4.
    ExpectItems(frame->GetFrameMenu(FrameMenu::View),
                {{3305, "Show Categories\tCtrl-1", "Show Categories"},
                 kMenuSeparator,
                 {3308, "Split Thumbnails/Grid\tCtrl-2", "Split Thumbnails/Grid"},
                 {3309, "Thumbnails only\tCtrl-3", "View thumbnails only"},
                 {3310, "Grid only\tCtrl-4", "View grid only"},
                 kMenuSeparator,
                 {3012, "&Thumbnail Size...", "Set the thumbnail size"},
                 {3013, "Set &Colors...", "Set the colors for the thumbnail view"},
                 {3099, "Set &Font...", "Set font for thumbnail view"},
                 {3153, "Set Thumbnail Fields...", "Set fields for thumbnails"},
                 {3154, "Set Grid Fields...", "Set fields for grid"},
                 {3116, "&Double Click Action", ""},
                 {3062, "&Sort", ""},
                 {3079, "&New View", ""},
                 kMenuSeparator,
                 {3329, "First Image\tF5", "Move to first image"},
                 {3328, "Prev Image\tF6", "Move to previous image"},
                 {3327, "Next Image\tF7", "Move to next image"},
                 {3330, "Last Image\tF8", "Move to last image"},
                 kMenuSeparator,
                 {3157, "Auto Refresh", "Automatically refresh all views"},
                 {3156, "&Refresh\tCtrl-R", "Refresh view"}},
                "View");
    // Kept in a variable because it is used twice: for its own rows and as the parent in which
    // 3064 is looked up.
    wxMenu* sort = Submenu(frame->GetFrameMenu(FrameMenu::View), 3062);
    // These shortcuts start at Alt-F5, just past the Alt+F1 to Alt+F4 range that desktops take.
    ExpectItems(Submenu(frame->GetFrameMenu(FrameMenu::View), 3116),
                {{3113, "&Views Image\tAlt-F5", "Double Click Views Image"},
                 {3114, "&Edits Image\tAlt-F6", "Double Click Edits Image"},
                 {3115, "Edits &Properties\tAlt-F7", "Double Click Edits Properties"}},
                "Double Click Action");
    // The row 3064 opens a further submenu and has an empty help text, like the rows in View that
    // open submenus. Its contents are compared separately below.
    ExpectItems(sort,
                {{3063, "&Not Sorted", "Do not sort"},
                 {3064, "by &General Field", ""},
                 {3077, "by C&ustom Field...", "Sort by custom field"},
                 {3078, "by &Category...", "Sort by Category"}},
                "Sort");
    // Looked up in sort, not in View, since View's own items don't include 3064. The ids run from
    // 3065 to 3076 without a gap, between 3064 and 3077 of the Sort menu.
    ExpectItems(Submenu(sort, 3064),
                {{3065, "Image Id", "Sort by Image ID"},
                 {3066, "Filename", "Sort by Filename"},
                 {3067, "Path", "Sort by Path"},
                 {3068, "Volume", "Sort by Volume"},
                 {3069, "Image Type", "Sort by Image Type"},
                 {3070, "Width", "Sort by Width"},
                 {3071, "Height", "Sort by Height"},
                 {3072, "Datasize", "Sort by Datasize"},
                 {3073, "Image Create Date", "Sort by Image Create Date"},
                 {3074, "Image Mod Date", "Sort by Image Mod Date"},
                 {3075, "Entry Create Date", "Sort by Entry Create Date"},
                 {3076, "Entry Mod Date", "Sort by Entry Mod Date"}},
                "General Field");
    // 3080 is the same id as "&Query Photheca..." in the Edit menu, here with a shorter label and
    // its own help text.
    ExpectItems(Submenu(frame->GetFrameMenu(FrameMenu::View), 3079),
                {{3083, "from &All Images", "Create new view with all images"},
                 {3080, "from &Query...", "Create new view by query"},
                 {3082, "from &Selection", "Create new view from current selection"}},
                "New View");
    ExpectItems(frame->GetFrameMenu(FrameMenu::Tools),
                {{3005, "&Pack Photheca", "Remove deleted images and rebuild indexes"},
                 {3006, "&Delete Photheca", "Delete an Photheca"},
                 {3319, "&Slide Show...", "Display selected images in a slide show"}},
                "Tools");
    // The title goes into both label and help: with the title "X" the row 3174 reads "&Visit X
    // Website" with the help "Visit X Website".
    ExpectItems(frame->GetFrameMenu(FrameMenu::Help),
                {{wxID_HELP, "&Help\tF1", "Display help"},
                 kMenuSeparator,
                 {3174, std::string("&Visit ") + title + " Website",
                  std::string("Visit ") + title + " Website"},
                 {wxID_ABOUT, "&About", std::string("About ") + title}},
                "Help");
    // The popup mixes commands from File (3001) and Edit in its own order, and many labels drop
    // the mnemonic or shortcut they have there. It offers 3102 but not wxID_PASTE.
    ExpectItems(frame->GetFrameMenu(FrameMenu::Image),
                {{wxID_COPY, "Copy\tCtrl-C", "Copy selected images to clipboard"},
                 {3102, "Paste Image (Update Image)", "Paste updated image from clipboard"},
                 kMenuSeparator,
                 {3004, "View/Edit Image Properties\tShift-P", "View/Edit Image Properties"},
                 {3002, "Delete Image(s)", "Mark image(s) as deleted"},
                 {3050, "Update Thumbnail(s)", "Update thumbnail from image"},
                 {3001, "Extract Image(s)", "Extract selected image(s)"},
                 {3051, "Update &Image from File", "Update image from file"},
                 {3052, "Update &Meta Data", "Update meta data from image(s)"},
                 {3054, "View Image", "View image"},
                 {3053, "Edit Image", "Edit image"},
                 kMenuSeparator,
                 {3108, "Copy Images into Photheca", "Copy image files into Photheca"},
                 {3109, "Move Images into Photheca", "Move image files into Photheca"},
                 {3110, "Move Images to Folder", "Move image to a folder"}},
                "Image popup");
}

// Compares the toolbar's leading tools with a literal list, then checks the two controls that
// follow it. The rows reuse MenuItemText, with the tooltip in the place of the help text. Tool
// labels are shorter than the menu labels of the same ids, and the four movement tools spell their
// key in the tooltip, as in "(F5)", so changing such a shortcut touches both tests.
TEST_F(BrowserMenuTexts, EveryToolShowsItsLabelAndTooltip) {
    ImageSetChildFrame* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    wxToolBar* toolbar = frame->GetToolBarOfFrame();
    ASSERT_NE(toolbar, nullptr);
    // The closing separator belongs to the list, since the positions of the controls behind it are
    // computed from the list's size.
    const std::vector<MenuItemText> expected = {
        {wxID_COPY, "Copy", "Copy"},
        {wxID_PASTE, "Paste", "Paste"},
        kMenuSeparator,
        {3080, "Query", "New View from Query"},
        {3081, "Load Query", "New View from Saved Query"},
        kMenuSeparator,
        {3113, "View Image", "Double Click Views Image"},
        {3114, "Edit Image", "Double Click Edits Image"},
        {3115, "Edit Prop", "Double Click Edits Properties"},
        kMenuSeparator,
        {3305, "Show Cat", "Show Categories"},
        kMenuSeparator,
        {3308, "Split", "Split Thumbnails/Grid"},
        {3309, "Thumbnails", "Show Thumbnails only"},
        {3310, "Grid", "Show grid only"},
        kMenuSeparator,
        {3329, "First", "Move to first image (F5)"},
        {3328, "Previous", "Move to previous image (F6)"},
        {3327, "Next", "Move to next image (F7)"},
        {3330, "Last", "Move to last image (F8)"},
        kMenuSeparator,
    };
    // The list has 21 rows at positions 0 to 20, so the label is expected at 21 and the sort box
    // at 22, which takes at least 23 tools. Further tools after those are allowed. The check is
    // fatal because the lookups below dereference the tools at these two positions.
    ASSERT_GE(toolbar->GetToolsCount(), expected.size() + 2) << "then the label and the sort box";
    ExpectToolTexts(toolbar, expected);
    // The label is checked only for being a control, as its id and text aren't compared here.
    EXPECT_TRUE(toolbar->GetToolByPos(static_cast<int>(expected.size()))->IsControl());
    // The sort box is identified by its id, so swapping it with the label fails here.
    EXPECT_EQ(toolbar->GetToolByPos(static_cast<int>(expected.size()) + 1)->GetId(), 3318);
}

}  // namespace
}  // namespace lvtest
