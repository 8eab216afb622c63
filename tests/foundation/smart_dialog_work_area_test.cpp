// A dialog whose content asks for more room than the display has: Fit() cuts
// it to the display's work area, whatever geometry was stored, so that its
// buttons stay on the screen; the list that takes the spare room is the part
// that shrinks.
#include "foundation/smart_dialog.h"

#include "test_env.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <climits>

namespace {

constexpr long kNone = LONG_MIN;

// A list that asks for `listMinimum` and takes the spare room, above an OK
// button, the shape of the import and export dialogs.
class TallDialog : public kvSmartDialog {
public:
    TallDialog(const wxString& key, const wxSize& listMinimum)
        : kvSmartDialog(nullptr, wxID_ANY, "Tall", wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, key) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        list = new wxListBox(this, wxID_ANY);
        list->SetMinSize(listMinimum);
        sizer->Add(list, 1, wxEXPAND | wxALL, 5);
        ok = new wxButton(this, wxID_OK, "OK");
        sizer->Add(ok, 0, wxALL, 5);
        SetSizer(sizer);
        Fit();
    }
    wxListBox* list = nullptr;
    wxButton* ok = nullptr;
};

TEST(SmartDialogWorkArea, ContentLargerThanTheDisplayIsCutToItsWorkArea) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    struct Case {
        const char* name;
        const char* key;  // empty: a fixed dialog that remembers nothing
        long w, h;        // stored size (kNone: nothing stored)
        wxSize list;      // the list's minimum
    };
    const Case cases[] = {
        {"no key, taller than the display", "", kNone, kNone, wxSize(200, area.height + 300)},
        {"no key, wider than the display", "", kNone, kNone, wxSize(area.width + 300, 100)},
        {"key, nothing stored", "Tall", kNone, kNone, wxSize(200, area.height + 300)},
        {"key, a small stored size grown to the content", "Tall", 300, 200,
         wxSize(area.width + 300, area.height + 300)},
        {"key, a stored size that fits, content too tall", "Tall", 400, area.height - 100,
         wxSize(200, area.height * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::ScopedConfig config;
        if (c.w != kNone) {
            config.Config().Write(wxString(c.key) + "/Width", c.w);
            config.Config().Write(wxString(c.key) + "/Height", c.h);
        }
        TallDialog dialog(c.key, c.list);
        const wxSize size = dialog.GetSize();
        EXPECT_LE(size.x, area.width) << "width " << size.x << " on " << area.width;
        EXPECT_LE(size.y, area.height) << "height " << size.y << " on " << area.height;
        // The user cannot make it larger than the area by the minimum either.
        EXPECT_LE(dialog.GetMinClientSize().x, area.width);
        EXPECT_LE(dialog.GetMinClientSize().y, area.height);
        // Shown, the button row is inside the dialog and the list gave way.
        dialog.Show();
        lvtest::Pump();
        const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
        const wxRect button(dialog.ok->GetPosition(), dialog.ok->GetSize());
        EXPECT_TRUE(client.Contains(button))
            << "OK at " << button.x << "," << button.y << " " << button.width << "x"
            << button.height << " in a client area of " << client.width << "x" << client.height;
        EXPECT_LT(dialog.list->GetSize().y, c.list.y + 1);
        dialog.Hide();
    }
}

}  // namespace
