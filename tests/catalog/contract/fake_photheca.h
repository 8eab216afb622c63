// FakePhotheca: an in-memory storage of ptPhotheca for tests.
//
// It implements the whole interface over plain containers, so that the record,
// image-set, query and shared-operation code, and any window code above the catalog,
// can be tested without a database. It runs in one of two modes that mirror the two
// real storages where they legitimately differ:
//
//   FAKE_LOCAL   like the XBase storage: no users; names of fields and categories
//                compared without case; keyword sets; stored images kept as files in
//                "<catalog>_images" beside the catalog file (storage type 1).
//   FAKE_SHARED  like the SQL storage: users, passwords (salted hashes) and
//                permission checks; an image folder (storage type 2); exact names;
//                UpdateImage skips unchanged records;
//                "no thumbnail" is an empty stream; stored images in memory.
//
// In both modes, as in both real storages, DeleteImage removes the entry at once: it
// leaves the count, and no entry is ever marked deleted.
//
// A catalog "file" is a marker file on disk (so Open of a missing file fails as it
// would) plus a store in a process-wide registry keyed by the path, so that Close and
// Open, and several objects on one path, see the same data. DeleteFakePhothecaFiles
// removes both.
//
// Thread: the test thread.
#ifndef TESTS_CATALOG_CONTRACT_FAKE_PHOTHECA_H
#define TESTS_CATALOG_CONTRACT_FAKE_PHOTHECA_H

#include "catalog/image_info.h"
#include "catalog/photheca.h"

#include <memory>
#include <optional>
#include <vector>

enum FakeMode {
    FAKE_LOCAL,
    FAKE_SHARED,
};

struct FakeStore;

class FakePhotheca : public ptPhotheca {
public:
    explicit FakePhotheca(FakeMode mode, WordFilter* filter = nullptr);
    ~FakePhotheca() override;

    FakeMode GetMode() const { return m_mode; }
    // How many times records of this catalog loaded their custom values / category
    // ids from the store (the lazy loading of ptImageInfo).
    int GetValueLoads() const { return m_valueLoads; }
    int GetCategoryLoads() const { return m_categoryLoads; }
    // Makes every following operation that reads an entry's record fail as if the
    // storage could not read it (GetImageInfo gives null), for failure-path tests.
    void SetUnreadable(long id) { m_unreadable = id; }

    bool Open(const wxString& path) override;
    bool Close() override;
    bool Create(const wxString& path) override;
    bool IsReadOnly() override;
    bool IsMultiUser() override;

    bool SupportsUsers() override;
    wxString GetCurrentUser() override;
    int GetCurrentUserPerms() override;
    bool IsLoginRequired() override;
    bool SetLoginRequired(bool required) override;
    bool LoginUser(const wxString& name, const wxString& password) override;
    bool GetUserPerms(const wxString& name, int* perms) override;
    bool SetUserPerms(const wxString& name, int perms) override;
    bool CurrentUserHasPermission(int mask) override;
    bool UserHasPermission(const wxString& name, int mask) override;
    bool AddUser(const wxString& name, const wxString& password) override;
    bool RemoveUser(const wxString& name) override;
    bool GetUsers(wxArrayString& names) override;
    bool CheckUserPassword(const wxString& name, const wxString& password) override;
    bool SetUserPassword(const wxString& name, const wxString& password) override;

    bool SupportsImagePath() override;
    bool SetImagePath(const wxString& path) override;
    wxString GetImagePath() override;

    bool CanPack() override;
    bool Pack(int options) override;
    bool CanRepair() override;
    bool Repair() override;
    bool CanRebuildIndexes() override;
    bool RebuildIndexes() override;
    wxString GetFileName() override;

    long GetImageCount() override;
    int GetThumbWidth() override;
    bool SetThumbWidth(int width) override;
    int GetThumbHeight() override;
    bool SetThumbHeight(int height) override;
    bool GetThumbSize(int& width, int& height) override;
    bool SetThumbSize(int width, int height) override;
    wxSize GetThumbDimensions() override;

    bool AddImage(ptImageInfo* info, wxInputStream* imageData, wxInputStream* thumbnail) override;
    bool DeleteImage(long id, bool removeFiles) override;
    bool UndeleteImage(long id) override;
    bool UpdateImage(ptImageInfo* info) override;
    bool StoreImageData(long id, int imageType, wxInputStream* data) override;
    bool RemoveImageData(long id, int imageType) override;
    bool StoreThumbnail(long id, wxInputStream* data) override;
    wxInputStream* GetImageStream(long id, ptFileLocator* locator) override;
    wxInputStream* GetThumbnailStream(long id) override;
    wxString LocateImageFile(long id, ptFileLocator* locator) override;
    wxString GetThumbnailFileName(long id) override;
    int GetStorageType(long id) override;
    bool HasImageFile(long id) override;
    long GetImageDataSize(long id) override;
    // From the store directly; an unreadable entry (SetUnreadable) has no size.
    void ReadDataSizes(const wxArrayLong& ids,
                       const std::function<bool(size_t, long)>& visit) override;
    long GetThumbnailFileSize(long id) override;
    bool IsRecordDeleted(long position) override;
    bool IsImageDeleted(long id) override;
    ptImageInfo* GetImageByPosition(long position) override;
    ptImageInfo* GetImageInfo(long id) override;
    ptImageInfo* FindImage(const wxString& path) override;
    using ptPhotheca::FindImage;

    ptImageSet* GetAllImages() override;
    ptImageSet* GetNamedImageSet(const wxString& name) override;
    ptImageSet* CreateImageSet(const wxString& word) override;
    ptImageSet* CreateKeywordImageSet(const wxArrayString& words, bool all) override;
    ptImageSet* Query(const QueryConditionList& conditions, bool hideDeleted,
                      wxWindow* progressParent) override;
    bool HasKeyword(long id, const wxString& word) override;

    CustomFieldDefArray* GetCustomFields() override;
    long GetCustomFieldId(const wxString& name) override;
    wxString GetCustomFieldName(long attrId) override;
    int GetCustomFieldType(long attrId) override;
    wxString GetCustomFieldRType(long attrId) override;
    bool DeleteCustomField(long attrId) override;
    long AddCustomField(const wxString& name, const wxString& rtype, int type, int displayOrder,
                        long attrId) override;
    bool UpdateCustomField(long attrId, const wxString& name, const wxString& rtype, int type,
                           int displayOrder) override;
    wxArrayString* GetCustomFieldChoices(long attrId) override;
    bool SetCustomFieldChoices(long attrId, const wxArrayString& values) override;
    bool AddCustomFieldChoice(long attrId, const wxString& value) override;

    CategoryDefArray* GetCategories() override;
    long GetCategoryId(const wxString& name) override;
    wxString GetCategoryName(long catId) override;
    bool UpdateCategory(long catId, const wxString& name) override;
    bool DeleteCategory(long catId) override;
    long AddCategory(const wxString& name, long catId) override;

    wxArrayString GetQueryNames() override;
    SavedQuery* LoadQuery(const wxString& name) override;
    bool SaveQuery(const SavedQuery& query) override;
    bool DeleteQuery(const wxString& name) override;

    ptImageInfo* GetDefaultImageInfo() override;
    bool SetDefaultImageInfo(ptImageInfo* info) override;
    ptImageInfo* CreateImageInfo(long id, const wxString& fileName, const wxString& path,
                                 const wxString& volume, int imageType, long width, long height,
                                 long dataSize, int thumbRotation, const wxDateTime& imageCreated,
                                 const wxDateTime& imageModified, const wxDateTime& entryCreated,
                                 const wxDateTime& entryModified, CustomValueArray* values,
                                 wxArrayLong* categoryIds) override;

    bool IsImageInCategory(long id, long catId) override;
    bool GetCustomValue(long id, long attrId, wxString& value) override;

    bool ReadConfigEntry(const wxString& key, wxString& value,
                         const wxString& defaultValue) override;
    wxString GetConfig(const wxString& key, const wxString& defaultValue) override;
    bool WriteConfig(const wxString& key, const wxString& value) override;
    bool HasConfig(const wxString& key) override;

private:
    friend class FakeImageInfo;

    bool NeedOpen();
    bool Need(int bits);
    bool SameName(const wxString& a, const wxString& b) const;
    struct FakeEntry* Entry(long id);
    wxString ImageFolder() const;
    wxString StoredFileName(long id, int imageType) const;
    void RemoveStoredData(FakeEntry& entry);
    bool KeepData(FakeEntry& entry, int imageType, wxInputStream* data);
    void WriteEntry(FakeEntry& entry, ptImageInfo* info);
    ptImageInfo* MakeRecord(const FakeEntry& entry);
    bool IsAdministrator() const;
    struct FakeUser* FindUser(const wxString& name);

    FakeMode m_mode;
    wxString m_path;
    std::shared_ptr<FakeStore> m_store;
    wxString m_user;
    int m_perms = 0;
    long m_unreadable = -1;
    mutable int m_valueLoads = 0;
    mutable int m_categoryLoads = 0;
};

// Removes the marker file, the stored-image folder and the registry store of the
// closed fake catalog at `path`.
bool DeleteFakePhothecaFiles(const wxString& path);

#endif  // TESTS_CATALOG_CONTRACT_FAKE_PHOTHECA_H
