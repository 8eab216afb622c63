// Image properties without windows: the modes and change record of the image
// properties dialog (admin/image_prop_dialog.h), the texts its General page
// shows, its enabling rules, the check that an edited value fits its stored
// field, and the writing of a multiple-images edit to every selected entry.
//
// Callers outside admin/ use admin/edit_image_properties.h, which runs the
// dialog and writes its result; this header is what that and the tests share.
//
// Thread: GUI thread (the catalog is used from it).
//
// Invariants:
//  (1) A change record has exactly one change flag per custom field, in the
//      catalog's display order, all false when it is made.
//  (2) ApplyImagePropChanges writes each entry in a transaction of its own: an
//      entry either takes every flagged change or none, and a failure on one
//      entry leaves the entries before it written and the ones after it tried.
#ifndef ADMIN_IMAGE_PROPERTIES_H
#define ADMIN_IMAGE_PROPERTIES_H

#include "catalog/definitions.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <array>
#include <memory>

class ptImageInfo;
class ptPhotheca;

// Mode flags of the image properties dialog; 0 is one entry, editable.
enum {
    IMAGEPROP_DEFAULTS = 0x02,  // the entry of default properties (id 0)
    IMAGEPROP_MULTIPLE = 0x04,  // several entries, through an ImagePropChanges
    IMAGEPROP_READONLY = 0x08,  // every value shown, none can be changed
    IMAGEPROP_SKIP = 0x10,      // insert road: "Skip this Image" and "Cancel Insert"
};

// Window and command ids of the dialog.
enum {
    ID_IMAGEPROP_FILENAME = 3040,
    ID_IMAGEPROP_PATH = 3041,
    ID_IMAGEPROP_VOLUME = 3043,
    ID_IMAGEPROP_CATEGORIES = 3087,
    ID_IMAGEPROP_ROTATION = 3088,
    ID_IMAGEPROP_BROWSE = 3089,
    ID_IMAGEPROP_REMOVE_CATEGORIES = 3313,
    ID_IMAGEPROP_SKIP = 3169,  // the modal result of "Skip this Image"
    ID_PAGE_GENERAL = 3158,
    ID_PAGE_CUSTOM = 3159,  // also the Users page of the Photheca properties
    ID_PAGE_CATEGORIES = 3160,
    ID_IMAGEPROP_CUSTOM_BASE = 4000,  // control of custom field i: 4000 + i
};

// What a multiple-images edit changes on every selected entry. Made by the
// opener with the catalog's number of custom fields; the dialog's change
// boxes fill the flags, its OK the two category lists.
struct ImagePropChanges {
    explicit ImagePropChanges(int customFieldCount);

    int customFieldCount;
    bool changePath = false;
    bool changeVolume = false;
    bool changeThumbRotation = false;
    std::unique_ptr<bool[]> changeCustom;  // one per custom field, display order
    wxArrayLong addCategories;
    wxArrayLong removeCategories;
};

// "%010ld" of the id.
wxString FormatImageId(long id);
// "<digits with thousands separators> bytes (<megabytes, 2 decimals>MB)". The
// size is shown unsigned: a negative stored value is read as its 32-bit
// unsigned count (what older catalogs stored for files of 2 GB and more).
wxString FormatImageDataSize(long dataSize);
// The 24-character calendar form in local time, "Wed Jan 02 02:03:55 1980",
// English names whatever the locale; empty for an invalid date, a date before
// 1970-01-01 00:00:00 UTC or 2147483647 seconds or more after it.
wxString FormatCalendarDate(const wxDateTime& date);

// The value texts of the General page of one entry (ImagePropForm's rows):
// 0 the id, 1 the storage type's name, 2 "Yes" or "No" for a local image
// file, 3 width, 4 height, 5 data size, 6 the type's description, 7 image
// creation, 8 image modification, 9 entry creation and 10 entry modification
// date, in the forms above.
std::array<wxString, 11> ImageGeneralTexts(ptPhotheca* catalog, const ptImageInfo& record);

// What the dialog's update-UI handler does with the window `id`.
enum class ImagePropEnabling { Untouched, Enable, Disable };
// `boxTicked` is the state of the change box that governs `id` in multiple
// mode (path box for the path field and Browse, and so on; entry i of the
// custom change boxes for 4000 + i); `isTextCtrl` whether the window is a
// text control (read-only by its style in read-only mode, so it keeps its
// state and still lets the user scroll and copy).
ImagePropEnabling ImagePropEnablingFor(int flags, int id, int customFieldCount, bool boxTicked,
                                       bool isTextCtrl);

// Empty when `value` fits the stored field `fieldIndex` of the catalog
// (ptPhotheca::FieldTextFits), else the message that names the field:
// "The value of 'Path' is too long for the Photheca: the field holds 254 bytes".
wxString CheckFieldFits(ptPhotheca* catalog, int fieldIndex, const wxString& label,
                        const wxString& value);

// Gives each entry of `ids` (in order) the flagged values of `tmpl` (path,
// volume label, thumbnail rotation, custom field i under fields[i]'s
// attribute id), then adds `addCategories` and removes `removeCategories`,
// and writes it, each entry in its own transaction (invariant 2). The file
// name is never copied and `tmpl` is never written. An id without an entry
// is passed over. Each failure appends to `failures` a message naming the
// entry and the catalog's reason; the result is true when none failed.
bool ApplyImagePropChanges(ptPhotheca* catalog, const ptImageInfo& tmpl,
                           const CustomFieldDefArray& fields, const ImagePropChanges& changes,
                           const wxArrayLong& ids, wxArrayString* failures);

#endif  // ADMIN_IMAGE_PROPERTIES_H
