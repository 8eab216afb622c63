// Image type codes, their format names and file extensions, and the supported formats.
//
// Every catalog entry stores the type of its image as a code (the XBase and SQL
// storages store it as its format name, ImageTypeName, and read it back with
// ImageTypeFromName). The names are GraphicsMagick format names. The code numbering
// is part of both catalog file formats and never changes; the codes of formats the
// installed GraphicsMagick lacks stay in the tables.
//
// Thread: GUI thread. The tables are constant; the lookups scan them from the first
// row (the tables are small and the codes are not in order: 82 lies between 52 and 53).
//
// Invariants:
//  (1) ImageTypeNames has 83 rows, row n carrying code n except the alias rows
//      "GIF87" (code 21), "PCDS" (code 44) and "TIF" (code 69), then an end row with
//      a null name. The codes 22, 45 and 68 have no name of their own.
//  (2) ImageExtensionTable has 41 rows, then an end row {0, null}.
//  (3) ImageFormatTable has 38 rows, then an end row whose texts are null; every
//      reader stops at the first row without a description and never compares the
//      end row's code.
//  (4) The file-dialog filters and the format tests offer only formats the installed
//      GraphicsMagick can read (and, for writing, write); the rows stay in the table.
#ifndef CATALOG_IMAGE_TYPES_H
#define CATALOG_IMAGE_TYPES_H

#include <wx/string.h>

// The code of an unknown type ("UNKWN").
constexpr int IMAGE_TYPE_UNKNOWN = 0;
constexpr int IMAGE_TYPE_GIF = 21;
constexpr int IMAGE_TYPE_JPEG = 34;
constexpr int IMAGE_TYPE_TIFF = 69;

struct ImageTypeNameRow {
    const char* name;  // upper case, at most five characters; null in the end row
    int code;
};
constexpr int IMAGE_TYPE_NAME_ROWS = 83;
extern const ImageTypeNameRow ImageTypeNames[IMAGE_TYPE_NAME_ROWS + 1];

struct ImageExtensionRow {
    int code;
    const char* extension;  // lower case, without the dot; null in the end row
};
constexpr int IMAGE_EXTENSION_ROWS = 41;
extern const ImageExtensionRow ImageExtensionTable[IMAGE_EXTENSION_ROWS + 1];

// One supported format.
struct ImageFormat {
    int code;                 // image type code
    const char* description;  // untranslated; ImageFormatDescription() translates
    const char* wildcard;     // "*.ext" patterns joined by ";"
    const char* extension;    // default extension without the dot
    unsigned char quality;    // 1 when a compression quality applies
    unsigned char writable;   // 1 when the program offers writing the format
};
constexpr int IMAGE_FORMAT_ROWS = 38;
extern const ImageFormat ImageFormatTable[IMAGE_FORMAT_ROWS + 1];

// The format name of the first ImageTypeNames row with the code, or null when no
// row has it (22, 45, 68 and anything outside 0-82). 21 gives "GIF", 44 "PCD",
// 69 "TIF".
const char* ImageTypeName(int code);

// The code of the first row whose name equals `name` without regard to ASCII case,
// aliases included; 0 when none ("JPG" and the empty name give 0).
int ImageTypeFromName(const wxString& name);

// The code of the first ImageExtensionTable row whose extension (without the dot)
// equals `extension` without regard to ASCII case; 0 when none.
int ImageTypeFromExtension(const wxString& extension);

// ImageTypeName(ImageTypeFromExtension(extension of fileName)); the extension is the
// part after the last dot of the name. Empty when the extension is empty or unknown:
// "photo.JPEG" gives "JPEG", "scan.tiff" gives "TIF".
wxString ImageTypeNameOfFile(const wxString& fileName);

// The first ImageFormatTable row with the code, or null (code 0 finds nothing).
const ImageFormat* FindImageFormat(int code);

// That row's description, translated; empty when the code has no row.
wxString ImageFormatDescription(int code);

// That row's default extension ("jpg" for 34), or null when the code has no row.
const char* ImageFormatExtension(int code);

// Whether the installed GraphicsMagick can decode (encode) images of the code's
// format. REQUIRES: GraphicsMagick initialised. Writable also needs the row's
// writable flag; codes without an ImageFormatTable row are neither.
bool IsImageFormatReadable(int code);
bool IsImageFormatWritable(int code);

// The filter text for the toolkit's file dialogs, built from the readable formats in
// table order:
//   [label-or-"All Image Files" "|" all wildcards joined by ";" "|"]   (includeAll)
//   description " (" wildcard ")|" wildcard, entries separated by "|",
//   then "|All Files (*.*)|*".
// An empty label with includeAll takes the translated "All Image Files". The
// descriptions and the "All Files" entry are translated.
// REQUIRES: GraphicsMagick initialised (see IsImageFormatReadable).
wxString MakeImageFileFilter(wxString label, bool includeAll);

#endif  // CATALOG_IMAGE_TYPES_H
