// STAND-IN until the catalog administration dialogs (admin/) are built: the
// Photheca properties dialog that follows the creation of a Photheca. The
// stand-in shows nothing and leaves the new Photheca as it was created.
// Delete this file when admin/ provides the real dialog.
#ifndef APP_STANDIN_ADMIN_H
#define APP_STANDIN_ADMIN_H

#include <wx/defs.h>

class ptPhotheca;
class wxWindow;

class PhothecaPropDialog {
public:
    PhothecaPropDialog(wxWindow* /*parent*/, ptPhotheca* /*photheca*/) {}
    int ShowModal() { return wxID_CANCEL; }
};

#endif  // APP_STANDIN_ADMIN_H
