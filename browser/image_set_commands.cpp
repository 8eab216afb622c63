// The image-set frame's command table. See image_set_commands.h.
#include "browser/image_set_commands.h"

#include "app/command_ids.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_frame_context.h"

#include <wx/defs.h>

namespace {

using F = ImageSetChildFrame;

// The browser's own commands are members of the frame; the table's action
// calls the member on the frame behind the context.
template <void (ImageSetChildFrame::*Handler)(wxCommandEvent&)>
void Member(ImageSetFrameContext& frame, wxCommandEvent& event) {
    (static_cast<ImageSetChildFrame&>(frame).*Handler)(event);
}
// One past the last picture, so it names no picture at all. ShowRow compares a row's picture with
// this same value before it calls MakeFramePicture, which is why a row without a picture never
// asks for one. A new picture must be added ahead of Count in the enum, or this value would name a
// real picture.
constexpr FramePicture kNone = FramePicture::Count;
// This is a real menu, not a marker for "none": FrameMenu has no such value, and the field must
// hold something. The submenu field therefore means something only when the row's kind is Submenu.
// Code that reads it without testing the kind first would take every ordinary row for a link to
// the File menu.
constexpr FrameMenu kNoSub = FrameMenu::File;

// The label is an empty string and not null on purpose. ShowRow leaves out every row whose label
// is null, so a null here would remove the dividing lines from the menus and the toolbar. All
// separators share the id wxID_SEPARATOR, so they can be told apart only by their place in the
// table. The rule is a filler, because the frame's constructor passes over separators when it
// binds commands.
#define SEP(menu)                                                                        \
    {                                                                                    \
        wxID_SEPARATOR, FrameMenu::menu, CommandKind::Separator, "", "", kNone, nullptr, \
            EnableRule::Always, kNoSub                                                   \
    }
// The values are positional and must stay in the order of FrameCommand's members. The menu, kind
// and rule are bare enumerator names that the macro completes, while the picture and handler are
// full expressions. A handler with a comma outside parentheses would be split into two macro
// arguments. A null handler under a rule other than Shell still gets its id bound, so an attached
// action can answer it. needsPack is left out and stays false, which is why the Pack row is
// written with its own braces.
#define ROW(id, menu, kind, label, help, picture, handler, rule)                                 \
    {                                                                                            \
        id, FrameMenu::menu, CommandKind::kind, label, help, picture, handler, EnableRule::rule, \
            kNoSub                                                                               \
    }
// A submenu row opens another menu and runs nothing, so its action is null and the constructor
// binds no event to it. OnUpdateUI greys commands without an action but exempts this kind,
// otherwise no submenu could be opened. BuildMenus lists each child menu ahead of the menu that
// holds it, for example GeneralField, then Sort, then View. A new submenu needs its FrameMenu
// value in that list too, in the same order.
#define SUB(id, menu, label, help, sub)                                         \
    {                                                                           \
        id, FrameMenu::menu, CommandKind::Submenu, label, help, kNone, nullptr, \
            EnableRule::Always, FrameMenu::sub                                  \
    }

// clang-format off
const FrameCommand kCommands[] = {
    // File
    ROW(wxID_NEW, File, Normal, "&New\tCtrl-N", "Create a new Photheca", FramePicture::New, nullptr, Shell),
    ROW(wxID_OPEN, File, Normal, "&Open\tCtrl-O", "Open an Image or Photheca", FramePicture::Open, nullptr, Shell),
    ROW(wxID_CLOSE, File, Normal, "&Close", "Close Photheca", FramePicture::Close, nullptr, Shell),
    SEP(File),
    ROW(ID_INSERT_IMAGES, File, Normal, "Insert Image(s)\tCtrl-I", "Insert image(s)", kNone, nullptr, Writable),
    ROW(ID_EXTRACT_IMAGES, File, Normal, "Extract Image(s)\tCtrl-E", "Extract selected image(s)", kNone, nullptr, ReadableSelection),
    SEP(File),
    SUB(ID_ACQUIRE_MENU, File, "&Acquire Image(s)", "Acquire image(s) from scanner", Acquire),
    SEP(File),
    ROW(ID_IMPORT_TEXT, File, Normal, "Import from Text File", "Import from Text File", kNone, nullptr, Always),
    ROW(ID_EXPORT_TEXT, File, Normal, "Export to Text File", "Export to Text File", kNone, nullptr, Always),
    SEP(File),
    ROW(ID_PHOTHECA_PROPERTIES, File, Normal, "&Photheca Properties", "Edit Photheca Properties", kNone, &Member<&F::EditPhothecaProperties>, Always),
    SEP(File),
    ROW(ID_PAGE_SETUP, File, Normal, "Page Setup", "Page setup", kNone, &Member<&F::PageSetup>, Always),
    ROW(wxID_PRINT_SETUP, File, Normal, "Printer &Setup", "Print setup", kNone, nullptr, Shell),
    ROW(wxID_PREVIEW, File, Normal, "Print Preview", "Print preview", kNone, nullptr, Shell),
    ROW(wxID_PRINT, File, Normal, "&Print\tCtrl-P", "Print", FramePicture::Print, nullptr, Shell),
    SEP(File),
    ROW(ID_PREFERENCES, File, Normal, "Preferences", "Set program preferences", kNone, nullptr, Shell),
    SEP(File),
    ROW(wxID_EXIT, File, Normal, "E&xit\tAlt-X", "Quit the program", kNone, nullptr, Shell),
    // Acquire submenu
    ROW(ID_ACQUIRE_IMAGE, Acquire, Normal, "Acquire Image...", "Aquire image from scanner", kNone, nullptr, Shell),
    ROW(ID_ACQUIRE_AND_INSERT, Acquire, Normal, "Acquire Image(s) and Insert...", "Aquire image(s) from scanner and insert into Photheca", kNone, nullptr, Always),
    ROW(ID_SELECT_SOURCE, Acquire, Normal, "Select Source...", "Select scanner", kNone, nullptr, Shell),
    // Edit
    ROW(wxID_COPY, Edit, Normal, "&Copy\tCtrl-C", "Copy selected images to clipboard", FramePicture::Copy, &Member<&F::OnCopy>, HasSelection),
    ROW(wxID_PASTE, Edit, Normal, "&Paste\tCtrl-V", "Paste images from clipboard", FramePicture::Paste, &Member<&F::OnPaste>, Always),
    ROW(ID_PASTE_IMAGE, Edit, Normal, "&Paste Image (Update Image)", "Paste updated image from clipboard", kNone, nullptr, HasSelection),
    ROW(wxID_SELECTALL, Edit, Normal, "Select &All\tCtrl-A", "Select all images", kNone, &Member<&F::OnSelectAll>, HasImageSet),
    ROW(ID_SELECT_NONE, Edit, Normal, "Select &None\tCtrl-D", "Remove all images from selection", kNone, &Member<&F::OnSelectNone>, HasImageSet),
    ROW(ID_INVERT_SELECTION, Edit, Normal, "Invert Selection\tShift-Ctrl-I", "Invert current selection", kNone, &Member<&F::OnInvertSelection>, HasImageSet),
    ROW(ID_CLEAR_CLIPBOARD, Edit, Normal, "Clear Clipboard", "Clear clipboard", kNone, &Member<&F::OnClearClipboard>, Always),
    SEP(Edit),
    ROW(ID_EDIT_IMAGE_PROPERTIES, Edit, Normal, "View/&Edit Image Properties\tShift-Ctrl-P", "View/Edit Image Properties", kNone, &Member<&F::EditImageProperties>, HasSelection),
    ROW(ID_DELETE_IMAGES, Edit, Normal, "&Delete Image(s)\tShift-Del", "Delete selected image(s)", kNone, nullptr, WritableSelection),
    ROW(ID_UPDATE_THUMBNAILS, Edit, Normal, "Update &Thumbnail(s)", "Update thumbnail from image", kNone, nullptr, WritableSelection),
    ROW(ID_UPDATE_IMAGE_FROM_FILE, Edit, Normal, "Update &Image from File", "Update image from File", kNone, nullptr, WritableSingle),
    ROW(ID_UPDATE_META_DATA, Edit, Normal, "Update &Meta Data", "Update meta data from image(s)", kNone, nullptr, WritableSelection),
    ROW(ID_VIEW_IMAGE, Edit, Normal, "&View Image\tShift-Ctrl-V", "View image", kNone, &Member<&F::OnViewImage>, ReadableSelection),
    ROW(ID_EDIT_IMAGE, Edit, Normal, "E&dit Image\tShift-Ctrl-E", "Edit image", kNone, &Member<&F::OnEditImage>, ReadableSelection),
    SEP(Edit),
    ROW(ID_COPY_IMAGES_INTO, Edit, Normal, "Copy Images into Photheca", "Copy image files into Photheca", kNone, nullptr, WritableSelection),
    ROW(ID_MOVE_IMAGES_INTO, Edit, Normal, "Move Images into Photheca", "Move image files into Photheca", kNone, nullptr, WritableSelection),
    ROW(ID_MOVE_IMAGES_TO_FOLDER, Edit, Normal, "Move Images to Folder", "Move image to a folder", kNone, nullptr, WritableSelection),
    SEP(Edit),
    ROW(ID_NEW_VIEW_QUERY, Edit, Normal, "&Query Photheca...", "Query the Photheca and create a new view with matching images", FramePicture::Query, &Member<&F::OnNewViewQuery>, HasImageSet),
    ROW(ID_FIND, Edit, Normal, "&Find Image\tCtrl-F", "Find image(s) that match a query", kNone, &Member<&F::OnFind>, HasShownImages),
    ROW(ID_FIND_AGAIN, Edit, Normal, "Find &Again\tF3", "Find next image matching query", kNone, &Member<&F::OnFindAgain>, HasShownImages),
    // View. Desktops take Alt+F1 .. Alt+F4 (Alt+F4 closes the main window and
    // would end the program), so the views switch with Ctrl+1 .. Ctrl+4.
    ROW(ID_SHOW_CATEGORIES, View, Check, "Show Categories\tCtrl-1", "Show Categories", kNone, &Member<&F::OnShowCategories>, Always),
    SEP(View),
    ROW(ID_VIEW_SPLIT, View, Check, "Split Thumbnails/Grid\tCtrl-2", "Split Thumbnails/Grid", kNone, &Member<&F::OnViewType>, Always),
    ROW(ID_VIEW_THUMBNAILS, View, Check, "Thumbnails only\tCtrl-3", "View thumbnails only", kNone, &Member<&F::OnViewType>, Always),
    ROW(ID_VIEW_GRID, View, Check, "Grid only\tCtrl-4", "View grid only", kNone, &Member<&F::OnViewType>, Always),
    SEP(View),
    ROW(ID_THUMBNAIL_SIZE, View, Normal, "&Thumbnail Size...", "Set the thumbnail size", kNone, &Member<&F::OnThumbnailSize>, Always),
    ROW(ID_VIEW_COLOURS, View, Normal, "Set &Colors...", "Set the colors for the thumbnail view", kNone, &Member<&F::OnViewColours>, Always),
    ROW(ID_VIEW_FONT, View, Normal, "Set &Font...", "Set font for thumbnail view", kNone, &Member<&F::OnViewFont>, Always),
    ROW(ID_SELECT_THUMB_FIELDS, View, Normal, "Set Thumbnail Fields...", "Set fields for thumbnails", kNone, &Member<&F::OnSelectFields>, Always),
    ROW(ID_SELECT_GRID_FIELDS, View, Normal, "Set Grid Fields...", "Set fields for grid", kNone, &Member<&F::OnSelectFields>, Always),
    SUB(ID_DCLICK_MENU, View, "&Double Click Action", "", DClick),
    SUB(ID_SORT_MENU, View, "&Sort", "", Sort),
    SUB(ID_NEW_VIEW_MENU, View, "&New View", "", NewView),
    SEP(View),
    ROW(ID_FIRST_IMAGE, View, Normal, "First Image\tF5", "Move to first image", kNone, &Member<&F::OnFirstImage>, HasImageSet),
    ROW(ID_PREV_IMAGE, View, Normal, "Prev Image\tF6", "Move to previous image", kNone, &Member<&F::OnPrevImage>, HasImageSet),
    ROW(ID_NEXT_IMAGE, View, Normal, "Next Image\tF7", "Move to next image", kNone, &Member<&F::OnNextImage>, HasImageSet),
    ROW(ID_LAST_IMAGE, View, Normal, "Last Image\tF8", "Move to last image", kNone, &Member<&F::OnLastImage>, HasImageSet),
    SEP(View),
    ROW(ID_AUTO_REFRESH, View, Check, "Auto Refresh", "Automatically refresh all views", kNone, &Member<&F::OnAutoRefresh>, Always),
    ROW(ID_REFRESH, View, Normal, "&Refresh\tCtrl-R", "Refresh view", kNone, &Member<&F::OnRefresh>, Always),
    // Double Click Action submenu
    ROW(ID_DCLICK_VIEWS, DClick, Check, "&Views Image\tAlt-F5", "Double Click Views Image", kNone, &Member<&F::OnDClickAction>, Always),
    ROW(ID_DCLICK_EDITS, DClick, Check, "&Edits Image\tAlt-F6", "Double Click Edits Image", kNone, &Member<&F::OnDClickAction>, Always),
    ROW(ID_DCLICK_PROPERTIES, DClick, Check, "Edits &Properties\tAlt-F7", "Double Click Edits Properties", kNone, &Member<&F::OnDClickAction>, Always),
    // Sort submenu
    ROW(ID_SORT_NONE, Sort, Check, "&Not Sorted", "Do not sort", kNone, &Member<&F::OnSortNone>, HasImageSet),
    SUB(ID_SORT_GENERAL_MENU, Sort, "by &General Field", "", GeneralField),
    ROW(ID_SORT_CUSTOM, Sort, Check, "by C&ustom Field...", "Sort by custom field", kNone, &Member<&F::OnSortByCustomField>, HasImageSet),
    ROW(ID_SORT_CATEGORY, Sort, Check, "by &Category...", "Sort by Category", kNone, &Member<&F::OnSortByCategory>, HasImageSet),
    // General Field submenu
    ROW(ID_SORT_GENERAL_FIRST + 0, GeneralField, Check, "Image Id", "Sort by Image ID", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 1, GeneralField, Check, "Filename", "Sort by Filename", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 2, GeneralField, Check, "Path", "Sort by Path", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 3, GeneralField, Check, "Volume", "Sort by Volume", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 4, GeneralField, Check, "Image Type", "Sort by Image Type", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 5, GeneralField, Check, "Width", "Sort by Width", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 6, GeneralField, Check, "Height", "Sort by Height", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 7, GeneralField, Check, "Datasize", "Sort by Datasize", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 8, GeneralField, Check, "Image Create Date", "Sort by Image Create Date", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 9, GeneralField, Check, "Image Mod Date", "Sort by Image Mod Date", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 10, GeneralField, Check, "Entry Create Date", "Sort by Entry Create Date", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    ROW(ID_SORT_GENERAL_FIRST + 11, GeneralField, Check, "Entry Mod Date", "Sort by Entry Mod Date", kNone, &Member<&F::OnSortByGeneralField>, HasImageSet),
    // New View submenu
    ROW(ID_NEW_VIEW_ALL, NewView, Normal, "from &All Images", "Create new view with all images", kNone, &Member<&F::OnNewViewAll>, HasImageSet),
    ROW(ID_NEW_VIEW_QUERY, NewView, Normal, "from &Query...", "Create new view by query", kNone, nullptr, HasImageSet),
    ROW(ID_NEW_VIEW_SELECTION, NewView, Normal, "from &Selection", "Create new view from current selection", kNone, &Member<&F::OnNewViewSelection>, HasSelection),
    // Tools
    { ID_PACK_PHOTHECA, FrameMenu::Tools, CommandKind::Normal, "&Pack Photheca", "Remove deleted images and rebuild indexes", kNone, &Member<&F::PackPhotheca>, EnableRule::Always, kNoSub, true },
    ROW(ID_DELETE_PHOTHECA, Tools, Normal, "&Delete Photheca", "Delete an Photheca", kNone, nullptr, Shell),
    ROW(ID_SLIDE_SHOW, Tools, Normal, "&Slide Show...", "Display selected images in a slide show", kNone, &Member<&F::SlideShow>, HasSelection),
    // Help
    ROW(wxID_HELP, Help, Normal, "&Help\tF1", "Display help", FramePicture::Help, nullptr, Shell),
    SEP(Help),
    ROW(ID_VISIT_WEBSITE, Help, Normal, "&Visit %s Website", "Visit %s Website", kNone, nullptr, Shell),
    ROW(wxID_ABOUT, Help, Normal, "&About", "About %s", kNone, nullptr, Shell),
    // Image popup menu
    ROW(wxID_COPY, Image, Normal, "Copy\tCtrl-C", "Copy selected images to clipboard", FramePicture::Copy, nullptr, HasSelection),
    ROW(ID_PASTE_IMAGE, Image, Normal, "Paste Image (Update Image)", "Paste updated image from clipboard", kNone, nullptr, HasSelection),
    SEP(Image),
    ROW(ID_EDIT_IMAGE_PROPERTIES, Image, Normal, "View/Edit Image Properties\tShift-P", "View/Edit Image Properties", kNone, &Member<&F::EditImageProperties>, HasSelection),
    ROW(ID_DELETE_IMAGES, Image, Normal, "Delete Image(s)", "Mark image(s) as deleted", kNone, nullptr, WritableSelection),
    ROW(ID_UPDATE_THUMBNAILS, Image, Normal, "Update Thumbnail(s)", "Update thumbnail from image", kNone, nullptr, WritableSelection),
    ROW(ID_EXTRACT_IMAGES, Image, Normal, "Extract Image(s)", "Extract selected image(s)", kNone, nullptr, ReadableSelection),
    ROW(ID_UPDATE_IMAGE_FROM_FILE, Image, Normal, "Update &Image from File", "Update image from file", kNone, nullptr, WritableSingle),
    ROW(ID_UPDATE_META_DATA, Image, Normal, "Update &Meta Data", "Update meta data from image(s)", kNone, nullptr, WritableSelection),
    ROW(ID_VIEW_IMAGE, Image, Normal, "View Image", "View image", kNone, &Member<&F::OnViewImage>, ReadableSelection),
    ROW(ID_EDIT_IMAGE, Image, Normal, "Edit Image", "Edit image", kNone, &Member<&F::OnEditImage>, ReadableSelection),
    SEP(Image),
    ROW(ID_COPY_IMAGES_INTO, Image, Normal, "Copy Images into Photheca", "Copy image files into Photheca", kNone, nullptr, WritableSelection),
    ROW(ID_MOVE_IMAGES_INTO, Image, Normal, "Move Images into Photheca", "Move image files into Photheca", kNone, nullptr, WritableSelection),
    ROW(ID_MOVE_IMAGES_TO_FOLDER, Image, Normal, "Move Images to Folder", "Move image to a folder", kNone, nullptr, WritableSelection),
    // Toolbar
    ROW(wxID_COPY, Toolbar, Normal, "Copy", "Copy", FramePicture::Copy, nullptr, HasSelection),
    ROW(wxID_PASTE, Toolbar, Normal, "Paste", "Paste", FramePicture::Paste, nullptr, Always),
    SEP(Toolbar),
    ROW(ID_NEW_VIEW_QUERY, Toolbar, Normal, "Query", "New View from Query", FramePicture::Query, nullptr, HasImageSet),
    ROW(ID_NEW_VIEW_SAVED_QUERY, Toolbar, Normal, "Load Query", "New View from Saved Query", FramePicture::LoadQuery, &Member<&F::OnNewViewSavedQuery>, HasImageSet),
    SEP(Toolbar),
    ROW(ID_DCLICK_VIEWS, Toolbar, Radio, "View Image", "Double Click Views Image", FramePicture::ViewImage, &Member<&F::OnDClickAction>, Always),
    ROW(ID_DCLICK_EDITS, Toolbar, Radio, "Edit Image", "Double Click Edits Image", FramePicture::EditImage, &Member<&F::OnDClickAction>, Always),
    ROW(ID_DCLICK_PROPERTIES, Toolbar, Radio, "Edit Prop", "Double Click Edits Properties", FramePicture::EditProp, &Member<&F::OnDClickAction>, Always),
    SEP(Toolbar),
    ROW(ID_SHOW_CATEGORIES, Toolbar, Check, "Show Cat", "Show Categories", FramePicture::ShowCat, nullptr, Always),
    SEP(Toolbar),
    ROW(ID_VIEW_SPLIT, Toolbar, Radio, "Split", "Split Thumbnails/Grid", FramePicture::Split, nullptr, Always),
    ROW(ID_VIEW_THUMBNAILS, Toolbar, Radio, "Thumbnails", "Show Thumbnails only", FramePicture::Thumbnails, nullptr, Always),
    ROW(ID_VIEW_GRID, Toolbar, Radio, "Grid", "Show grid only", FramePicture::Grid, nullptr, Always),
    SEP(Toolbar),
    ROW(ID_FIRST_IMAGE, Toolbar, Normal, "First", "Move to first image (F5)", FramePicture::First, &Member<&F::OnFirstImage>, HasImageSet),
    ROW(ID_PREV_IMAGE, Toolbar, Normal, "Previous", "Move to previous image (F6)", FramePicture::Previous, &Member<&F::OnPrevImage>, HasImageSet),
    ROW(ID_NEXT_IMAGE, Toolbar, Normal, "Next", "Move to next image (F7)", FramePicture::Next, &Member<&F::OnNextImage>, HasImageSet),
    ROW(ID_LAST_IMAGE, Toolbar, Normal, "Last", "Move to last image (F8)", FramePicture::Last, &Member<&F::OnLastImage>, HasImageSet),
    SEP(Toolbar),
    // Commands without a menu item or tool: the two notebook pages
    // (accelerators Alt+B, Alt+P) and the category tree's context menu.
    ROW(ID_SHOW_BROWSER_PAGE, Image, Normal, nullptr, nullptr, kNone, &Member<&F::OnShowPage>, Always),
    ROW(ID_SHOW_PROPERTIES_PAGE, Image, Normal, nullptr, nullptr, kNone, &Member<&F::OnShowPage>, Always),
    ROW(ID_ADD_CATEGORY, Image, Normal, nullptr, nullptr, kNone, &Member<&F::AddCategory>, HasImageSet),
    ROW(ID_EDIT_CATEGORY, Image, Normal, nullptr, nullptr, kNone, &Member<&F::EditCategory>, HasImageSet),
    ROW(ID_REMOVE_CATEGORY, Image, Normal, nullptr, nullptr, kNone, &Member<&F::RemoveCategory>, HasImageSet),
    ROW(ID_SORT_BOX, Toolbar, Normal, nullptr, nullptr, kNone, &Member<&F::OnSortSelected>, HasImageSet),
};
// clang-format on

}  // namespace

// Hands out the table itself, not a copy. The rows have static storage, so the pointer stays good
// as long as the program runs and the caller must not free it. The order of the rows matters
// twice: menus and tools are built in it, and the two lookups below settle repeated ids by it.
// Moving a row can therefore change which one answers for an id.
const FrameCommand* FrameCommands(size_t& count) {
    // The division gives the number of rows only because kCommands is still an array here. Through
    // the returned pointer, sizeof would measure a pointer, so callers depend on this count. With
    // rows of 64 bytes, for instance, a table of 640 bytes gives 10. The count follows by itself
    // when a row is added, and whatever the caller had in it is overwritten.
    count = sizeof kCommands / sizeof kCommands[0];
    // The array turns into a pointer to its first row. No end marker follows the last row, so a
    // caller must stop at count.
    return kCommands;
}

// Scans from the top, so it is the layout of the table that puts menu rows first, not a test made
// here. ID_DCLICK_VIEWS, for example, has a Check row in the DClick menu and a Radio row in the
// toolbar, and the Check row is returned. OnUpdateUI reads the rule and kind of this one row for
// every place the id appears. The rows of an id should therefore agree on whether the shell
// answers them.
const FrameCommand* FindFrameCommand(int id) {
    size_t count = 0;
    const FrameCommand* rows = FrameCommands(count);
    // Separators are passed over by kind because they all carry the same id. A search for
    // wxID_SEPARATOR itself thus runs to the end and finds nothing, instead of returning the first
    // dividing line as if it were a command.
    for (size_t i = 0; i < count; ++i)
        if (rows[i].id == id && rows[i].kind != CommandKind::Separator) return &rows[i];
    // This is an ordinary outcome, not an error. The frame's update-UI handler is registered for
    // wxID_ANY, so ids that have no row here reach it as well. It tests for null before it reads
    // the row, and skips the event so that another handler can answer.
    return nullptr;
}

// The id is not compared with the command table. FindFrameAction asks this registry only after the
// table, so an action attached to an id that already has one in a row is not the one it returns.
// Frames look actions up when a command arrives, so an attachment also takes effect in frames that
// are already open. Attaching null makes the id count as having no action, and its command is then
// greyed.
void FrameActionRegistry::Attach(int id, FrameAction action) {
    // Assigning through the index is what makes a later attachment win. The map's insert would
    // leave an existing entry as it was and drop the new action.
    m_actions[id] = action;
}

// Looks only at attached actions and knows nothing of those written in the table. Code that wants
// to know what a command does should call FindFrameAction, which joins the two.
FrameAction FrameActionRegistry::Find(int id) const {
    // find leaves the map unchanged when the id is missing. The index operator would add an empty
    // entry for each unknown id, and does not compile in a const method.
    const auto found = m_actions.find(id);
    // Null covers two cases that the caller cannot tell apart: the id was never attached, or it
    // was attached with null. Both are treated as having no action.
    return found != m_actions.end() ? found->second : nullptr;
}

// Modules that attach actions and frames that look them up must reach the same object, so it is
// returned by reference. A caller that stores the result in a plain auto variable gets a copy, and
// what it attaches there never reaches the frames.
FrameActionRegistry& ImageSetFrameActions() {
    // Built on the first call, so a module may register at any point in start-up without depending
    // on the order in which globals are constructed. The language guards this construction against
    // concurrent first calls, but the map inside has no lock of its own for later use.
    static FrameActionRegistry registry;
    return registry;
}

// Decides both what a command runs and whether it can be chosen. The handler bound in the frame's
// constructor calls it to get the action, and OnUpdateUI greys a command for which it gives null.
// ID_NEW_VIEW_QUERY shows the sharing between rows: its Edit row names OnNewViewQuery, while its
// New View and toolbar rows have null, and all three run OnNewViewQuery. ID_INSERT_IMAGES has null
// in its row, so its action comes from the registry.
FrameAction FindFrameAction(int id) {
    size_t count = 0;
    // The table is searched afresh on every call, with no index kept. OnUpdateUI comes here again
    // and again while the program is idle, and an id without an action in the table costs a full
    // pass, so the work per row should stay small.
    const FrameCommand* rows = FrameCommands(count);
    // Unlike FindFrameCommand, this does not stop at the first row of the id but at the first one
    // that has an action. Separators need no test of their own, since their action is null. If two
    // rows of one id named different actions, the earlier would run from both places, so a menu
    // item and its tool cannot behave differently under the same id.
    for (size_t i = 0; i < count; ++i)
        if (rows[i].id == id && rows[i].action != nullptr) return rows[i].action;
    // Reached only when no row of the id carries an action, which gives the table precedence over
    // the modules. If this is null too, the frame's bound handler skips the event and the command
    // goes on to the main frame. Submenu ids also end up here with null unless something was
    // attached to them.
    return ImageSetFrameActions().Find(id);
}
