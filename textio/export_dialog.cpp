// The export dialog. See export_dialog.h.
#include "textio/export_dialog.h"

#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/save_chooser.h"
#include "foundation/small_widgets.h"
#include "foundation/wizard_pager.h"
#include "textio/field_map.h"
#include "textio/textio_ids.h"
#include "textio/textio_settings.h"
#include "textio/wizard_rows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <utility>

// clang-format off
wxBEGIN_EVENT_TABLE(ExportDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, ExportDialog::OnFinish)
    EVT_BUTTON(ID_TEXTIO_BROWSE, ExportDialog::OnBrowse)
    EVT_UPDATE_UI(wxID_ANY, ExportDialog::OnUpdateUI)
    EVT_LISTBOX_DCLICK(ID_TEXTIO_FIELD_LIST, ExportDialog::OnFieldListDoubleClick)
wxEND_EVENT_TABLE();
// clang-format on

ExportDialog::ExportDialog(wxWindow* parent, ExportSettings* settings, ptPhotheca* photheca)
    : kvSmartDialog(parent, wxID_ANY, _("Export to Text File"), wxDefaultPosition, wxSize(400, 400),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "ExportDialog"),
      m_settings(settings),
      m_photheca(photheca) {
    // Makes Validate and TransferDataFromWindow, both called in OnFinish, descend into child
    // panels. In the wizard the controls sit on pages and not directly on the dialog, so they
    // would otherwise be passed over.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // A missing key counts as 1, so the wizard is the default. Both layouts are built from the
    // helpers below, which take the parent window as an argument and store the controls in
    // members. Each layout uses each helper once; a second use would overwrite the member
    // pointers.
    const bool wizard = wxConfigBase::Get()->ReadLong("/UseWizards", 1) != 0;
    ExportSettings& s = *m_settings;

    auto fileRow = [&](wxWindow* holder, wxSizer* grid) {
        m_filenameText =
            AddFileRow(holder, grid, _("Output Filename:"), &s.Filename, wxDefaultSize);
        // Room for a path of some forty characters; a longer one widens the
        // box with the dialog.
        m_filenameText->SetMinSize(m_filenameText->GetSizeFromTextSize(
            m_filenameText->GetTextExtent(wxString('x', 40)).x));
    };
    auto propertyRows = [&](wxWindow* holder, wxSizer* grid) {
        m_delimiter = CreateSeparatorRow(holder, grid, _("Field Delimiter:"), DelimiterChoices(),
                                         s.FieldDelimiter, wxID_ANY, ID_TEXTIO_DELIMITER_TEXT);
        m_quote = CreateSeparatorRow(holder, grid, _("Quote Char:"), QuoteChoices(), s.QuoteChar,
                                     wxID_ANY, ID_TEXTIO_QUOTE_TEXT);
        m_escape = CreateSeparatorRow(holder, grid, _("Escape Char:"), EscapeChoices(),
                                      s.EscapeChar, wxID_ANY, ID_TEXTIO_ESCAPE_TEXT);
    };
    auto fieldBox = [&](wxWindow* holder) {
        auto* box = new wxStaticBoxSizer(new wxStaticBox(holder, wxID_ANY, _("Fields to Export")),
                                         wxVERTICAL);
        // Room for a dozen of the fields; the dialog's extra height goes to
        // the list too.
        m_fieldList = new wxCheckListBox(holder, ID_TEXTIO_FIELD_LIST, wxDefaultPosition,
                                         wxSize(-1, 12 * holder->GetCharHeight()));
        // Without a catalog just the general fields are offered, the same ids 1 to 13 with which
        // GetOfferedFields starts for an export.
        FieldMapArray offered;
        if (m_photheca != nullptr) {
            GetOfferedFields(*m_photheca, false, offered);
        } else {
            for (int i = 1; i < FIELD_MAP_GENERAL_COUNT; ++i)
                offered.Add(FieldMap(i, ImportExportFieldNames[i]));
        }
        // The list box is created without a sort style, so Append adds at the end and item i keeps
        // belonging to m_fieldIds[i]. Ticks are restored by name: a saved field whose name is not
        // offered now gets no tick, and OnFinish then drops it from the settings.
        for (size_t i = 0; i < offered.GetCount(); ++i) {
            const int item = m_fieldList->Append(offered[i].FieldName);
            m_fieldIds.push_back(offered[i].FieldId);
            if (s.HasFieldName(offered[i].FieldName)) m_fieldList->Check(item);
        }
        box->Add(m_fieldList, 1, wxEXPAND | wxALL, 5);
        return box;
    };
    auto selOnlyCheck = [&](wxWindow* holder) {
        m_selOnlyCheck = new wxCheckBox(holder, wxID_ANY, _("Export selection only"));
        m_selOnlyCheck->SetValue(s.SelOnly);
        return m_selOnlyCheck;
    };
    auto firstLineCheck = [&](wxWindow* holder, int id) {
        m_firstLineCheck = new wxCheckBox(holder, id, _("Output field definitions as first line"));
        m_firstLineCheck->SetValue(s.FieldDefsFirstLine);
        return m_firstLineCheck;
    };

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (wizard) {
        // Each layout pushes exactly one help page, which the destructor pops again. A further
        // push here would need its own pop.
        kvPushHelpPage("exportwizard.html");
        SetTitle(_("Export to Text File Wizard"));
        m_pager = new kvWizardPager(this, ID_TEXTIO_BACK, ID_TEXTIO_NEXT);
        AddGridWizardPage(m_pager, _("Select output file."), true, fileRow);
        AddGridWizardPage(m_pager, _("Select output file properties."), false, propertyRows,
                          [&](wxWindow* page, wxSizer* column) {
                              column->Add(firstLineCheck(page, ID_TEXTIO_FIRST_LINE), 0, wxALL, 5);
                          });
        kvAddHeadedWizardPage(m_pager, _("Select fields to output."), *wxBLUE,
                              [&](wxPanel* page, wxSizer* sizer) {
                                  sizer->Add(fieldBox(page), 1, wxEXPAND, 0);
                                  sizer->Add(selOnlyCheck(page), 0, wxALL, 5);
                              });
        // Page numbers follow the order of the calls above: 0 is the file, 1 the properties, 2 the
        // fields. Inserting a page means changing the numbers in CanAdvance and in the leave
        // check. Both callbacks capture only this, because they run after the constructor's locals
        // are gone.
        m_pager->SetCanAdvance([this](int page) { return CanAdvance(page); });
        m_pager->SetLeaveCheck([this](int page) {
            // The characters are read into locals just to learn whether they are acceptable; the
            // caller's settings get them in OnFinish.
            char field = 0, quote = 0, escape = 0;
            return page != 1 ||
                   ReadSeparators(m_delimiter, m_quote, m_escape, field, quote, escape);
        });
        // The wizard ends through the same OnFinish as the OK button of the single form, so both
        // layouts run the same final checks.
        StartTextWizard(top, m_pager, [this](wxCommandEvent& event) { OnFinish(event); });
    } else {
        kvPushHelpPage("exportdialog.html");
        auto* grid = new wxFlexGridSizer(3, 0, 0);
        grid->AddGrowableCol(1);
        fileRow(this, grid);
        propertyRows(this, grid);
        wxSizer* box = fieldBox(this);
        top->Add(grid, 0, wxEXPAND | wxALL, 5);
        // Proportion 1 gives the field list the extra height when the dialog is enlarged; the
        // other rows keep theirs.
        top->Add(box, 1, wxEXPAND | wxALL, 5);
        top->Add(selOnlyCheck(this), 0, wxALL, 5);
        top->Add(firstLineCheck(this, wxID_ANY), 0, wxALL, 5);
        top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), 0, wxEXPAND | wxALL, 5);
    }
    // The sizer also turns the dialog's layout on.
    SetSizer(top);
    // Sizes the dialog to its contents, so the 400 x 400 passed to the base class is not the final
    // size. Centring comes afterwards because it depends on that size.
    Fit();
    CentreOnParent(wxBOTH);
    InstallHelpAccelerator();
}

ExportDialog::~ExportDialog() {
    // Counterpart of the one kvPushHelpPage in the constructor.
    kvPopHelpPage();
}

void ExportDialog::OnFinish(wxCommandEvent& /*event*/) {
    // Each early return in this method keeps the dialog open for a correction; EndWithOk is
    // reached only when all checks have passed.
    if (!Validate() || !TransferDataFromWindow()) return;
    ExportSettings& s = *m_settings;
    // Trimmed after the transfer, so that the replace question below and the caller see the same
    // name, without trailing blanks.
    s.Filename.Trim(true);
    if (!ReadSeparators(m_delimiter, m_quote, m_escape, s.FieldDelimiter, s.QuoteChar,
                        s.EscapeChar))
        return;
    // With no field ticked the file would hold no value at all.
    bool anyField = false;
    for (unsigned int i = 0; i < m_fieldList->GetCount() && !anyField; ++i)
        anyField = m_fieldList->IsChecked(i);
    if (!anyField) {
        wxLogError(_("Must select at least one field to export!"));
        m_fieldList->SetFocus();
        return;
    }
    // Rebuilt in list order, which becomes the column order: with "ID" and "Path" ticked, column 0
    // has id 1 and column 1 has id 3. Clearing waits until a tick has been found, so the refusal
    // above leaves the earlier fields in place.
    s.Fields.Clear();
    for (unsigned int i = 0; i < m_fieldList->GetCount(); ++i)
        if (m_fieldList->IsChecked(i))
            s.Fields.Add(FieldMap(m_fieldIds[i], m_fieldList->GetString(i)));
    s.SelOnly = m_selOnlyCheck->GetValue();
    s.FieldDefsFirstLine = m_firstLineCheck->GetValue();
    // The file named in the box is the one the export replaces: asked about
    // here unless Browse's chooser asked about that same name. No keeps the
    // dialog open for another name.
    if (!kvConfirmReplace(this, s.Filename, m_chooserAsked)) return;
    EndWithOk();
}

void ExportDialog::OnBrowse(wxCommandEvent& /*event*/) {
    // A save dialog that asks before an existing file is replaced.
    wxFileDialog dialog(this, _("Select output file"), wxString(), m_filenameText->GetValue(),
                        "All Files(*.*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = kvAskSavePath(dialog);
    // An empty path means that no file was chosen; the box and the remembered name stay as they
    // were.
    if (path.empty()) return;
    m_chooserAsked = path;
    m_filenameText->SetValue(path);
}

void ExportDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    UpdateSeparatorTexts(event, m_delimiter, m_quote, m_escape);
}

// Ticks all fields unless all are ticked already, in which case it clears them. With 12 of 13
// ticked the first double click ticks the last one and the next clears all 13.
void ExportDialog::OnFieldListDoubleClick(wxCommandEvent& /*event*/) {
    bool allChecked = true;
    for (unsigned int i = 0; i < m_fieldList->GetCount(); ++i)
        if (!m_fieldList->IsChecked(i)) allChecked = false;
    for (unsigned int i = 0; i < m_fieldList->GetCount(); ++i) m_fieldList->Check(i, !allChecked);
}

bool ExportDialog::CanAdvance(int page) const {
    // The trimming works on a copy: a name of blanks only does not let the user go on, yet the
    // text in the box is not altered.
    if (page == 0) return !wxString(m_filenameText->GetValue()).Trim(true).empty();
    // A character typed under "Other" lets Next say what is wrong with it.
    if (page == 1)
        return ChosenSeparator(m_delimiter) != 0 ||
               (SeparatorRowIsOther(m_delimiter) && !m_delimiter.text->GetValue().empty());
    // The field page sets no condition here; OnFinish insists on at least one tick.
    return true;
}
