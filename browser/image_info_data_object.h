// ImageInfoDataObject: catalog entries on the clipboard and in drags.
//
// A composite of the toolkit's data objects. The sending form offers, in this
// order: the file list of the entries (the path the catalog gives for every
// entry that has an image file; never searched for), for a single entry with
// the with-image flag its picture (PNG and "image/bmp"), and the private
// format "LumivaultPhothecaImageInfo" (preferred), which marks entries of
// this program. Which entries are meant does not travel in the data: the
// frame records the clipboard state after a successful copy and the
// thumbnail window the drag state for the length of its drag. The receiving
// form has the file list and the private format only.
//
// Constructing a sending object changes neither the application's clipboard
// state nor its drag state (their writers set them only when the clipboard
// or the drag took the data).
//
// Thread: GUI thread only.
#ifndef BROWSER_IMAGE_INFO_DATA_OBJECT_H
#define BROWSER_IMAGE_INFO_DATA_OBJECT_H

#include "foundation/image_data_object.h"

#include <wx/dataobj.h>
#include <wx/dynarray.h>

class ptImageSet;
class ptPhotheca;

// The name of the private format.
extern const char* const kImageInfoFormatName;

// The picture of one entry, loaded at construction (first frame; every layer
// of a "PSD" flattened into one picture). Empty when the entry has no record
// ("Unable to locate image!" is logged) or no stored image data.
class PhothecaImageDataObject : public imImageDataObject {
public:
    PhothecaImageDataObject(ptPhotheca* photheca, long imageId,
                            Encoding encoding = imImageDataObject::BitmapFile);

    // The entry's picture as the catalog stores it; empty on failure.
    static wxImage LoadPicture(ptPhotheca* photheca, long imageId);

private:
    ptPhotheca* m_photheca;
    long m_imageId;
};

class ImageInfoDataObject : public wxDataObjectComposite {
public:
    // Sending: the entries `ids` of `set`'s catalog. A null or empty list
    // gives an object without formats.
    // `token` follows the marker bytes in the private format: a paste
    // compares it with the token its own copy recorded.
    ImageInfoDataObject(ptImageSet* set, const wxArrayLong* ids, bool withImage,
                        const wxString& token = wxString());
    // Receiving: a file list and the private format.
    ImageInfoDataObject();

    // The file-list part (owned by the composite); null for an empty
    // sending object.
    wxFileDataObject* m_fileDataObject = nullptr;
    // The private-format part (owned by the composite).
    wxCustomDataObject* m_markerObject = nullptr;

    // The token a received marker carries; empty when there is none.
    wxString GetToken() const;
    static wxString TokenOf(const wxCustomDataObject& marker);
};

#endif  // BROWSER_IMAGE_INFO_DATA_OBJECT_H
