// xbDbf: one DBF table with its DBT memo file, and the record buffer through which its
// records are read and written.
//
// A table owns its files while open; the indexes opened on it (xbNdx) register
// themselves and are kept in step with every append, rewrite and delete. The caller
// owns the index objects; CloseDatabase closes them (they stay allocated and can be
// deleted in any order with the table).
//
// States:
//
//     closed --OpenDatabase/CreateDatabase--> clean --(first change)--> changed
//        ^                                      ^                          |
//        |                                      +----------Flush-----------+
//        +--------------CloseDatabase (flushes first)-------------------+
//
// A change is AppendRecord, PutRecord, DeleteRecord, UpdateMemoData or PackDatabase.
// Entering "changed" marks the table and every open index as incomplete on disk and
// takes an fcntl lock that lives as long as this process does; Flush clears both. A
// table or index found marked incomplete while no process holds that lock was left by a
// killed session: the table recounts its records and rebuilds its free-record chain,
// and each index is rebuilt from the table when it is opened.
//
// Invariants:
//  (1) A record is on disk before the header's count covers it.
//  (2) Index entries follow their record: the record is written first, then the keys.
//  (3) A memo is written into free blocks before a record points to it, and no memo a
//      record points to is ever overwritten.
//  (4) In real-delete mode a deleted record has no key in any open index and is the
//      first slot the next append reuses.
//  (5) Pack writes the packed table beside the old one and renames it into place; the
//      old table stays whole until the rename. A table with memos gets a packed memo
//      file too (holding only the memos its records point to): both are renamed after a
//      journal of the two renames is in place, and an open that finds the journal does
//      the renames left, so a kill never pairs a table with the other memo file.
//  (6) The read-ahead window never holds a record this table object has changed since
//      the window was read: every change drops it first.
//
// Record numbers count from 1. Field numbers count from 0.
// Threads: one thread at a time per table (and its indexes).
#ifndef CATALOG_XBASE_DBF_H
#define CATALOG_XBASE_DBF_H

#include "catalog/xbase/xbase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class xbNdx;

namespace xbdetail {
class File;
class MemoFile;
}  // namespace xbdetail

class xbDbf {
public:
    // REQUIRES: env outlives the table.
    explicit xbDbf(xbXBase* env);
    ~xbDbf();
    xbDbf(const xbDbf&) = delete;
    xbDbf& operator=(const xbDbf&) = delete;

    // File version of tables created from now on: 3 or 4 (dBASE III or IV). Tables with
    // memo fields need 4. Returns the version set, or XB_INVALID_OPTION.
    int SetVersion(int version);

    // The header's language driver id (byte 29), which tells other readers the table's
    // encoding; written with the header at the next change of the table.
    void SetLanguageDriver(std::uint8_t id);

    // Real-delete mode (off by default): a deleted record loses its keys in every open
    // index at once, NoOfRecords stops counting it and the next append reuses its slot.
    // Set it before the table is created or opened.
    void RealDeleteOn() { m_realDelete = true; }
    void RealDeleteOff() { m_realDelete = false; }
    bool GetRealDelete() const { return m_realDelete; }

    // Creates name + ".dbf" (and name + ".dbt" when a field is a memo) from the schema
    // list and opens it, empty. overlay 0 refuses an existing file (XB_FILE_EXISTS);
    // otherwise an existing table and memo file are replaced: the names are made anew,
    // so a link found there is removed, never written through.
    // REQUIRES: the table is closed.
    int CreateDatabase(const std::string& name, const xbSchema* schema, int overlay);

    // Opens name + ".dbf" (and its ".dbt"), read-write or, when the file cannot be
    // written, read-only. A damaged header, field list or memo header gives
    // XB_NOT_XBASE, XB_INVALID_SCHEMA, XB_UNKNOWN_FIELD_TYPE or XB_OPEN_ERROR.
    // REQUIRES: the table is closed.
    int OpenDatabase(const std::string& name);

    // Flushes, closes the indexes opened on the table, closes the files. Closing a
    // closed table is XB_NOT_OPEN.
    int CloseDatabase();

    // Ends the current change: the table and its indexes are marked complete on disk.
    int Flush();

    bool IsOpen() const;
    bool IsReadOnly() const { return m_readOnly; }
    // The table name as given to Create/OpenDatabase, without extension.
    const std::string& GetName() const { return m_name; }
    const std::string& GetLastErrorText() const { return m_lastError; }

    // Fields.
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    // -1 when no field has that name (compared without regard to case).
    int GetFieldNo(const std::string& name) const;
    std::string GetFieldName(int fieldNo) const;
    char GetFieldType(int fieldNo) const;
    int GetFieldLen(int fieldNo) const;
    int GetRecordLen() const { return static_cast<int>(m_recordLength); }

    // The record buffer.
    // Fills the buffer with blanks (a new, live record). Does not change the current
    // record number.
    int BlankRecord();
    // Puts a value into a field of the buffer: left-aligned, filled with blanks to the
    // field's width, cut at the width (widths count bytes). XB_INVALID_FIELDNO or
    // XB_INVALID_NAME for a field that does not exist.
    int PutField(int fieldNo, const std::string& value);
    int PutField(const std::string& name, const std::string& value);
    // The whole field of the buffer, blanks included; empty for an unknown field.
    std::string GetField(int fieldNo) const;
    std::string GetField(const std::string& name) const;
    // The same bytes as GetField, as a view into the buffer: valid until the buffer next
    // changes (a read, a put, a blank or a change of the table). Empty for an unknown
    // field.
    std::string_view FieldView(int fieldNo) const;
    // Whether the buffer holds a deleted record.
    bool RecordDeleted() const;

    // Records.
    // Reads record recNo into the buffer and makes it current. XB_INVALID_RECORD when
    // there is no such record.
    int GetRecord(long recNo);
    // Walk in record order, deleted records included. XB_EOF past the last, XB_BOF before
    // the first.
    int GetFirstRecord();
    int GetNextRecord();
    int GetPrevRecord();
    int GetLastRecord();
    // Writes the buffer as a new record (a freed slot in real-delete mode, else after the
    // last) and makes it current; its keys go into every open index. XB_KEY_NOT_UNIQUE
    // (nothing written) when a unique index already holds one of its keys. An index that
    // fails to take its key (a damaged node) fails the append with its code: the record
    // is marked deleted again and every index stays marked for a rebuild.
    int AppendRecord();
    // Writes the buffer over the current record (or record recNo) and moves its keys in
    // the open indexes. XB_KEY_NOT_UNIQUE as AppendRecord; XB_INVALID_RECORD without a
    // current record.
    int PutRecord();
    int PutRecord(long recNo);
    // Deletes the current record: marks it deleted; in real-delete mode also removes its
    // keys and frees its slot. XB_INVALID_RECORD without a live current record.
    int DeleteRecord();
    // Bulk reading. While at least one read-ahead scope is open, GetRecord (and so the
    // positioning of every index of the table) is served from a window of consecutive
    // records read in one go; the window grows while reads go forward through a good
    // part of it and stays small after a jump or in a sparse stretch. Every change
    // through this table drops the window; records another process changes while a
    // scope is open may be seen as they were when the window was read. Scopes nest;
    // closing the last one drops the window.
    void BeginReadAhead() { ++m_readAhead; }
    void EndReadAhead();
    // Live records in real-delete mode, every record otherwise.
    long NoOfRecords() const;
    // Every record slot, deleted ones included.
    long PhysicalNoOfRecords() const { return static_cast<long>(m_recordCount); }
    // 0 before the first record is read.
    long GetCurRecNo() const { return static_cast<long>(m_currentRecord); }

    // Packs the table: removes deleted records, renumbers the rest in order, rewrites the
    // memo file without the memos no record points to, and rebuilds every open index.
    // A memo that cannot be read stops the pack with its code (nothing changed). lockOption is one
    // of the lock options of xbase.h; packStatus is told of the record pass, indexStatus of each
    // index rebuild (in the order the indexes were opened; item == total ends one index). Either
    // callback may be null.
    int PackDatabase(int lockOption, xbStatusCallback packStatus, xbStatusCallback indexStatus);

    // Memo fields. Length of the memo of the buffer's field (0 when the record has none),
    // or a negative code for a damaged pointer or memo.
    long GetMemoFieldLen(int fieldNo);
    // Reads len bytes of the memo into buf (len <= the memo's length).
    int GetMemoField(int fieldNo, long len, char* buf, int lockOption);
    // Writes len bytes as the memo of the buffer's field and points the field at it; the
    // record itself is written by the next AppendRecord or PutRecord. len 0 clears it.
    int UpdateMemoData(int fieldNo, long len, const char* buf, int lockOption);

    // For xbNdx.
    xbXBase* Environment() const { return m_env; }
    const std::vector<xbNdx*>& Indexes() const { return m_indexes; }
    const char* Buffer() const { return m_buffer.data(); }
    struct FieldInfo {
        std::string name;
        char type;
        int length;
        int decimals;
        std::size_t offset;  // in the record, after the deletion flag
    };
    const std::vector<FieldInfo>& Fields() const { return m_fields; }
    // Every index object made on the table attaches itself for its lifetime; the open ones
    // also register, and only those are kept in step.
    void AttachIndex(xbNdx* index);
    void DetachIndex(xbNdx* index);
    void RegisterIndex(xbNdx* index);
    void UnregisterIndex(xbNdx* index);
    // Whether another live process holds the writer lock of this table.
    bool OtherWriterActive() const;
    // Enters the changed state (see the file comment). XB_WRITE_ERROR when read-only.
    int BeginChange();
    bool InChange() const { return m_changing; }
    // Reads record recNo's bytes into out, without touching the buffer.
    int ReadRecordBytes(std::uint32_t recNo, std::string& out) const;
    // Reads every record in order, in bulk; visit(recNo, bytes) sees each one.
    int ScanRecords(const std::function<void(std::uint32_t, const char*)>& visit) const;
    // The same until visit returns false: the records after that one are not read.
    // fieldsRead: the fields whose bytes the visits read, which the scan asks the
    // processor for ahead of the visits (none named: a record's first bytes).
    int ScanRecordsWhile(const std::function<bool(std::uint32_t, const char*)>& visit,
                         const std::vector<int>& fieldsRead = {}) const;
    // A field's bytes within a record's bytes as ScanRecords or Buffer() hold them (the
    // deletion flag first); empty for an unknown field.
    std::string_view FieldIn(const char* record, int fieldNo) const;
    // Whether a record's bytes as ScanRecords hands them out are a deleted record.
    static bool IsDeletedRecord(const char* record);
    int Fail(int code, const std::string& message) const;

private:
    int WriteHeader();
    // Completes a pack whose journal a killed session left, or drops the packed files of
    // one killed before its journal was in place.
    int FinishPack();
    void LockWriter();
    void UnlockWriter();
    int ParseHeader(const std::string& header, std::uint64_t fileSize);
    int Recover(bool rebuildChain);
    int CutUncountedRecords(std::uint64_t fileSize);
    int CheckWritable() const;
    int CheckUnique(std::uint32_t selfRecord) const;
    int IndexFailed(xbNdx* failed, int rc);
    // Marks the record just appended at `slot` deleted again (its slot freed), after an
    // index refused its key.
    void TakeBackAppended(std::uint32_t slot);
    // A record write failed: the table and every index stay marked incomplete.
    void RecordWriteFailed();
    int WriteRecordAt(std::uint32_t recNo, const char* bytes, bool appendEof);
    void ResetState();
    void DropWindow() { m_windowCount = 0; }
    int ReadThroughWindow(std::uint32_t recNo);
    // The table's and the memo file's paths as found at the open (see
    // xbExistingFileName); the name + ".dbf" / ".dbt" before it.
    std::string FileName() const { return m_dbfPath.empty() ? m_name + ".dbf" : m_dbfPath; }
    std::string MemoFileName() const { return m_dbtPath.empty() ? m_name + ".dbt" : m_dbtPath; }

    xbXBase* m_env;
    int m_version = 3;
    bool m_realDelete = false;
    std::string m_name;
    std::string m_dbfPath;
    std::string m_dbtPath;
    std::unique_ptr<xbdetail::File> m_file;
    std::unique_ptr<xbdetail::MemoFile> m_memo;
    bool m_readOnly = false;
    bool m_changing = false;
    // A Flush that failed after it had marked some indexes complete: those are no longer
    // marked on disk, so the next change marks them again before it writes.
    bool m_indexesToMark = false;
    bool m_damaged = false;  // a write failed: the table stays marked incomplete on disk

    std::uint8_t m_versionByte = 0;
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_liveCount = 0;
    std::uint32_t m_freeHead = 0;
    std::size_t m_headerLength = 0;
    std::size_t m_recordLength = 0;
    std::string m_headerBytes;  // header and field descriptors as on disk
    std::vector<FieldInfo> m_fields;

    std::string m_buffer;    // the record buffer
    std::string m_original;  // the current record as on disk (for index maintenance)
    std::uint32_t m_currentRecord = 0;

    // Read-ahead (BeginReadAhead): records m_windowFirst .. + m_windowCount - 1.
    int m_readAhead = 0;
    std::string m_window;
    std::uint32_t m_windowFirst = 0;
    std::uint32_t m_windowCount = 0;
    std::uint32_t m_windowSpan = 0;  // records read at the last refill
    std::uint32_t m_windowHits = 0;  // records read from the window since
    std::string m_scratch;           // a record read before it replaces the buffer

    std::vector<xbNdx*> m_attached;
    std::vector<xbNdx*> m_indexes;
    mutable std::string m_lastError;
};

#endif  // CATALOG_XBASE_DBF_H
