// The application's file locator. See file_locator.h.
#include "catalog/file_locator.h"

#include <wx/utils.h>

namespace {

FileLocator::Dialog& InstalledDialog() {
    // Built on the first call, so SetDialog works even while other globals are still being
    // constructed.
    static FileLocator::Dialog dialog;
    return dialog;
}

}  // namespace

void FileLocator::SetDialog(Dialog dialog) {
    InstalledDialog() = std::move(dialog);
}

bool FileLocator::Locate(const wxString& volumeLabel, wxString& path) {
    wxBell();
    const Dialog& dialog = InstalledDialog();
    // m_declined stays as it was here, so Declined() reports a refusal by the user, not a missing
    // dialog.
    if (!dialog) return false;
    wxString chosen;
    if (!dialog(m_parent, path, volumeLabel, chosen)) {
        m_declined = true;
        return false;
    }
    m_answered = true;
    path = chosen;
    return true;
}
