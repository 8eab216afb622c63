// Image type codes, names, extensions and the supported formats. See image_types.h.
#include "catalog/image_types.h"

#include <magick/api.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <cstring>
#include <string>
#include <strings.h>

// Row order matters where rows share a code: ImageTypeName returns the first, so 21 reads GIF and
// not GIF87, 44 reads PCD and 69 reads TIF, while ImageTypeFromName accepts all the spellings.
// Codes such as 22, 45 and 68 have no row, so a code cannot serve as an index. Searches end at the
// null name and not at code 0, which the first row uses.
const ImageTypeNameRow ImageTypeNames[IMAGE_TYPE_NAME_ROWS + 1] = {
    {"UNKWN", 0},  {"AVI", 1},   {"AVS", 2},   {"BMP", 3},   {"CGM", 4},    {"CMYK", 5},
    {"DCM", 6},    {"DCX", 7},   {"DIB", 8},   {"DPX", 9},   {"EPDF", 10},  {"EPI", 11},
    {"EPS", 12},   {"EPS2", 13}, {"EPSF", 14}, {"EPSI", 15}, {"EPT", 16},   {"FAX", 17},
    {"FIG", 18},   {"FITS", 19}, {"FPX", 20},  {"GIF", 21},  {"GIF87", 21}, {"GPLT", 23},
    {"GRAY", 24},  {"HDF", 25},  {"HPGL", 26}, {"ICO", 27},  {"ICC", 28},   {"ILBM", 29},
    {"IPTC", 30},  {"JBIG", 31}, {"JP2", 32},  {"JPC", 33},  {"JPEG", 34},  {"MIFF", 35},
    {"MNG", 36},   {"MPEG", 37}, {"M2V", 38},  {"MPC", 39},  {"MTV", 40},   {"MVG", 41},
    {"OTB", 42},   {"PBM", 43},  {"PCD", 44},  {"PCDS", 44}, {"PCL", 46},   {"PCX", 47},
    {"PDB", 48},   {"PGM", 49},  {"PICT", 50}, {"PIX", 51},  {"PNG", 52},   {"PPM", 53},
    {"PSD", 54},   {"PTIF", 55}, {"P7", 56},   {"RAD", 57},  {"RGB", 58},   {"RGBA", 59},
    {"RLA", 60},   {"RLE", 61},  {"SCT", 62},  {"SFW", 63},  {"SGI", 64},   {"SUN", 65},
    {"SVG", 66},   {"TGA", 67},  {"TIF", 69},  {"TIFF", 69}, {"TIM", 70},   {"UYVY", 71},
    {"VICAR", 72}, {"VID", 73},  {"VIFF", 74}, {"WBMP", 75}, {"WPG", 76},   {"WMF", 77},
    {"XBM", 78},   {"XPM", 79},  {"XWD", 80},  {"YUV", 81},  {"PNM", 82},   {nullptr, 0},
};

// Maps an extension, written without its dot, to a type code; several may share one, as jpg, jpeg
// and jfif share 34. A type can have a name above and no row here: svg gives the unknown type
// although SVG is a known name. The null extension ends the search.
const ImageExtensionRow ImageExtensionTable[IMAGE_EXTENSION_ROWS + 1] = {
    {3, "bmp"},   {7, "dcx"},   {8, "dib"},  {17, "fax"},  {19, "fits"}, {21, "gif"},  {27, "ico"},
    {29, "ilbm"}, {32, "jp2"},  {33, "jpc"}, {34, "jpg"},  {34, "jpeg"}, {34, "jfif"}, {35, "miff"},
    {36, "mng"},  {41, "mvg"},  {43, "pbm"}, {44, "pcd"},  {47, "pcx"},  {49, "pgm"},  {50, "pict"},
    {51, "pix"},  {52, "png"},  {82, "pnm"}, {53, "ppm"},  {54, "psd"},  {55, "ptif"}, {57, "rad"},
    {60, "rla"},  {61, "rle"},  {62, "sct"}, {63, "sfw"},  {64, "sgi"},  {65, "sun"},  {67, "tga"},
    {69, "tif"},  {69, "tiff"}, {70, "tim"}, {74, "viff"}, {78, "xbm"},  {79, "xpm"},  {0, nullptr},
};

// The formats offered to the user, in the order in which MakeImageFileFilter lists them. The
// description is also the key for its translation, so a change to the text needs the same change
// in the translations. Patterns are joined by semicolons, as the file filter expects, and the null
// description ends every walk over the table.
const ImageFormat ImageFormatTable[IMAGE_FORMAT_ROWS + 1] = {
    {3, "Windows or OS/2 bitmap (BMP)", "*.bmp", "bmp", 0, 1},
    {7, "ZSoft IBM PC multi-page Paintbrush", "*.dcx", "dcx", 0, 1},
    {8, "Windows or OS/2 dib (DIB)", "*.dib", "dib", 0, 1},
    {17, "Group 3 Fax", "*.fax", "fax", 0, 1},
    {19, "Flexible Image Transport System", "*.fits", "fits", 0, 1},
    {21, "GIF CompuServe graphics interchange format", "*.gif", "gif", 0, 1},
    {27, "Microsoft Icon", "*.ico", "ico", 0, 0},
    {29, "Amiga IFF", "*.ilbm", "ilbm", 0, 0},
    {32, "JPEG-2000 JP2 File Format Syntax", "*.jp2", "jp2", 1, 1},
    {33, "JPEG-2000 Code Stream Syntax", "*.jpc", "jpc", 1, 1},
    {34, "JPEG JFIF format (JPG)", "*.jpg;*.jpeg;*.jfif", "jpg", 1, 1},
    {35, "Magick image file format", "*.miff", "miff", 0, 1},
    {36, "Multiple-image Network Graphics", "*.mng", "mng", 0, 1},
    {41, "Magick Vector Graphics", "*.mvg", "mvg", 0, 1},
    {43, "Portable bitmap format (PBM)", "*.pbm", "pbm", 0, 1},
    {44, "Photo CD", "*.pcd;*.pcds", "pcd", 0, 1},
    {47, "ZSoft IBM PC Paintbrush file", "*.pcx", "pcx", 0, 1},
    {49, "Portable graymap format (PGM)", "*.pgm", "pgm", 0, 1},
    {50, "Apple Macintosh QuickDraw/PICT", "*.pict", "pict", 0, 1},
    {51, "Alias/Wavefront RLE image format", "*.pix", "pix", 0, 0},
    {52, "Portable Network Graphics (PNG)", "*.png", "png", 0, 1},
    {82, "Portable anymap (PNM)", "*.pnm", "pnm", 0, 1},
    {53, "Portable pixmap format (PPM)", "*.ppm", "ppm", 0, 1},
    {54, "Adobe Photoshop bitmap file", "*.psd", "psd", 0, 1},
    {55, "Pyramid encoded TIFF", "*.ptif", "ptif", 0, 1},
    {57, "Radiance image file", "*.rad", "rad", 0, 0},
    {60, "Alias/Wavefront image", "*.rla", "rla", 0, 0},
    {61, "Utah Run length encoded image", "*.rle", "rle", 0, 0},
    {62, "Scitex Continuous Tone Picture image", "*.sct", "sct", 0, 0},
    {63, "Seattle Film Works image", "*.sfw", "sfw", 0, 0},
    {64, "Irix RGB image", "*.sgi", "sgi", 0, 1},
    {65, "SUN Rasterfile", "*.sun", "sun", 0, 1},
    {67, "Truevision Targa image", "*.tga", "tga", 0, 1},
    {69, "TIFF (Tagged Image File Format)", "*.tif;*.tiff", "tif", 0, 1},
    {70, "PSX TIM file", "*.tim", "tim", 0, 0},
    {74, "Khoros Visualization image", "*.viff", "viff", 0, 1},
    {78, "X Windows system bitmap", "*.xbm", "xbm", 0, 1},
    {79, "X Windows system pixmap", "*.xpm", "xpm", 0, 1},
    {0, nullptr, nullptr, nullptr, 0, 0},
};

// Returns a pointer into the static table, which the caller must not free, or null for a code
// without a row, such as 22.
const char* ImageTypeName(int code) {
    for (const ImageTypeNameRow* row = ImageTypeNames; row->name != nullptr; ++row)
        if (row->code == code) return row->name;
    return nullptr;
}

int ImageTypeFromName(const wxString& name) {
    if (name.empty()) return IMAGE_TYPE_UNKNOWN;
    const std::string text = name.utf8_string();
    // Case is ignored, and an alias comes back as the shared code: "gif87" gives 21, which
    // ImageTypeName then turns into "GIF".
    for (const ImageTypeNameRow* row = ImageTypeNames; row->name != nullptr; ++row)
        if (::strcasecmp(row->name, text.c_str()) == 0) return row->code;
    return IMAGE_TYPE_UNKNOWN;
}

// Expects the extension without its dot: "JPG" gives 34, while ".jpg" matches no row.
int ImageTypeFromExtension(const wxString& extension) {
    if (extension.empty()) return IMAGE_TYPE_UNKNOWN;
    const std::string text = extension.utf8_string();
    for (const ImageExtensionRow* row = ImageExtensionTable; row->extension != nullptr; ++row)
        if (::strcasecmp(row->extension, text.c_str()) == 0) return row->code;
    return IMAGE_TYPE_UNKNOWN;
}

// Goes from the name's extension to the code and from there to the main name, so "scan.tiff" gives
// "TIF" and "photo.jfif" gives "JPEG". The content of the file is not looked at. Empty text stands
// for a missing or unknown extension.
wxString ImageTypeNameOfFile(const wxString& fileName) {
    const wxString extension = wxFileName(fileName).GetExt();
    if (extension.empty()) return wxString();
    const int code = ImageTypeFromExtension(extension);
    if (code == IMAGE_TYPE_UNKNOWN) return wxString();
    const char* name = ImageTypeName(code);
    return name == nullptr ? wxString() : wxString::FromAscii(name);
}

// Null means that the type is not an offered format, even if it has a name: AVI (1) is named above
// but has no row here. The pointer refers to the static table.
const ImageFormat* FindImageFormat(int code) {
    for (const ImageFormat* row = ImageFormatTable; row->description != nullptr; ++row)
        if (row->code == code) return row;
    return nullptr;
}

wxString ImageFormatDescription(int code) {
    const ImageFormat* format = FindImageFormat(code);
    // Translated on each call, so the text follows the language in use at that moment.
    return format == nullptr ? wxString()
                             : wxGetTranslation(wxString::FromUTF8(format->description));
}

// Gives the one preferred extension, without a dot, where a format has several: 34 gives "jpg".
// Null for a code that has no format row.
const char* ImageFormatExtension(int code) {
    const ImageFormat* format = FindImageFormat(code);
    return format == nullptr ? nullptr : format->extension;
}

namespace {

// The registry entry of the code's format name in GraphicsMagick, or null.
const MagickInfo* CoderOf(int code) {
    // Limits the answer to the offered formats. A type outside that table counts as neither
    // readable nor writable, even if GraphicsMagick has a coder for it.
    if (FindImageFormat(code) == nullptr) return nullptr;
    const char* name = ImageTypeName(code);
    if (name == nullptr) return nullptr;
    ExceptionInfo exception;
    // The exception structure must be set up before the lookup and destroyed after it. An error in
    // it is dropped, since a failed lookup simply means no coder. The entry found belongs to the
    // library's registry and is not freed here.
    GetExceptionInfo(&exception);
    const MagickInfo* info = GetMagickInfo(name, &exception);
    DestroyExceptionInfo(&exception);
    // A lookup may answer with a neighbouring entry for a name it does not know;
    // only an entry of exactly that name counts.
    if (info != nullptr && (info->name == nullptr || ::strcasecmp(info->name, name) != 0))
        return nullptr;
    return info;
}

}  // namespace

bool IsImageFormatReadable(int code) {
    const MagickInfo* info = CoderOf(code);
    // An entry alone is not enough, as a coder may only write; reading needs a decoder. The answer
    // depends on the formats that the installed library supports.
    return info != nullptr && info->decoder != nullptr;
}

bool IsImageFormatWritable(int code) {
    const ImageFormat* format = FindImageFormat(code);
    // A zero in the table settles the matter before the library is asked, so writing needs both
    // the table's consent and an encoder.
    if (format == nullptr || format->writable == 0) return false;
    const MagickInfo* info = CoderOf(code);
    return info != nullptr && info->encoder != nullptr;
}

// Builds the text for a wxWidgets file dialog: pairs of a label and its patterns, with bars
// between all the parts. Formats that the library cannot read are left out. The label is taken by
// value because an empty one is replaced by the default.
wxString MakeImageFileFilter(wxString label, bool includeAll) {
    wxString result;
    if (includeAll) {
        if (label.empty()) label = wxGetTranslation("All Image Files");
        wxString patterns;
        for (const ImageFormat* row = ImageFormatTable; row->description != nullptr; ++row) {
            if (!IsImageFormatReadable(row->code)) continue;
            // The semicolon goes before each pattern except the first, giving "*.bmp;*.dcx" and so
            // on.
            if (!patterns.empty()) patterns += ";";
            patterns += wxString::FromAscii(row->wildcard);
        }
        // The closing bar already separates this pair from the first format, which is why the loop
        // below adds none before its first entry.
        result << label << "|" << patterns << "|";
    }
    bool first = true;
    for (const ImageFormat* row = ImageFormatTable; row->description != nullptr; ++row) {
        if (!IsImageFormatReadable(row->code)) continue;
        if (!first) result << "|";
        first = false;
        const wxString wildcard = wxString::FromAscii(row->wildcard);
        // TIFF, for example, becomes "TIFF (Tagged Image File Format)
        // (*.tif;*.tiff)|*.tif;*.tiff". No bar follows the last format, because the text for all
        // files begins with its own.
        result << wxGetTranslation(wxString::FromUTF8(row->description)) << " (" << wildcard << ")|"
               << wildcard;
    }
    // The entry reads "All Files (*.*)"; its pattern is "*" so that files without an
    // extension are listed too.
    wxString all = wxGetTranslation("|All Files (*.*)|*.*");
    // Searches from the end, since the text also starts with a bar. In the untranslated text the
    // last bar is at index 16, so the first 17 characters stay and "*" follows them. A translation
    // that ends in another pattern is left as it is.
    const int bar = all.Find('|', true);
    if (bar != wxNOT_FOUND && all.Mid(bar + 1) == "*.*") all = all.Left(bar + 1) + "*";
    result << all;
    return result;
}
