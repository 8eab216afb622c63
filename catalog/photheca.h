// ptPhotheca: the abstract catalog. One object stands for one open Photheca.
//
// Every other part of the program reaches a catalog's data only through these virtual
// operations; it never names a storage class except to create one. Two storages
// implement the interface: xbPhotheca (XBase tables, catalog/) and sqlitePhotheca
// (SQLite, sqlstore/). The contract suite in tests/catalog/contract/ checks every
// statement below that a caller may rely on, against every storage.
//
// Thread: GUI thread only; the object has no locks of its own. Re-entry comes only
// from progress dialogs that let the event loop run during batch work.
//
// Conventions every operation follows:
//  - Nothing throws. Failure is a false, null, -1 or empty result together with the
//    error state (GetLastError/GetLastErrorText), set by SetError with a code of
//    PhothecaError (catalog/vocabulary.h) and a message that names the file, entry or
//    field concerned. Lookups that find nothing answer their not-found value (-1,
//    CUSTOM_FIELD_TYPE_NONE, empty text, null) without setting an error unless the
//    operation says otherwise. Some operations clear the state when they begin
//    (Open, Create, LoginUser, permission checks, GetImageInfo); others leave an
//    earlier failure in place after a success, so read the state only after a failure.
//  - Ownership: every record, image set, stream, definition list, choice list and
//    saved query returned by pointer is new and belongs to the caller, who deletes it.
//    Lists passed by pointer into CreateImageInfo are taken over by the record.
//    Records and image sets keep a plain pointer to their catalog: delete them before
//    the catalog.
//  - Users (only storages with SupportsUsers): names are compared without regard to
//    case and with trailing white space removed. Passwords are set and checked, never
//    handed out; the stored form is the storage's business (a salted hash).
//  - Permissions: a storage with users checks the current user's bits in every
//    operation marked (admin), (write) or (read) below: it clears the error and, when
//    a needed bit is missing, fails with PHOTHECA_ERR_PERMISSION and
//    "Permission denied", changing nothing. A storage without users grants all.
//  - Ids are long; image ids are written "%010ld" where they appear in names, keys
//    and messages. Image id 0 is the entry of default image properties: it exists from
//    Create on, is never counted by GetImageCount and never appears in an image set.
//
// Invariants:
//  (1) The error code is always 0-6, so PhothecaErrorText(GetLastError()) is defined.
//  (2) The lock counter is never below 0. It is a nesting count for callers (batch
//      work brackets itself with Lock(true) ... Unlock()); no operation of the
//      interface consults it. While it is above 0 the browser's windows that fetch
//      records for display do not read from the catalog; they draw what they hold.
//  (3) A storage's own settings (thumbnail size; in SQL the login requirement, the
//      image folder and the format version) are never reached through GetConfig,
//      WriteConfig, HasConfig or ReadConfigEntry, whatever the key.
//
// Lifecycle:
//
//     constructed --Open/Create ok--> open --Close/destructor--> closed
//          |  \                      ^  |                          |
//          |   Open/Create failed    |  (SQL, login required:     Open/Create
//          v   (error set)           |   nobody logged in until   again
//        closed ---------------------+   LoginUser succeeds)
//
//  A storage object starts closed, with error 0, an empty text and lock counter 0.
//  Between Open/Create and the destructor any operation may be called in any order;
//  Close may be called early and is harmless twice. The storages' destructors close.
//
// Transactions (BeginTransaction/CommitTransaction/RollbackTransaction): the base and
// XBase do nothing (each change is stored at once; Begin and Commit answer true,
// Rollback false, since nothing can be undone). SQL keeps a nesting depth: Begin at
// depth 0 begins a database transaction (depth 1 when that succeeds), deeper levels
// are savepoints; Commit at depth 0 does nothing, above 1 releases its savepoint, at 1
// commits; Rollback undoes the changes of its own level only (back to its savepoint,
// or the whole transaction at depth 1). Each answers false when the database refuses
// it (a failed commit is rolled back, so a change reported as failed is never stored
// later). All do nothing, and answer false, while no connection is open.
#ifndef CATALOG_PHOTHECA_H
#define CATALOG_PHOTHECA_H

#include "catalog/definitions.h"
#include "catalog/file_locator.h"
#include "catalog/query_conditions.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ptImageInfo;
class ptImageSet;
class wxWindow;

// The option bit of Pack that packs every table (the pack command passes it).
constexpr int PHOTHECA_PACK_ALL_TABLES = 2;

// How ptPhotheca::CopyImagesFrom copies a list of entries.
struct CopyImagesOptions {
    // Each entry that was copied is then deleted from the source (its image files stay),
    // unless the source is read-only.
    bool move = false;
    // Not -1: every new entry belongs to this category of the target alone, whatever
    // categories it brought along.
    long onlyCategory = -1;
    // Reports the copy, one step per id, through ptProgress ("Inserting images...");
    // a stop asked for there ends the copy after the entry being copied.
    bool showProgress = false;
    wxWindow* progressParent = nullptr;
};

// What ptPhotheca::ReplaceImageFromFile changes besides the picture, its size and type.
struct ReplaceFromFileOptions {
    // Stored as the image's creation and modification dates when valid; an invalid
    // date keeps the entry's.
    wxDateTime imageCreated;
    wxDateTime imageModified;
    // The encoded thumbnail to store, owned by the caller. Null: the file scaled to
    // fit the thumbnail size, encoded as JPEG.
    wxInputStream* thumbnail = nullptr;
};

// What ptPhotheca::CopyImagesFrom did.
struct CopyImagesResult {
    struct Failure {
        long sourceId;
        wxString message;
    };
    wxArrayLong added;              // the new ids, in the order of the source ids
    std::vector<Failure> failures;  // copies that failed, and deletes that failed on a move
    bool cancelled = false;         // the user stopped the copy before its end
};

// A picture's data put into the blocks a storage writes, ahead of the add that
// stores them (ptPhotheca::GetImageDataEncoder, AddEncodedImage).
struct ptEncodedImageData {
    std::vector<std::string> blocks;  // in the order of the data
    long long bytes = 0;              // the raw bytes the blocks hold
};

// Reads `data` to its end into `out`'s blocks. It touches no catalog, so any
// thread may run it (on a stream of that thread's). False when the stream
// reports a read error or memory runs out.
typedef bool (*ptImageDataEncoder)(wxInputStream& data, ptEncodedImageData* out);

class ptPhotheca : public wxObject {
    wxDECLARE_ABSTRACT_CLASS(ptPhotheca);

public:
    // A catalog using `filter` (not owned, may be null) for its keywords.
    explicit ptPhotheca(WordFilter* filter = nullptr);
    ~ptPhotheca() override;

    ptPhotheca(const ptPhotheca&) = delete;
    ptPhotheca& operator=(const ptPhotheca&) = delete;

    // ---- Lock counter, transactions, stop-word filter (base only) ----

    // on: counter + 1; !on: counter - 1 when above 0, else nothing.
    virtual void Lock(bool on);
    // Lock(false).
    virtual void Unlock();
    // Counter above 0.
    virtual bool IsLocked() const;
    // See Transactions above.
    virtual bool BeginTransaction();
    virtual bool CommitTransaction();
    virtual bool RollbackTransaction();
    // Keeps the filter (not owned) that keyword extraction asks; null: no stop words.
    virtual void SetStopWordFilter(WordFilter* filter);
    virtual WordFilter* GetStopWordFilter() const;

    // ---- Opening and state ----

    // Opens an existing catalog. Keeps `path` as GetFileName (also on failure). On
    // success the thumbnail size has been read. Clears the error first. Failures:
    // PHOTHECA_ERR_FILE_OPEN with "Unable to open " + file name (a file of the
    // catalog cannot be opened) or "Unrecognized version" (format newer than the
    // storage knows); PHOTHECA_ERR_DATABASE for database failures. SQL: with the login
    // requirement off, the current user is "Administrator" with PERM_ALL afterwards;
    // with it on, nobody is logged in until LoginUser succeeds.
    virtual bool Open(const wxString& path) = 0;
    // Closes whatever Open or Create opened; the object may be opened again. True.
    virtual bool Close() = 0;
    // Creates a new, empty catalog at `path` and leaves it open as after Open: the
    // default entry (id 0) exists, the seven DefaultCustomFields are defined (their
    // row ids as attribute ids, row positions as display orders), the thumbnail size
    // is 128 x 128, no categories, no saved queries. SQL also: login requirement off,
    // the user "Administrator" with an empty password and PERM_ALL. Failures as Open
    // (PHOTHECA_ERR_FILE_OPEN, PHOTHECA_ERR_DATABASE).
    virtual bool Create(const wxString& path) = 0;
    // True when the catalog may not be changed: the file's write-access check fails;
    // SQL also while the current user lacks PERM_WRITE.
    virtual bool IsReadOnly() = 0;
    // Whether other programs may change the catalog meanwhile (base false, SQL true);
    // when true a view drops its cached thumbnails on every refresh.
    virtual bool IsMultiUser();

    // ---- Users and login (base: a catalog without users grants everything) ----

    // Base false; SQL true.
    virtual bool SupportsUsers();
    // The logged-in user's name as given to LoginUser; base empty.
    virtual wxString GetCurrentUser();
    // The logged-in user's bits; base PERM_ALL.
    virtual int GetCurrentUserPerms();
    // Base false; SQL the stored requirement.
    virtual bool IsLoginRequired();
    // (admin) Base false (refused, no error). Switching the requirement on is refused
    // with PHOTHECA_ERR_PERMISSION while the user "Administrator" has the empty password.
    virtual bool SetLoginRequired(bool required);
    // Clears the error; logs `name` in when exactly one user has the name and
    // `password` checks against the stored one (exactly, case included). The current
    // user then is `name`, the current bits the user's bits. Else fails with
    // PHOTHECA_ERR_INVALID_USER and "Invalid user '%s'" (the name, trailing white
    // space removed). Base false.
    virtual bool LoginUser(const wxString& name, const wxString& password);
    // True with `*perms` = the user's bits when exactly one user has the name; false
    // otherwise (`*perms` untouched). Base: `*perms` = PERM_ALL and false.
    virtual bool GetUserPerms(const wxString& name, int* perms);
    // (admin) True when exactly one user was changed. The user "Administrator"
    // (compared without case) always keeps PERM_ALL whatever is asked. Base false.
    virtual bool SetUserPerms(const wxString& name, int perms);
    // True when the current bits hold every bit of `mask`. Base true.
    virtual bool CurrentUserHasPermission(int mask);
    // True when the named user's bits hold every bit of `mask`; false when
    // GetUserPerms fails. Base true.
    virtual bool UserHasPermission(const wxString& name, int mask);
    // (admin) Adds a user (name and password with trailing white space removed) with
    // no permission bits; false for a name already present. Base false.
    virtual bool AddUser(const wxString& name, const wxString& password);
    // (admin) Removes the user's own stored settings, then the user. The user
    // "Administrator" is never removed: false with PHOTHECA_ERR_PERMISSION and a text
    // saying so. Base false.
    virtual bool RemoveUser(const wxString& name);
    // Empties `names`, then: every user name in name order when the current user has
    // PERM_ADMIN, else the current user's own name only. Base false.
    virtual bool GetUsers(wxArrayString& names);
    // (There is no operation that hands out a stored password: passwords are set and
    // checked only.)
    // Whether `password` checks against the stored password of the user `name`,
    // without logging in. Allowed for PERM_ADMIN and for the current user's own name
    // (else PHOTHECA_ERR_PERMISSION). False without an error when no single user has
    // the name or the password does not check. Base false.
    virtual bool CheckUserPassword(const wxString& name, const wxString& password);
    // Sets the user's password (trailing white space removed). Allowed for the
    // current user's own name, else (admin). True when exactly one user was changed.
    // Base false.
    virtual bool SetUserPassword(const wxString& name, const wxString& password);

    // ---- Image folder (SQL only) ----

    // Base false; SQL true.
    virtual bool SupportsImagePath();
    // (admin) Folder for catalog-owned image files (storage type 2). Base false.
    virtual bool SetImagePath(const wxString& path);
    // Base empty; SQL the folder, empty when none is set.
    virtual wxString GetImagePath();
    // A file in `folder` that shows the folder keeps another Photheca's pictures
    // under the names this catalog would give its own (another Photheca of the
    // same name: its owner mark, or a file of that name that none of this
    // catalog's entries names), or empty when there is none: such a folder must
    // not become this catalog's image folder. Base empty.
    virtual wxString ForeignStoredFile(const wxString& folder);

    // ---- Maintenance ----

    // Base false; XBase and SQL true.
    virtual bool CanPack();
    // Removes entries marked deleted and compacts the storage; `options` is a bit
    // set (PHOTHECA_PACK_ALL_TABLES). Failure: PHOTHECA_ERR_DATABASE.
    virtual bool Pack(int options) = 0;
    // Base false; XBase and SQL true.
    virtual bool CanRepair();
    // True without effect in both storages.
    virtual bool Repair() = 0;
    // Base and SQL false; XBase true.
    virtual bool CanRebuildIndexes();
    // True without effect in both storages.
    virtual bool RebuildIndexes() = 0;
    // The path given to Open or Create; empty before.
    virtual wxString GetFileName() = 0;

    // ---- Error state (base only) ----

    virtual int GetLastError() const;
    virtual wxString GetLastErrorText() const;

    // ---- Count and thumbnail size ----

    // Number of image entries, the default entry not counted. A deleted entry is
    // no longer counted. -1, with the error set, when the storage cannot count them
    // (a damaged file): never a count it did not read.
    virtual long GetImageCount() = 0;
    virtual int GetThumbWidth() = 0;
    // (admin) Keeps the value and stores it in the catalog at once.
    virtual bool SetThumbWidth(int width) = 0;
    virtual int GetThumbHeight() = 0;
    // (admin)
    virtual bool SetThumbHeight(int height) = 0;
    // Fills both; true.
    virtual bool GetThumbSize(int& width, int& height) = 0;
    // (admin) Stores both.
    virtual bool SetThumbSize(int width, int height) = 0;
    virtual wxSize GetThumbDimensions() = 0;

    // ---- Image entries ----

    // (write) Assigns the next image id and writes it into `info` (SetImageId), then
    // writes the entry as the record holds it (general fields, thumbnail rotation and
    // the four dates as given; its custom values, categories and the keywords drawn
    // from its custom values, ptExtractKeywords). With `imageData` its whole content
    // becomes the entry's stored image (storage type 1; SQL with an image folder set:
    // 2) under the record's image type; without, the entry is a local file (type 0).
    // With `thumbnail` its whole content becomes the entry's thumbnail. A failure after
    // the entry was written leaves no entry behind. Failures: PHOTHECA_ERR_IO (XBase,
    // files), PHOTHECA_ERR_DATABASE (SQL). REQUIRES: info not null.
    virtual bool AddImage(ptImageInfo* info, wxInputStream* imageData,
                          wxInputStream* thumbnail) = 0;
    // The encoder whose blocks AddEncodedImage takes as the image data of an entry added
    // now, so that a caller can encode pictures on other threads ahead of their adds; null
    // when the storage takes image data only as a stream (the base, XBase, SQL with an
    // image folder set).
    virtual ptImageDataEncoder GetImageDataEncoder() { return nullptr; }
    // (write) AddImage with image data that GetImageDataEncoder's encoder put into
    // blocks; the entry and its stored data are those AddImage gives for the same bytes.
    // The blocks are taken once they are written (`data` is then empty). The base fails with
    // PHOTHECA_ERR_DATABASE. REQUIRES: info and data not null; GetImageDataEncoder() not
    // null and the encoder that made `data`.
    virtual bool AddEncodedImage(ptImageInfo* info, ptEncodedImageData* data,
                                 wxInputStream* thumbnail);
    // Copies the entry of `source` (a record of another catalog, its GetPhotheca) into
    // this catalog: fields, custom values and categories matched by name, stored image
    // data (storage types 1 and 2) and thumbnail. Returns the new image id, -1 when it
    // was not added (this catalog's error state tells why). Base only.
    virtual long CopyImageFrom(ptImageInfo* source);
    // MergeCustomFieldsFrom and MergeCategoriesFrom of `source`, then CopyImageFrom for
    // each id in order; returns the new ids (ids that cannot be read or copied are
    // skipped). Base only.
    virtual wxArrayLong CopyImagesFrom(ptPhotheca* source, const wxArrayLong& ids);
    // The one loop that copies entries between catalogs (paste, drop, the tests): locks
    // this catalog, then `source`, for the whole loop; merges the source's custom-field
    // and category definitions by name; then copies each id in order as CopyImageFrom
    // does (ids the source cannot read are skipped without a failure). Each entry is
    // stored whole or not at all, its categories included, so a copy that fails or is
    // stopped leaves no half-made entry; the entries copied before stay. `source` may
    // be this catalog: the copies get new ids. Base only.
    CopyImagesResult CopyImagesFrom(ptPhotheca* source, const wxArrayLong& ids,
                                    const CopyImagesOptions& options);
    // (write) Removes the entry with its custom values, categories, thumbnail and the
    // image data the catalog keeps for it (types 1 and 2). With `removeFiles` the
    // image file of a local-file entry (as LocateImageFile finds it without a locator)
    // is deleted from the disk too. Afterwards GetImageInfo(id) gives null and
    // GetImageCount no longer counts it: XBase deletes the record at once (its tables
    // reuse the space), SQL deletes its rows.
    virtual bool DeleteImage(long id, bool removeFiles) = 0;
    // False in both storages; nothing is brought back.
    virtual bool UndeleteImage(long id) = 0;
    // (write) Sets the record's entry mod date to now and writes the record over the
    // entry of its image id: general fields, rotation, custom values, categories and
    // keywords. SQL writes nothing (and answers true) for a record without changes
    // since it was read. Failure: PHOTHECA_ERR_DATABASE. REQUIRES: info not null.
    virtual bool UpdateImage(ptImageInfo* info) = 0;
    // (write) Replaces any image data kept for the entry with the whole content of
    // `data`, as a file with the extension of `imageType` where the storage keeps
    // files; GetStorageType then answers 1 (or 2 with an SQL image folder). Failure:
    // PHOTHECA_ERR_IO with "Unable to create '" + file name + "'".
    virtual bool StoreImageData(long id, int imageType, wxInputStream* data) = 0;
    // (write) Replaces the stored image of an entry and writes its record in one step:
    // `data` becomes the entry's image data under the record's image type, the record
    // is written as UpdateImage writes it, and `thumbnail`, when not null, becomes the
    // entry's thumbnail (null keeps the old one). True: all of them are in place.
    // False: the entry keeps its old data, record and thumbnail, and the error state
    // tells why (a storage without transactions whose way back is refused too
    // completes the change at its next open instead, so the entry is never a mix).
    // The base runs StoreImageData, UpdateImage and StoreThumbnail in one transaction.
    // REQUIRES: info and data not null.
    virtual bool ReplaceImage(ptImageInfo* info, wxInputStream* data, wxInputStream* thumbnail);
    // Makes the file at `path` the entry's stored image in one ReplaceImage: data,
    // thumbnail and the record's width, height, data size and image type, and the
    // image dates that `options` gives. Name, path, volume and every other field
    // stay. Failures (nothing changed): PHOTHECA_ERR_IO with "Unable to stat '%s'",
    // "Unable to open image '%s'", "Unable to read thumbnail for '%s'"; or the error
    // of ReplaceImage. Base only.
    bool ReplaceImageFromFile(long id, const wxString& path, const ReplaceFromFileOptions& options);
    // (write) Drops the image data kept for the entry; the entry stays and refers to
    // its local file again (storage type 0).
    virtual bool RemoveImageData(long id, int imageType) = 0;
    // (write) Replaces the entry's thumbnail with the whole content of `data`.
    virtual bool StoreThumbnail(long id, wxInputStream* data) = 0;
    // (read) A new stream over the entry's image data: stored data, or the file that
    // LocateImageFile(id, locator) finds. Null when there is none (a missing file sets
    // no error).
    virtual wxInputStream* GetImageStream(long id, ptFileLocator* locator) = 0;
    // A new stream over the entry's thumbnail. An entry without a thumbnail gives
    // null (XBase) or a stream of 0 bytes (SQL): callers treat both as "none".
    virtual wxInputStream* GetThumbnailStream(long id) = 0;
    // The full path of the file that holds the entry's image, or empty:
    //  1. the catalog's own copy when it keeps one as a file;
    //  2. empty when the data lies inside the database (SQL type 1);
    //  3. else the entry's path joined with its file name (trailing white space off);
    //  4. while that file does not exist and `locator` is given, locator->Locate(volume,
    //     path) is asked again and again: false ends with an empty result, true with an
    //     existing file stops;
    //  5. a file found through the locator is written back into the entry (file name,
    //     path, volume label of the new place) with UpdateImage;
    //  6. without a locator a missing file's path is returned unchanged.
    virtual wxString LocateImageFile(long id, ptFileLocator* locator) = 0;
    // XBase: the path of the entry's thumbnail file, whether or not it exists. SQL:
    // empty (read the thumbnail with GetThumbnailStream).
    virtual wxString GetThumbnailFileName(long id) = 0;
    // STORAGE_LOCAL_FILE, STORAGE_PHOTHECA or STORAGE_PHOTHECA_FILE (SQL only).
    virtual int GetStorageType(long id) = 0;
    // Whether the image exists as a file: XBase always; SQL unless the type is 1.
    virtual bool HasImageFile(long id) = 0;
    // The entry's data size field.
    virtual long GetImageDataSize(long id) = 0;
    // Size in bytes of the entry's thumbnail.
    virtual long GetThumbnailFileSize(long id) = 0;
    // XBase: whether the record at `position` (0 = first after the default entry) is
    // marked deleted. SQL false.
    virtual bool IsRecordDeleted(long position) = 0;
    // XBase: whether the entry is marked deleted. SQL false.
    virtual bool IsImageDeleted(long id) = 0;
    // The entry at `position`, counted from 0 in id order among ids from 1 up (XBase
    // counts entries marked deleted too); null beyond the last.
    virtual ptImageInfo* GetImageByPosition(long position) = 0;
    // Clears the error; a new record of the entry (custom values and categories loaded
    // on first use), or null when the id has no entry (XBase also sets
    // PHOTHECA_ERR_DATABASE).
    virtual ptImageInfo* GetImageInfo(long id) = 0;
    // The entry whose file name and folder equal those of the full path `path`
    // exactly (trailing separators of the folders dropped), or null.
    virtual ptImageInfo* FindImage(const wxString& path) = 0;
    // FindImage of `folder` joined with `fileName`.
    ptImageInfo* FindImage(const wxString& fileName, const wxString& folder);

    // ---- Image sets and keywords ----

    // A set of every entry in id order (never id 0).
    virtual ptImageSet* GetAllImages() = 0;
    // Null in both storages; nothing calls it.
    virtual ptImageSet* GetNamedImageSet(const wxString& name) = 0;
    // XBase: the entries that hold the keyword `word`; SQL null.
    virtual ptImageSet* CreateImageSet(const wxString& word) = 0;
    // XBase: the entries that hold any (all false) or every (all true) of the words;
    // SQL null.
    virtual ptImageSet* CreateKeywordImageSet(const wxArrayString& words, bool all) = 0;
    // The entries that match `conditions` (QueryConditionList::Matches semantics; an
    // empty list gives the entries of GetAllImages). hideDeleted leaves out entries
    // marked deleted. Long walks report through ptProgress (progress.h), whose factory
    // is handed `progressParent`; the storage opens no window itself. Null on failure.
    virtual ptImageSet* Query(const QueryConditionList& conditions, bool hideDeleted,
                              wxWindow* progressParent) = 0;
    // Whether the entry holds `word` as a keyword: the word is folded to lower case
    // (ptFoldCase, as keywords are stored) and compared with the stored keywords.
    virtual bool HasKeyword(long id, const wxString& word) = 0;

    // ---- Custom fields ----

    // The lookups and lists of definitions below that cannot read their tables answer
    // as for "none" (-1, empty, CUSTOM_FIELD_TYPE_NONE, an empty list, never a part of
    // one) and leave the catalog's error set: a caller that writes on the answer clears
    // the error first and reads it after.

    // Every definition, in display order. Never null.
    virtual CustomFieldDefArray* GetCustomFields() = 0;
    // The attribute id of the field with that description, or -1. XBase compares
    // without case and trailing white space; SQL exactly.
    virtual long GetCustomFieldId(const wxString& name) = 0;
    // The description; empty when there is no such field.
    virtual wxString GetCustomFieldName(long attrId) = 0;
    // 0-6; CUSTOM_FIELD_TYPE_NONE when there is no such field.
    virtual int GetCustomFieldType(long attrId) = 0;
    // The rtype specification; empty when there is no such field.
    virtual wxString GetCustomFieldRType(long attrId) = 0;
    // (admin) Removes the definition, every entry's value of it and its value list.
    virtual bool DeleteCustomField(long attrId) = 0;
    // (admin) Adds a definition. `attrId` 0 asks the storage for a new id, any other
    // value becomes the id. Returns the field's attribute id, -1 on failure
    // (PHOTHECA_ERR_DATABASE).
    virtual long AddCustomField(const wxString& name, const wxString& rtype, int type,
                                int displayOrder, long attrId) = 0;
    // (admin) Rewrites the definition of `attrId`.
    virtual bool UpdateCustomField(long attrId, const wxString& name, const wxString& rtype,
                                   int type, int displayOrder) = 0;
    // The field's value list, ascending by character codes (case-sensitive). Never
    // null (an empty list when there is none or on failure).
    virtual wxArrayString* GetCustomFieldChoices(long attrId) = 0;
    // (admin) Replaces the value list with `values`, each with trailing white space
    // removed (empty ones dropped).
    virtual bool SetCustomFieldChoices(long attrId, const wxArrayString& values) = 0;
    // Adds `value` (trailing white space removed) to the value list; needs no
    // administration (SQL: PERM_WRITE, as any change of the catalog). A blank value
    // adds nothing and gives true. A value the list already
    // holds (compared exactly) is not added twice; the result is then storage-defined.
    virtual bool AddCustomFieldChoice(long attrId, const wxString& value) = 0;
    // For each definition of the source whose description has no id here, adds it
    // (new id). True; false, with the error set, when the source's definitions or a
    // lookup here cannot be read. Value lists are not copied. Base only.
    virtual bool MergeCustomFieldsFrom(ptPhotheca* source);

    // ---- Categories ----

    // Every definition, ordered by description without regard to case
    // (CompareCategoryDefs). Never null.
    virtual CategoryDefArray* GetCategories() = 0;
    // The id of the category with that description, or -1. XBase compares without
    // case and trailing white space; SQL exactly.
    virtual long GetCategoryId(const wxString& name) = 0;
    // The description; empty when there is no such category.
    virtual wxString GetCategoryName(long catId) = 0;
    // (admin) Renames the category.
    virtual bool UpdateCategory(long catId, const wxString& name) = 0;
    // (admin) Removes the category and every entry's membership in it.
    virtual bool DeleteCategory(long catId) = 0;
    // (admin) Adds a category; `catId` 0 asks the storage for a new id. Returns the
    // category's id, -1 on failure.
    virtual long AddCategory(const wxString& name, long catId) = 0;
    // For each category of the source whose name has no id here, adds it (new id).
    // True; false, with the error set, when the source's categories or a lookup here
    // cannot be read. Base only.
    virtual bool MergeCategoriesFrom(ptPhotheca* source);

    // ---- Saved queries ----

    // The descriptions of the saved queries, ascending by character codes.
    virtual wxArrayString GetQueryNames() = 0;
    // A new SavedQuery whose description is `name` as passed and whose conditions are
    // parsed from the stored text; null when there is none.
    virtual SavedQuery* LoadQuery(const wxString& name) = 0;
    // (admin) Stores the conditions' text form under the query's description,
    // replacing a saved query of the same description.
    virtual bool SaveQuery(const SavedQuery& query) = 0;
    // (admin) Removes the saved query of that description.
    virtual bool DeleteQuery(const wxString& name) = 0;

    // ---- Default entry and record factory ----

    // GetImageInfo(0). The same for every storage: the entry of default
    // properties is the entry of id 0.
    virtual ptImageInfo* GetDefaultImageInfo();
    // Sets the record's image id to 0, then UpdateImage.
    virtual bool SetDefaultImageInfo(ptImageInfo* info);
    // A new record of the storage's record class bound to this catalog with these
    // fields; a date equal to StartupDateTime() becomes the current local time; the
    // lists are taken over, null lists are loaded from the catalog on first use.
    // Nothing is written to the catalog.
    virtual ptImageInfo* CreateImageInfo(long id, const wxString& fileName, const wxString& path,
                                         const wxString& volume, int imageType, long width,
                                         long height, long dataSize, int thumbRotation,
                                         const wxDateTime& imageCreated,
                                         const wxDateTime& imageModified,
                                         const wxDateTime& entryCreated,
                                         const wxDateTime& entryModified, CustomValueArray* values,
                                         wxArrayLong* categoryIds) = 0;

    // ---- Field index and membership ----

    // 0-13 for a general field name (compared without case), else
    // CUSTOM_FIELD_INDEX_BASE + GetCustomFieldId(name), else -1. Base only.
    virtual int GetFieldIndex(const wxString& name);
    // The general field name for 0-13, GetCustomFieldName(index - 1000) without
    // trailing white space for 1000 and above, else empty. Base only.
    virtual wxString GetFieldName(int index);
    // Whether the entry belongs to the category.
    virtual bool IsImageInCategory(long id, long catId) = 0;
    // Whether `text`, trailing white space removed, fits the stored field of the catalog
    // field index `fieldIndex` (FIELD_FILENAME, FIELD_PATH, FIELD_VOLUME, or
    // CUSTOM_FIELD_INDEX_BASE + attribute id). A storage with fixed byte widths counts
    // the bytes of its encoding; with `byteLimit` it gives the width (-1 without one).
    // Base: true, no limit.
    virtual bool FieldTextFits(int fieldIndex, const wxString& text, int* byteLimit = nullptr);
    // The stored value of one custom field of one entry, straight from the storage;
    // false when the entry has no value for the field.
    virtual bool GetCustomValue(long id, long attrId, wxString& value) = 0;

    // ---- Reading many entries at once ----
    //
    // Each answers, for a list of image ids, what the per-entry operation it names
    // answers for each id, so that a sort or a selection of a whole set costs one
    // read of the storage instead of one per entry. `ids` may come in any order and
    // repeat; `visit` gets the position in `ids`, not the id, and is called in no
    // particular order. The base answers id by id through the per-entry operations.
    // A visit returns true to go on; false ends the read (no more visits, and the
    // storage reads no further). A read that meets an error (a damaged index, a record
    // that cannot be read) leaves the catalog's error set: its visits were not the
    // whole answer.

    // For each id with an entry: visit(i, record), a record whose image id and whose
    // general field `field` (QUERY_FIELD_FILENAME to QUERY_FIELD_ENTRY_MOD_DATE) read
    // as in GetImageInfo's record; its other fields are unspecified and it lives only
    // during the call. Ids without an entry are not visited.
    virtual void ReadImageField(const wxArrayLong& ids, int field,
                                const std::function<bool(size_t, const ptImageInfo&)>& visit);
    // For each id: visit(i, n), what the per-entry operation of the general field
    // `field` answers for it: GetStorageType (QUERY_FIELD_STORAGE_TYPE), HasImageFile
    // (QUERY_FIELD_LOCAL_FILE) or IsImageDeleted (QUERY_FIELD_DELETED), a flag as 1 or
    // 0. Every id is visited, one without an entry with the answer it gets there. No
    // visit for another field.
    virtual void ReadEntryNumbers(const wxArrayLong& ids, int field,
                                  const std::function<bool(size_t, long)>& visit);
    // For each id with a value of the custom field: visit(i, value), the value
    // GetCustomValue gives.
    virtual void ReadCustomValues(const wxArrayLong& ids, long attrId,
                                  const std::function<bool(size_t, const wxString&)>& visit);
    // The texts a sort compares, as SortFoldedText (catalog/sort_keys.h) makes them:
    // for a general text field (QUERY_FIELD_FILENAME, _PATH or _VOLUME) visit(i,
    // key) for each id with an entry, the field as ReadImageField reads it; for a
    // custom field (`custom`) for each id with a value, the value GetCustomValue
    // gives without its trailing blanks. The key lives only during the visit.
    virtual void ReadSortTexts(const wxArrayLong& ids, bool custom, long field,
                               const std::function<bool(size_t, std::string_view)>& visit);
    // Whether ReadSortTexts reads general field `field`: the file name, path or volume.
    static bool IsSortTextField(long field) {
        return field == QUERY_FIELD_FILENAME || field == QUERY_FIELD_PATH ||
               field == QUERY_FIELD_VOLUME;
    }
    // visit(i, catId) for each pair of an id and a category of `catIds` for which
    // IsImageInCategory holds.
    virtual void ReadCategoryMemberships(const wxArrayLong& ids, const wxArrayLong& catIds,
                                         const std::function<bool(size_t, long)>& visit);
    // For each id with an entry: visit(i, size), its data size field (GetImageInfo's
    // GetDataSize).
    virtual void ReadDataSizes(const wxArrayLong& ids,
                               const std::function<bool(size_t, long)>& visit);
    // The data size field of each id in the order of `ids`, from one ReadDataSizes;
    // no value for an id without an entry. Base only.
    std::vector<std::optional<long>> GetImageDataSizes(const wxArrayLong& ids);

    // ---- Settings stored in the catalog ----

    // Reads the setting into `value` (the default when absent); false when no
    // settings store is open. Nothing calls it.
    virtual bool ReadConfigEntry(const wxString& key, wxString& value,
                                 const wxString& defaultValue) = 0;
    // The setting, or the default when absent or when nothing is open.
    virtual wxString GetConfig(const wxString& key, const wxString& defaultValue) = 0;
    // (write) Writes the setting; refused while the catalog is read-only.
    virtual bool WriteConfig(const wxString& key, const wxString& value) = 0;
    // The default when !HasConfig(key); else GetConfig(key, default as "%ld") read as a
    // decimal number (leading digits; none gives 0). Base only.
    virtual long GetConfigLong(const wxString& key, long defaultValue);
    // WriteConfig(key, value as "%ld"). Base only.
    virtual bool WriteConfigLong(const wxString& key, long value);
    // Whether the setting exists.
    virtual bool HasConfig(const wxString& key) = 0;
    // Every storage refuses a settings key that is empty, has an empty, "." or ".."
    // part between its "/" separators (a leading "/" is allowed), or holds a line
    // break or another control character (it could name a setting outside the catalog
    // settings' own group, or come back as another key): reads answer as for an absent
    // setting, writes fail with PHOTHECA_ERR_DATABASE and a text naming the key.
    static bool IsValidConfigKey(const wxString& key);

    // ---- Error state (base only) ----

    // Keeps code (0-6; anything else is kept as PHOTHECA_ERR_DATABASE) and text.
    virtual void SetError(int code, const wxString& text);
    // SetError(0, "").
    virtual void ClearError();
    // IsValidConfigKey(key), else the error above and false.
    bool CheckConfigKey(const wxString& key);

private:
    // CopyImageFrom; with `onlyCategory` not -1 the new entry is written with that
    // category alone.
    long CopyEntry(ptImageInfo* source, long onlyCategory);

    int m_errorCode = PHOTHECA_ERR_NONE;
    wxString m_errorText;
    WordFilter* m_stopWords = nullptr;
    int m_lockCount = 0;
};

// `text` with every character lower-cased by the Unicode tables (GLib's simple case
// mapping), whatever the process locale: the form keywords are stored and looked up in.
wxString ptFoldCase(const wxString& text);

// The keywords of an entry drawn from its custom values: in each value, every run of
// letters (of every script), digits and apostrophes, lower-cased with ptFoldCase, without the words
// that `filter` names (none dropped for a null filter); each word once, in the order first met.
// maxLength > 0 cuts longer words to that many characters (the storages keep
// PT_KEYWORD_LENGTH).
wxArrayString ptExtractKeywords(const CustomValueArray* values, const WordFilter* filter,
                                size_t maxLength = 0);

// The most characters of a memo value that the storages keep.
constexpr size_t PT_MEMO_LENGTH = 30000;

// A memo value as every storage keeps it: `text` cut to its first PT_MEMO_LENGTH
// characters when it is longer (whole characters, so never inside a UTF-8 sequence),
// with a warning (wxLogWarning) that gives both counts in characters.
wxString ptCutMemo(const wxString& text);

// A value of a "Number" custom field as every storage keeps it: the stored form of the
// field's rtype (kvFormatRTypeValue) of `value` without surrounding white space, itself
// without the padding to the rtype's width; an empty or blank value stays empty (the
// stored form would make a zero nobody entered). Formatting a stored form again gives
// it back unchanged, so values keep their text from one storage to another.
wxString ptStoredNumberValue(const wxString& rtype, const wxString& value);

// A custom value as every storage keeps it, for a field of `type` with `rtype`: a
// memo cut by ptCutMemo, a number in ptStoredNumberValue's form, any other value as
// given. The storages draw an entry's keywords from these kept values, so a copy of
// the entry into another storage holds the same keywords.
wxString ptKeptCustomValue(int type, const wxString& rtype, const wxString& value);

// Whether the record's file name, folder or volume label holds a NUL character. The
// storages refuse such an entry: a NUL ends a name where a file is opened, so the
// name would stand for another file than the one it spells.
bool ptNamesHoldNul(const ptImageInfo& record);

// The refusal of `folder` as a catalog's image folder because it holds `file`,
// which shows the folder keeps another Photheca's pictures or owner mark under
// the catalog's names (ptPhotheca::ForeignStoredFile), with what the user can
// do: choose another folder, or move the other's files out of it.
wxString ptForeignFolderText(const wxString& folder, const wxString& file);

// The most characters of a keyword that the storages keep; longer words are stored cut.
constexpr size_t PT_KEYWORD_LENGTH = 30;

// The form a keyword is looked up in: `word` without trailing white space, lower-cased
// with ptFoldCase and cut to PT_KEYWORD_LENGTH characters (whole characters, so never
// inside a UTF-8 sequence), as ptExtractKeywords stores it. A word longer than the
// stored width thus finds the entries whose values hold it.
wxString ptKeywordKey(const wxString& word);

// Holds a catalog's nesting lock (ptPhotheca::Lock) for one scope; a null
// catalog holds nothing.
class ptPhothecaLock {
public:
    explicit ptPhothecaLock(ptPhotheca* catalog) : m_catalog(catalog) {
        if (m_catalog != nullptr) m_catalog->Lock(true);
    }
    ~ptPhothecaLock() {
        if (m_catalog != nullptr) m_catalog->Unlock();
    }
    ptPhothecaLock(const ptPhothecaLock&) = delete;
    ptPhothecaLock& operator=(const ptPhothecaLock&) = delete;

private:
    ptPhotheca* m_catalog;
};

#endif  // CATALOG_PHOTHECA_H
