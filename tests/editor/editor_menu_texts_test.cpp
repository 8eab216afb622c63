// The editor frame's menus and toolbar as the user reads them: every item's
// id, label with its shortcut, and help text, in order, written out here as
// the frame must show them rather than taken from the command table the
// frame is built from, so that a wrong text in that table is caught.
#include "app/application.h"
#include "app/command_ids.h"
#include "editor/editor_ids.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_view.h"

#include "editor_fixture.h"
#include "menu_texts.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <vector>

namespace edtest {
namespace {

using lvtest::ExpectMenuItems;
using lvtest::ExpectToolTexts;
using lvtest::kMenuSeparator;
using lvtest::MenuItemText;

// Opens one picture through the editor fixture and compares the texts held by the resulting child
// frame with lists typed out in the tests. Both tests start from OpenFrame, stop at once if it
// gives null, and then only read: they send no menu or tool events, so the document stays as it
// was opened. A deliberate change to a label, a shortcut, a help text or the order of items has to
// be made in these lists as well.
class EditorMenuTexts : public EditorTest {
protected:
    // Gives null instead of asserting, because the ASSERT macros of GoogleTest return without a
    // value and so can't be used in a function that returns a pointer. Each test therefore has to
    // check the result before it touches a menu.
    imImageChildFrame* OpenFrame() {
        // What the picture shows plays no part here; it is needed only because the frame is
        // reached through an open document and its view.
        imImageDocument* document = OpenImageDocument(TestPicture(), nullptr, true);
        if (document == nullptr) return nullptr;
        // The cast gives null both for a document with no view and for a first view of another
        // class, so the one test below covers both cases.
        auto* view = dynamic_cast<imImageView*>(document->GetFirstView());
        return view != nullptr ? view->GetImageFrame() : nullptr;
    }
};

TEST_F(EditorMenuTexts, EveryMenuItemShowsItsLabelShortcutAndHelpText) {
    imImageChildFrame* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    // The title is the one part of the expected texts that is read from the running program. The
    // Help menu's list puts it between fixed words, so a change of title alone doesn't break the
    // test, while a change to the words around it does.
    const std::string title = GetApplication()->m_appTitle.utf8_string();

    // In a label, & marks the letter used from the keyboard and the text after the tab is the
    // shortcut: "E&xit\tAlt-X" reads as Exit with x as its letter and Alt-X as its shortcut.
    ExpectMenuItems(frame->m_acquireMenu,
                    {{ID_ACQUIRE_IMAGE, "Acquire Image...", "Acquire image from scanner"},
                     {ID_SELECT_SOURCE, "Select Source...", "Select scanner"}},
                    "Acquire");
    // The recent files follow Exit; the test's list is empty.
    ExpectMenuItems(frame->m_fileMenu,
                    {{wxID_NEW, "&New\tCtrl-N", "Create a new Photheca"},
                     {wxID_OPEN, "&Open\tCtrl-O", "Open an image or Photheca"},
                     {wxID_SAVE, "&Save\tCtrl-S", "Save an image"},
                     {wxID_SAVEAS, "Save &As\tF12", "Save an image as"},
                     {wxID_CLOSE, "&Close", "Close"},
                     kMenuSeparator,
                     {ID_ACQUIRE_MENU, "&Acquire Image", "Acquire image from scanner"},
                     kMenuSeparator,
                     {ID_IMAGE_PAGE_SETUP, "Page Setup", "Page setup"},
                     {wxID_PRINT_SETUP, "Printer &Setup", "Print setup"},
                     {wxID_PREVIEW, "Print Preview", "Print preview"},
                     {wxID_PRINT, "&Print\tCtrl-P", "Print"},
                     kMenuSeparator,
                     {ID_PREFERENCES, "Preferences", "Set program preferences"},
                     kMenuSeparator,
                     {wxID_EXIT, "E&xit\tAlt-X", "Quit the program"}},
                    "File");
    ExpectMenuItems(
        frame->m_editMenu,
        {{wxID_UNDO, "&Undo\tCtrl-Z", "Undo last operation"},
         {wxID_REDO, "&Redo\tCtrl-Alt-Z", "Redo last operation"},
         {ID_CLEAR_COMMAND_HISTORY, "Clear Command History", "Clear Undo/Redo Command History"},
         kMenuSeparator,
         {wxID_COPY, "&Copy\tCtrl-C", "Copy image to clipboard"},
         {wxID_SELECTALL, "Select &All\tCtrl-A", "Select all images"},
         {ID_IMAGE_SELECT_NONE, "Select &None\tCtrl-D", "Remove all images from selection"},
         {ID_IMAGE_CLEAR_CLIPBOARD, "Clear Clipboard", "Clear clipboard"}},
        "Edit");
    // The two Fit labels end in a tab with nothing after it (no shortcut);
    // the toolkit shows them without the tab.
    ExpectMenuItems(frame->m_viewMenu,
                    {{ID_ZOOM_IN, "Zoom &In\tShift-I", "Zoom in"},
                     {ID_ZOOM_OUT, "Zoom &Out\tShift-O", "Zoom out"},
                     kMenuSeparator,
                     {ID_FIT_WINDOW_TO_IMAGE, "Fit Window to Image", "Resize window to fit image"},
                     {ID_FIT_IMAGE_TO_WINDOW, "Fit Image to Window", "Resize image to fit window"}},
                    "View");
    // The last four entries open submenus. Only their own label and help text are covered here;
    // what the submenus hold is checked by the four calls that follow, each through the frame's
    // pointer to that menu.
    ExpectMenuItems(frame->m_imageMenu,
                    {{ID_IMAGE_PROPERTIES, "Image Properties", "Display Image Properties"},
                     kMenuSeparator,
                     {ID_CROP, "Crop\tShift-C", "Crop Image"},
                     {ID_RESIZE, "Resize...\tShift-S", "Resize Image"},
                     {ID_ROTATE, "Rotate...\tShift-R", "Rotate Image"},
                     {ID_HMIRROR, "Horizontal Mirror\tShift-H", "Mirror Image Horizontally"},
                     {ID_VMIRROR, "Vertical Mirror\tShift-V", "Mirror Image Vertically"},
                     kMenuSeparator,
                     {ID_ENHANCE_MENU, "Enhancements", "Enhance Image"},
                     {ID_EFFECTS_MENU, "Effects", "Image Effects"},
                     {ID_DECORATE_MENU, "Decorations", "Decorate Image"},
                     {ID_COLORS_MENU, "Colors", "Colors"}},
                    "Image");
    // The empty third text is an expectation too: these items carry no help text. The same holds
    // for the Effects and Decorations lists, so giving one of these items a help text means
    // changing its entry here.
    ExpectMenuItems(frame->m_enhanceMenu,
                    {{ID_INCREASE_CONTRAST, "Increase Contrast", ""},
                     {ID_DECREASE_CONTRAST, "Descrease Contrast", ""},
                     {ID_ADJUST_HSL, "Adjust Hue/Saturation/Lightness...", ""},
                     {ID_ADJUST_LEVELS, "Adjust Levels...", ""},
                     {ID_GAMMA_CORRECT, "Gamma Correct...", ""},
                     {ID_EQUALIZE, "Equalize", ""},
                     {ID_NORMALIZE, "Normalize", ""},
                     {ID_SHARPEN, "Sharpen...", ""},
                     {ID_UNSHARP_MASK, "Unsharp Mask...", ""},
                     {ID_ENHANCE, "Enhance", ""},
                     {ID_DESPECKLE, "Despeckle", ""},
                     {ID_BLUR, "Blur...", ""},
                     {ID_GAUSSIAN_BLUR, "Gaussian Blur...", ""},
                     {ID_MEDIAN_FILTER, "Median Filter...", ""},
                     {ID_ADD_NOISE, "Add Noise...", ""},
                     {ID_REDUCE_NOISE, "Reduce Noise...", ""}},
                    "Enhancements");
    ExpectMenuItems(frame->m_effectsMenu,
                    {{ID_CHARCOAL, "Charcoal...", ""},
                     {ID_COLORIZE, "Colorize...", ""},
                     {ID_EDGE_DETECT, "Edge Detect...", ""},
                     {ID_EMBOSS, "Emboss...", ""},
                     {ID_IMPLODE, "Implode...", ""},
                     {ID_OIL_PAINT, "Oil Paint...", ""},
                     {ID_SOLARIZE, "Solarize...", ""},
                     {ID_SWIRL, "Swirl...", ""},
                     {ID_THRESHOLD, "Threshold...", ""},
                     {ID_WAVE, "Wave...", ""},
                     {ID_NEGATE, "Negate", ""},
                     {ID_SPREAD, "Spread...", ""},
                     // Shade has a command and a dialog but no menu item of its
                     // own in the menu's list; the frame adds it here so that
                     // the dialog can be reached.
                     {ID_SHADE, "Shade...", ""},
                     {ID_MOTION_BLUR, "Motion Blur...", ""}},
                    "Effects");
    ExpectMenuItems(frame->m_decorateMenu,
                    {{ID_BORDER, "Border...", ""},
                     {ID_FRAME, "Frame...", ""},
                     {ID_RAISE, "Raise/Lower...", ""}},
                    "Decorations");
    // The help text repeats the label. The number of colours follows from the bits: 4 bits give
    // 2^4 = 16, 8 bits give 256, and 24 bits give 16,777,216, shown as 16 million.
    ExpectMenuItems(frame->m_colorsMenu,
                    {{ID_COLORS_2, "2 Colors (1 bit)", "2 Colors (1 bit)"},
                     {ID_COLORS_16, "16 Colors (4 bit)", "16 Colors (4 bit)"},
                     {ID_COLORS_256, "256 Colors (8 bit)", "256 Colors (8 bit)"},
                     {ID_COLORS_TRUE, "16 Million Colors (24 bit)", "16 Million Colors (24 bit)"}},
                    "Colors");
    ExpectMenuItems(
        frame->m_helpMenu,
        {{wxID_HELP, "&Help\tF1", "Display help"},
         kMenuSeparator,
         {ID_VISIT_WEBSITE, "&Visit " + title + " Website", "Visit " + title + " Website"},
         {wxID_ABOUT, "&About", "About " + title}},
        "Help");
}

// Tool texts are listed apart from the menu texts because they differ for the same id: ID_ZOOM_IN
// has the help text "Zoom in" in the View menu but "Zoom In" here, and wxID_COPY has just "Copy".
TEST_F(EditorMenuTexts, EveryToolShowsItsTooltip) {
    imImageChildFrame* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    wxToolBar* tools = frame->GetEditorToolBar();
    ASSERT_NE(tools, nullptr);
    // A separator takes up a position in a wxToolBar just as a button does, so it needs an entry
    // of its own: ten buttons and three separators make thirteen. The list is a named variable
    // because its size is also used for the count and the loop below.
    const std::vector<MenuItemText> expected = {
        {wxID_UNDO, "Undo", "Undo last operation"},
        {wxID_REDO, "Redo", "Redo last operation"},
        kMenuSeparator,
        {wxID_COPY, "Copy", "Copy"},
        kMenuSeparator,
        {ID_ZOOM_IN, "Zoom In", "Zoom In"},
        {ID_ZOOM_OUT, "Zoom Out", "Zoom Out"},
        kMenuSeparator,
        {ID_CROP, "Crop", "Crop Image"},
        {ID_RESIZE, "Resize", "Resize Image"},
        {ID_ROTATE, "Rotate", "Rotate Image"},
        {ID_HMIRROR, "Horizontal Mirror", "Horizontal Mirror"},
        {ID_VMIRROR, "Vertical Mirror", "Vertical Mirror"},
    };
    // This has to stop the test on a mismatch, since the loop below uses the list's size to fetch
    // tools by position and dereferences each result unchecked.
    ASSERT_EQ(tools->GetToolsCount(), expected.size());
    ExpectToolTexts(tools, expected);
    // The long help is the text wxWidgets shows in the status bar for a tool under the pointer. It
    // must be empty at every position, separators included, and a failure prints the position,
    // counted from 0: 3 is Copy.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(tools->GetToolByPos(static_cast<int>(i))->GetLongHelp().empty()) << i;
}

}  // namespace
}  // namespace edtest
