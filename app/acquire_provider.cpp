// The provider base. See acquire_provider.h.
#include "app/acquire_provider.h"

#include <wx/intl.h>

// Supplies the wxWidgets run-time class information for the abstract provider base and turns the
// return codes of its operations into translated text.
wxIMPLEMENT_ABSTRACT_CLASS(wxAQProvider, wxObject);

// The code is the index, so the texts must stay in the order of the wxAQ_RC_ values: 3 gives
// "Operation cancelled by user".
wxString wxAQProvider::GetReturnCodeText(int code) {
    // Filled on the first call with the translations of that moment.
    static const wxString texts[] = {
        _("Success"),
        _("Unknown error"),
        _("Operation not supported"),
        _("Operation cancelled by user"),
        _("Device not ready"),
        _("Device busy"),
        _("Invalid data or argument"),
        _("Document feeder jammed"),
        _("Document feeder out of documents"),
        _("Scanner cover is open"),
        _("Error during device I/O"),
        _("Out of memory"),
        _("Access denied"),
        _("No source selected"),
        _("Not initialized"),
    };
    // The limit follows the table's length; with 15 texts, 15 and -1 both give an empty string.
    if (code < 0 || code >= static_cast<int>(sizeof texts / sizeof texts[0])) return wxString();
    return texts[code];
}
