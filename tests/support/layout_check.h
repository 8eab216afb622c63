// The layout check: what a user sees of a shown window, measured. For a shown
// top-level window it walks every shown child and reports a control that
//  - is smaller than 2 pixels in either direction (a label without text
//    excepted),
//  - is clearly smaller than the size it needs (its effective minimum size,
//    for controls that do not scroll their content),
//  - is a scrolling list with room for fewer than three lines,
//  - lies outside its parent's client area,
//  - overlaps a shown sibling (a static box and the controls inside it do not
//    count), or
//  - is a label whose text is wider or taller than the label,
//  - is a choice, combo box or spin control narrower than the toolkit's
//    best size for its entries or range (a fixed width taken over from
//    another toolkit becomes the minimum size and hides the content), or
//  - is a one-line text box with no room for a character, or a read-only
//    one narrower than its text;
// and a top-level window that is larger than the screen's work area or
// reaches past it. Each finding names the window and the control.
//
// A frame's menu, tool and status bars sit outside its client area and are
// the toolkit's to place: they are left out.
//
// Composite controls (a grid, a list, a spin control) are measured as one
// control; their inner windows are the toolkit's business. Children of a
// scrolled window are measured against its virtual area.
//
// Header-only; GUI test binaries only. Call it once the window was shown and
// the event loop ran (it pumps a few rounds itself so late size events land).
#ifndef TESTS_SUPPORT_LAYOUT_CHECK_H
#define TESTS_SUPPORT_LAYOUT_CHECK_H

#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

namespace lvtest {

namespace layout_detail {

// How much smaller than its minimum a control may be before it is "clearly"
// too small: the toolkit rounds sizes and themes add a pixel or two.
constexpr int kSlack = 3;
constexpr int kListSlack = 10;

inline std::string Describe(wxWindow* window) {
    std::string text = window->GetClassInfo() != nullptr
                           ? wxString(window->GetClassInfo()->GetClassName()).utf8_string()
                           : std::string("window");
    wxString label = window->GetLabel();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) label = top->GetTitle();
    label.Replace("\n", " ");
    if (label.length() > 60) label = label.Left(57) + "...";
    if (!label.empty()) text += " \"" + label.utf8_string() + "\"";
    if (window->GetName() != wxString(window->GetClassInfo()->GetClassName()).Lower() &&
        !window->GetName().empty())
        text += " (" + window->GetName().utf8_string() + ")";
    return text;
}

inline std::string SizeText(const wxSize& size) {
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

inline std::string RectText(const wxRect& rect) {
    return SizeText(rect.GetSize()) + " at (" + std::to_string(rect.x) + "," +
           std::to_string(rect.y) + ")";
}

// A window whose content scrolls: its minimum size says little about what it
// needs on screen.
inline bool Scrolls(wxWindow* window) {
    if (dynamic_cast<wxGrid*>(window) != nullptr) return true;
    if (dynamic_cast<wxListBox*>(window) != nullptr) return true;
    if (dynamic_cast<wxListCtrl*>(window) != nullptr) return true;
    if (dynamic_cast<wxTreeCtrl*>(window) != nullptr) return true;
    if (dynamic_cast<wxScrollHelperBase*>(window) != nullptr) return true;
    if (auto* text = dynamic_cast<wxTextCtrl*>(window)) return text->IsMultiLine();
    return false;
}

// Windows whose children are laid out by the program (panels, boxes, books)
// and not by the toolkit inside one control.
inline bool Descends(wxWindow* window) {
    if (dynamic_cast<wxGrid*>(window) != nullptr) return false;
    if (dynamic_cast<wxStaticBox*>(window) != nullptr) return true;
    if (dynamic_cast<wxBookCtrlBase*>(window) != nullptr) return true;
    return dynamic_cast<wxControl*>(window) == nullptr;
}

// The lines a scrolling list has room for, or -1 when it is not a list.
inline int ListLines(wxWindow* window) {
    const int height = window->GetClientSize().y;
    if (auto* grid = dynamic_cast<wxGrid*>(window)) {
        const int row = std::max(1, grid->GetDefaultRowSize());
        return (height - grid->GetColLabelSize()) / row;
    }
    if (dynamic_cast<wxListBox*>(window) != nullptr) {
        const int line = std::max(1, window->GetCharHeight());
        return height / line;
    }
    return -1;
}

// The text of a label, wider or taller than the label shows it cut.
inline void CheckLabel(wxStaticText* label, const std::string& where,
                       std::vector<std::string>& problems) {
    if (label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END)) return;
    const wxString text = label->GetLabelText();
    if (text.empty()) return;
    wxCoord width = 0, height = 0;
    {
        wxClientDC dc(label);
        dc.SetFont(label->GetFont());
        dc.GetMultiLineTextExtent(text, &width, &height);
    }
    const wxSize client = label->GetClientSize();
    if (width > client.x + 1 || height > client.y + kSlack)
        problems.push_back(where + ": the text needs " + SizeText(wxSize(width, height)) +
                           " but the label is " + SizeText(client));
}

// A control that picks among entries or numbers, narrower than the toolkit
// needs to show its widest entry (or number) whole.
inline void CheckContentWidth(wxWindow* control, const std::string& where,
                              std::vector<std::string>& problems) {
    const bool picks = dynamic_cast<wxChoice*>(control) != nullptr ||
                       dynamic_cast<wxComboBox*>(control) != nullptr ||
                       dynamic_cast<wxSpinCtrl*>(control) != nullptr ||
                       dynamic_cast<wxSpinCtrlDouble*>(control) != nullptr;
    const int width = control->GetSize().x;
    if (picks) {
        // The toolkit's own measure of the entries, as the sizers take it
        // (a change of the entries measures them again).
        const int best = control->GetBestSize().x;
        // Once realized the toolkit measures a list some pixels wider than
        // before (its padding): the entries still show whole within that.
        if (width + kListSlack < best)
            problems.push_back(where + " is " + std::to_string(width) +
                               " wide but its content needs " + std::to_string(best));
        return;
    }
    auto* text = dynamic_cast<wxTextCtrl*>(control);
    if (text == nullptr || text->IsMultiLine()) return;
    // An editable box scrolls its text; every box needs room for a character.
    int textWidth = text->GetCharWidth();
    if (!text->IsEditable())
        textWidth = std::max(textWidth, text->GetTextExtent(text->GetValue()).x);
    const int needed = text->GetSizeFromTextSize(textWidth).x;
    if (width + kSlack < needed)
        problems.push_back(where + " is " + std::to_string(width) + " wide but its text needs " +
                           std::to_string(needed));
}

inline void CheckChildren(wxWindow* parent, const std::string& top,
                          std::vector<std::string>& problems) {
    std::vector<wxWindow*> shown;
    auto* frame = dynamic_cast<wxFrame*>(parent);
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        if (frame != nullptr && (child == frame->GetToolBar() || child == frame->GetStatusBar()))
            continue;
        shown.push_back(child);
    }

    const bool scrolledParent = dynamic_cast<wxScrollHelperBase*>(parent) != nullptr;
    wxSize area = parent->GetClientSize();
    if (scrolledParent) area.IncTo(parent->GetVirtualSize());
    for (wxWindow* child : shown) {
        const std::string where = top + ": " + Describe(child) + " in " + Describe(parent);
        const wxSize size = child->GetSize();
        // A label without text shows nothing, whatever its size.
        auto* text = dynamic_cast<wxStaticText*>(child);
        const bool emptyLabel = text != nullptr && text->GetLabelText().empty();
        if ((size.x < 2 || size.y < 2) && !emptyLabel) {
            problems.push_back(where + " is " + SizeText(size));
            continue;
        }
        if (!Scrolls(child) && dynamic_cast<wxControl*>(child) != nullptr &&
            dynamic_cast<wxStaticBox*>(child) == nullptr) {
            const wxSize needed = child->GetEffectiveMinSize();
            if (size.x + kSlack < needed.x || size.y + kSlack < needed.y)
                problems.push_back(where + " is " + SizeText(size) + " but needs " +
                                   SizeText(needed));
        }
        if (!Scrolls(child)) CheckContentWidth(child, where, problems);
        const int lines = ListLines(child);
        if (lines >= 0 && lines < 3)
            problems.push_back(where + " has room for " + std::to_string(lines) + " lines (" +
                               SizeText(child->GetClientSize()) + ")");
        wxRect rect(child->GetPosition(), size);
        // The toolkit places a book's pages in the window of the book's own
        // parent: measure them from the screen.
        if (dynamic_cast<wxBookCtrlBase*>(parent) != nullptr)
            rect.SetPosition(parent->ScreenToClient(child->GetScreenPosition()));
        if (scrolledParent) {
            const wxScrollHelperBase* scroller = dynamic_cast<wxScrollHelperBase*>(parent);
            rect.SetPosition(scroller->CalcUnscrolledPosition(rect.GetPosition()));
        }
        if (!wxRect(area).Contains(rect))
            problems.push_back(where + " is " + RectText(rect) + ", outside its parent's " +
                               SizeText(area));
        if (auto* label = dynamic_cast<wxStaticText*>(child)) CheckLabel(label, where, problems);
    }

    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const wxRect a = shown[i]->GetRect();
            const wxRect b = shown[j]->GetRect();
            if (!a.Intersects(b)) continue;
            // A box drawn around controls that are its siblings.
            if (dynamic_cast<wxStaticBox*>(shown[i]) != nullptr && a.Contains(b)) continue;
            if (dynamic_cast<wxStaticBox*>(shown[j]) != nullptr && b.Contains(a)) continue;
            const wxRect common = a.Intersect(b);
            if (common.width <= 0 || common.height <= 0) continue;
            problems.push_back(top + ": " + Describe(shown[i]) + " " + RectText(a) + " overlaps " +
                               Describe(shown[j]) + " " + RectText(b) + " in " + Describe(parent));
        }
    }

    for (wxWindow* child : shown)
        if (Descends(child)) CheckChildren(child, top, problems);
}

inline std::vector<std::string> ProblemsNow(wxWindow* window) {
    std::vector<std::string> problems;
    wxWindow* top = wxGetTopLevelParent(window);
    const std::string name = Describe(top != nullptr ? top : window);
    if (!window->IsShownOnScreen()) return {name + " is not shown"};
    if (top != nullptr) {
        const int index = wxDisplay::GetFromWindow(top);
        const wxRect work =
            wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
        const wxRect rect = top->GetRect();
        if (rect.width > work.width || rect.height > work.height)
            problems.push_back(name + " is " + SizeText(rect.GetSize()) +
                               ", larger than the screen's work area " + SizeText(work.GetSize()));
        else if (!work.Contains(rect))
            problems.push_back(name + " is " + RectText(rect) +
                               ", reaching past the screen's work area " + RectText(work));
    }
    CheckChildren(window, name, problems);
    return problems;
}

}  // namespace layout_detail

// Every layout fault of the shown top-level window `window` (see the file
// comment), one line each; empty when there is none. The toolkit applies a
// new font or a page's first measurement a few event rounds late, more so
// on a loaded machine, so a fault counts only when it outlasts about a
// second of event rounds: what stays is what the user keeps seeing.
inline std::vector<std::string> LayoutProblems(wxWindow* window) {
    if (window == nullptr) return {"no window"};
    std::vector<std::string> problems;
    for (int attempt = 0; attempt < 20; ++attempt) {
        Pump(3);
        problems = layout_detail::ProblemsNow(window);
        if (problems.empty()) break;
        wxMilliSleep(30);
    }
    return problems;
}

// Fails the current test once for every layout fault of `window`.
inline void ExpectCleanLayout(wxWindow* window) {
    for (const std::string& problem : LayoutProblems(window)) ADD_FAILURE() << problem;
}

}  // namespace lvtest

#endif  // TESTS_SUPPORT_LAYOUT_CHECK_H
