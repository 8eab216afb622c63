// xbDbf: see dbf.h for the states and invariants, dbf_format.h for the layout.
#include "catalog/xbase/dbf.h"

#include "catalog/xbase/chunk_reader_internal.h"
#include "catalog/xbase/dbf_format.h"
#include "catalog/xbase/dbf_internal.h"
#include "catalog/xbase/file_io_internal.h"
#include "catalog/xbase/io_faults.h"
#include "catalog/xbase/memo_file_internal.h"
#include "catalog/xbase/ndx.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

using namespace dbf_format;
using xbdetail::BaseName;
using xbdetail::Get16;
using xbdetail::Get32;
using xbdetail::kWriterLockLength;
using xbdetail::kWriterLockStart;
using xbdetail::PackFiles;
using xbdetail::ParseMemoPointer;
using xbdetail::Put16;
using xbdetail::Put32;

// AppendRecord refuses to grow a table that has reached this count and OpenDatabase rejects larger
// ones, so m_recordCount + 1 cannot wrap round to 0, the value that means "no slot" and "no
// current record".
constexpr std::uint32_t kMaxRecords = 0xFFFFFFF0u;

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 0x7F are where char is signed.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Open accepts these six types, while CreateDatabase makes C and M alone. PutField and GetField
// treat them all alike, as plain bytes of the field's width, with no conversion of numbers or
// dates.
bool KnownFieldType(char t) {
    return t == 'C' || t == 'M' || t == 'N' || t == 'F' || t == 'D' || t == 'L';
}

}  // namespace

xbDbf::xbDbf(xbXBase* env) : m_env(env) {}

xbDbf::~xbDbf() {
    if (IsOpen()) CloseDatabase();
    // The loop runs over a copy, so an index that calls DetachIndex in response does not
    // invalidate the iteration.
    std::vector<xbNdx*> attached = m_attached;
    for (xbNdx* index : attached) index->DetachTable();
}

// Records the message here and in the environment, if there is one, and hands the code back
// unchanged, so that a caller can report and return in one statement. It is const because const
// readers such as ReadRecordBytes report through it too.
int xbDbf::Fail(int code, const std::string& message) const {
    m_lastError = message;
    if (m_env != nullptr) m_env->NoteError(code, message);
    return code;
}

// Returns the accepted version itself, 3 or 4, not XB_NO_ERROR. The setting matters to
// CreateDatabase, which refuses memo fields unless it is 4; a table without memo fields gets the
// same version byte under either setting.
int xbDbf::SetVersion(int version) {
    if (version != 3 && version != 4) return XB_INVALID_OPTION;
    m_version = version;
    return version;
}

bool xbDbf::IsOpen() const {
    return m_file && m_file->IsOpen();
}

// Puts the members that describe an open table back to the closed state. m_name stays, so that
// later messages can still name the table, and so do the index lists, the delete mode and the
// read-ahead count, which outlive one open table.
void xbDbf::ResetState() {
    m_file.reset();
    m_memo.reset();
    m_readOnly = false;
    m_changing = false;
    m_indexesToMark = false;
    m_damaged = false;
    m_versionByte = 0;
    m_recordCount = m_liveCount = m_freeHead = 0;
    m_headerLength = m_recordLength = 0;
    m_headerBytes.clear();
    m_fields.clear();
    m_dbfPath.clear();
    m_dbtPath.clear();
    m_buffer.clear();
    m_original.clear();
    m_currentRecord = 0;
    DropWindow();
}

void xbDbf::AttachIndex(xbNdx* index) {
    m_attached.push_back(index);
}

// m_attached holds the indexes tied to this object and m_indexes those whose keys follow its
// records. Both lists must forget the index, or a later change or the destructor would call
// through a stale pointer.
void xbDbf::DetachIndex(xbNdx* index) {
    UnregisterIndex(index);
    m_attached.erase(std::remove(m_attached.begin(), m_attached.end(), index), m_attached.end());
}

void xbDbf::RegisterIndex(xbNdx* index) {
    // A second registration is ignored. An index listed twice would get each key added twice and
    // each deletion applied twice.
    if (std::find(m_indexes.begin(), m_indexes.end(), index) == m_indexes.end())
        m_indexes.push_back(index);
}

void xbDbf::UnregisterIndex(xbNdx* index) {
    m_indexes.erase(std::remove(m_indexes.begin(), m_indexes.end(), index), m_indexes.end());
}

// ---------------------------------------------------------------------------------------
// Create, open, close

int xbDbf::CreateDatabase(const std::string& name, const xbSchema* schema, int overlay) {
    // The whole schema is checked before any file is touched, so a refused schema leaves an
    // existing table as it was even with overlay set. After writing, the table is closed and
    // opened again through OpenDatabase, so a new table passes the same checks as an old one.
    if (IsOpen())
        return Fail(XB_ALREADY_OPEN, "table " + BaseName(m_name) + ".dbf is already open");
    if (name.empty()) return Fail(XB_INVALID_NAME, "a table needs a name");
    if (schema == nullptr || schema[0].FieldName[0] == '\0')
        return Fail(XB_INVALID_SCHEMA, "table " + BaseName(name) + ".dbf has no fields");

    std::vector<FieldInfo> fields;
    bool hasMemo = false;
    std::size_t offset = 0;
    for (const xbSchema* s = schema; s->FieldName[0] != '\0'; ++s) {
        // strnlen stops at the array's end, since a name that fills the array has no terminating
        // zero.
        std::string fname(s->FieldName, strnlen(s->FieldName, sizeof s->FieldName));
        std::string where = "field " + fname + " of " + BaseName(name) + ".dbf";
        if (fname.size() > kMaxFieldNameLength)
            return Fail(XB_INVALID_SCHEMA, where + ": a name has at most 10 characters");
        for (char c : fname)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return Fail(XB_INVALID_NAME, where + ": a name holds letters, digits and _");
        fname = Upper(fname);
        // The comparison comes after the name is put in upper case, so "id" and "ID" clash here.
        // They have to, because GetFieldNo ignores case and could find just the first of them.
        for (const FieldInfo& f : fields)
            if (f.name == fname) return Fail(XB_INVALID_SCHEMA, where + " appears twice");
        char type = static_cast<char>(std::toupper(static_cast<unsigned char>(s->Type)));
        if (type == 'M') {
            if (s->FieldLen != kMemoFieldLength)
                return Fail(XB_INVALID_SCHEMA, where + ": a memo field has length 10");
            hasMemo = true;
        } else if (type == 'C') {
            if (s->FieldLen < 1 || s->FieldLen > kMaxFieldLength)
                return Fail(XB_INVALID_SCHEMA, where + ": length " + std::to_string(s->FieldLen) +
                                                   " is outside 1..254");
        } else {
            return Fail(XB_UNKNOWN_FIELD_TYPE,
                        where + ": type '" + std::string(1, s->Type) + "' is not C or M");
        }
        if (s->NoOfDecs < 0 || s->NoOfDecs > 15)
            return Fail(XB_INVALID_SCHEMA, where + ": bad decimal count");
        // The offset counts from the byte after the deletion flag. With fields of 10 and 20 bytes,
        // the second has offset 10 and starts at byte 11 of the record, which is why the accessors
        // add 1.
        fields.push_back({fname, type, s->FieldLen, s->NoOfDecs, offset});
        offset += static_cast<std::size_t>(s->FieldLen);
        if (fields.size() > kMaxFields) return Fail(XB_INVALID_SCHEMA, "too many fields");
    }
    // The header keeps the record length in 16 bits, and the deletion flag takes one byte on top
    // of the fields, so the fields together may fill at most 65534 bytes.
    if (offset + 1 > 0xFFFF)
        return Fail(XB_INVALID_SCHEMA, "records of " + BaseName(name) + ".dbf would be too long");
    if (hasMemo && m_version != 4)
        return Fail(XB_INVALID_OPTION,
                    "table " + BaseName(name) + ".dbf has memo fields, which need file version 4");

    // Zero filling matters for the bytes not set below: a name shorter than its place in the
    // descriptor is thereby ended by a zero, where strnlen stops when the table is opened.
    std::string header(HeaderLength(fields.size()), '\0');
    header[kVersionOffset] = static_cast<char>(hasMemo ? kVersion4Memo : kVersionNoMemo);
    Put16(&header[kHeaderLengthOffset], static_cast<std::uint16_t>(header.size()));
    Put16(&header[kRecordLengthOffset], static_cast<std::uint16_t>(offset + 1));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        char* d = &header[kHeaderSize + i * kFieldDescriptorSize];
        std::memcpy(d + kFieldNameOffset, fields[i].name.data(), fields[i].name.size());
        d[kFieldTypeOffset] = fields[i].type;
        // A length above 127 may turn negative as a char, but the stored byte is the same, and
        // OpenDatabase reads it back as unsigned: 200 comes back as 200.
        d[kFieldLengthOffset] = static_cast<char>(fields[i].length);
        d[kFieldDecimalsOffset] = static_cast<char>(fields[i].decimals);
    }
    header[header.size() - 1] = static_cast<char>(kFieldTerminator);

    auto file = std::make_unique<xbdetail::File>();
    std::string path = name + ".dbf";
    if (overlay != 0) {
        // What a killed pack of an old table of that name left must not replace the new one
        // at its first open.
        const PackFiles pack(name);
        for (const std::string* f :
             {&pack.journal, &pack.journalTemp, &pack.packedDbf, &pack.packedDbt})
            ::unlink(f->c_str());
    }
    if (!file->Create(path, overlay != 0)) {
        int err = file->Error();
        return Fail(err == EEXIST ? XB_FILE_EXISTS : XB_OPEN_ERROR,
                    "cannot create table " + BaseName(path) + ": " + xbdetail::ErrnoText(err));
    }
    if (hasMemo) {
        xbdetail::MemoFile memo;
        std::string error;
        int rc = memo.Create(name + ".dbt", name, overlay != 0, error);
        if (rc != XB_NO_ERROR) return Fail(rc, error);
    }
    // The header's counts are zero; its marker and date are written by WriteHeader.
    m_file = std::move(file);
    m_name = name;
    m_headerBytes = header;
    m_headerLength = header.size();
    m_recordLength = offset + 1;
    m_versionByte = static_cast<std::uint8_t>(header[kVersionOffset]);
    m_fields = fields;
    std::string eof(1, static_cast<char>(kEndOfFile));
    if (!m_file->WriteAt(0, header.data(), header.size()) ||
        !m_file->WriteAt(header.size(), eof.data(), 1) || WriteHeader() != XB_NO_ERROR) {
        // The error is fetched first, because ResetState destroys the file object that holds it.
        int err = m_file->Error();
        ResetState();
        return Fail(XB_WRITE_ERROR,
                    "cannot write table " + BaseName(path) + ": " + xbdetail::ErrnoText(err));
    }
    // OpenDatabase refuses while a table is open, so the file just written has to be closed before
    // it is opened the regular way.
    m_file.reset();
    ResetState();
    return OpenDatabase(name);
}

// Checks the fixed part of the header and fills the counts and lengths from it. The header must
// hold at least kHeaderSize bytes. The record count and record length are taken over unchecked
// here; OpenDatabase compares them with the field list and the file size afterwards.
int xbDbf::ParseHeader(const std::string& header, std::uint64_t fileSize) {
    const std::string file = BaseName(FileName());
    auto* h = reinterpret_cast<const unsigned char*>(header.data());
    std::uint8_t version = h[kVersionOffset];
    if (version == kVersion3Memo)
        return Fail(XB_NOT_XBASE,
                    "table " + file + " has a dBASE III memo file, which is not read");
    if (version != kVersionNoMemo && version != kVersion4Memo)
        return Fail(XB_NOT_XBASE, "table " + file + " has version byte " + std::to_string(version) +
                                      ", not a dBASE III or IV table");
    if (h[kEncryptionFlagOffset] != 0) return Fail(XB_NOT_XBASE, "table " + file + " is encrypted");
    m_versionByte = version;
    m_recordCount = Get32(h + kRecordCountOffset);
    m_headerLength = Get16(h + kHeaderLengthOffset);
    m_recordLength = Get16(h + kRecordLengthOffset);
    // The lower bound leaves room for one field and its terminator and keeps the later
    // m_headerLength - kHeaderSize from going below zero. The upper bound keeps the read of the
    // remaining header inside the file.
    if (m_headerLength < HeaderLength(1) || m_headerLength > fileSize)
        return Fail(XB_NOT_XBASE, "table " + file + " has a header length of " +
                                      std::to_string(m_headerLength) + " bytes in a file of " +
                                      std::to_string(fileSize));
    return XB_NO_ERROR;
}

// Gathers the file, the fields and the memo file in locals and moves them into the members once
// they have passed their checks, so IsOpen stays false for a table that is refused on the way.
// After that it decides whether the header's counts can be believed or must be recounted by
// Recover.
int xbDbf::OpenDatabase(const std::string& name) {
    if (IsOpen())
        return Fail(XB_ALREADY_OPEN, "table " + BaseName(m_name) + ".dbf is already open");
    if (name.empty()) return Fail(XB_INVALID_NAME, "a table needs a name");
    ResetState();
    m_name = name;
    std::string ambiguity;
    m_dbfPath = xbExistingFileName(name + ".dbf", &ambiguity);
    if (!ambiguity.empty())
        return Fail(XB_OPEN_ERROR, "cannot open table " + BaseName(name) + ".dbf: " + ambiguity);
    // Held back for now: an ambiguous memo file name is an error just for a table that turns out
    // to need its memo file.
    std::string memoAmbiguity;
    m_dbtPath = xbExistingFileName(name + ".dbt", &memoAmbiguity);
    // This comes before the table file is opened, because what a killed pack left behind can
    // replace that file.
    int rc = FinishPack();
    if (rc != XB_NO_ERROR) return rc;
    const std::string path = FileName();
    const std::string file = BaseName(path);
    auto f = std::make_unique<xbdetail::File>();
    if (!f->OpenExisting(path))
        return Fail(XB_OPEN_ERROR,
                    "cannot open table " + file + ": " + xbdetail::ErrnoText(f->Error()));
    std::uint64_t size = 0;
    if (!f->Size(size)) return Fail(XB_READ_ERROR, "cannot read table " + file);
    if (size < kHeaderSize)
        return Fail(XB_NOT_XBASE, "table " + file + " is shorter than its 32-byte header (" +
                                      std::to_string(size) + " bytes)");
    std::string header(kHeaderSize, '\0');
    if (!f->ReadExact(0, &header[0], kHeaderSize))
        return Fail(XB_READ_ERROR, "cannot read table " + file);
    rc = ParseHeader(header, size);
    if (rc != XB_NO_ERROR) return rc;
    header.resize(m_headerLength);
    if (!f->ReadExact(kHeaderSize, &header[kHeaderSize], m_headerLength - kHeaderSize))
        return Fail(XB_READ_ERROR, "cannot read the header of table " + file);

    // Field descriptors up to the terminator.
    std::vector<FieldInfo> fields;
    std::size_t offset = 0;
    std::size_t at = kHeaderSize;
    // Each pass first makes sure that a terminator byte, then a whole descriptor, lies inside the
    // header. A list without a terminator therefore ends in an error instead of running past the
    // bytes that were read.
    for (;;) {
        if (at >= m_headerLength)
            return Fail(XB_NOT_XBASE, "table " + file + " has no end to its field list");
        if (static_cast<unsigned char>(header[at]) == kFieldTerminator) break;
        if (at + kFieldDescriptorSize > m_headerLength)
            return Fail(XB_NOT_XBASE, "table " + file + " ends inside a field descriptor");
        const char* d = &header[at];
        std::string fname(d, strnlen(d, kFieldNameSize));
        std::size_t no = fields.size();
        if (fname.empty())
            return Fail(XB_INVALID_SCHEMA,
                        "field " + std::to_string(no) + " of " + file + " has no name");
        char type = d[kFieldTypeOffset];
        int length = static_cast<unsigned char>(d[kFieldLengthOffset]);
        int decimals = static_cast<unsigned char>(d[kFieldDecimalsOffset]);
        if (!KnownFieldType(type))
            return Fail(XB_UNKNOWN_FIELD_TYPE, "field " + fname + " of " + file + " has type '" +
                                                   std::string(1, type) + "'");
        if (length == 0)
            return Fail(XB_INVALID_SCHEMA, "field " + fname + " of " + file + " has length 0");
        // Names written by other programs may be in lower case. They are stored in upper case
        // because GetFieldNo converts just the name it is asked for.
        fields.push_back({Upper(fname), type, length, decimals, offset});
        offset += static_cast<std::size_t>(length);
        at += kFieldDescriptorSize;
    }
    if (fields.empty()) return Fail(XB_INVALID_SCHEMA, "table " + file + " has no fields");
    // Fields are later cut out of records by offset without another bounds check, so their lengths
    // plus the deletion flag must add up to the record length exactly. As there is at least one
    // field of at least one byte, this also makes m_recordLength 2 or more, and divisions by it
    // are defined.
    if (offset + 1 != m_recordLength)
        return Fail(XB_INVALID_SCHEMA, "record length " + std::to_string(m_recordLength) + " of " +
                                           file + " disagrees with its fields (" +
                                           std::to_string(offset + 1) + ")");
    // Computed in 64 bits: 20,000,000 records of 300 bytes take 6,000,000,000 bytes, which would
    // wrap in 32. Bytes after the counted records, such as the end-of-file mark, are allowed.
    std::uint64_t need =
        m_headerLength + static_cast<std::uint64_t>(m_recordCount) * m_recordLength;
    if (m_recordCount > kMaxRecords || need > size)
        return Fail(XB_INVALID_RECORD,
                    "table " + file + " counts " + std::to_string(m_recordCount) +
                        " records but the file ends after record " +
                        std::to_string((size - m_headerLength) / m_recordLength));

    bool hasMemo = false;
    for (const FieldInfo& fi : fields) hasMemo = hasMemo || fi.type == 'M';
    // The memo version byte alone is enough to require the memo file, even if no field has type M.
    if (hasMemo || m_versionByte == kVersion4Memo) {
        auto memo = std::make_unique<xbdetail::MemoFile>();
        std::string error;
        if (!memoAmbiguity.empty())
            return Fail(XB_OPEN_ERROR,
                        "cannot open memo file " + BaseName(name) + ".dbt: " + memoAmbiguity);
        rc = memo->Open(MemoFileName(), error);
        if (rc != XB_NO_ERROR) return Fail(rc, error);
        m_memo = std::move(memo);
    }

    // From here on IsOpen is true, so each failure below has to go through ResetState before it
    // returns.
    m_file = std::move(f);
    // One read-only file makes the whole table read-only, since storing a memo needs the memo file
    // for the text and the table for its block number.
    m_readOnly = m_file->ReadOnly() || (m_memo && m_memo->ReadOnly());
    m_headerBytes = header;
    m_fields = fields;
    m_buffer.assign(m_recordLength, ' ');
    m_original = m_buffer;

    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    // The chain head and the live count sit in header bytes that have this meaning only beside the
    // engine's marker. Without the marker both start at 0 and Recover counts the records, at each
    // open until WriteHeader has put the marker in.
    bool ours = std::memcmp(h + kMarkerOffset, kEngineMarker, 2) == 0;
    m_freeHead = ours ? Get32(h + kFreeChainOffset) : 0;
    m_liveCount = ours ? Get32(h + kLiveCountOffset) : 0;
    // The incomplete flag is also set while a living session changes the table. It points to a
    // killed one only if no other process holds the writer lock.
    bool killed = h[kIncompleteFlagOffset] != 0 && !OtherWriterActive();
    // Both values may equal the record count: all records can be live, and the last one can head
    // the chain. Anything larger cannot belong to this table.
    bool implausible = m_liveCount > m_recordCount || m_freeHead > m_recordCount;
    if (!ours || killed || implausible) {
        rc = Recover(ours);
        if (rc != XB_NO_ERROR) {
            ResetState();
            return rc;
        }
        if (killed && !m_readOnly) {
            // The cut comes before the header write that clears the incomplete flag. If the cut
            // fails, the flag is still set on disk and the next open tries again.
            rc = CutUncountedRecords(size);
            if (rc == XB_NO_ERROR) rc = WriteHeader();
            if (rc != XB_NO_ERROR) {
                ResetState();
                return rc;
            }
        }
    }
    return XB_NO_ERROR;
}

// A table whose header may not match its records: count the live records again. For a
// table of this engine left by a killed session, also chain every deleted slot afresh
// in real-delete mode (the links live in the deleted records, so only when the table can
// be written). A table written by another program gets no chain: its deleted records
// wait for a pack.
int xbDbf::Recover(bool rebuildChain) {
    DropWindow();
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t live = 0;
    int rc = ScanRecords([&](std::uint32_t recNo, const char* bytes) {
        if (bytes[0] == kRecordDeleted)
            freeSlots.push_back(recNo);
        else
            ++live;
    });
    if (rc != XB_NO_ERROR) return rc;
    m_liveCount = live;
    m_freeHead = 0;
    // The link is stored inside the deleted record, so a record too short to hold it gets no
    // chain, and its deleted slots are not reused by appends.
    if (!rebuildChain || !m_realDelete || m_readOnly || m_recordLength < kMinChainRecordLength)
        return XB_NO_ERROR;
    // Link from the last slot back, so the chain runs in ascending order.
    std::uint32_t next = 0;
    // With deleted slots 3, 5 and 9, slot 9 gets link 0, slot 5 gets 9, slot 3 gets 5, and the
    // head becomes 3. A link of 0 ends the chain, which works because record numbers start at 1.
    for (auto it = freeSlots.rbegin(); it != freeSlots.rend(); ++it) {
        unsigned char link[4];
        Put32(link, next);
        std::uint64_t at = m_headerLength + static_cast<std::uint64_t>(*it - 1) * m_recordLength +
                           kChainLinkOffset;
        if (!m_file->WriteAt(at, link, sizeof link))
            return Fail(XB_WRITE_ERROR, "cannot write table " + BaseName(FileName()) + ": " +
                                            xbdetail::ErrnoText(m_file->Error()));
        next = *it;
    }
    m_freeHead = next;
    return XB_NO_ERROR;
}

// A record the header does not count is one whose append a killed session left before
// the header that counts it (invariant 1). The table ends after the counted records again,
// so that readers which read records up to the file's end, not the header's count, list
// none the table does not hold.
int xbDbf::CutUncountedRecords(std::uint64_t fileSize) {
    const std::uint64_t end =
        m_headerLength + static_cast<std::uint64_t>(m_recordCount) * m_recordLength;
    // One byte past the records is the end-of-file mark. With a header of 97 bytes and 3 counted
    // records of 30, end is 187 and a file of up to 188 bytes is left alone. A fourth, uncounted
    // record makes it 218 bytes; the mark then goes to byte 187 and the file is cut to 188.
    if (fileSize <= end + 1) return XB_NO_ERROR;
    const char eof = static_cast<char>(kEndOfFile);
    if (!m_file->WriteAt(end, &eof, 1) || !m_file->Truncate(end + 1))
        return Fail(XB_WRITE_ERROR, "cannot write table " + BaseName(FileName()) + ": " +
                                        xbdetail::ErrnoText(m_file->Error()));
    return XB_NO_ERROR;
}

int xbDbf::CloseDatabase() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    // Flush runs while the indexes are still open, because it marks them complete. Its error is
    // kept and returned at the end, but does not stop the close.
    int rc = Flush();
    // A copy again, as closing an index may take it off m_indexes.
    std::vector<xbNdx*> open = m_indexes;
    for (xbNdx* index : open) index->CloseIndex();
    m_indexes.clear();
    if (m_memo) m_memo->Close();
    ResetState();
    return rc;
}

// Changes just the header copy in memory; the byte reaches the file with the next WriteHeader, and
// this call does not start a change by itself. With no table open the copy is empty and nothing
// happens.
void xbDbf::SetLanguageDriver(std::uint8_t id) {
    if (m_headerBytes.size() > kLanguageDriverOffset)
        m_headerBytes[kLanguageDriverOffset] = static_cast<char>(id);
}

// Starts from the header bytes last read or written, so that bytes this class does not manage keep
// their values, and then fills in the date, the marker, the counts and the flag. The field list
// behind the first 32 bytes is not rewritten.
int xbDbf::WriteHeader() {
    unsigned char h[kHeaderSize];
    std::memcpy(h, m_headerBytes.data(), kHeaderSize);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900, so the year 2031 is stored as 131; tm_mon counts from 0, so
    // January needs the + 1.
    h[kDateOffset] = static_cast<unsigned char>(tm.tm_year);
    h[kDateOffset + 1] = static_cast<unsigned char>(tm.tm_mon + 1);
    h[kDateOffset + 2] = static_cast<unsigned char>(tm.tm_mday);
    Put32(h + kRecordCountOffset, m_recordCount);
    std::memcpy(h + kMarkerOffset, kEngineMarker, 2);
    // m_damaged outlasts Flush and is cleared by ResetState, so after a failed write the flag
    // stays set on disk and the next open recounts the records.
    h[kIncompleteFlagOffset] = m_changing || m_damaged ? 1 : 0;
    Put32(h + kFreeChainOffset, m_freeHead);
    Put32(h + kLiveCountOffset, m_liveCount);
    if (!m_file->WriteAt(0, h, kHeaderSize)) {
        m_damaged = true;
        return Fail(XB_WRITE_ERROR, "cannot write the header of table " + BaseName(FileName()) +
                                        ": " + xbdetail::ErrnoText(m_file->Error()));
    }
    // The copy follows the disk after a successful write, so it does not get ahead of the file
    // when a write fails.
    std::memcpy(&m_headerBytes[0], h, kHeaderSize);
    return XB_NO_ERROR;
}

void xbDbf::LockWriter() {
    // Not granted means another process writes the same table; nothing coordinates two
    // writers, so the change goes on (the lock only tells a killed session from a live one).
    (void)m_file->Lock(true, kWriterLockStart, kWriterLockLength, false);
}

void xbDbf::UnlockWriter() {
    m_file->Unlock(kWriterLockStart, kWriterLockLength);
}

bool xbDbf::OtherWriterActive() const {
    return m_file && m_file->OtherHoldsLock(kWriterLockStart, kWriterLockLength);
}

int xbDbf::CheckWritable() const {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    if (m_readOnly)
        return Fail(XB_WRITE_ERROR, "table " + BaseName(FileName()) + " is open read-only");
    return XB_NO_ERROR;
}

int xbDbf::BeginChange() {
    // The first change of a session does the marking, and later ones return here until Flush ends
    // the session. The second test covers a Flush whose header write failed: the session is still
    // on, but the indexes were already marked complete and must be marked incomplete again.
    if (m_changing && !m_indexesToMark) return XB_NO_ERROR;
    int rc = CheckWritable();
    if (rc != XB_NO_ERROR) return rc;
    // A record changed under an index that reads complete on disk would be trusted by
    // the next open without its keys: the change is refused when the mark fails.
    for (xbNdx* index : m_indexes) {
        rc = index->MarkIncomplete();
        if (rc != XB_NO_ERROR) return Fail(rc, index->GetLastErrorText());
    }
    m_indexesToMark = false;
    if (m_changing) return XB_NO_ERROR;
    LockWriter();
    m_changing = true;
    rc = WriteHeader();
    if (rc != XB_NO_ERROR) {
        // Without this reset the next change would take the session as begun and write records
        // under a header whose flag may not have reached the disk.
        m_changing = false;
        UnlockWriter();
    }
    return rc;
}

int xbDbf::Flush() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    if (!m_changing) return XB_NO_ERROR;
    int result = XB_NO_ERROR;
    // An index that fails does not stop the loop, so the others still get their marks; the first
    // error is the one returned.
    for (xbNdx* index : m_indexes) {
        int rc = index->MarkComplete();
        if (rc != XB_NO_ERROR && result == XB_NO_ERROR)
            result = Fail(rc, index->GetLastErrorText());
    }
    // Cleared before the call because WriteHeader derives the incomplete flag from m_changing.
    m_changing = false;
    int rc = WriteHeader();
    if (rc != XB_NO_ERROR) {
        // The table stays marked, the indexes marked complete above do not.
        m_changing = true;
        m_indexesToMark = true;
        return rc;
    }
    UnlockWriter();
    return result;
}

// ---------------------------------------------------------------------------------------
// Fields and the buffer

int xbDbf::GetFieldNo(const std::string& name) const {
    // Field names are kept in upper case; compared without a copy, as this is asked for
    // every field read by name.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::string& field = m_fields[i].name;
        if (field.size() != name.size()) continue;
        std::size_t k = 0;
        while (k < name.size() &&
               static_cast<char>(std::toupper(static_cast<unsigned char>(name[k]))) == field[k])
            ++k;
        if (k == name.size()) return static_cast<int>(i);
    }
    return -1;
}

std::string xbDbf::GetFieldName(int fieldNo) const {
    if (fieldNo < 0 || fieldNo >= FieldCount()) return std::string();
    return m_fields[static_cast<std::size_t>(fieldNo)].name;
}

char xbDbf::GetFieldType(int fieldNo) const {
    if (fieldNo < 0 || fieldNo >= FieldCount()) return '\0';
    return m_fields[static_cast<std::size_t>(fieldNo)].type;
}

int xbDbf::GetFieldLen(int fieldNo) const {
    if (fieldNo < 0 || fieldNo >= FieldCount()) return 0;
    return m_fields[static_cast<std::size_t>(fieldNo)].length;
}

// Spaces blank the fields and also set byte 0, the deletion flag, to dBASE's mark for a live
// record. m_original and the current record number stay, so a PutRecord after this overwrites the
// current record.
int xbDbf::BlankRecord() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    m_buffer.assign(m_recordLength, ' ');
    return XB_NO_ERROR;
}

// Changes the buffer alone; the file sees the value at the next AppendRecord or PutRecord. A
// longer value is cut without an error and a shorter one padded: in a field of 4 bytes "ABCDEF"
// becomes "ABCD", and "AB" becomes "AB" with two spaces.
int xbDbf::PutField(int fieldNo, const std::string& value) {
    if (fieldNo < 0 || fieldNo >= FieldCount())
        return Fail(XB_INVALID_FIELDNO,
                    "table " + BaseName(m_name) + ".dbf has no field " + std::to_string(fieldNo));
    const FieldInfo& f = m_fields[static_cast<std::size_t>(fieldNo)];
    std::size_t n = std::min(value.size(), static_cast<std::size_t>(f.length));
    char* dst = &m_buffer[1 + f.offset];
    std::memcpy(dst, value.data(), n);
    std::memset(dst + n, ' ', static_cast<std::size_t>(f.length) - n);
    return XB_NO_ERROR;
}

int xbDbf::PutField(const std::string& name, const std::string& value) {
    int no = GetFieldNo(name);
    if (no < 0)
        return Fail(XB_INVALID_NAME, "table " + BaseName(m_name) + ".dbf has no field " + name);
    return PutField(no, value);
}

std::string xbDbf::GetField(int fieldNo) const {
    if (fieldNo < 0 || fieldNo >= FieldCount() || m_buffer.empty()) return std::string();
    const FieldInfo& f = m_fields[static_cast<std::size_t>(fieldNo)];
    return m_buffer.substr(1 + f.offset, static_cast<std::size_t>(f.length));
}

std::string xbDbf::GetField(const std::string& name) const {
    // An unknown name gives -1, which the overload by number answers with an empty string, so a
    // caller cannot tell it from a missing buffer.
    return GetField(GetFieldNo(name));
}

// The view points into m_buffer, so it must not be used after GetRecord, BlankRecord or another
// call that replaces the buffer. GetField returns a copy, which can be kept.
std::string_view xbDbf::FieldView(int fieldNo) const {
    if (m_buffer.empty()) return std::string_view();
    return FieldIn(m_buffer.data(), fieldNo);
}

// The record pointer must stand at the deletion flag, as it does for the buffer and for the bytes
// passed to a scan's visit. A view taken inside a visit points into the scan's chunk, which is
// overwritten later, so text that is to be kept has to be copied there.
std::string_view xbDbf::FieldIn(const char* record, int fieldNo) const {
    if (fieldNo < 0 || fieldNo >= FieldCount()) return std::string_view();
    const FieldInfo& f = m_fields[static_cast<std::size_t>(fieldNo)];
    return std::string_view(record + 1 + f.offset, static_cast<std::size_t>(f.length));
}

bool xbDbf::IsDeletedRecord(const char* record) {
    return record[0] == kRecordDeleted;
}

bool xbDbf::RecordDeleted() const {
    return !m_buffer.empty() && m_buffer[0] == kRecordDeleted;
}

// ---------------------------------------------------------------------------------------
// Records

int xbDbf::ReadRecordBytes(std::uint32_t recNo, std::string& out) const {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    if (recNo < 1 || recNo > m_recordCount)
        return Fail(XB_INVALID_RECORD, "record " + std::to_string(recNo) + " is not in table " +
                                           BaseName(FileName()) + " (" +
                                           std::to_string(m_recordCount) + " records)");
    out.resize(m_recordLength);
    // Records are numbered from 1: with a header of 97 bytes and records of 30, record 3 starts at
    // 97 + 2 * 30 = 157. The cast makes the product 64 bits wide, for tables beyond 4 GB.
    std::uint64_t at = m_headerLength + static_cast<std::uint64_t>(recNo - 1) * m_recordLength;
    if (!m_file->ReadExact(at, &out[0], m_recordLength))
        return Fail(XB_READ_ERROR, "cannot read record " + std::to_string(recNo) + " of table " +
                                       BaseName(FileName()));
    return XB_NO_ERROR;
}

int xbDbf::ScanRecords(const std::function<void(std::uint32_t, const char*)>& visit) const {
    return ScanRecordsWhile([&](std::uint32_t recNo, const char* bytes) {
        visit(recNo, bytes);
        return true;
    });
}

// How many records ahead of the one visited a scan asks the processor for the bytes
// that visits read.
constexpr std::size_t kPrefetchRecords = 8;

// Visits the records in ascending order, deleted ones included, until visit returns false, which
// still counts as success. The buffer and the current record stay as they are. fieldsRead merely
// steers prefetching: wrong or missing numbers there cost speed, not correctness.
int xbDbf::ScanRecordsWhile(const std::function<bool(std::uint32_t, const char*)>& visit,
                            const std::vector<int>& fieldsRead) const {
    if (!m_file) return XB_NOT_OPEN;
    if (m_recordCount == 0) return XB_NO_ERROR;
    // The cache lines of a record that visits read, from the record's start: its
    // deletion flag's and its fields'.
    constexpr std::size_t kLine = 64;
    std::vector<std::size_t> lines = {0};
    // Without a list of fields, the first 128 bytes of a record are taken as the part likely to be
    // read.
    if (fieldsRead.empty()) lines.push_back(kLine);
    for (const int no : fieldsRead) {
        if (no < 0 || static_cast<std::size_t>(no) >= m_fields.size()) continue;
        const FieldInfo& field = m_fields[static_cast<std::size_t>(no)];
        const std::size_t from = 1 + field.offset;
        const std::size_t to = from + static_cast<std::size_t>(std::max(field.length, 1));
        // A field at offset 100 with 40 bytes covers bytes 101 to 140 of the record, so the lines
        // starting at 64 and 128 are added.
        for (std::size_t line = from / kLine * kLine; line < to; line += kLine)
            lines.push_back(line);
    }
    // Neighbouring fields share cache lines; removing the duplicates avoids asking for the same
    // line several times per record.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // Chunks of about 1 MB in whole records, so that no record is split between two of them.
    // Records of 300 bytes give 3495 per chunk, and 10,000 records then make 3 chunks, the last
    // with the remaining 3010.
    const std::uint32_t perChunk =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, (1024 * 1024) / m_recordLength));
    const std::uint32_t chunks = (m_recordCount + perChunk - 1) / perChunk;
    // Reads chunk k; true when it was read whole. The visits only read, so the reader's
    // helper thread may run this beside them.
    xbdetail::ChunkReader reader(chunks, [this, perChunk](std::uint32_t k, std::string& chunk) {
        const std::uint32_t first = k * perChunk + 1;
        const std::size_t n = std::min<std::size_t>(perChunk, m_recordCount - first + 1);
        chunk.resize(n * m_recordLength);
        const std::uint64_t at =
            m_headerLength + static_cast<std::uint64_t>(first - 1) * m_recordLength;
        return m_file->ReadExact(at, &chunk[0], chunk.size());
    });
    for (std::uint32_t k = 0; k < chunks; ++k) {
        const std::string* chunk = reader.Take(k);
        if (chunk == nullptr)
            return Fail(XB_READ_ERROR, "cannot read records of table " + BaseName(FileName()));
        const std::uint32_t first = k * perChunk + 1;
        const char* const bytes = chunk->data();
        const std::size_t size = chunk->size();
        for (std::size_t at = 0, i = 0; at < size; at += m_recordLength, ++i) {
            const std::size_t ahead = at + kPrefetchRecords * m_recordLength;
            // Prefetching stays within the current chunk, because the helper may be filling the
            // next one at this moment. The last 8 records of a chunk therefore ask for nothing.
            if (ahead < size)
                for (const std::size_t line : lines) __builtin_prefetch(bytes + ahead + line);
            if (!visit(first + static_cast<std::uint32_t>(i), bytes + at)) return XB_NO_ERROR;
        }
        // Given back after the last visit, since from here on the helper may overwrite the bytes
        // the visits were pointed at.
        reader.Release(k);
    }
    return XB_NO_ERROR;
}

int xbDbf::GetRecord(long recNo) {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    if (recNo < 1 || static_cast<unsigned long>(recNo) > m_recordCount)
        return Fail(XB_INVALID_RECORD, "record " + std::to_string(recNo) + " is not in table " +
                                           BaseName(FileName()) + " (" +
                                           std::to_string(m_recordCount) + " records)");
    // The record goes to a scratch string first: a failed read leaves the buffer alone.
    int rc = m_readAhead > 0 ? ReadThroughWindow(static_cast<std::uint32_t>(recNo))
                             : ReadRecordBytes(static_cast<std::uint32_t>(recNo), m_scratch);
    if (rc != XB_NO_ERROR) return rc;
    // Swapping instead of copying lets both strings keep their memory for the next record.
    m_buffer.swap(m_scratch);
    // m_original holds the record as stored while the caller edits m_buffer. PutRecord and
    // DeleteRecord take the old keys and the old deletion flag from it.
    m_original.assign(m_buffer);
    m_currentRecord = static_cast<std::uint32_t>(recNo);
    return XB_NO_ERROR;
}

// Read-ahead is counted, so nested users can each end their own, and the window goes with the last
// one. The swap with an empty string gives its memory back, which clear() need not do.
void xbDbf::EndReadAhead() {
    if (m_readAhead > 0 && --m_readAhead == 0) {
        DropWindow();
        std::string().swap(m_window);
    }
}

// Record recNo into m_scratch from the window, refilling the window first when it does
// not hold the record. REQUIRES: 1 <= recNo <= m_recordCount.
int xbDbf::ReadThroughWindow(std::uint32_t recNo) {
    // The lower bound is tested first, because the unsigned subtraction after it would wrap for a
    // record before the window.
    if (m_windowCount == 0 || recNo < m_windowFirst || recNo - m_windowFirst >= m_windowCount) {
        constexpr std::size_t kSmallBytes = 4 * 1024;
        constexpr std::size_t kLargeBytes = 64 * 1024;
        const std::uint32_t small =
            static_cast<std::uint32_t>(std::max<std::size_t>(1, kSmallBytes / m_recordLength));
        const std::uint32_t large =
            static_cast<std::uint32_t>(std::max<std::size_t>(1, kLargeBytes / m_recordLength));
        // Forward, near the window, and a window that was well used (a quarter of
        // its records read): the walk goes on in record order, so read more. A sparse
        // walk keeps small windows, which cost no more than a single record.
        const std::uint64_t end = static_cast<std::uint64_t>(m_windowFirst) + m_windowCount;
        // Taken before DropWindow, as it judges the old window. With a window on records 1 to 40,
        // a miss on a record from 41 to 80 counts as onward, provided at least 10 reads were
        // served from the window.
        const bool onward = m_windowCount > 0 && recNo >= end && recNo - end < m_windowSpan &&
                            4 * static_cast<std::uint64_t>(m_windowHits) >= m_windowSpan;
        // With records of 100 bytes, small is 40 and large 655, so a walk in record order reads
        // 40, 80, 160, 320, 640 and then 655 records at a time. Any other miss starts again at 40.
        std::uint32_t span = onward ? std::min(large, std::max(small, m_windowSpan * 2)) : small;
        // Near the table's end the window shrinks to the records that are left, at least one by
        // the precondition, since reading on could fail for lack of bytes.
        span = std::min(span, m_recordCount - recNo + 1);
        m_window.resize(static_cast<std::size_t>(span) * m_recordLength);
        const std::uint64_t at =
            m_headerLength + static_cast<std::uint64_t>(recNo - 1) * m_recordLength;
        // The window is forgotten before its bytes are overwritten. If the read then fails, no
        // later call takes the half-filled string for the old records.
        DropWindow();
        // A read that fails or comes back short is answered by the plain read below,
        // with its own error.
        if (!m_file->ReadExact(at, &m_window[0], m_window.size()))
            return ReadRecordBytes(recNo, m_scratch);
        m_windowFirst = recNo;
        m_windowCount = span;
        m_windowSpan = span;
        m_windowHits = 0;
    }
    ++m_windowHits;
    m_scratch.assign(m_window, static_cast<std::size_t>(recNo - m_windowFirst) * m_recordLength,
                     m_recordLength);
    return XB_NO_ERROR;
}

int xbDbf::GetFirstRecord() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    return m_recordCount == 0 ? XB_EOF : GetRecord(1);
}

int xbDbf::GetNextRecord() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    // After an open the current record is 0, so the first call reads record 1. Deleted records are
    // not skipped here or in the other moves; the caller asks RecordDeleted.
    if (m_currentRecord >= m_recordCount) return XB_EOF;
    return GetRecord(static_cast<long>(m_currentRecord) + 1);
}

int xbDbf::GetPrevRecord() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    if (m_currentRecord <= 1) return XB_BOF;
    return GetRecord(static_cast<long>(m_currentRecord) - 1);
}

int xbDbf::GetLastRecord() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    return m_recordCount == 0 ? XB_EOF : GetRecord(static_cast<long>(m_recordCount));
}

long xbDbf::NoOfRecords() const {
    // In real-delete mode this is not the highest record number: a table with 10 slots, 3 of them
    // deleted, gives 7, though record 10 can still be read. Loops over record numbers must not use
    // it as their limit in that mode.
    return static_cast<long>(m_realDelete ? m_liveCount : m_recordCount);
}

// Compares the buffer's keys with each unique index; selfRecord is 0 for an append and the
// record's own number for an update. Callers run it before BeginChange, so a refused key leaves
// neither the files nor their marks changed.
int xbDbf::CheckUnique(std::uint32_t selfRecord) const {
    for (xbNdx* index : m_indexes) {
        if (!index->IsUnique()) continue;
        std::string key = index->KeyOf(m_buffer.data());
        // An update that leaves this key alone needs no lookup, as the record already owns it.
        if (selfRecord != 0 && key == index->KeyOf(m_original.data())) continue;
        bool taken = false;
        int rc = index->KeyTakenByOther(key, selfRecord, taken);
        if (rc != XB_NO_ERROR) return Fail(rc, index->GetLastErrorText());
        if (taken)
            return Fail(XB_KEY_NOT_UNIQUE, "unique index " + BaseName(index->GetName()) +
                                               ".ndx already holds the key \"" + key + "\"");
    }
    return XB_NO_ERROR;
}

int xbDbf::WriteRecordAt(std::uint32_t recNo, const char* bytes, bool appendEof) {
    std::uint64_t at = m_headerLength + static_cast<std::uint64_t>(recNo - 1) * m_recordLength;
    bool ok;
    if (appendEof) {
        // The record and the new end-of-file mark go out in one write. The record's first byte
        // lands on the old mark, which therefore has to be written again behind it.
        std::string withEof(bytes, m_recordLength);
        withEof.push_back(static_cast<char>(kEndOfFile));
        ok = m_file->WriteAt(at, withEof.data(), withEof.size());
    } else {
        ok = m_file->WriteAt(at, bytes, m_recordLength);
    }
    if (!ok) RecordWriteFailed();
    if (!ok)
        return Fail(XB_WRITE_ERROR, "cannot write record " + std::to_string(recNo) + " of table " +
                                        BaseName(FileName()) + ": " +
                                        xbdetail::ErrnoText(m_file->Error()));
    return XB_NO_ERROR;
}

// A record write cut short may leave the record's bytes half old and half new (a
// delete flag over half a record, say) while the indexes still hold the keys of the old
// record: the table and every index stay marked incomplete, so the next open recounts
// the table and rebuilds the indexes from what the records really hold.
void xbDbf::RecordWriteFailed() {
    m_damaged = true;
    for (xbNdx* index : m_indexes) index->MarkDamaged();
}

// An index that could not follow a change leaves every index of the table behind it, so
// all of them stay marked incomplete and are rebuilt at the next open.
int xbDbf::IndexFailed(xbNdx* failed, int rc) {
    for (xbNdx* index : m_indexes) index->MarkDamaged();
    return Fail(rc, failed->GetLastErrorText());
}

int xbDbf::AppendRecord() {
    int rc = CheckWritable();
    if (rc != XB_NO_ERROR) return rc;
    // The read-ahead window may hold the old bytes of the slot about to be written, so it is
    // dropped before a change, here as in PutRecord and DeleteRecord.
    DropWindow();
    // The buffer may come from a deleted record that was read before; a new record is live
    // whatever flag was left there.
    m_buffer[0] = kRecordLive;
    rc = CheckUnique(0);
    if (rc != XB_NO_ERROR) return rc;

    // Real-delete mode reuses the first free slot, once it is sure the slot is free: a
    // damaged chain must never lead a new record over a live one.
    std::uint32_t slot = 0;
    std::uint32_t newHead = m_freeHead;
    if (m_realDelete && m_freeHead != 0) {
        std::string bytes;
        if (ReadRecordBytes(m_freeHead, bytes) == XB_NO_ERROR && bytes[0] == kRecordDeleted &&
            bytes.size() >= kMinChainRecordLength) {
            std::uint32_t next = Get32(&bytes[kChainLinkOffset]);
            // A link must stay within the table and must not lead back to its own slot. With the
            // head at 3 and a link to 5 in slot 3, the record goes to slot 3 and 5 becomes the new
            // head.
            if (next <= m_recordCount && next != m_freeHead) {
                slot = m_freeHead;
                newHead = next;
            }
        }
        // A chain whose head fails the checks is given up as a whole: the record goes to the end
        // of the table and the deleted slots stay unused until a chain is built anew.
        if (slot == 0) newHead = 0;
    }
    if (slot == 0 && m_recordCount >= kMaxRecords)
        return Fail(XB_WRITE_ERROR, "table " + BaseName(FileName()) + " is full");

    rc = BeginChange();
    if (rc != XB_NO_ERROR) return rc;
    bool atEnd = slot == 0;
    if (atEnd) slot = m_recordCount + 1;
    // Invariant (1): the record, then the header that counts it. A freed slot gets its
    // fields first and its live flag last, so a write cut short leaves it deleted.
    if (atEnd) {
        rc = WriteRecordAt(slot, m_buffer.data(), true);
    } else {
        std::uint64_t at = m_headerLength + static_cast<std::uint64_t>(slot - 1) * m_recordLength;
        if (!m_file->WriteAt(at + 1, m_buffer.data() + 1, m_recordLength - 1) ||
            !m_file->WriteAt(at, m_buffer.data(), 1)) {
            RecordWriteFailed();
            rc = Fail(XB_WRITE_ERROR, "cannot write record " + std::to_string(slot) + " of table " +
                                          BaseName(FileName()) + ": " +
                                          xbdetail::ErrnoText(m_file->Error()));
        }
    }
    if (rc != XB_NO_ERROR) return rc;
    std::uint32_t oldCount = m_recordCount, oldLive = m_liveCount, oldHead = m_freeHead;
    if (atEnd) m_recordCount = slot;
    m_liveCount += 1;
    m_freeHead = newHead;
    rc = WriteHeader();
    if (rc != XB_NO_ERROR) {
        // The header on disk was not updated, so the counts in memory go back with it. A record
        // written at the end is then uncounted, and the next append writes over it.
        m_recordCount = oldCount;
        m_liveCount = oldLive;
        m_freeHead = oldHead;
        return rc;
    }
    m_currentRecord = slot;
    m_original = m_buffer;
    // Invariant (2): the keys follow the record.
    for (std::size_t i = 0; i < m_indexes.size(); ++i) {
        xbNdx* index = m_indexes[i];
        rc = index->AddKey(index->KeyOf(m_buffer.data()), slot);
        if (rc == XB_NO_ERROR) continue;
        // The caller is told the record was not stored: it is taken back (its keys in the
        // indexes before this one, then its slot), so that no reader and no rebuild of the
        // indexes finds it later.
        const std::string text = index->GetLastErrorText();
        // Results are ignored, because the indexes are all marked damaged below and get rebuilt at
        // the next open in any case.
        for (std::size_t k = 0; k < i; ++k)
            (void)m_indexes[k]->DeleteKey(m_indexes[k]->KeyOf(m_buffer.data()), slot);
        TakeBackAppended(slot);
        for (xbNdx* each : m_indexes) each->MarkDamaged();
        return Fail(rc, text);
    }
    return XB_NO_ERROR;
}

// Turns the record just appended, still held in m_original, into a deleted one. The slot stays
// part of the record count; in real-delete mode it becomes the head of the free chain, its link
// replacing four bytes of field data in the buffer as well. If the write fails, WriteRecordAt has
// already marked the table and its indexes damaged.
void xbDbf::TakeBackAppended(std::uint32_t slot) {
    std::string bytes = m_original;
    bytes[0] = kRecordDeleted;
    const bool chain = m_realDelete && m_recordLength >= kMinChainRecordLength;
    if (chain) Put32(&bytes[kChainLinkOffset], m_freeHead);
    if (WriteRecordAt(slot, bytes.data(), false) != XB_NO_ERROR) return;
    m_original = bytes;
    m_buffer = bytes;
    m_liveCount -= 1;
    if (chain) m_freeHead = slot;
    // A header that cannot be written leaves the table marked incomplete: the next open
    // recounts it from the records, this one deleted.
    (void)WriteHeader();
}

int xbDbf::PutRecord(long recNo) {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    // The buffer is about to replace a record other than the one it was read from. The target's
    // stored bytes are loaded into m_original first, so that PutRecord() removes the target's old
    // keys and not those of the record read before.
    if (static_cast<std::uint32_t>(recNo) != m_currentRecord || recNo < 1) {
        std::string original;
        // A number below 1 is passed on as 0, which ReadRecordBytes rejects with its usual
        // message.
        int rc = ReadRecordBytes(static_cast<std::uint32_t>(recNo < 1 ? 0 : recNo), original);
        if (rc != XB_NO_ERROR) return rc;
        m_original = original;
        m_currentRecord = static_cast<std::uint32_t>(recNo);
    }
    return PutRecord();
}

int xbDbf::PutRecord() {
    int rc = CheckWritable();
    if (rc != XB_NO_ERROR) return rc;
    DropWindow();
    if (m_currentRecord == 0)
        return Fail(XB_INVALID_RECORD, "table " + BaseName(FileName()) + " has no current record");
    bool wasDeleted = m_original[0] == kRecordDeleted;
    if (m_realDelete && wasDeleted)
        return Fail(XB_INVALID_RECORD, "record " + std::to_string(m_currentRecord) + " of table " +
                                           BaseName(FileName()) + " is deleted");
    if (m_realDelete) m_buffer[0] = kRecordLive;
    // Outside real-delete mode a deleted flag in the buffer is kept, so a deleted record can be
    // edited and stay deleted. Any other value is made live, so a deleted record written after
    // BlankRecord comes back to life.
    if (m_buffer[0] != kRecordDeleted) m_buffer[0] = kRecordLive;
    rc = CheckUnique(m_currentRecord);
    if (rc != XB_NO_ERROR) return rc;
    rc = BeginChange();
    if (rc != XB_NO_ERROR) return rc;
    rc = WriteRecordAt(m_currentRecord, m_buffer.data(), false);
    if (rc != XB_NO_ERROR) return rc;
    bool nowDeleted = m_buffer[0] == kRecordDeleted;
    if (wasDeleted != nowDeleted) {
        // Adding -1 as an unsigned value relies on defined wraparound: 7 + 0xFFFFFFFF gives 6.
        m_liveCount += nowDeleted ? static_cast<std::uint32_t>(-1) : 1u;
        rc = WriteHeader();
        if (rc != XB_NO_ERROR) return rc;
    }
    std::string original = m_original;
    // The record is on disk by now, so m_original follows before the indexes are touched, and the
    // local copy supplies the old keys. This keeps m_original right even if an index fails below.
    m_original = m_buffer;
    for (xbNdx* index : m_indexes) {
        std::string oldKey = index->KeyOf(original.data());
        std::string newKey = index->KeyOf(m_buffer.data());
        if (oldKey == newKey) continue;
        // If the add fails after the delete, the record is left without a key in this index, which
        // is why IndexFailed marks the indexes for a rebuild.
        rc = index->DeleteKey(oldKey, m_currentRecord);
        if (rc == XB_NO_ERROR) rc = index->AddKey(newKey, m_currentRecord);
        if (rc != XB_NO_ERROR) return IndexFailed(index, rc);
    }
    return XB_NO_ERROR;
}

int xbDbf::DeleteRecord() {
    int rc = CheckWritable();
    if (rc != XB_NO_ERROR) return rc;
    DropWindow();
    if (m_currentRecord == 0)
        return Fail(XB_INVALID_RECORD, "table " + BaseName(FileName()) + " has no current record");
    // The stored flag decides, not the one in the buffer, which the caller may have changed since
    // the record was read.
    if (m_original[0] == kRecordDeleted)
        return Fail(XB_INVALID_RECORD, "record " + std::to_string(m_currentRecord) + " of table " +
                                           BaseName(FileName()) + " is already deleted");
    rc = BeginChange();
    if (rc != XB_NO_ERROR) return rc;
    // Built from the stored record, so edits in the buffer that were not written do not slip into
    // the file with the deletion; the buffer is replaced below.
    std::string bytes = m_original;
    bytes[0] = kRecordDeleted;
    bool chain = m_realDelete && m_recordLength >= kMinChainRecordLength;
    // The slot goes to the front of the chain. With the head at 5, deleting record 3 writes link 5
    // into it and makes 3 the head, so the next append reuses 3 first.
    if (chain) Put32(&bytes[kChainLinkOffset], m_freeHead);
    rc = WriteRecordAt(m_currentRecord, bytes.data(), false);
    if (rc != XB_NO_ERROR) return rc;
    std::string original = m_original;
    m_original = bytes;
    m_buffer = bytes;
    std::uint32_t oldLive = m_liveCount, oldHead = m_freeHead;
    m_liveCount -= 1;
    if (chain) m_freeHead = m_currentRecord;
    rc = WriteHeader();
    if (rc != XB_NO_ERROR) {
        m_liveCount = oldLive;
        m_freeHead = oldHead;
        // The record is deleted on disk while the indexes still hold its keys: they
        // stay marked incomplete (the table too, see WriteHeader) and are rebuilt from
        // the records at the next open.
        for (xbNdx* index : m_indexes) index->MarkDamaged();
        return rc;
    }
    // Outside real-delete mode the keys stay in the indexes with the deleted record. PutRecord
    // depends on this: when it makes a record live again it adds keys only where they changed.
    if (m_realDelete) {
        for (xbNdx* index : m_indexes) {
            rc = index->DeleteKey(index->KeyOf(original.data()), m_currentRecord);
            if (rc != XB_NO_ERROR) return IndexFailed(index, rc);
        }
    }
    return XB_NO_ERROR;
}

// ---------------------------------------------------------------------------------------
// Memo fields

bool xbdetail::ParseMemoPointer(const std::string& text, std::uint32_t& block) {
    // Leading blanks and zero bytes are skipped, and the first one after a digit ends the number,
    // so "        42" gives 42 and "12 7" gives 12. An all-blank field is valid and gives 0,
    // meaning no memo, while "12x" is refused.
    block = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ' ' || c == '\0') {
            if (digits) break;
            continue;
        }
        if (c < '0' || c > '9') return false;
        digits = true;
        std::uint64_t next =
            static_cast<std::uint64_t>(block) * 10 + static_cast<unsigned>(c - '0');
        // The step is computed in 64 bits, so the overflow shows before the value is narrowed:
        // 4294967295 is accepted and 4294967296 refused.
        if (next > 0xFFFFFFFFull) return false;
        block = static_cast<std::uint32_t>(next);
    }
    return true;
}

long xbDbf::GetMemoFieldLen(int fieldNo) {
    // Returns either a length or an error code in the same long. GetMemoField takes a negative
    // result as the code, so callers have to check the sign before using the length. The block
    // number comes from the buffer, so the answer reflects a memo set there but not yet stored in
    // the record.
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "table " + BaseName(m_name) + ".dbf is not open");
    if (GetFieldType(fieldNo) != 'M' || !m_memo)
        return Fail(XB_NOT_MEMO_FIELD, "field " + std::to_string(fieldNo) + " of table " +
                                           BaseName(FileName()) + " is not a memo field");
    std::uint32_t block = 0;
    std::string text = GetField(fieldNo);
    if (!ParseMemoPointer(text, block))
        return Fail(XB_INVALID_BLOCK_NO, "memo field " + GetFieldName(fieldNo) + " of record " +
                                             std::to_string(m_currentRecord) + " of " +
                                             BaseName(FileName()) + " holds \"" + text +
                                             "\", not a block number");
    // No block means an empty memo, and the memo file is not read at all.
    if (block == 0) return 0;
    std::uint32_t length = 0;
    std::string error;
    int rc = m_memo->Length(block, length, error);
    if (rc != XB_NO_ERROR)
        return Fail(rc, error + " (record " + std::to_string(m_currentRecord) + ")");
    return static_cast<long>(length);
}

int xbDbf::GetMemoField(int fieldNo, long len, char* buf, int lockOption) {
    long have = GetMemoFieldLen(fieldNo);
    if (have < 0) return static_cast<int>(have);
    // Asking for fewer bytes than the memo holds is allowed and reads its beginning; asking for
    // more is an error, not a short read. buf must have room for len bytes.
    if (len < 0 || len > have)
        return Fail(XB_INVALID_DATA, "memo field " + GetFieldName(fieldNo) + " of record " +
                                         std::to_string(m_currentRecord) + " holds " +
                                         std::to_string(have) + " bytes, " + std::to_string(len) +
                                         " were asked for");
    // An empty memo has length 0 and so returns here, which keeps block 0 from being passed to
    // Read.
    if (len == 0) return XB_NO_ERROR;
    std::uint32_t block = 0;
    // The result needs no check, because GetMemoFieldLen has just parsed the same text.
    ParseMemoPointer(GetField(fieldNo), block);
    std::string error;
    int rc = m_memo->Read(block, static_cast<std::uint32_t>(len), buf, lockOption, error);
    return rc == XB_NO_ERROR ? rc : Fail(rc, error);
}

// The memo text goes to the memo file at once, but its block number goes only into the buffer. The
// caller has to follow with PutRecord or AppendRecord; until then the stored record keeps its old
// pointer.
int xbDbf::UpdateMemoData(int fieldNo, long len, const char* buf, int lockOption) {
    int rc = CheckWritable();
    if (rc != XB_NO_ERROR) return rc;
    if (GetFieldType(fieldNo) != 'M' || !m_memo)
        return Fail(XB_NOT_MEMO_FIELD, "field " + std::to_string(fieldNo) + " of table " +
                                           BaseName(FileName()) + " is not a memo field");
    if (len < 0) return Fail(XB_INVALID_DATA, "a memo length cannot be negative");
    // An empty memo is stored as a blank pointer, which ParseMemoPointer reads as block 0, and
    // nothing is written to the memo file.
    if (len == 0) return PutField(fieldNo, std::string());
    std::uint32_t block = 0;
    std::string error;
    rc = m_memo->Write(buf, static_cast<std::uint32_t>(len), lockOption, block, error);
    if (rc != XB_NO_ERROR) return Fail(rc, error);
    std::string digits = std::to_string(block);
    int width = GetFieldLen(fieldNo);
    // Ten characters hold any 32-bit block number, but a table from another program may have a
    // narrower memo field. Block 12345 does not fit a width of 4 and is refused, as PutField would
    // cut it to 1234, another block. In a width of 10, block 42 becomes eight spaces and "42".
    if (static_cast<int>(digits.size()) > width)
        return Fail(XB_INVALID_SCHEMA,
                    "memo field " + GetFieldName(fieldNo) + " is too short for block " + digits);
    // Right-aligned block number, as dBASE writes it.
    return PutField(fieldNo,
                    std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits);
}
