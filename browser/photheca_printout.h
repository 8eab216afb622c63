// PhothecaPrintout: the program's printout base, between the toolkit's
// wxPrintout and the program's printouts (contact sheets here, one image in
// the image editor). It adds whether the printout was given a selection, so
// that the print commands can offer printing it.
#ifndef BROWSER_PHOTHECA_PRINTOUT_H
#define BROWSER_PHOTHECA_PRINTOUT_H

#include <wx/print.h>

class PhothecaPrintout : public wxPrintout {
public:
    explicit PhothecaPrintout(const wxString& title) : wxPrintout(title) {}

    // Whether the printout can print a selection; false here.
    virtual bool HasSelection() const { return false; }
};

#endif  // BROWSER_PHOTHECA_PRINTOUT_H
