// The shared layout check (tests/support/layout_check.h): each kind of fault it
// names is found in a small dialog built to have it, and a sound dialog
// passes.
#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <functional>
#include <string>

namespace {

struct LayoutCase {
    const char* name;
    // Builds the dialog's content; an empty `expected` means a clean layout.
    std::function<void(wxDialog*)> build;
    const char* expected;
};

// A sound form: a label, a text box and a button in sizers.
void SoundForm(wxDialog* dialog) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(dialog, wxID_ANY, "Input Filename:"), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(new wxTextCtrl(dialog, wxID_ANY), 1, wxALL, 5);
    top->Add(row, 0, wxEXPAND);
    auto* grid = new wxGrid(dialog, wxID_ANY);
    grid->CreateGrid(5, 2);
    grid->SetRowLabelSize(0);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxButton(dialog, wxID_OK, "Ok"), 0, wxALIGN_RIGHT | wxALL, 5);
    dialog->SetSizerAndFit(top);
}

const LayoutCase kCases[] = {
    {"sound form", SoundForm, ""},
    {"page holder that no sizer places",
     [](wxDialog* dialog) {
         // The pages of a holder the dialog's sizer never positions stay at
         // their default size: what a stacked-page sizer without items does.
         auto* top = new wxBoxSizer(wxVERTICAL);
         auto* holder = new wxPanel(dialog);
         auto* page = new wxPanel(holder);
         auto* sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(new wxStaticText(page, wxID_ANY, "Select input file."), 0, wxALL, 5);
         sizer->Add(new wxTextCtrl(page, wxID_ANY), 0, wxEXPAND | wxALL, 5);
         page->SetSizer(sizer);
         top->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
         dialog->SetSizerAndFit(top);
         holder->SetSize(0, 0, 0, 0);
     },
     "is 0 x 0"},
    {"label narrower than its text",
     [](wxDialog* dialog) {
         auto* top = new wxBoxSizer(wxVERTICAL);
         auto* label = new wxStaticText(dialog, wxID_ANY,
                                        "Select the fields by clicking the check box next to the "
                                        "desired field",
                                        wxDefaultPosition, wxSize(120, -1));
         label->SetMinSize(wxSize(120, -1));
         top->Add(label, 0, wxALL, 5);
         dialog->SetSizer(top);
         dialog->SetClientSize(200, 60);
         dialog->Layout();
         label->SetSize(120, -1);
     },
     "the text needs"},
    {"button smaller than its label",
     [](wxDialog* dialog) {
         // A top-level window stretches a sole child over itself: the
         // control sits on a panel.
         dialog->SetClientSize(300, 100);
         auto* panel = new wxPanel(dialog);
         auto* button = new wxButton(panel, wxID_ANY, "&Browse the folders", wxPoint(5, 5));
         button->SetSize(30, button->GetBestSize().y);
     },
     "but needs"},
    {"control outside its parent",
     [](wxDialog* dialog) {
         dialog->SetClientSize(200, 100);
         auto* panel = new wxPanel(dialog);
         auto* text = new wxTextCtrl(panel, wxID_ANY, "31.500", wxPoint(150, 10));
         text->SetSize(text->GetBestSize());
     },
     "outside its parent"},
    {"siblings overlapping",
     [](wxDialog* dialog) {
         dialog->SetClientSize(300, 100);
         new wxButton(dialog, wxID_OK, "Ok", wxPoint(10, 10), wxSize(100, 34));
         new wxButton(dialog, wxID_CANCEL, "Cancel", wxPoint(60, 20), wxSize(100, 34));
     },
     "overlaps"},
    {"grid with room for its header only",
     [](wxDialog* dialog) {
         auto* top = new wxBoxSizer(wxVERTICAL);
         auto* grid = new wxGrid(dialog, wxID_ANY);
         grid->CreateGrid(4, 2);
         grid->SetMinSize(wxSize(300, grid->GetColLabelSize() + 4));
         top->Add(grid, 0, wxALL, 5);
         dialog->SetSizer(top);
         dialog->SetClientSize(320, grid->GetColLabelSize() + 20);
         dialog->Layout();
         grid->SetSize(300, grid->GetColLabelSize() + 4);
     },
     "lines"},
    {"label without text",
     [](wxDialog* dialog) {
         // A value label left empty shrinks to a pixel and shows nothing.
         auto* top = new wxBoxSizer(wxHORIZONTAL);
         top->Add(new wxStaticText(dialog, wxID_ANY, "Description:"), 0, wxALL, 5);
         top->Add(new wxStaticText(dialog, wxID_ANY, wxString()), 0, wxALL, 5);
         dialog->SetSizerAndFit(top);
     },
     ""},
    {"list narrower than its entries",
     [](wxDialog* dialog) {
         // A width fixed for another toolkit becomes the minimum: the
         // sizer keeps it, and "September" shows as "Se".
         auto* top = new wxBoxSizer(wxHORIZONTAL);
         const wxString months[] = {"January", "September"};
         top->Add(new wxComboBox(dialog, wxID_ANY, "September", wxDefaultPosition, wxSize(75, -1),
                                 2, months, wxCB_READONLY),
                  0, wxALL, 5);
         dialog->SetSizerAndFit(top);
     },
     "its content needs"},
    {"text box without room for a character",
     [](wxDialog* dialog) {
         auto* top = new wxBoxSizer(wxHORIZONTAL);
         top->Add(new wxStaticText(dialog, wxID_ANY, "Other:"), 0, wxALL, 5);
         top->Add(new wxTextCtrl(dialog, wxID_ANY, wxString(), wxDefaultPosition, wxSize(20, -1)),
                  0, wxALL, 5);
         dialog->SetSizerAndFit(top);
     },
     "its text needs"},
    {"read-only text box narrower than its text",
     [](wxDialog* dialog) {
         auto* top = new wxBoxSizer(wxHORIZONTAL);
         top->Add(new wxTextCtrl(dialog, wxID_ANY, "/home/ann/Pictures/exports/family.csv",
                                 wxDefaultPosition, wxSize(120, -1), wxTE_READONLY),
                  0, wxALL, 5);
         dialog->SetSizerAndFit(top);
     },
     "its text needs"},
    {"window larger than the screen",
     [](wxDialog* dialog) {
         SoundForm(dialog);
         dialog->SetSize(300, 5000);
     },
     "larger than the screen's work area"},
};

TEST(LayoutCheck, FindsEachFaultAndPassesASoundDialog) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, c.name, wxPoint(10, 10), wxDefaultSize,
                                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        c.build(dialog);
        if (dialog->GetPosition().y + dialog->GetSize().y < 5000) dialog->Move(10, 10);
        dialog->Show();
        lvtest::Pump();
        const std::vector<std::string> problems = lvtest::LayoutProblems(dialog);
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(problems.empty()) << all;
        } else {
            EXPECT_NE(all.find(c.expected), std::string::npos) << all;
            // Each finding names the window it is in.
            EXPECT_NE(all.find(c.name), std::string::npos) << all;
        }
        dialog->Destroy();
        lvtest::Pump(2);
    }
}

// A frame's tool bar and status bar sit outside its client area, where the
// toolkit puts them: a frame with both and a sound panel passes.
TEST(LayoutCheck, LeavesAFramesToolAndStatusBarsAlone) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(10, 10), wxSize(500, 300));
    wxToolBar* tools = frame->CreateToolBar();
    tools->AddTool(wxID_OPEN, "Open", wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR));
    tools->Realize();
    frame->CreateStatusBar();
    auto* panel = new wxPanel(frame);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxTextCtrl(panel, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    panel->SetSizer(top);
    frame->Show();
    lvtest::Pump();
    const std::vector<std::string> problems = lvtest::LayoutProblems(frame);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    frame->Destroy();
    lvtest::Pump(2);
}

}  // namespace
