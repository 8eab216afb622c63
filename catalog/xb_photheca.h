// xbPhotheca: the catalog interface over XBase tables (the engine in catalog/xbase/).
//
// An XBase Photheca is a settings file N.phb and, beside it and named after it, nine
// DBF tables with their NDX indexes and DBT memo files plus two folders:
//
//   N.phb                      settings (wxFileConfig text): ThumbWidth, ThumbHeight,
//                              Version, Encoding, and the catalog settings under Config/
//   N_<table>.dbf/.dbt         tables imageinfo, fulltext, attr, attrvalue, attrstring,
//                              catdef, category, query, id (memo files: attrvalue, query)
//   N_<table><n>.ndx           index n of a table (4096-byte nodes)
//   N_images/0000000042.jpg    image data the catalog keeps for entry 42 (its type's
//                              extension)
//   N_thumbnails/0000000042.jpg  the entry's thumbnail
//
// The contract of every operation is ptPhotheca's (catalog/photheca.h). What this
// storage adds or decides:
//  - Text encoding: a catalog whose settings say "Encoding" = "UTF-8" (every catalog
//    created here) stores UTF-8; one without the key stores Windows-1252. Field
//    widths count bytes. A text longer than its field is refused: AddImage and
//    UpdateImage store nothing and fail with an error naming the field.
//  - Ids are "%010ld" text in the tables; dates "%Y%m%d%H%M%S" local time.
//  - A record read back gives its file name, path and volume as they were stored,
//    without the blanks that fill their fields (so an entry copied in from another
//    storage reads back as it was there).
//  - Deleting an entry deletes its records at once (the tables are in real-delete
//    mode): GetImageCount drops, IsImageDeleted answers false with error 4. Keywords
//    of a deleted entry stay until Pack.
//  - Errors: a refused engine call gives PHOTHECA_ERR_DATABASE with "Xbase error %d - "
//    and the engine's text; adding entries and storing files give PHOTHECA_ERR_IO;
//    opening and creating give PHOTHECA_ERR_FILE_OPEN with "Unable to open " + the file
//    name without extension (the engine's message on the next line).
//  - Create refuses a path that an xbPhotheca of this process has open. Over an existing
//    file it first removes the settings file and every table, index, memo, code page and
//    journal file named after it (fails when one stays), so a new Photheca keeps nothing
//    of what was there; the folders keep only files without the catalog's names. It
//    removes those names spelt exactly (ExistingXbPhothecaFiles), and refuses when one
//    of them is a file that another settings file of the folder takes as its own.
//
// Thread: GUI thread. Long walks (Pack, Query with a progress window) hold the lock
// counter (ptPhotheca::Lock) while their progress dialog lets the event loop run.
//
// Invariants:
//  (1) Open: settings and all nine tables with all their indexes are open; closed:
//      none is. Create and Open leave the object closed when they fail.
//  (2) Every change is flushed before the operation returns (see catalog/xbase/dbf.h
//      for what a flush guarantees after a kill).
//  (3) The default entry (id 0) is record 1 of imageinfo and is never counted, listed
//      or returned by position.
//  (4) Files the catalog removes lie in its own two folders and carry its own names
//      (ten digits, a dot, an extension).
#ifndef CATALOG_XB_PHOTHECA_H
#define CATALOG_XB_PHOTHECA_H

#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include <wx/arrstr.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class wxFileConfig;
class wxMBConv;
class xbDbf;
class xbNdx;

// The tables of a Photheca, in the order they are created, opened and closed.
enum XbTable {
    XB_TABLE_IMAGEINFO = 0,
    XB_TABLE_FULLTEXT,
    XB_TABLE_ATTR,
    XB_TABLE_ATTRVALUE,
    XB_TABLE_ATTRSTRING,
    XB_TABLE_CATDEF,
    XB_TABLE_CATEGORY,
    XB_TABLE_QUERY,
    XB_TABLE_ID,
    XB_TABLE_COUNT
};

// The longest memo stored or read: characters of a custom value (PT_MEMO_LENGTH; up
// to four times as many bytes in a UTF-8 catalog), bytes of a saved query's text.
constexpr long XB_MAX_MEMO_LENGTH = static_cast<long>(PT_MEMO_LENGTH);

class xbPhotheca : public ptPhotheca {
    wxDECLARE_DYNAMIC_CLASS(xbPhotheca);

public:
    // A closed catalog without stop words (the clipboard catalog).
    xbPhotheca();
    // A closed catalog using `filter` (not owned) for keywords.
    explicit xbPhotheca(WordFilter* filter);
    ~xbPhotheca() override;

    // ---- Lifecycle ----
    bool Open(const wxString& path) override;
    bool Close() override;
    // Also fails (PHOTHECA_ERR_FILE_OPEN) while an xbPhotheca of this process has `path`
    // open. Removes the catalog-named files of the two folders, so a new entry never
    // shows an old picture; keeps the settings file's other entries.
    bool Create(const wxString& path) override;
    bool IsReadOnly() override;
    wxString GetFileName() override;

    // ---- Maintenance ----
    bool CanPack() override { return true; }
    bool Pack(int options) override;
    bool CanRepair() override { return true; }
    bool Repair() override { return true; }
    bool CanRebuildIndexes() override { return true; }
    bool RebuildIndexes() override { return true; }

    // ---- Count and thumbnail size ----
    long GetImageCount() override;
    int GetThumbWidth() override { return m_thumbWidth; }
    bool SetThumbWidth(int width) override;
    int GetThumbHeight() override { return m_thumbHeight; }
    bool SetThumbHeight(int height) override;
    bool GetThumbSize(int& width, int& height) override;
    bool SetThumbSize(int width, int height) override;
    wxSize GetThumbDimensions() override { return wxSize(m_thumbWidth, m_thumbHeight); }

    // ---- Entries ----
    bool AddImage(ptImageInfo* info, wxInputStream* imageData, wxInputStream* thumbnail) override;
    // The journal of the deletion goes first, then the entry's record, then its values,
    // categories, keywords and files, and the user's own image file (removeFiles) only
    // with a deletion that succeeded. While the record stands (its lookup or delete
    // failed) nothing is removed and no journal stays; a part that fails after the
    // record went is reported and the journal stays, so the next open finishes it. An
    // id without a record (the imageinfo table, not only its index, says so) loses what
    // it has left and answers "not found"; one whose record the id index lost gives the
    // damaged-index error and keeps everything.
    bool DeleteImage(long id, bool removeFiles) override;
    bool UndeleteImage(long) override { return false; }
    bool UpdateImage(ptImageInfo* info) override;
    bool StoreImageData(long id, int imageType, wxInputStream* data) override;
    // The new data (and thumbnail) is written whole under a hidden name, the record's
    // change goes into the journal (naming those files), the tables are changed, and
    // only then do the files take their places; a failure at any write puts the old
    // record back and removes the new files, a kill leaves the old entry or (from the
    // journal) the new one.
    bool ReplaceImage(ptImageInfo* info, wxInputStream* data, wxInputStream* thumbnail) override;
    bool RemoveImageData(long id, int imageType) override;
    bool StoreThumbnail(long id, wxInputStream* data) override;
    wxInputStream* GetImageStream(long id, ptFileLocator* locator) override;
    wxInputStream* GetThumbnailStream(long id) override;
    wxString LocateImageFile(long id, ptFileLocator* locator) override;
    wxString GetThumbnailFileName(long id) override;
    int GetStorageType(long id) override;
    bool HasImageFile(long) override { return true; }
    long GetImageDataSize(long id) override;
    // The thumbnail file's size, read without opening it for writing; 0 when there is
    // none.
    long GetThumbnailFileSize(long id) override;
    bool IsRecordDeleted(long position) override;
    bool IsImageDeleted(long id) override;
    ptImageInfo* GetImageByPosition(long position) override;
    ptImageInfo* GetImageInfo(long id) override;
    // Walks every entry whose file name begins with the path's base name and answers
    // the first whose file name and folder equal the path's exactly.
    ptImageInfo* FindImage(const wxString& path) override;
    using ptPhotheca::FindImage;

    // ---- Image sets and keywords ----
    ptImageSet* GetAllImages() override;
    ptImageSet* GetNamedImageSet(const wxString&) override { return nullptr; }
    ptImageSet* CreateImageSet(const wxString& word) override;
    ptImageSet* CreateKeywordImageSet(const wxArrayString& words, bool all) override;
    ptImageSet* Query(const QueryConditionList& conditions, bool hideDeleted,
                      wxWindow* progressParent) override;
    bool HasKeyword(long id, const wxString& word) override;

    // ---- Custom fields ----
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

    // ---- Categories ----
    CategoryDefArray* GetCategories() override;
    long GetCategoryId(const wxString& name) override;
    wxString GetCategoryName(long catId) override;
    bool UpdateCategory(long catId, const wxString& name) override;
    bool DeleteCategory(long catId) override;
    long AddCategory(const wxString& name, long catId) override;

    // ---- Saved queries ----
    wxArrayString GetQueryNames() override;
    SavedQuery* LoadQuery(const wxString& name) override;
    bool SaveQuery(const SavedQuery& query) override;
    bool DeleteQuery(const wxString& name) override;

    // ---- Records ----
    ptImageInfo* CreateImageInfo(long id, const wxString& fileName, const wxString& path,
                                 const wxString& volume, int imageType, long width, long height,
                                 long dataSize, int thumbRotation, const wxDateTime& imageCreated,
                                 const wxDateTime& imageModified, const wxDateTime& entryCreated,
                                 const wxDateTime& entryModified, CustomValueArray* values,
                                 wxArrayLong* categoryIds) override;
    bool IsImageInCategory(long id, long catId) override;
    bool GetCustomValue(long id, long attrId, wxString& value) override;
    // File name, path and volume label against their imageinfo columns, a custom
    // value against attrvalue's VALUE column (memo values have no limit), in the
    // catalog's encoding.
    bool FieldTextFits(int fieldIndex, const wxString& text, int* byteLimit = nullptr) override;

    // ---- Reading many entries at once ----
    // A list of ids that is a good part of the catalog is answered from one pass over
    // the table in record order (imageinfo, attrvalue or category) that reads only the
    // fields asked for; a short list is answered id by id through the index.
    void ReadImageField(const wxArrayLong& ids, int field,
                        const std::function<bool(size_t, const ptImageInfo&)>& visit) override;
    // The storage type from one listing of the images folder.
    void ReadEntryNumbers(const wxArrayLong& ids, int field,
                          const std::function<bool(size_t, long)>& visit) override;
    void ReadCustomValues(const wxArrayLong& ids, long attrId,
                          const std::function<bool(size_t, const wxString&)>& visit) override;
    void ReadSortTexts(const wxArrayLong& ids, bool custom, long field,
                       const std::function<bool(size_t, std::string_view)>& visit) override;
    void ReadCategoryMemberships(const wxArrayLong& ids, const wxArrayLong& catIds,
                                 const std::function<bool(size_t, long)>& visit) override;
    void ReadDataSizes(const wxArrayLong& ids,
                       const std::function<bool(size_t, long)>& visit) override;

    // ---- Catalog settings ("Config/" + key in the settings file) ----
    bool ReadConfigEntry(const wxString& key, wxString& value,
                         const wxString& defaultValue) override;
    wxString GetConfig(const wxString& key, const wxString& defaultValue) override;
    bool WriteConfig(const wxString& key, const wxString& value) override;
    bool HasConfig(const wxString& key) override;

    // ---- Only this storage ----

    // The attribute id for the next new custom field: the largest that a record of the
    // attr table holds, above 999, plus 1, or 1000; -1, with the error set, when the
    // table cannot be read.
    virtual long NextCustomFieldId();
    // The next image id from the counter (advanced), or -1 with error 4 set.
    long NextImageId();
    // The id the counter hands out next (not advanced), or -1 with error 4 set.
    long ReadImageIdCounter();
    // The path of the image data file of an entry with that type (whether or not it
    // exists), and its name in the images folder.
    wxString ImageDataFileName(long id, int imageType);
    static std::string ImageDataName(long id, int imageType);
    // The entry's custom values / category ids read from the tables (never null). One
    // that meets an error gives an empty list and sets the catalog's error (never a part
    // of the list); the caller clears the error before and reads it after.
    CustomValueArray* LoadCustomValues(long id);
    wxArrayLong* LoadImageCategories(long id);
    // Whether the catalog stores UTF-8 (else Windows-1252).
    bool IsUtf8() const { return m_utf8; }

private:
    struct Walk;
    friend class xbImageInfo;

    // The query walk over every entry in id order, for a list that reads only the
    // imageinfo record (Walk::RecordOnly), made from one pass over the table:
    // report(records passed) returns false to stop it.
    // False (error set) when the table cannot be read.
    bool ScanForWalk(Walk& walk, const std::function<bool(long)>& report);
    // Whether index `index` holds the pair (key, record).
    static bool HoldsPair(xbNdx* index, const std::string& key, std::uint32_t record);

    // Files and tables.
    std::string TableName(int table) const;
    bool OpenTables(bool create);
    // The encoding of a catalog whose settings file has no "Encoding" entry, from the
    // tables' ".cpg" files; false (error set) when they disagree.
    bool EncodingFromCodePages(bool* utf8);
    // Reads the pairs at both ends of every index against their records (once the
    // recovery has run); false (error set, closed) for an index of another table.
    bool CheckIndexSamples();
    // Brings the indexes an earlier version wrote to today's rule (xbNdx::UpgradeFormat),
    // reporting through ptProgress; Cancel leaves the rest for the next open. False
    // (error set, closed) when an index cannot be written.
    bool UpgradeIndexFormats();
    void CloseTables();
    bool WriteInitialRecords();
    xbDbf* Table(int table) const { return m_tables[table].get(); }
    xbNdx* Index(int table, int n) const;
    wxString FolderName(const char* which) const;

    // Text conversion and fields.
    std::string ToBytes(const wxString& text) const;
    wxString FromBytes(std::string_view bytes) const;
    // Puts text into a field, cut on a character boundary; logs when cut.
    void PutText(xbDbf* table, const char* field, const wxString& text);
    wxString GetText(xbDbf* table, const char* field) const;
    // GetText without trailing white space (the fill is dropped before the conversion).
    wxString GetTrimmedText(xbDbf* table, const char* field) const;
    static long GetNumber(xbDbf* table, const char* field);
    // The number at the start of a field's bytes, as strtol reads it.
    static long NumberOf(std::string_view bytes);
    // The bytes of `text` cut to `width` on a character boundary, padded with blanks.
    std::string KeyText(const wxString& text, std::size_t width) const;
    // Width in bytes of a field of an open table (0 when there is none). Catalogs made
    // as UTF-8 have wider text fields than Windows-1252 ones.
    std::size_t FieldWidth(int table, const char* field) const;
    // False, with the error set, when a field of the entry cannot hold its value whole
    // (a text longer than its field's bytes, a number with more digits than its field).
    bool CheckEntryFits(ptImageInfo* record);

    // Errors. EngineDetail is "\n" and the engine's own message of the failure that gave
    // rc (which file, record or node, and the fault), or empty when it left none.
    static wxString EngineDetail(int rc);
    // The code of a damaged node, rc, the engine's last failure names an index of this
    // catalog: that index; else null.
    const xbNdx* FailedIndex(int rc) const;
    // The engine's error; a damaged index gets the damaged-index error (DamagedIndex).
    bool EngineError(int rc);
    bool FileOpenError(const std::string& name, int rc, bool withCode);
    // A walk met the code rc of a damaged index: the index is marked for a rebuild
    // (MarkForRebuild), and the error names the index file and the step that rebuilds
    // it (opening the Photheca again; Pack as well); always false.
    bool DamagedIndex(const xbNdx* index, int rc);
    // Marks the catalog's index `index` incomplete on disk (when its table can be
    // written), so that the next open rebuilds it from its table.
    void MarkForRebuild(const xbNdx* index);
    // The answer of a lookup that asks an index whether a key is there (GetCustomValue,
    // IsImageInCategory, HasKeyword): true for XB_FOUND, false for a key that is not
    // there (XB_NOT_FOUND, XB_EOF). Any other code is a damaged index: the error is set
    // as DamagedIndex sets it, and the first such text since the last BeginLookups is
    // kept, so that a walk whose candidates' lookups met it gives no answer; false.
    bool LookupFound(const xbNdx* index, int rc);
    void BeginLookups() { m_lookupDamage.clear(); }
    // Whether a lookup met a damaged index since BeginLookups; then sets the error again
    // (the steps of a walk clear it).
    bool LookupsFailed();
    // The ids of members (categories or keywords, from the index `members`) whose
    // entries the id index does not find: true when the imageinfo table has none of them
    // either (their entries are gone); false, with an error as DamagedIndex's that names
    // both indexes, when it holds one, which the id index then lost.
    bool EntriesMissing(const xbNdx* members, std::vector<long> ids);
    // After a walk of the id index `byId` to its end stood on `pairs` pairs, fewer than
    // the table's entries: true when the table holds no more entries with such keys
    // either; false, with an error as DamagedIndex's, when the index lost some.
    bool EveryEntryIndexed(const xbNdx* byId, long pairs);

    // Entries.
    void ReadImageRecord(ptImageInfo* record);
    // The imageinfo column of a general field (QUERY_FIELD_FILENAME to
    // QUERY_FIELD_ENTRY_MOD_DATE), null for any other field.
    static const char* ImageColumn(int field);
    // Sets that general field of `record` from the column's stored bytes.
    void SetImageField(ptImageInfo& record, int field, std::string_view stored) const;
    void WriteImageFields(ptImageInfo* record, bool stampModified);
    // The record's custom values as the catalog keeps them, their field types and the
    // keywords drawn from them; false (nothing filled) when the record holds no list.
    bool KeptValues(ptImageInfo* record, CustomValueArray& kept, std::vector<int>& types,
                    wxArrayString& words);
    // Writes `values` (KeptValues) for the entry; null writes nothing. `before`, when
    // given, holds values the entry has now: a value equal to its one there is not
    // written. `wrote`, when given, is set once a row is written.
    bool WriteValues(long id, const CustomValueArray* values, const std::vector<int>& types,
                     bool adding, const CustomValueArray* before = nullptr, bool* wrote = nullptr);
    bool WriteCategories(long id, ptImageInfo* record, bool adding);
    // Remove every value row (category row) of the entry: XB_NO_ERROR, or the engine's
    // code of the lookup or of the record that could not be deleted, or of the flush.
    int DeleteImageValues(long id);
    int DeleteImageCategories(long id);
    // `written`, when given, receives the count of bytes written.
    bool WriteStreamToFile(const wxString& file, wxInputStream* data, long* written = nullptr);
    // Removes the stored image files of an entry but the one named `keep`.
    void RemoveStoredFiles(long id, const wxString& keep);
    // The table writes of UpdateImage, for a record whose entry modification date is set.
    // `before`, when given, is the entry as the tables hold it (its lists loaded): the
    // values and categories it holds already are not written again. The value rows of
    // the fields `unset` go. `wrote`, when given, is set once a table may hold part of
    // the change (it stays false when the change failed before any write).
    bool ApplyUpdate(ptImageInfo* record, ptImageInfo* before = nullptr,
                     const std::vector<long>& unset = {}, bool* wrote = nullptr);
    // The journaled change of ReplaceImage: `info` (its data size set to the bytes of
    // `data`), `data` and `thumbnail` (when not null) replace the entry, or `old` (read
    // whole, lists included) stays with its data and thumbnail.
    bool ReplaceEntryAndData(ptImageInfo* info, ptImageInfo* old, wxInputStream* data,
                             wxInputStream* thumbnail);

    // Crash safety (xb_photheca_recovery.cpp).
    wxString UpdateJournalName() const;
    // Writes the whole entry, or the id to delete, into the journal (renamed into place
    // once whole). `dataName`, when not empty, is the name in the images folder that the
    // entry's new image data takes once the tables are changed (ReplaceImage); the data
    // waits under StagedDataName() until then. `withThumbnail`: the entry's thumbnail
    // waits under StagedThumbnailName() too and takes its place after the data. `unset`:
    // the fields whose value rows go when the journal's entry is written again.
    bool WriteUpdateJournal(ptImageInfo* record, const std::string& dataName = std::string(),
                            bool withThumbnail = false, const std::vector<long>& unset = {});
    // A delete journal names every delete not yet finished: the id joins the ones a delete
    // that failed part way left in it, and DropFromDeleteJournal takes it out again once
    // its delete is whole (the journal goes with the last one).
    bool WriteDeleteJournal(long id);
    bool DropFromDeleteJournal(long id);
    // The hidden name in the images folder under which ReplaceImage keeps new data
    // until the entry's record names the file it becomes (one writer, one replacement
    // at a time).
    wxString StagedDataName() const;
    // The same hidden name in the thumbnails folder, for the entry's new thumbnail.
    wxString StagedThumbnailName() const;
    // Renames the staged data of `dataName` into place (when it is still staged) and
    // removes the entry's other image files. False, with the error set, when the
    // rename fails.
    bool PlaceStagedData(long id, const std::string& dataName);
    // Renames the staged thumbnail over the entry's thumbnail when it is still staged.
    // False, with the error set, when the rename fails.
    bool PlaceStagedThumbnail(long id);
    // Whether the journal is gone.
    bool RemoveUpdateJournal();
    // After the tables opened: does again the change of a journal that a kill or a
    // refusal left (an update's entry written whole, a delete finished), removes what an
    // AddImage killed before the entry's record left (the records and files of the id
    // handed out last, when the imageinfo table holds no record of it) and the hidden
    // leftovers of files being written. False, with the error set and the journal kept,
    // when the journal's change cannot be done (its entry's lookup meets a damaged
    // index, the id index lost the entry, a write fails). Nothing is removed on an
    // answer that cannot be trusted: where the lookups for a killed add meet damage,
    // its rows and files stay. Nothing when the catalog cannot be written.
    bool RecoverAfterKill();
    // Whether the imageinfo table holds a live record of `id`, from the table itself
    // (m_liveIds, read in one pass over its ids the first time): the answer where the
    // id index may have lost it. False, with the error set, when the table cannot be
    // read.
    bool TableHoldsEntry(long id, bool& held);
    // m_liveIds follows a record of `id` appended, or deleted, by this object.
    void NoteLiveRecord(long id, bool added);
    // A write of imageinfo that may or may not have reached the table: m_liveIds is
    // read again when next needed.
    void ForgetLiveIds();
    // Removes the hidden files a write killed before its rename left; true.
    bool RemoveHiddenLeftovers();
    int FindImageRecord(long id);
    // FindImageRecord whose "not found" the imageinfo table confirms (TableHoldsEntry):
    // XB_FOUND (the record current), XB_NOT_FOUND, or another code with the error set (the
    // damaged-index error when the id index lost the entry or leads elsewhere).
    int LookUpEntry(long id);
    // Removes the rows (found in the tables, not through their indexes) and files that a
    // refused AddImage wrote under `id`; leaves no journal. `recordTried`: the record's
    // append was tried, and a record it left live goes first; while it stands (its
    // deletion failed), the rows and files stay with it, so that the next open finds the
    // entry whole rather than a record without its picture.
    void TakeBackAdd(long id, bool recordTried);
    // Loads the record's custom values and categories (when not loaded yet); false, with
    // the error set, when a read met damage: the lists would then lack rows the entry has,
    // and a change or a journal made from them would drop those rows.
    bool ListsLoaded(ptImageInfo* record);
    bool ReadMemo(xbDbf* table, const char* field, wxString& text, const std::string& key);
    int WriteMemo(xbDbf* table, const char* field, const wxString& text);

    // Reading many entries (xb_photheca_bulk.cpp). Whether `count` ids are read best
    // by one pass over all `records` of a table rather than one index lookup each.
    static bool PassPays(std::size_t count, long records);
    // visit(i, bytes) for each id of `ids` that has an imageinfo record (found as
    // FindImageRecord finds it), with the record's bytes (see xbDbf::FieldIn), until
    // a visit returns false: nothing more is read then.
    void VisitImageRecords(const wxArrayLong& ids,
                           const std::function<bool(std::size_t, const char*)>& visit);
    // The values of custom field `attrId` for `ids` as ReadCustomValues finds them:
    // plain(i, bytes) with the stored bytes without their fill where one pass over
    // the table reads them, otherwise visit(i, value) with the value made.
    void VisitCustomValues(const wxArrayLong& ids, long attrId,
                           const std::function<bool(size_t, std::string_view)>& plain,
                           const std::function<bool(size_t, const wxString&)>& visit);

    // Keywords.
    // Makes `words` the entry's keywords as one change: the pairs it lacks are added and
    // those no longer wanted removed. False, with the catalog's error set, when the
    // keyword table or one of its indexes cannot be read or written; every pair is then
    // as it was (what was written is taken back), unless taking back failed as well.
    // `wrote`, when given, is set when the table may hold part of the change: a pair was
    // written and what was written could not all be taken back.
    bool ReplaceKeywords(long id, const wxArrayString& words, bool* wrote = nullptr);
    // The stored keys (WORD, as stored) of the entry's keywords; false with the error
    // set when the IMAGEID index answers with damage.
    bool StoredKeywords(long id, std::set<std::string>& keys);
    bool DeleteKeywords(long id);
    // False, with the error set, when the walk met a damaged index.
    bool KeywordRun(const wxString& word, ptIdListImageSet* set);
    // Whether the id index finds the entries of the ids a set builder took from the
    // keyword index `members`, as the keyword walk of Query asks: false, with the error
    // set, when the id index is damaged or misses an entry its table holds.
    bool MembersHeld(const wxArrayLong& ids, const xbNdx* members);

    // Definitions.
    // Whether every index of `table` answers for the keys of the record in the table's
    // buffer (about to be appended); false, with the error as DamagedIndex sets it, when
    // a damaged node lies on their way: the append would write the record and then fail
    // at that index, leaving a record the caller was told was not stored.
    bool IndexesTakeBuffer(int table);
    int FindQueryRecord(const wxString& name);
    // Positions attr on the definition of `attrId` through its id index: XB_FOUND,
    // XB_NOT_FOUND when there is none, or the code of a damaged index (the error set as
    // DamagedIndex sets it).
    int FindFieldRecord(long attrId);
    // The field's type as GetCustomFieldType answers it; false, with the error set and
    // nothing kept in m_fieldTypes, when the id index is damaged.
    bool FieldType(long attrId, int& type);
    bool DeleteByKey(int table, int index, const std::string& key, const char* field);

    // Pack.
    bool PackTable(int table, const wxString& label);
    void RemoveUnattachedRecords(const wxString& label, int table, int index);
    void RemoveUnattachedFiles();

    wxString m_fileName;
    std::unique_ptr<wxFileConfig> m_settings;
    std::unique_ptr<xbDbf> m_tables[XB_TABLE_COUNT];
    std::vector<std::unique_ptr<xbNdx>> m_indexes[XB_TABLE_COUNT];
    int m_thumbWidth = 256;
    int m_thumbHeight = 256;
    bool m_utf8 = true;
    wxString m_lookupDamage;  // see LookupFound
    std::string m_prefix;     // file name prefix of the tables and folders
    // The folders found under other letter cases than their names (Open), by name.
    std::map<std::string, wxString> m_foundFolders;

    // Custom field types as read from attr, kept until this object changes attr or
    // closes (every change of attr goes through this object's operations).
    std::map<long, int> m_fieldTypes;
    // The image ids of the imageinfo table's live records in ascending order (an id the
    // table holds twice is here twice), read from the table by the first TableHoldsEntry
    // and from then on kept by every add and delete of a record through this object, so
    // that the answer stays the table's while no lookup reads it whole. Records are
    // written by this object's operations only; wherever a write of imageinfo ends
    // unsure, or the table is rewritten (Pack, Close), the ids are dropped and read again.
    std::vector<long> m_liveIds;
    bool m_liveIdsRead = false;
    // The last answer of GetImageByPosition: its position and the IMAGEID pair it stood
    // on, valid while that index has the same version (see xbNdx::GetVersion), so
    // reading positions in order steps once per position instead of from the start.
    struct PositionMark {
        bool valid = false;
        long position = 0;
        std::string key;
        long record = 0;
        std::uint64_t version = 0;
    } m_positionMark;
};

// The files and folders of the Photheca whose settings file is `path` that are there
// under the names the Photheca gives them, spelt exactly: the settings file, the
// tables, memo, code page and index files, the journals and leftovers of changes and
// packs cut short, and the images and thumbnails folders. Left out is whatever another
// settings file of the folder whose name differs in letter case only takes as its own.
// What DeleteXbPhothecaFiles removes (the folders with every file in them) and Create
// replaces.
wxArrayString ExistingXbPhothecaFiles(const wxString& path);

// Removes every file of the (closed) Photheca whose settings file is `path`, as
// ExistingXbPhothecaFiles lists them: the settings file, the tables, memo files and
// indexes, and the two folders with every file in them (a folder that still holds a
// sub-folder stays); a file of another name (another letter case) is never removed.
// True. Every file or folder that existed and could not be removed is added to
// `notRemoved` when given.
bool DeleteXbPhothecaFiles(const wxString& path, wxArrayString* notRemoved = nullptr);

// The record of an XBase Photheca: reads its custom values and categories from the
// catalog's tables on first use.
class xbImageInfo : public ptImageInfo {
    wxDECLARE_DYNAMIC_CLASS(xbImageInfo);

public:
    xbImageInfo() = default;
    explicit xbImageInfo(ptPhotheca* catalog) : ptImageInfo(catalog) {}
    xbImageInfo(const xbImageInfo& other) = default;
    xbImageInfo(ptPhotheca* catalog, long id, const wxString& fileName, const wxString& path,
                const wxString& volume, int imageType, long width, long height, long dataSize,
                int thumbRotation, const wxDateTime& imageCreated, const wxDateTime& imageModified,
                const wxDateTime& entryCreated, const wxDateTime& entryModified,
                CustomValueArray* values, wxArrayLong* categoryIds)
        : ptImageInfo(catalog, id, fileName, path, volume, imageType, width, height, dataSize,
                      thumbRotation, imageCreated, imageModified, entryCreated, entryModified,
                      values, categoryIds) {}

protected:
    CustomValueArray* LoadCustomValues() const override;
    wxArrayLong* LoadCategoryIds() const override;
};

#endif  // CATALOG_XB_PHOTHECA_H
