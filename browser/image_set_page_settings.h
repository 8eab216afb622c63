// ImageSetPageSettings: the page layout of contact-sheet printing.
//
// A record of rows and columns per page, margins and cell padding (inches),
// the font, header and footer, page numbering, thumbnails or full images, and
// the catalog fields printed under each picture. It is stored under the same
// key names in two places: the program configuration (group
// "/ImageSetPrintout/": the default page setup) and each Photheca's own
// settings (keys "/ImageSetPrintout/<name>"), which override the default key
// by key. A read-only Photheca keeps its page setup in the configuration
// group "/ImageSetPrintout/<file name with extension>/".
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) Numbers are written and read in the C locale ("%f": 0.125 is stored
//      as "0.125000"), whatever the user's locale.
//  (2) Loading clamps Rows and Cols to 1-99, so the printout never divides
//      by zero.
//  (3) Fonts are stored as the toolkit's native font description. A Windows
//      description ("0;-13;0;0;0;400;0;0;0;...;Arial") from a Photheca made
//      on Windows is converted (height, weight, italic, underline, face); a
//      text that is neither gives the default font.
//  (4) Texts read from the configuration are not expanded: a header holding
//      "$HOME" prints as typed.
#ifndef BROWSER_IMAGE_SET_PAGE_SETTINGS_H
#define BROWSER_IMAGE_SET_PAGE_SETTINGS_H

#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/string.h>

class ptPhotheca;
class wxConfigBase;

class ImageSetPageSettings {
public:
    // The defaults: 5 x 4, first page 1, padding 0.125", margins 0.5", the
    // 10-point swiss font, no header, footer or page numbers, centred field
    // lines with names, thumbnails, no fields.
    ImageSetPageSettings();

    bool LoadFromConfig(wxConfigBase* config, const wxString& path);
    bool SaveToConfig(wxConfigBase* config, const wxString& path) const;
    bool LoadFromPhotheca(wxConfigBase* config, ptPhotheca* photheca, const wxString& path);
    // Writes every key; false when the Photheca refused one of them (its
    // error text says why).
    bool SaveToPhotheca(wxConfigBase* config, ptPhotheca* photheca, const wxString& path) const;

    // "/ImageSetPrintout/Family.phx/" for a Photheca file Family.phx.
    static wxString ReadOnlyGroup(const wxString& path, const wxString& fileName);
    // The font of a stored description (the default font for an empty or
    // unreadable one).
    static wxFont FontFromDescription(const wxString& description);
    static wxFont DefaultFont();

    int Rows;
    int Cols;
    int StartPageNum;
    double Padding;
    double LMargin;
    double RMargin;
    double TMargin;
    double BMargin;
    wxFont Font;
    wxString Header;
    wxString Footer;
    bool DoPageNumbers;
    bool CenterFields;
    bool DisplayFieldNames;
    bool UseThumbnails;
    wxArrayInt Fields;

private:
    void Clamp();
};

#endif  // BROWSER_IMAGE_SET_PAGE_SETTINGS_H
