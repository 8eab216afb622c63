// xbDbf's pack (invariant (5) of dbf.h): the live records, and the memos they point
// to, are copied into new files that then replace the table's; FinishPack ends at the
// next open a pack that a kill cut short. Each step says what a kill there leaves.
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/dbf_format.h"
#include "catalog/xbase/dbf_internal.h"
#include "catalog/xbase/file_io_internal.h"
#include "catalog/xbase/io_faults.h"
#include "catalog/xbase/memo_file_internal.h"
#include "catalog/xbase/ndx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using namespace dbf_format;
using xbdetail::BaseName;
using xbdetail::kWriterLockStart;
using xbdetail::PackFiles;
using xbdetail::ParseMemoPointer;
using xbdetail::Put32;

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// rename(2) as a step of the fault injection (io_faults.h).
bool RenameStep(const std::string& from, const std::string& to) {
    // Step() is asked first: when it returns false the rename is not attempted and both names stay
    // as they were.
    return xbfaults::Step() && std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveStep(const std::string& path) {
    return xbfaults::Step() && ::unlink(path.c_str()) == 0;
}

}  // namespace

// Whether the journal exists decides the direction: without it the packed files are dropped, with
// it they are moved into place. The paths come from m_name and the paths found at the open, so
// those must be set before the call.
int xbDbf::FinishPack() {
    const PackFiles pack(m_name, FileName(), MemoFileName());
    if (!Exists(pack.journal)) {
        // A pack killed before its journal was in place: the old files are whole.
        for (const std::string* f : {&pack.journalTemp, &pack.packedDbf, &pack.packedDbt})
            if (Exists(*f)) ::unlink(f->c_str());
        return XB_NO_ERROR;
    }
    std::string text;
    if (FILE* in = std::fopen(pack.journal.c_str(), "rb")) {
        char buffer[1024];
        std::size_t n;
        // Reading stops after four full buffers, so an oversized file is not loaded whole. A
        // journal that cannot be opened leaves text empty, which fails the comparison below like
        // any wrong content.
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() < 4096)
            text.append(buffer, n);
        std::fclose(in);
    }
    // The match is exact. For a table "books" the text must be "books.dbf.pack books.dbf", a
    // newline, "books.dbt.pack books.dbt" and a newline; a shortened journal or one with other
    // names renames nothing.
    if (text != pack.JournalText())
        return Fail(XB_OPEN_ERROR, "the pack journal " + BaseName(pack.journal) +
                                       " does not name the renames of a pack of " +
                                       BaseName(pack.dbf) + "; the table is left as it is");
    // The absence of a packed file is the only record of progress, so the loop can run again after
    // another kill. A rename that fails returns with the journal still in place, and the next open
    // tries again.
    for (const auto& step :
         {std::make_pair(&pack.packedDbf, &pack.dbf), std::make_pair(&pack.packedDbt, &pack.dbt)}) {
        if (!Exists(*step.first)) continue;  // renamed before the kill
        if (!RenameStep(*step.first, *step.second))
            return Fail(XB_OPEN_ERROR, "cannot finish the pack of " + BaseName(pack.dbf) +
                                           ": renaming " + BaseName(*step.first) +
                                           " failed: " + xbdetail::ErrnoText(errno));
    }
    // The journal goes last: if it went while a packed file still waited, the next open would take
    // that file for a leftover and delete it.
    RemoveStep(pack.journal);
    return XB_NO_ERROR;
}

// Up to the swap of the files, errors go through abandon and the table stays open on its old
// files. Once the swap has begun, they go through failReopen, which closes the indexes and resets
// the table.
int xbDbf::PackDatabase(int lockOption, xbStatusCallback packStatus, xbStatusCallback indexStatus) {
    int rc = CheckWritable();
    if (rc != XB_NO_ERROR) return rc;
    DropWindow();
    if (lockOption != XB_NO_LOCK && lockOption != xbF_SETLK && lockOption != xbF_SETLKW)
        return Fail(XB_INVALID_OPTION, "unknown lock option " + std::to_string(lockOption));
    // Ends a change still in progress, so the pack starts from a table and indexes marked
    // complete. An error here returns before any packed file exists.
    rc = Flush();
    if (rc != XB_NO_ERROR) return rc;
    const std::string path = FileName();
    const std::string file = BaseName(path);
    // The range runs from byte 0 up to, but not including, the writer lock's byte at 2^40, so the
    // two locks never overlap.
    if (lockOption != XB_NO_LOCK &&
        !m_file->Lock(true, 0, kWriterLockStart, lockOption == xbF_SETLKW))
        return Fail(XB_LOCK_FAILED, "table " + file + " is locked by another process");

    // Invariant (5): the packed table (and memo file) is written whole beside the old one.
    const PackFiles pack(m_name, FileName(), MemoFileName());
    const std::string& temp = pack.packedDbf;
    // For use only while the old files are still in place. Callers build the message before the
    // call, so the unlinks here cannot disturb the errno text in it.
    auto abandon = [&](int code, const std::string& message) {
        ::unlink(temp.c_str());
        ::unlink(pack.packedDbt.c_str());
        m_file->Unlock(0, kWriterLockStart);
        return Fail(code, message);
    };
    xbdetail::File out;
    if (!out.Create(temp, true))
        return abandon(XB_OPEN_ERROR,
                       "cannot create " + BaseName(temp) + ": " + xbdetail::ErrnoText(out.Error()));
    // The memos that kept records point to are copied into a new memo file, one after
    // the other; those left behind by edits and deletions are not.
    std::unique_ptr<xbdetail::MemoFile> packedMemo;
    // Stays empty for a table without a memo file, and the memo loop in the scan then does
    // nothing.
    std::vector<const FieldInfo*> memoFields;
    if (m_memo) {
        for (const FieldInfo& f : m_fields)
            if (f.type == 'M') memoFields.push_back(&f);
        packedMemo = std::make_unique<xbdetail::MemoFile>();
        std::string error;
        rc = packedMemo->Create(pack.packedDbt, m_name, true, error);
        if (rc != XB_NO_ERROR) return abandon(rc, error);
    }
    std::uint32_t total = m_recordCount;
    std::uint32_t kept = 0;
    std::string records;
    bool ok = true;
    int memoFailure = XB_NO_ERROR;
    std::string memoError;
    std::string memo;
    // Records are written first, starting just after the space for the header, because the header
    // needs the kept count, known only after the scan.
    std::uint64_t at = m_headerLength;
    // Progress is told about once per hundredth: 250 records give a step of 2, and 50 records a
    // step of 1.
    const long step = std::max<long>(1, static_cast<long>(total) / 100);
    long item = 0;
    rc = ScanRecords([&](std::uint32_t recNo, const char* bytes) {
        ++item;
        // The visitor cannot stop ScanRecords, so after a memo failure the remaining records are
        // passed over and the failure is reported after the scan.
        if (bytes[0] != kRecordDeleted && memoFailure == XB_NO_ERROR) {
            records.append(bytes, m_recordLength);
            // This pointer holds only until records next grows or is cleared; nothing in the memo
            // loop does either.
            char* record = &records[records.size() - m_recordLength];
            record[0] = kRecordLive;
            ++kept;
            for (const FieldInfo* f : memoFields) {
                char* field = record + 1 + f->offset;
                const std::string text(field, static_cast<std::size_t>(f->length));
                std::uint32_t block = 0;
                std::uint32_t length = 0;
                std::string error;
                int mrc = ParseMemoPointer(text, block) ? XB_NO_ERROR : XB_INVALID_BLOCK_NO;
                if (mrc != XB_NO_ERROR) error = "memo field " + f->name + " holds \"" + text + "\"";
                // The record has no memo here, so the field is copied as it stands.
                if (mrc == XB_NO_ERROR && block == 0) continue;
                if (mrc == XB_NO_ERROR) mrc = m_memo->Length(block, length, error);
                if (mrc == XB_NO_ERROR) {
                    memo.resize(length);
                    mrc = m_memo->Read(block, length, &memo[0], XB_NO_LOCK, error);
                }
                std::uint32_t moved = 0;
                if (mrc == XB_NO_ERROR)
                    mrc = packedMemo->Write(memo.data(), length, XB_NO_LOCK, moved, error);
                if (mrc != XB_NO_ERROR) {
                    memoFailure = mrc;
                    memoError = error + " (record " + std::to_string(recNo) + " of " + file + ")";
                    return;
                }
                const std::string digits = std::to_string(moved);
                // The new block number is right-aligned over blanks. Without the blanking, 37
                // written over "      1204" would read 1237.
                std::memset(field, ' ', static_cast<std::size_t>(f->length));
                std::memcpy(field + f->length - digits.size(), digits.data(), digits.size());
            }
        }
        // Batches hold whole records, since the size is checked after each one. Once a write
        // fails, ok stays false and no later batch is written.
        if (records.size() >= 256 * 1024) {
            ok = ok && out.WriteAt(at, records.data(), records.size());
            at += records.size();
            records.clear();
        }
        // The last record is not reported here; item equal to total is told only after the packed
        // files are synced.
        if (packStatus != nullptr && item % step == 0 && item != static_cast<long>(total))
            packStatus(item, static_cast<long>(total));
    });
    if (memoFailure != XB_NO_ERROR) {
        out.Close();
        return abandon(memoFailure, "cannot pack " + file + ": " + memoError);
    }
    // With a header of 65 bytes and 3 kept records of 10 bytes, the records fill bytes 65 to 94
    // and this mark is byte 95.
    records.push_back(static_cast<char>(kEndOfFile));
    ok = ok && out.WriteAt(at, records.data(), records.size());
    // A copy keeps the field descriptors and language driver, and leaves m_headerBytes matching
    // the old file in case the pack is abandoned.
    std::string header = m_headerBytes;
    auto* h = reinterpret_cast<unsigned char*>(&header[0]);
    Put32(h + kRecordCountOffset, kept);
    // Without the marker, readers ignore the free chain and live count set below; a table written
    // by another program gains it here.
    std::memcpy(h + kMarkerOffset, kEngineMarker, 2);
    h[kIncompleteFlagOffset] = 0;
    Put32(h + kFreeChainOffset, 0);
    Put32(h + kLiveCountOffset, kept);
    // The sync must come before the rename, or a crash could leave the table's name on a file
    // whose bytes never reached the disk.
    ok = ok && out.WriteAt(0, header.data(), header.size()) && out.Sync();
    int writeErr = out.Error();
    out.Close();
    if (ok && packedMemo && !packedMemo->Sync()) {
        ok = false;
        writeErr = errno;
    }
    if (packedMemo) packedMemo->Close();
    if (rc != XB_NO_ERROR || !ok) {
        // Returns without a new Fail, so the error text left by the scan is not replaced.
        if (rc != XB_NO_ERROR) {
            ::unlink(temp.c_str());
            ::unlink(pack.packedDbt.c_str());
            m_file->Unlock(0, kWriterLockStart);
            return rc;
        }
        return abandon(XB_WRITE_ERROR,
                       "cannot write " + BaseName(temp) + ": " + xbdetail::ErrnoText(writeErr));
    }
    if (packStatus != nullptr) packStatus(static_cast<long>(total), static_cast<long>(total));

    // The indexes are stale from the rename on until rebuilt; marked so first, a kill in
    // between leaves them to be rebuilt at the next open.
    for (xbNdx* index : m_indexes) {
        rc = index->MarkIncomplete();
        if (rc != XB_NO_ERROR) return abandon(rc, index->GetLastErrorText());
    }
    // Closing the old descriptors drops every lock this process held on the old files.
    auto failReopen = [&](const std::string& message) {
        // The loop runs over a copy because an index being closed can take itself off m_indexes.
        std::vector<xbNdx*> open = m_indexes;
        for (xbNdx* index : open) index->CloseIndex();
        ResetState();
        return Fail(XB_OPEN_ERROR, message);
    };
    if (m_memo) {
        // Two files replace two: the journal is the point from which the pack is done
        // (FinishPack completes it at the next open); before it, the old files stay.
        xbdetail::File journal;
        const std::string text = pack.JournalText();
        if (!journal.Create(pack.journalTemp, true) ||
            !journal.WriteAt(0, text.data(), text.size()) || !journal.Sync()) {
            const int err = journal.Error();
            journal.Close();
            ::unlink(pack.journalTemp.c_str());
            return abandon(XB_WRITE_ERROR, "cannot write " + BaseName(pack.journalTemp) + ": " +
                                               xbdetail::ErrnoText(err));
        }
        journal.Close();
        if (!RenameStep(pack.journalTemp, pack.journal)) {
            const int err = errno;
            ::unlink(pack.journalTemp.c_str());
            return abandon(XB_WRITE_ERROR, "cannot write " + BaseName(pack.journal) + ": " +
                                               xbdetail::ErrnoText(err));
        }
        // From here abandon must not be used: it would delete the packed files that the journal
        // promises to the next open.
        if (!RenameStep(pack.packedDbf, pack.dbf) || !RenameStep(pack.packedDbt, pack.dbt))
            return failReopen("cannot replace " + file + " and its memo file: " +
                              xbdetail::ErrnoText(errno) + "; the next open completes the pack");
        RemoveStep(pack.journal);
        // The old MemoFile object still has the replaced file open, since a rename does not move
        // open descriptors; the new one has to be opened by name.
        auto fresh = std::make_unique<xbdetail::MemoFile>();
        std::string error;
        if (fresh->Open(pack.dbt, error) != XB_NO_ERROR)
            return failReopen("cannot open the packed memo file: " + error);
        m_memo = std::move(fresh);
    } else if (!RenameStep(temp, path)) {
        // A single rename either happens or does not, so a table without memos needs no journal
        // and a failure leaves the old table in place.
        return abandon(XB_WRITE_ERROR,
                       "cannot replace " + file + ": " + xbdetail::ErrnoText(errno));
    }
    auto fresh = std::make_unique<xbdetail::File>();
    if (!fresh->OpenExisting(path)) {
        return failReopen("cannot open packed table " + file + ": " +
                          xbdetail::ErrnoText(fresh->Error()));
    }
    m_file = std::move(fresh);
    m_headerBytes = header;
    m_recordCount = kept;
    m_liveCount = kept;
    m_freeHead = 0;
    // Numbers have shifted: with 2 and 4 of five records deleted, record 3 is now 2 and 5 is now
    // 3. The old position means nothing, so the caller must read a record again.
    m_currentRecord = 0;
    m_buffer.assign(m_recordLength, ' ');
    m_original = m_buffer;
    LockWriter();
    // The changed state is set directly, not through BeginChange: the indexes were marked before
    // the swap, and this gives the final Flush a change to end.
    m_changing = true;
    for (xbNdx* index : m_indexes) {
        // Must follow the reset of the counts and file above, as the keys are rebuilt from the
        // packed records. A failure returns without the Flush, so the change stays open.
        rc = index->ReIndex(indexStatus);
        if (rc != XB_NO_ERROR) return Fail(rc, index->GetLastErrorText());
    }
    return Flush();
}
