// The insert dialogs' shared controls. See insert_options.h.
#include "intake/insert_options.h"

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/intl.h>

// The configuration is read once, here; later clicks change only the box, so whoever owns the
// dialog must write the value back under the same key.
wxCheckBox* NewConfigCheck(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxString& tip, const wxString& key, long fallback) {
    auto* check = new wxCheckBox(parent, id, label);
    if (!tip.empty()) check->SetToolTip(tip);
    wxConfigBase* config = wxConfigBase::Get();
    // Any nonzero number checks the box: a stored 2 checks it, a stored 0 clears it even when the
    // fallback is 1. SetValue sends no check box event, so handlers do not run for this starting
    // state.
    check->SetValue((config != nullptr ? config->ReadLong(key, fallback) : fallback) != 0);
    return check;
}

wxCheckBox* NewInsertOptionCheck(wxWindow* parent, wxWindowID id, InsertOption option,
                                 const wxString& key, long fallback) {
    wxString label;
    wxString tip;
    // There is no default case: an option added to the enum without a case here would get an empty
    // label.
    switch (option) {
        case InsertOption::EditProperties:
            label = _("Edit Properties on Insert");
            tip = _("Check to enable edit of image properties for each image when inserting");
            break;
        case InsertOption::UseDefaults:
            label = _("Use Default Properties on Insert");
            tip = _("Check to enable use of image property defaults");
            break;
        // This option and RemoveFiles leave the tip empty, so NewConfigCheck sets no tooltip.
        case InsertOption::CopyFiles:
            label = _("Store image files in Photheca");
            break;
        case InsertOption::RemoveFiles:
            label = _("Remove image files after insert");
            break;
        case InsertOption::IgnoreMetaData:
            label = _("Ignore Meta Data");
            tip = _("Check to ignore meta data fields (i.e. EXIF) in image(s)");
            break;
    }
    return NewConfigCheck(parent, id, label, tip, key, fallback);
}
