// PhothecaPrintout: the base of the image-set frame's printouts (the contact
// sheets), between the toolkit's wxPrintout and ImageSetPrintout. It adds
// whether the printout was given a selection, so that the print commands can
// offer printing it. The image editor's printout (editor/image_printout.h)
// derives from wxPrintout directly.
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
