// ImageInfoDataObject and PhothecaImageDataObject. See
// image_info_data_object.h.
#include "browser/image_info_data_object.h"

#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/image.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include <cstring>
#include <memory>
#include <string>

const char* const kImageInfoFormatName = "LumivaultPhothecaImageInfo";

namespace {

// The format's four bytes: nothing reads them; they spell the program.
const unsigned char kMarker[4] = {'L', 'V', 'P', 'I'};

// Compared with the record's GetImageType(); selects the branch of LoadPicture that flattens
// layers.
constexpr int kPsdTypeCode = 54;

wxCustomDataObject* MakeMarker(bool withData, const wxString& token) {
    auto* marker = new wxCustomDataObject(wxDataFormat(kImageInfoFormatName));
    if (withData) {
        // The payload is the four marker bytes followed by the token in UTF-8: the token "abc"
        // gives 7 bytes. SetData copies them, so the local string may go. Without data only the
        // format is set up, for a paste to fill.
        const wxScopedCharBuffer text = token.utf8_str();
        std::string bytes(reinterpret_cast<const char*>(kMarker), sizeof kMarker);
        bytes.append(text.data(), text.length());
        marker->SetData(bytes.size(), bytes.data());
    }
    return marker;
}

}  // namespace

wxImage PhothecaImageDataObject::LoadPicture(ptPhotheca* photheca, long imageId) {
    if (photheca == nullptr) return wxImage();
    std::unique_ptr<ptImageInfo> record(photheca->GetImageInfo(imageId));
    if (!record) {
        wxLogError(_("Unable to locate image!"));
        return wxImage();
    }
    std::unique_ptr<wxInputStream> stream(photheca->GetImageStream(imageId, nullptr));
    if (!stream) return wxImage();
    wxBusyCursor busy;
    const int type = record->GetImageType();
    const char* name = ImageTypeName(type);
    const wxString format = name != nullptr ? wxString(name) : wxString();
    imImage image;
    if (type == kPsdTypeCode) {
        // A PSD comes in with its layers and is turned to true colour before Flatten merges them;
        // both steps need an image that loaded.
        image.LoadFile(*stream, format, 0, 0);
        if (image.Ok()) {
            image.SetImageType(TrueColorType, 0);
            image = image.Flatten();
        }
    } else {
        image.LoadFile(*stream, format, 0, 1);
    }
    return image.Ok() ? image.ConvertToImage(1.0) : wxImage();
}

PhothecaImageDataObject::PhothecaImageDataObject(ptPhotheca* photheca, long imageId,
                                                 Encoding encoding)
    : imImageDataObject(encoding), m_photheca(photheca), m_imageId(imageId) {
    SetImage(LoadPicture(photheca, imageId));
}

ImageInfoDataObject::ImageInfoDataObject(ptImageSet* set, const wxArrayLong* ids, bool withImage,
                                         const wxString& token) {
    // Returns before any part is created, so both part pointers stay null; GetToken tests for
    // that.
    if (ids == nullptr || ids->empty() || set == nullptr) return;
    ptPhotheca* catalog = set->GetPhotheca();
    m_fileDataObject = new wxFileDataObject;
    for (long id : *ids) {
        // An entry without an image file adds no path: three ids of which one has none give a list
        // of two. The marker is added all the same.
        if (catalog->HasImageFile(id))
            m_fileDataObject->AddFile(catalog->LocateImageFile(id, nullptr));
    }
    // The composite deletes what is added to it; the member pointer just gives access.
    Add(m_fileDataObject, false);
    if (withImage && ids->size() == 1) {
        // GTK has no device-independent bitmap format: the picture goes out as
        // PNG and as "image/bmp", both from one decode.
        const wxImage picture = PhothecaImageDataObject::LoadPicture(catalog, (*ids)[0]);
        if (picture.IsOk()) {
            Add(new imImageDataObject(picture, imImageDataObject::Png), false);
            Add(new imImageDataObject(picture, imImageDataObject::BitmapFile), false);
        }
    }
    m_markerObject = MakeMarker(true, token);
    Add(m_markerObject, true);
}

ImageInfoDataObject::ImageInfoDataObject() {
    m_fileDataObject = new wxFileDataObject;
    Add(m_fileDataObject, false);
    // The same private format as a sender's, left empty for the clipboard or the drop to fill.
    m_markerObject = MakeMarker(false, wxString());
    Add(m_markerObject, true);
}

wxString ImageInfoDataObject::GetToken() const {
    return m_markerObject != nullptr ? TokenOf(*m_markerObject) : wxString();
}

wxString ImageInfoDataObject::TokenOf(const wxCustomDataObject& marker) {
    // A payload of 4 bytes or fewer holds no token, and stopping here also keeps memcmp within the
    // data. With 7 bytes the token is the last 3.
    if (marker.GetSize() <= sizeof kMarker) return wxString();
    const char* data = static_cast<const char*>(marker.GetData());
    if (std::memcmp(data, kMarker, sizeof kMarker) != 0) return wxString();
    // The length is passed because the token is stored without a terminating zero. Bytes that are
    // not valid UTF-8 give an empty string.
    return wxString::FromUTF8(data + sizeof kMarker, marker.GetSize() - sizeof kMarker);
}
