// sqliteImageInfo: loading on first use and setters that skip non-changes.
#include "sqlstore/sql_image_info.h"

#include "foundation/text_utils.h"
#include "sqlstore/sql_photheca.h"

wxIMPLEMENT_DYNAMIC_CLASS(sqliteImageInfo, ptImageInfo);

sqliteImageInfo::sqliteImageInfo() = default;

sqliteImageInfo::sqliteImageInfo(ptPhotheca* catalog) : ptImageInfo(catalog) {}

sqliteImageInfo::sqliteImageInfo(ptPhotheca* catalog, long id, const wxString& fileName,
                                 const wxString& path, const wxString& volume, int imageType,
                                 long width, long height, long dataSize, int thumbRotation,
                                 const wxDateTime& imageCreated, const wxDateTime& imageModified,
                                 const wxDateTime& entryCreated, const wxDateTime& entryModified,
                                 CustomValueArray* values, wxArrayLong* categoryIds)
    : ptImageInfo(catalog, id, fileName, path, volume, imageType, width, height, dataSize,
                  thumbRotation, imageCreated, imageModified, entryCreated, entryModified, values,
                  categoryIds) {}

sqliteImageInfo::sqliteImageInfo(const sqliteImageInfo& other) = default;
sqliteImageInfo& sqliteImageInfo::operator=(const sqliteImageInfo& other) = default;

void sqliteImageInfo::SetModified(bool modified) {
    if (modified)
        Own(IMAGE_CHANGED_GENERAL | IMAGE_CHANGED_VALUES | IMAGE_CHANGED_CATEGORIES);
    else
        ClearChangeFlags();
}

bool sqliteImageInfo::SetCustomValue(long attrId, const wxString& value) {
    const CustomValueArray* values = GetCustomValues();
    for (size_t i = 0; i < values->GetCount(); ++i) {
        if (values->Item(i).GetId() != attrId) continue;
        if (kvTrimRight(values->Item(i).GetValue()) == kvTrimRight(value)) return true;
        return ptImageInfo::SetCustomValue(attrId, kvTrimRight(value));
    }
    return ptImageInfo::SetCustomValue(attrId, value);
}

bool sqliteImageInfo::SetImageId(long id) {
    return id == GetImageId() || ptImageInfo::SetImageId(id);
}

bool sqliteImageInfo::SetFilename(const wxString& fileName) {
    return kvTrimRight(fileName) == kvTrimRight(GetFilename()) ||
           ptImageInfo::SetFilename(kvTrimRight(fileName));
}

bool sqliteImageInfo::SetPath(const wxString& path) {
    return kvTrimRight(path) == kvTrimRight(GetPath()) || ptImageInfo::SetPath(kvTrimRight(path));
}

bool sqliteImageInfo::SetVolume(const wxString& volume) {
    return kvTrimRight(volume) == kvTrimRight(GetVolume()) ||
           ptImageInfo::SetVolume(kvTrimRight(volume));
}

bool sqliteImageInfo::SetImageType(int imageType) {
    return imageType == GetImageType() || ptImageInfo::SetImageType(imageType);
}

bool sqliteImageInfo::SetWidth(long width) {
    return width == GetWidth() || ptImageInfo::SetWidth(width);
}

bool sqliteImageInfo::SetHeight(long height) {
    return height == GetHeight() || ptImageInfo::SetHeight(height);
}

bool sqliteImageInfo::SetDataSize(long dataSize) {
    return dataSize == GetDataSize() || ptImageInfo::SetDataSize(dataSize);
}

bool sqliteImageInfo::SetThumbRotation(int rotation) {
    return rotation == GetThumbRotation() || ptImageInfo::SetThumbRotation(rotation);
}

CustomValueArray* sqliteImageInfo::LoadCustomValues() const {
    auto* catalog = dynamic_cast<sqlitePhotheca*>(GetPhotheca());
    CustomValueArray* values =
        catalog != nullptr ? catalog->LoadCustomValues(GetImageId()) : nullptr;
    return values != nullptr ? values : new CustomValueArray;
}

wxArrayLong* sqliteImageInfo::LoadCategoryIds() const {
    auto* catalog = dynamic_cast<sqlitePhotheca*>(GetPhotheca());
    wxArrayLong* ids = catalog != nullptr ? catalog->LoadCategoryIds(GetImageId()) : nullptr;
    return ids != nullptr ? ids : new wxArrayLong;
}
