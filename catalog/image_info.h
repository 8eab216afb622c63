// ptImageInfo: one image entry of a catalog as the rest of the program sees it.
//
// A record holds the eleven stored general fields, the thumbnail rotation, the
// entry's custom values and category ids, and a plain pointer to the catalog it came
// from. Records are made by the catalog (GetImageInfo, FindImage, GetImageByPosition,
// GetDefaultImageInfo, CreateImageInfo) and by image sets, changed through their
// setters and written back with Update (or the catalog's UpdateImage/AddImage);
// nothing is written by itself. The grid reads and writes cells through
// GetFieldText/SetFieldText by catalog field index (catalog/vocabulary.h).
//
// The base class keeps the record data and implements every getter and setter, the
// copy-on-write sharing, the text conversion and the forwarding to the catalog. A
// storage's record class (xbImageInfo, sqliteImageInfo) derives from it and
// overrides LoadCustomValues/LoadCategoryIds to read its own tables, and may
// override setters (the SQL record trims texts and skips writes that change
// nothing).
//
// Thread: GUI thread.
//
// Invariants:
//  (1) Copies (copy construction, assignment) share one ptImageInfoData and the
//      catalog pointer. Every operation that changes the data first makes it the
//      record's own (a deep copy when shared: strings, numbers, dates and each loaded
//      list element by element; a list not loaded stays not loaded). Reading never
//      copies.
//  (2) A null list means "not loaded yet". The first operation that needs it loads
//      it (LoadCustomValues/LoadCategoryIds) into the shared data without unsharing,
//      since every sharer lacks it alike. A record whose lists were given never asks
//      the catalog. A record without a catalog loads empty lists.
//  (3) Every change raises the matching change flag (general fields, custom values,
//      categories); storages that write only changes read and clear them.
//  (4) The image id of a record bound to a catalog is only set by the catalog
//      (SetImageId in AddImage, SetDefaultImageInfo); SetFieldText(FIELD_ID, ...) is
//      refused for it, so a grid edit cannot make an update overwrite another entry.
#ifndef CATALOG_IMAGE_INFO_H
#define CATALOG_IMAGE_INFO_H

#include "catalog/definitions.h"

#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

class ptPhotheca;

// Change flags of the record data (invariant 3).
constexpr int IMAGE_CHANGED_GENERAL = 0x1;
constexpr int IMAGE_CHANGED_VALUES = 0x2;
constexpr int IMAGE_CHANGED_CATEGORIES = 0x4;

// The shared record data. A new one has id 0, empty texts, invalid dates, both lists
// not loaded, numbers and rotation 0, no change flags.
class ptImageInfoData : public wxObjectRefData {
public:
    ptImageInfoData() = default;
    // Deep copy (lists element by element, null stays null).
    ptImageInfoData(const ptImageInfoData& other);
    ptImageInfoData& operator=(const ptImageInfoData&) = delete;
    ~ptImageInfoData() override;

    long m_imageId = 0;
    wxString m_fileName;
    wxString m_path;
    wxString m_volume;
    int m_imageType = 0;
    long m_width = 0;
    long m_height = 0;
    long m_dataSize = 0;
    wxDateTime m_imageCreateDate;
    wxDateTime m_imageModDate;
    wxDateTime m_entryCreateDate;
    wxDateTime m_entryModDate;
    CustomValueArray* m_customValues = nullptr;  // owned; null: not loaded
    wxArrayLong* m_categoryIds = nullptr;        // owned; null: not loaded
    int m_thumbRotation = 0;
    int m_changed = 0;
};

class ptImageInfo : public wxObject {
    wxDECLARE_ABSTRACT_CLASS(ptImageInfo);

public:
    // No catalog, empty data.
    ptImageInfo();
    // Empty data bound to `catalog` (not owned).
    explicit ptImageInfo(ptPhotheca* catalog);
    // Shares the data and the catalog (invariant 1).
    ptImageInfo(const ptImageInfo& other);
    ptImageInfo& operator=(const ptImageInfo& other);
    // Every field. Each date equal to StartupDateTime() becomes the current local
    // time. `values` and `categoryIds` are taken over; null: loaded on first use.
    ptImageInfo(ptPhotheca* catalog, long id, const wxString& fileName, const wxString& path,
                const wxString& volume, int imageType, long width, long height, long dataSize,
                int thumbRotation, const wxDateTime& imageCreated, const wxDateTime& imageModified,
                const wxDateTime& entryCreated, const wxDateTime& entryModified,
                CustomValueArray* values, wxArrayLong* categoryIds);
    ~ptImageInfo() override;

    // Unshares, then: catalog null, image id 0, file name, path and volume empty,
    // width, height and data size 0, both lists deleted and not loaded. Image type,
    // rotation and the four dates keep their values.
    virtual void Clear();
    virtual ptPhotheca* GetPhotheca() const;
    virtual void SetPhotheca(ptPhotheca* catalog);

    // ---- Custom values (loaded on first use) ----

    // True and `value` when the record has a value for `attrId`; else false, `value`
    // untouched.
    virtual bool GetCustomValue(long attrId, wxString& value) const;
    // The record's own list (not a copy); read it, change it through the setters.
    virtual const CustomValueArray* GetCustomValues() const;
    // Replaces the value of `attrId` or appends a new one; true.
    virtual bool SetCustomValue(long attrId, const wxString& value);
    // False when absent; else removes it, true.
    virtual bool RemoveCustomValue(long attrId);
    // Deletes the record's list and keeps `values` (taken over; null: loaded again on
    // next use); true.
    virtual bool SetCustomValues(CustomValueArray* values);
    bool ClearCustomValues(CustomValueArray* values) { return SetCustomValues(values); }

    // ---- Categories (loaded on first use) ----

    virtual bool IsInCategory(long catId) const;
    // The record's own list of category ids (not a copy).
    virtual const wxArrayLong* GetCategories() const;
    // False when already present (nothing changes, nothing unshared); else appends.
    virtual bool AddCategory(long catId);
    // False when absent; else removes it.
    virtual bool RemoveCategory(long catId);
    // Deletes the record's list and keeps `catIds` (taken over; null: reload); true.
    virtual bool SetCategories(wxArrayLong* catIds);
    bool ClearCategories(wxArrayLong* catIds) { return SetCategories(catIds); }

    // ---- General fields: each getter, then its setter (unshares; true) ----

    virtual long GetImageId() const;
    virtual bool SetImageId(long id);
    virtual wxString GetFilename() const;
    virtual bool SetFilename(const wxString& fileName);
    virtual wxString GetPath() const;
    virtual bool SetPath(const wxString& path);
    virtual wxString GetVolume() const;
    virtual bool SetVolume(const wxString& volume);
    virtual int GetImageType() const;
    virtual bool SetImageType(int imageType);
    virtual long GetWidth() const;
    virtual bool SetWidth(long width);
    virtual long GetHeight() const;
    virtual bool SetHeight(long height);
    virtual long GetDataSize() const;
    virtual bool SetDataSize(long dataSize);
    virtual int GetThumbRotation() const;
    virtual bool SetThumbRotation(int rotation);
    virtual wxDateTime GetImageCreateDate() const;
    virtual bool SetImageCreateDate(const wxDateTime& date);
    virtual wxDateTime GetImageModDate() const;
    virtual bool SetImageModDate(const wxDateTime& date);
    virtual wxDateTime GetEntryCreateDate() const;
    virtual bool SetEntryCreateDate(const wxDateTime& date);
    virtual wxDateTime GetEntryModDate() const;
    virtual bool SetEntryModDate(const wxDateTime& date);

    // ---- Forwarding to the catalog (REQUIRES: a catalog; false/null without) ----

    // The catalog's UpdateImage(this).
    virtual bool Update();
    // The catalog's StoreImageData(image id, image type, data).
    virtual bool StoreImageData(wxInputStream* data);
    // The catalog's StoreThumbnail(image id, data).
    virtual bool StoreThumbnail(wxInputStream* data);
    // The catalog's GetImageStream(image id, no locator); new stream or null.
    virtual wxInputStream* GetImageStream();
    // The catalog's GetThumbnailStream(image id); new stream or null.
    virtual wxInputStream* GetThumbnailStream();

    // ---- Fields as text, by catalog field index ----

    // 0 "%010ld"; 1-3 as stored; 4 the type's name (empty for none); 5-7 "%ld"; 8-11
    // "%Y-%m-%d %H:%M:%S" local time (empty for no date); 12 the catalog's
    // LocateImageFile without a locator when HasImageFile, else empty; 13 the
    // StorageTypeName of GetStorageType. 1000 + attribute id: false (text untouched)
    // when the record has no value; date, time and date-time fields read the stored
    // "%Y%m%d%H%M%S" and give "%Y-%m-%d", "%H:%M:%S", "%Y-%m-%d %H:%M:%S" (an empty
    // stored value gives empty text, an unreadable one is given unchanged); other
    // types the value unchanged. Indexes 14-999 and negative: empty text, false.
    // Fields 12, 13 and custom types need the catalog; without one they give empty
    // text (12, 13) or the value unchanged (custom).
    virtual bool GetFieldText(int index, wxString& text) const;
    // 0: the image id read as a decimal number, refused (false) when the record is
    // bound to a catalog; 1-3 unchanged; 4 ImageTypeFromName; 5-7 decimal (leading
    // digits, none gives 0); 8-11 "%Y-%m-%d %H:%M:%S" (empty text: no date; text that
    // does not read: no date and false); 12, 13, 14-999, negative: false, nothing
    // changes. 1000 + attribute id: date, time and date-time fields read the text as
    // "%Y-%m-%d" (time 00:00:00), "%H:%M:%S" (today's date), "%Y-%m-%d %H:%M:%S" and
    // store "%Y%m%d%H%M%S"; blank text stores an empty value; text that does not read
    // changes nothing and gives false. Other types store the text unchanged.
    virtual bool SetFieldText(int index, const wxString& text);

    // ---- Change flags (invariant 3) ----

    int GetChangeFlags() const;
    void ClearChangeFlags();
    // Whether this record currently shares its data with another (for tests and
    // diagnostics).
    bool IsShared() const;

protected:
    // The entry's custom values, read from the storage; a new list (never null).
    // Base: for each field of the catalog's GetCustomFields, the catalog's
    // GetCustomValue of this record's image id; an empty list without a catalog.
    virtual CustomValueArray* LoadCustomValues() const;
    // The entry's category ids; a new list (never null). Base: each category of the
    // catalog's GetCategories for which IsImageInCategory holds; empty without one.
    virtual wxArrayLong* LoadCategoryIds() const;

    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

    // The data for reading. Never null.
    const ptImageInfoData& Data() const;
    // The data made exclusive for a change, with `changeFlag` raised.
    ptImageInfoData& Own(int changeFlag);
    // The loaded lists (loading them when null; invariant 2).
    CustomValueArray& Values() const;
    wxArrayLong& CategoryIds() const;

private:
    ptPhotheca* m_catalog = nullptr;
};

#endif  // CATALOG_IMAGE_INFO_H
