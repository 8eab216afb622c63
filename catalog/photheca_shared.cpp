// The catalog operations written once for every storage, on top of the interface:
// merging definitions and copying entries between catalogs, and replacing an entry's
// image from a file. See photheca.h.
//
// They use nothing but ptPhotheca's virtual operations, so they work the same for
// XBase and SQL catalogs and between catalogs of different storages. Definitions are
// matched by name only (as the target's GetCustomFieldId/GetCategoryId compare); ids
// are never carried over.
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/progress.h"
#include "foundation/image.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <memory>

namespace {

// False, with the error of `from` as this catalog's, when `from` holds an error (its
// last answer was no answer).
bool Answered(ptPhotheca* self, ptPhotheca* from) {
    if (from->GetLastError() == PHOTHECA_ERR_NONE) return true;
    self->SetError(from->GetLastError(), from->GetLastErrorText());
    return false;
}

}  // namespace

bool ptPhotheca::MergeCustomFieldsFrom(ptPhotheca* source) {
    source->ClearError();
    std::unique_ptr<CustomFieldDefArray> fields(source->GetCustomFields());
    if (!Answered(this, source)) return false;
    if (!fields) return true;
    for (size_t i = 0; i < fields->GetCount(); ++i) {
        const CustomFieldDef& field = fields->Item(i);
        ClearError();
        // A lookup that failed tells nothing of the field: adding it could make a second.
        if (GetCustomFieldId(field.GetDescription()) != -1) continue;
        if (GetLastError() != PHOTHECA_ERR_NONE) return false;
        // A failed add stays in this catalog's error state; the values of that field
        // are then dropped by CopyImageFrom.
        AddCustomField(field.GetDescription(), field.GetRType(), field.GetType(), field.GetOrder(),
                       0);
    }
    return true;
}

bool ptPhotheca::MergeCategoriesFrom(ptPhotheca* source) {
    source->ClearError();
    std::unique_ptr<CategoryDefArray> categories(source->GetCategories());
    if (!Answered(this, source)) return false;
    if (!categories) return true;
    for (size_t i = 0; i < categories->GetCount(); ++i) {
        const wxString name = categories->Item(i).GetDescription();
        ClearError();
        if (GetCategoryId(name) != -1) continue;
        if (GetLastError() != PHOTHECA_ERR_NONE) return false;
        AddCategory(name, 0);
    }
    return true;
}

long ptPhotheca::CopyImageFrom(ptImageInfo* source) {
    return CopyEntry(source, -1);
}

long ptPhotheca::CopyEntry(ptImageInfo* source, long onlyCategory) {
    ptPhotheca* from = source->GetPhotheca();
    if (from == nullptr) {
        SetError(PHOTHECA_ERR_IO,
                 wxString::Format("Unable to copy image id %010ld: it belongs to no Photheca",
                                  source->GetImageId()));
        return -1;
    }
    const long sourceId = source->GetImageId();

    // A list or a name of the source that cannot be read fails the copy: a copy without
    // what could not be read would be taken for the entry.
    from->ClearError();
    const CustomValueArray* sourceValues = source->GetCustomValues();
    if (!Answered(this, from)) return -1;
    auto values = std::make_unique<CustomValueArray>();
    for (size_t i = 0; i < sourceValues->GetCount(); ++i) {
        const CustomValue& value = sourceValues->Item(i);
        const wxString name = from->GetCustomFieldName(value.GetId());
        if (!Answered(this, from)) return -1;
        ClearError();
        const long attrId = GetCustomFieldId(name);
        if (GetLastError() != PHOTHECA_ERR_NONE) return -1;
        if (attrId == -1) continue;
        values->Add(new CustomValue(attrId, value.GetValue()));
        // Only list fields offer choices; other fields' values stay out of the lists.
        const int type = GetCustomFieldType(attrId);
        if (GetLastError() != PHOTHECA_ERR_NONE) return -1;
        if (type == CUSTOM_FIELD_STRING_LIST && !AddCustomFieldChoice(attrId, value.GetValue()))
            return -1;
    }

    auto categories = std::make_unique<wxArrayLong>();
    if (onlyCategory != -1) {
        // Written with the entry itself, so the entry never exists with the categories
        // it brought along.
        categories->Add(onlyCategory);
    } else {
        from->ClearError();
        const wxArrayLong* sourceCategories = source->GetCategories();
        if (!Answered(this, from)) return -1;
        for (size_t i = 0; i < sourceCategories->GetCount(); ++i) {
            const wxString name = from->GetCategoryName((*sourceCategories)[i]);
            if (!Answered(this, from)) return -1;
            ClearError();
            const long catId = GetCategoryId(name);
            if (GetLastError() != PHOTHECA_ERR_NONE) return -1;
            if (catId != -1) categories->Add(catId);
        }
    }

    const wxDateTime now = wxDateTime::Now();
    std::unique_ptr<ptImageInfo> record(CreateImageInfo(
        0, source->GetFilename(), source->GetPath(), source->GetVolume(), source->GetImageType(),
        source->GetWidth(), source->GetHeight(), source->GetDataSize(), source->GetThumbRotation(),
        source->GetImageCreateDate(), source->GetImageModDate(), now, now, values.release(),
        categories.release()));
    if (!record) return -1;

    // Data the source keeps itself (inside the database or as its own file) is
    // copied, so that the target never depends on the only copy in the source.
    std::unique_ptr<wxInputStream> image;
    if (from->GetStorageType(sourceId) != STORAGE_LOCAL_FILE) {
        image.reset(from->GetImageStream(sourceId, nullptr));
        if (!image) {
            SetError(PHOTHECA_ERR_IO,
                     wxString::Format("Unable to read the stored image of image id %010ld: %s",
                                      sourceId, from->GetLastErrorText()));
            return -1;
        }
    }
    std::unique_ptr<wxInputStream> thumbnail(from->GetThumbnailStream(sourceId));
    // A storage may answer "no thumbnail" with an empty stream; copy none then.
    if (thumbnail && thumbnail->GetLength() == 0) thumbnail.reset();

    if (!AddImage(record.get(), image.get(), thumbnail.get())) return -1;
    return record->GetImageId();
}

wxArrayLong ptPhotheca::CopyImagesFrom(ptPhotheca* source, const wxArrayLong& ids) {
    return CopyImagesFrom(source, ids, CopyImagesOptions()).added;
}

CopyImagesResult ptPhotheca::CopyImagesFrom(ptPhotheca* source, const wxArrayLong& ids,
                                            const CopyImagesOptions& options) {
    CopyImagesResult result;
    if (source == nullptr) return result;
    std::unique_ptr<ptProgress> progress;
    if (options.showProgress) {
        progress = ptProgress::Create(options.progressParent);
        progress->Begin(_("Inserting images..."), _("Inserting "),
                        {static_cast<int>(ids.GetCount())}, 0);
    }
    // Nesting locks keep the browser's windows from reading either catalog while the
    // event loop runs inside the progress updates.
    Lock(true);
    source->Lock(true);
    // Definitions that cannot be read or looked up here fail every copy: an entry copied
    // without its fields' values or its categories would be taken for the whole entry.
    if (!MergeCustomFieldsFrom(source) || !MergeCategoriesFrom(source)) {
        const wxString why = GetLastErrorText();
        for (size_t i = 0; i < ids.GetCount(); ++i) result.failures.push_back({ids[i], why});
        Unlock();
        source->Unlock();
        return result;
    }
    const bool removeFromSource = options.move && !source->IsReadOnly();
    for (size_t i = 0; i < ids.GetCount() && !result.cancelled; ++i) {
        std::unique_ptr<ptImageInfo> record(source->GetImageInfo(ids[i]));
        if (!record) continue;
        // A stop asked for here still copies the entry the report names: it was
        // shown as being inserted.
        if (progress &&
            !progress->Update(0, static_cast<int>(i), _("Inserting ") + record->GetFilename()))
            result.cancelled = true;
        const long id = CopyEntry(record.get(), options.onlyCategory);
        record.reset();
        if (id == -1) {
            result.failures.push_back({ids[i], GetLastErrorText()});
            continue;
        }
        result.added.Add(id);
        if (removeFromSource && !source->DeleteImage(ids[i], false))
            result.failures.push_back({ids[i], source->GetLastErrorText()});
    }
    Unlock();
    source->Unlock();
    return result;
}

bool ptPhotheca::ReplaceImageFromFile(long id, const wxString& path,
                                      const ReplaceFromFileOptions& options) {
    if (!wxFileName::FileExists(path)) {
        SetError(PHOTHECA_ERR_IO, wxString::Format("Unable to stat '%s'", path));
        return false;
    }
    std::unique_ptr<ptImageInfo> record(GetImageInfo(id));
    if (!record) return false;

    // Everything that can fail without changing the catalog comes first: the size,
    // the type and the thumbnail. A file whose size cannot be read is no image, and
    // its entry keeps its old size (never -1 x -1).
    const wxSize size = imImage::GetImageSize(path);
    if (size == wxDefaultSize) {
        SetError(PHOTHECA_ERR_IO, wxString::Format("Unable to open image '%s'", path));
        return false;
    }
    const int imageType = ImageTypeFromName(imImage::GetImageFormat(path));
    wxMemoryOutputStream encoded;
    std::unique_ptr<wxMemoryInputStream> madeThumbnail;
    wxInputStream* thumbnailStream = options.thumbnail;
    if (thumbnailStream == nullptr) {
        // Encoded in memory: nothing of it is left in a folder on any path.
        imImage thumbnail = imImage::LoadScaled(path, GetThumbDimensions());
        if (!thumbnail.Ok() ||
            !thumbnail.SaveFile(encoded, wxString::FromAscii(ImageTypeName(IMAGE_TYPE_JPEG)), 0)) {
            SetError(PHOTHECA_ERR_IO, wxString::Format("Unable to read thumbnail for '%s'", path));
            return false;
        }
        madeThumbnail = std::make_unique<wxMemoryInputStream>(encoded);
        thumbnailStream = madeThumbnail.get();
    }
    wxFFileInputStream imageStream(path);
    if (!imageStream.IsOk()) {
        SetError(PHOTHECA_ERR_IO, wxString::Format("Unable to open image '%s'", path));
        return false;
    }

    // The data is stored under the file's own type together with the record and the
    // thumbnail, so none of them ever disagrees with the others and a failure keeps
    // the old picture.
    record->SetWidth(size.GetWidth());
    record->SetHeight(size.GetHeight());
    record->SetDataSize(static_cast<long>(wxFileName::GetSize(path).GetValue()));
    record->SetImageType(imageType);
    if (options.imageCreated.IsValid()) record->SetImageCreateDate(options.imageCreated);
    if (options.imageModified.IsValid()) record->SetImageModDate(options.imageModified);
    return ReplaceImage(record.get(), &imageStream, thumbnailStream);
}
