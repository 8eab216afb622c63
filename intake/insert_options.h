// The check boxes both insert dialogs (Insert Files and Acquire Images)
// build the same way: the insert options, each started from the
// configuration.
//
// GUI thread only.
#ifndef INTAKE_INSERT_OPTIONS_H
#define INTAKE_INSERT_OPTIONS_H

#include <wx/string.h>
#include <wx/windowid.h>

class wxCheckBox;
class wxWindow;

// The options that decide how an image file enters the Photheca.
enum class InsertOption { EditProperties, UseDefaults, CopyFiles, RemoveFiles, IgnoreMetaData };

// A check box with `label` and `tip` (none when empty), checked when the
// configuration value `key` (or `fallback` when it is missing or there is
// no configuration) is not 0.
wxCheckBox* NewConfigCheck(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxString& tip, const wxString& key, long fallback);

// The check box of `option`, with the option's label and tip.
wxCheckBox* NewInsertOptionCheck(wxWindow* parent, wxWindowID id, InsertOption option,
                                 const wxString& key, long fallback);

#endif  // INTAKE_INSERT_OPTIONS_H
