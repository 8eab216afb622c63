// sqliteImageInfo: the image record of the SQL storage.
//
// The base record (catalog/image_info.h) keeps the data, the copy-on-write
// sharing and the change flags. This class adds what the SQL storage needs:
// its custom values and category ids are read from the catalog's tables on
// first use, and setters that would change nothing leave the record unchanged,
// so that UpdateImage writes only what really changed (and nothing for a
// record that was only read).
//
// Thread: GUI thread.
//
// Invariants:
//  (1) A text field is stored without trailing white space; setting a text
//      that equals the stored one apart from trailing white space, or a number
//      equal to the stored one, raises no change flag and unshares nothing.
//      Dates always count as a change.
//  (2) Setting a custom value that equals the stored one apart from trailing
//      white space changes nothing; a changed value is stored trimmed; a new
//      one is appended as given.
//  (3) A record whose catalog is not an open SQL catalog, or whose catalog
//      cannot read the lists, gets empty lists.
#ifndef SQLSTORE_SQL_IMAGE_INFO_H
#define SQLSTORE_SQL_IMAGE_INFO_H

#include "catalog/image_info.h"

class sqlitePhotheca;

class sqliteImageInfo : public ptImageInfo {
    wxDECLARE_DYNAMIC_CLASS(sqliteImageInfo);

public:
    // No catalog, default data.
    sqliteImageInfo();
    // Default data bound to the catalog.
    explicit sqliteImageInfo(ptPhotheca* catalog);
    // Every field (see ptPhotheca::CreateImageInfo); the lists are taken over.
    sqliteImageInfo(ptPhotheca* catalog, long id, const wxString& fileName, const wxString& path,
                    const wxString& volume, int imageType, long width, long height, long dataSize,
                    int thumbRotation, const wxDateTime& imageCreated,
                    const wxDateTime& imageModified, const wxDateTime& entryCreated,
                    const wxDateTime& entryModified, CustomValueArray* values,
                    wxArrayLong* categoryIds);
    // Shares the other record's data and catalog.
    sqliteImageInfo(const sqliteImageInfo& other);
    sqliteImageInfo& operator=(const sqliteImageInfo& other);

    bool IsModified() const { return GetChangeFlags() != 0; }
    // True raises all three change flags, false clears them.
    void SetModified(bool modified);
    bool IsInfoModified() const { return (GetChangeFlags() & IMAGE_CHANGED_GENERAL) != 0; }
    bool IsValuesModified() const { return (GetChangeFlags() & IMAGE_CHANGED_VALUES) != 0; }
    bool IsCategoriesModified() const { return (GetChangeFlags() & IMAGE_CHANGED_CATEGORIES) != 0; }

    bool SetCustomValue(long attrId, const wxString& value) override;
    bool SetImageId(long id) override;
    bool SetFilename(const wxString& fileName) override;
    bool SetPath(const wxString& path) override;
    bool SetVolume(const wxString& volume) override;
    bool SetImageType(int imageType) override;
    bool SetWidth(long width) override;
    bool SetHeight(long height) override;
    bool SetDataSize(long dataSize) override;
    bool SetThumbRotation(int rotation) override;

protected:
    CustomValueArray* LoadCustomValues() const override;
    wxArrayLong* LoadCategoryIds() const override;
};

#endif  // SQLSTORE_SQL_IMAGE_INFO_H
