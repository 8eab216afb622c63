// sqlitePhotheca: the SQL storage of the catalog interface, one SQLite 3
// database file (".phx") per Photheca. The file format is written down in
// sqlstore/sql_catalog_format.h.
//
// What it owns: the one connection (SqlDatabase) with its transaction nesting,
// the login state (current user and permission bits), the thumbnail size and
// format version read at open, the counter that names the temporary result
// tables of queries, and the list of image sets made over that connection.
//
// Thread: GUI thread only. Several programs may share one file: the engine
// locks the file for each write, and statements wait up to 100 seconds
// (sqlformat::kBusyTimeoutMs) for another program's lock. Stored image data
// are encoded on short-lived helper threads, each over its own copy of one
// block; the caller's stream is read on the calling thread only.
//
// Lifecycle:
//
//     closed --Open/Create ok--> open --LoginUser ok--> logged in
//       ^  (file name kept)        |   (login required:  (bits of the user)
//       |                          |    bits 0 until a login succeeds)
//       +------Close/destructor----+-----------------------+
//
//  Close rolls back an open transaction, detaches every image set still alive
//  (a detached set answers from its ids and runs no statement), and sets the
//  permission bits to 0; the file name and the current user's name stay.
//
// Every value reaches SQL as a bound value; statement texts hold only the
// program's table and column names and numbers. Each change of several
// statements runs in one nested transaction (sql_database.h): the outermost
// level commits, an inner failure rolls back its own part.
//
// Invariants:
//  (1) Open never creates a file: a missing path fails with
//      PHOTHECA_ERR_FILE_OPEN and leaves no file behind. A setting of the
//      catalog's own (format version, thumbnail size, login requirement) that
//      cannot be read fails the open with PHOTHECA_ERR_FILE_OPEN and the
//      engine's text: a damaged file never opens without its login.
//  (2) Every operation guarded by a permission checks the current bits first
//      and, when a bit is missing, changes nothing.
//  (3) No operation returns, logs or stores a password; the user table holds
//      Argon2id hashes (sqlstore/password_hash.h).
//  (4) An image set never runs a statement on a connection other than the one
//      it was made on.
//  (5) Files of an entry are removed only after the change that drops the
//      entry is committed; stored image data is replaced only after the new
//      data was written whole, and a file swapped into the image folder by a
//      change that is rolled back (or whose commit fails) is swapped back.
//  (6) The image folder's files of the catalog's name are this Photheca's
//      when the folder's owner mark (".<name>.owner") names it: the mark holds
//      the catalog's own folder token (setting "SYS_FolderOwner"), written when
//      the folder is chosen, and on the first open or write of a folder chosen
//      by an earlier version that left no mark. In such a folder the picture of
//      an entry of storage type 2 is its own whatever its size, and a file at a
//      stored name that no entry's record names (what a kill left) is replaced
//      or removed. A folder marked by another Photheca (of the same name) is
//      never written into, and one without a mark that holds files of the
//      catalog's name no entry names is never taken. The mark also names the
//      catalog file that owns the folder: a catalog of the same token opened
//      from another file while that one is still there with the token (a copy
//      of the file) reads the folder's pictures but never writes, replaces or
//      removes one; a catalog whose recorded owner is gone (the file moved or
//      renamed), or whose mark names none (an earlier version's), records
//      itself at its first open or write that can write the mark.
//  (7) Every change of the image folder is named in the folder's journal
//      (".<name>.journal") before it is made: the files swapped in (each with
//      the name its old picture waits under) and the files to remove once the
//      change commits, with the number of the change, which the transaction
//      writes as the setting "SYS_FolderChange". The next open (and the next
//      change) settles a journal left by a kill: a change whose number the
//      database holds (committed) loses its old pictures and removed files, one
//      whose number it does not hold (rolled back) gets its old pictures back
//      and loses the files it put in. Nothing else of the folder is touched; a
//      journal or mark that cannot be read stops the open with the error, and
//      so does a journal that carries another catalog's folder token (one
//      written by an earlier version carries none and is settled). An open
//      that cannot write the catalog or the folder settles nothing: it leaves
//      the journal for the next writing open and reads each picture as its
//      committed record names it (the old picture kept aside under ".old"
//      while the change that replaced it is not committed).
#ifndef SQLSTORE_SQL_PHOTHECA_H
#define SQLSTORE_SQL_PHOTHECA_H

#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "sqlstore/sql_database.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class sqliteImageInfo;
class sqliteImageSet;

class sqlitePhotheca : public ptPhotheca {
    wxDECLARE_DYNAMIC_CLASS(sqlitePhotheca);

public:
    sqlitePhotheca();
    explicit sqlitePhotheca(WordFilter* filter);
    ~sqlitePhotheca() override;

    // The password that Create gives the user "Administrator" (empty unless the
    // program's setting says otherwise; the login requirement cannot be switched
    // on while it is empty). Call before Create.
    void SetInitialAdministratorPassword(const wxString& password);

    // ---- Transactions ----
    bool BeginTransaction() override;
    bool CommitTransaction() override;
    bool RollbackTransaction() override;

    // ---- Opening and state ----

    // Fails with PHOTHECA_ERR_FILE_OPEN and "Unable to open " + path (and a reason
    // after a colon) for a missing file, a file that is no SQLite 3 database, a
    // file written by SQLite 2, an SQLite file without the Photheca tables, and
    // "Unrecognized version" for a format above 3. A version-1 file is upgraded.
    bool Open(const wxString& path) override;
    bool Close() override;
    // Replaces any file at the path (journal files included).
    bool Create(const wxString& path) override;
    bool IsReadOnly() override;
    bool IsMultiUser() override;

    // ---- Users and login ----
    bool SupportsUsers() override;
    wxString GetCurrentUser() override;
    int GetCurrentUserPerms() override;
    bool IsLoginRequired() override;
    // (admin) Refuses to switch the requirement on while the Administrator's
    // password is empty (PHOTHECA_ERR_PERMISSION).
    bool SetLoginRequired(bool required) override;
    bool LoginUser(const wxString& name, const wxString& password) override;
    bool GetUserPerms(const wxString& name, int* perms) override;
    bool SetUserPerms(const wxString& name, int perms) override;
    bool CurrentUserHasPermission(int mask) override;
    // True when the user holds every bit of the mask.
    bool UserHasPermission(const wxString& name, int mask) override;
    // (admin) Refuses a name equal to an existing one without regard to case
    // (PHOTHECA_ERR_INVALID_USER).
    bool AddUser(const wxString& name, const wxString& password) override;
    // (admin) Removes the one user of that name (no pattern: names compare as
    // everywhere, without regard to case) and its own settings, in one
    // transaction; a missing user is PHOTHECA_ERR_INVALID_USER.
    bool RemoveUser(const wxString& name) override;
    bool GetUsers(wxArrayString& names) override;
    bool CheckUserPassword(const wxString& name, const wxString& password) override;
    bool SetUserPassword(const wxString& name, const wxString& password) override;

    // ---- Image folder ----
    bool SupportsImagePath() override;
    // (admin) The folder must be absolute and exist and not be another
    // Photheca's (ForeignStoredFile); it is then marked as this catalog's
    // (invariant 6). Empty removes the folder.
    bool SetImagePath(const wxString& path) override;
    wxString ForeignStoredFile(const wxString& folder) override;
    // The stored folder when it is absolute and exists, else empty.
    wxString GetImagePath() override;

    // ---- Maintenance ----
    bool CanPack() override;
    // Vacuums the file; refused inside a transaction.
    bool Pack(int options) override;
    bool CanRepair() override;
    bool Repair() override;
    bool CanRebuildIndexes() override;
    bool RebuildIndexes() override;
    wxString GetFileName() override;

    // ---- Count and thumbnail size ----
    long GetImageCount() override;
    int GetThumbWidth() override;
    bool SetThumbWidth(int width) override;
    int GetThumbHeight() override;
    bool SetThumbHeight(int height) override;
    bool GetThumbSize(int& width, int& height) override;
    bool SetThumbSize(int width, int height) override;
    wxSize GetThumbDimensions() override;

    // ---- Image entries ----
    bool AddImage(ptImageInfo* info, wxInputStream* imageData, wxInputStream* thumbnail) override;
    // Blocks of kBlockBytes raw bytes, encoded as WriteDataBlocks encodes them;
    // null with an image folder set (the data go to a file there).
    ptImageDataEncoder GetImageDataEncoder() override;
    bool AddEncodedImage(ptImageInfo* info, ptEncodedImageData* data,
                         wxInputStream* thumbnail) override;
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
    // One statement per few hundred distinct ids, the ids bound to its placeholders.
    void ReadDataSizes(const wxArrayLong& ids,
                       const std::function<bool(size_t, long)>& visit) override;
    long GetThumbnailFileSize(long id) override;
    bool IsRecordDeleted(long position) override;
    bool IsImageDeleted(long id) override;
    ptImageInfo* GetImageByPosition(long position) override;
    ptImageInfo* GetImageInfo(long id) override;
    ptImageInfo* FindImage(const wxString& path) override;
    using ptPhotheca::FindImage;

    // ---- Image sets and keywords ----
    ptImageSet* GetAllImages() override;
    ptImageSet* GetNamedImageSet(const wxString& name) override;
    ptImageSet* CreateImageSet(const wxString& word) override;
    ptImageSet* CreateKeywordImageSet(const wxArrayString& words, bool all) override;
    ptImageSet* Query(const QueryConditionList& conditions, bool hideDeleted,
                      wxWindow* progressParent) override;
    bool HasKeyword(long id, const wxString& word) override;

    // ---- Custom fields, categories, saved queries ----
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

    // ---- Record factory ----
    ptImageInfo* CreateImageInfo(long id, const wxString& fileName, const wxString& path,
                                 const wxString& volume, int imageType, long width, long height,
                                 long dataSize, int thumbRotation, const wxDateTime& imageCreated,
                                 const wxDateTime& imageModified, const wxDateTime& entryCreated,
                                 const wxDateTime& entryModified, CustomValueArray* values,
                                 wxArrayLong* categoryIds) override;

    // ---- Membership, values, settings ----
    bool IsImageInCategory(long id, long catId) override;
    bool GetCustomValue(long id, long attrId, wxString& value) override;
    bool ReadConfigEntry(const wxString& key, wxString& value,
                         const wxString& defaultValue) override;
    wxString GetConfig(const wxString& key, const wxString& defaultValue) override;
    bool WriteConfig(const wxString& key, const wxString& value) override;
    bool HasConfig(const wxString& key) override;

    // ---- For the SQL record, the SQL image set and tests ----

    // The entry's stored custom values (of defined fields) and category ids; a new
    // list, or null with the error state set when the statement fails.
    CustomValueArray* LoadCustomValues(long id);
    wxArrayLong* LoadCategoryIds(long id);
    // The format version read by Open (3 after Create or an upgrade).
    int GetFormatVersion() const { return m_version; }
    // The catalog-owned file of an entry in the image folder, empty without one.
    wxString GetStoredFileName(long id, int imageType);
    SqlDatabase& Database() { return m_db; }
    // The select of the ids of a query (the ids of its set); `values`
    // receives what its numbered placeholders (?1, ?2, ...) stand for.
    // REQUIRES: conditions not empty.
    std::string QuerySelect(const QueryConditionList& conditions, std::vector<SqlValue>* values);
    void RegisterImageSet(sqliteImageSet* set);
    void UnregisterImageSet(sqliteImageSet* set);

private:
    void ResetState();
    void ReportDbError(int rc);
    bool CheckPermission(int mask);
    // Sets PHOTHECA_ERR_DATABASE with a text naming what is missing; false.
    bool Missing(const wxString& what);
    bool CheckOpen();
    bool FailOpen(const wxString& reason);
    // The connection's settings after it opened: the busy timeout, temporary data in
    // memory.
    void ConfigureConnection();
    bool UpgradeFromVersion1();
    bool AddDefaultEntries();
    bool IsAdministrator(const wxString& name) const;

    // Settings rows (sql_catalog_format.h): prefix + key as the stored key.
    bool ReadConfigRow(const wxString& prefix, const wxString& key, wxString& value,
                       const wxString& defaultValue);
    bool WriteConfigRow(const wxString& prefix, const wxString& key, const wxString& value);
    bool HasConfigRow(const wxString& prefix, const wxString& key);
    wxString GetSysConfig(const wxString& name, const wxString& defaultValue);
    // The catalog's own setting `name` for Open: true with its value (empty when there
    // is no such row), false with the database error set when it cannot be read.
    bool ReadOpenSetting(const char* name, wxString& value);
    bool WriteSysConfig(const wxString& name, const wxString& value);
    // The stored key prefix of the current user's own settings.
    wxString OwnConfigPrefix() const;
    bool UseOwnConfigRow(const wxString& key);
    bool StorePassword(long userId, const wxString& password);
    // Users (sql_users.cpp). FindUsers gives the users whose name equals `name`
    // without regard to case and trailing white space, with the database's code in
    // *rc. LookUpUser gives the one user of that name; kFailed with the database error
    // reported, kMissing when no user (or more than one) has it.
    struct UserRow;
    enum class UserLookup { kFound, kMissing, kFailed };
    std::vector<UserRow> FindUsers(const wxString& name, int* rc);
    UserLookup LookUpUser(const wxString& name, UserRow* user);

    // Custom-field definitions (sql_definitions.cpp). The definitions as the
    // attr table holds them, read again only when they may have changed: after
    // this connection changed a field or rolled a level back, and after another
    // connection committed any change (the engine's data_version). Null with
    // the error state set when they cannot be read.
    const CustomFieldDefArray* CustomFieldDefs();
    const CustomFieldDef* FindCustomFieldDef(long attrId);
    void ForgetCustomFieldDefs() { m_fieldDefs.reset(); }

    // Entries (sql_entries.cpp).
    void FillImageInfo(const SqlRowMap& row, sqliteImageInfo* info);
    ptImageInfo* ReadOneImage(const char* sql, const std::vector<SqlValue>& values);
    int StoreCustomValues(long id, const CustomValueArray* values, wxArrayString* keywords);
    // AddImage's rows: the entry, its values and categories, then its image
    // data through `storeData` (when given; true or the error state set),
    // the thumbnail and the keywords, in one transaction.
    bool AddImageRows(ptImageInfo* info, const std::function<bool(long id)>& storeData,
                      wxInputStream* thumbnail);
    int StoreCategories(long id, const wxArrayLong* ids);
    int InsertKeywords(long id, const wxArrayString& keywords);
    void KeywordsOf(const CustomValueArray* values, const CustomFieldDefArray& fields,
                    wxArrayString* keywords);

    // Image data (sql_image_data.cpp). WriteDataBlocks answers a layer code, or
    // one of these two when the failure is not the database's.
    static constexpr int kBlockNoMemory = -1;
    static constexpr int kBlockReadError = -2;
    // `written`, when given, receives the number of raw bytes stored.
    int WriteDataBlocks(long id, const char* letter, wxInputStream* stream,
                        long long* written = nullptr);
    // Inserts one encoded block row; the text is handed over without a copy.
    int InsertBlock(long id, const char* letter, int block, std::string&& text);
    // The entry's image data replaced by encoded blocks (taken), with their
    // data size, in one transaction; a layer code.
    int StoreEncodedData(long id, ptEncodedImageData* data);
    // Sets the error of a failed block write; false.
    bool ReportBlockWrite(int rc, const wxString& what, long id);
    // `expectedBytes` >= 0: the entry's data size; a series whose bytes
    // add up to another total is reported damaged.
    int ReadDataBlocks(long id, const char* letter, wxOutputStream* stream,
                       long long expectedBytes = -1);
    wxInputStream* ReadBlocksToTempFile(long id, const char* letter);
    // The entry's picture in the image folder: the stored name of its type when
    // the entry is of storage type 2 and the file is there; empty otherwise.
    wxString OwnStoredFile(long id);
    // Removes the files now when no transaction is open, else once the
    // outermost level commits (and never when it is rolled back).
    void RemoveWhenCommitted(const std::vector<wxString>& files);
    // RemoveWhenCommitted with the files of the image folder named in its
    // journal first (invariant 7); false with the error set when the journal
    // cannot be written. REQUIRES: a transaction open.
    bool RemoveFolderFilesWhenCommitted(const std::vector<wxString>& files);
    // A file put at `target` in the image folder by a change not committed
    // yet, the file it replaced kept at `backup` (empty: nothing was there).
    struct SwappedFile {
        wxString target;
        wxString backup;
    };
    // Puts back the files that the swaps from `from` on replaced, last first.
    void UndoSwaps(size_t from);

    // The image folder's owner mark and journal (invariants 6 and 7).
    // kOurs: the mark names this catalog's token and file. kToRecord: its
    // token, but no owner file that is still there (see invariant 6): ours,
    // once the mark is rewritten. kCopy: its token, owned by another file of
    // it (m_folderOwner) that is still there.
    enum class FolderClaim { kOurs, kToRecord, kCopy, kUnmarked, kOthers, kUnreadable };
    wxString FolderMarkFile(const wxString& folder) const;
    wxString FolderJournalFile(const wxString& folder) const;
    FolderClaim ReadFolderClaim(const wxString& folder);
    // Writes the mark naming this catalog (and its token, when it has none yet).
    bool ClaimFolder(const wxString& folder);
    // True when the folder is this catalog's, marking it when it has no mark
    // or names no owner that is still there; false with the error set
    // (another Photheca's, the folder of the file this one is a copy of, a
    // mark that cannot be read or written).
    bool TakeFolder(const wxString& folder);
    // True with the error set when the folder is that of the file this
    // catalog is a copy of (its writes there are refused).
    bool RefusesCopyWrite(const wxString& folder);
    // The journal left in the folder, parsed (see sql_image_data.cpp); false
    // with the error set when it cannot be read or another catalog wrote it.
    struct JournalItem {
        bool swap;
        wxString target, backup;
    };
    bool ReadFolderJournal(const wxString& folder, long* change, std::vector<JournalItem>* items);
    // An open that cannot write: the journal is left, and the pictures that
    // its uncommitted change swapped out are read where they wait.
    bool HoldBackFolderJournal(const wxString& folder);
    // The file to read for the stored picture `file`: its old picture while a
    // change left unsettled by a read-only open has it aside, else `file`.
    wxString ReadablePicture(const wxString& file) const;
    // Writes the journal of the open transaction in `folder`: the pending swaps
    // and removals of the folder with `swap` (when given) added. The first one
    // of a transaction settles a journal left behind and numbers the change;
    // one transaction changes one folder.
    bool WriteFolderJournal(const wxString& folder, const SwappedFile* swap);
    // Does what a journal left in the image folder names (see invariant 7) and
    // removes it; false with the error set when it cannot be read or done.
    bool SettleFolderJournal(const wxString& folder);
    // Removes the open transaction's journal: its change ended.
    void EndFolderJournal();
    // The image folder at Open: marked when unmarked, its journal settled.
    bool OpenImageFolder();

    // Queries (sql_queries.cpp).
    wxString NextTempTable();
    // Runs `select` (ids of entries) and returns a new set over its ids named
    // `table`; null with the error state set when the statement fails.
    ptImageSet* RunResultSelect(const wxString& table, const std::string& select,
                                const std::vector<SqlValue>& values);
    void DetachImageSets();

    SqlDatabase m_db;
    bool m_open = false;
    wxString m_fileName;
    wxString m_currentUser;
    int m_perms = 0;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    int m_version = 0;
    int m_tempCounter = 0;
    wxString m_initialAdminPassword;
    std::set<sqliteImageSet*> m_sets;
    // CustomFieldDefs(): the definitions, and the data_version and rollback
    // count they were read at.
    std::unique_ptr<CustomFieldDefArray> m_fieldDefs;
    std::string m_fieldDefsVersion;
    long m_fieldDefsRollbacks = -1;
    std::vector<wxString> m_pendingRemovals;
    std::vector<SwappedFile> m_pendingSwaps;
    // Lengths of m_pendingRemovals and m_pendingSwaps when each open
    // BeginTransaction level began, so that rolling a level back forgets the
    // removals its undone changes queued and swaps back their files.
    struct FileMarks {
        size_t removals;
        size_t swaps;
    };
    std::vector<FileMarks> m_removalMarks;
    // The image folder and change number that the open transaction's journal
    // names (0 while it has none), and the transaction level that holds the
    // number's write: rolling that level back ends the journal.
    wxString m_journalFolder;
    long m_journalChange = 0;
    int m_journalDepth = 0;
    // The owner file of the folder last read as kCopy.
    wxString m_folderOwner;
    // Stored picture -> its old picture kept aside, while a journal that this
    // open could not settle names an uncommitted swap of it.
    std::unordered_map<std::string, wxString> m_heldBack;
};

// Deletes a closed SQL Photheca's database file and its "-journal", "-wal" and
// "-shm" files. True, whether or not there was anything to delete. Every one of them
// that existed and could not be removed is added to `notRemoved` when given.
bool DeleteSqlitePhothecaFiles(const wxString& path, wxArrayString* notRemoved = nullptr);

#endif  // SQLSTORE_SQL_PHOTHECA_H
