// DBT memo file: memos are appended at the free block and never rewritten (see
// dbt_format.h), so a memo that a record points to cannot be damaged by a later write.
#include "catalog/xbase/dbt_format.h"
#include "catalog/xbase/memo_file_internal.h"
#include "catalog/xbase/xbase.h"

#include <cstring>
#include <vector>

namespace xbdetail {

using namespace dbt_format;

namespace {
// The lock byte of a memo file: its header block serialises writers and readers that ask.
constexpr std::uint64_t kLockStart = 0;
// The range covers the header block alone, yet it guards the whole file by agreement: fcntl locks
// are advisory, so they hold back only those who ask for this same range.
constexpr std::uint64_t kLockLength = kBlockSize;
}  // namespace

int MemoFile::Create(const std::string& path, const std::string& tableName, bool replace,
                     std::string& error) {
    if (!m_file.Create(path, replace)) {
        error = "cannot create memo file " + BaseName(path) + ": " + ErrnoText(m_file.Error());
        // An existing file gets its own code, so the caller can tell a name already taken from a
        // folder or permission problem.
        return m_file.Error() == EEXIST ? XB_FILE_EXISTS : XB_OPEN_ERROR;
    }
    std::vector<unsigned char> header(kBlockSize, 0);
    // Block 0 is the header, so the first memo goes to block 1. This also leaves 0 free to mean no
    // valid memo block.
    m_nextFree = 1;
    Put32(&header[kNextFreeOffset], m_nextFree);
    Put32(&header[kBlockSizeOffset], kBlockSize);
    std::string name = BaseName(tableName);
    // The header was filled with zeros, so a shorter name is already padded. A nine-letter name
    // such as CUSTOMERS loses its last letter, and an eight-letter one has no NUL after it.
    std::memcpy(&header[kTableNameOffset], name.data(), std::min(name.size(), kTableNameSize));
    Put16(&header[kBlockLengthOffset], kBlockSize);
    if (!m_file.WriteAt(0, header.data(), header.size())) {
        error = "cannot write memo file " + BaseName(path) + ": " + ErrnoText(m_file.Error());
        return XB_WRITE_ERROR;
    }
    return XB_NO_ERROR;
}

int MemoFile::Open(const std::string& path, std::string& error) {
    if (!m_file.OpenExisting(path)) {
        error = "cannot open memo file " + BaseName(path) + ": " + ErrnoText(m_file.Error());
        return XB_OPEN_ERROR;
    }
    unsigned char header[kBlockSize];
    std::uint64_t size = 0;
    // The size is tested before the read, so a short or empty file is refused as no memo file. A
    // failed read of the header ends with the same code.
    if (!m_file.Size(size) || size < kBlockSize || !m_file.ReadExact(0, header, kBlockSize)) {
        error = "memo file " + BaseName(path) + " is shorter than its header";
        m_file.Close();
        return XB_NOT_XBASE;
    }
    std::uint16_t blockLength = Get16(&header[kBlockLengthOffset]);
    // A 0 is accepted as the usual block size. Any other size is refused, because every block
    // number would then be turned into a wrong file offset.
    if (blockLength != 0 && blockLength != kBlockSize) {
        error = "memo file " + BaseName(path) + " has blocks of " + std::to_string(blockLength) +
                " bytes; only " + std::to_string(kBlockSize) + " are read";
        m_file.Close();
        return XB_NOT_XBASE;
    }
    // New memos go after the last block in the file, whatever the header says: a header
    // left behind by a killed write, or a damaged one, must not let a new memo land on a
    // memo that a record still points to.
    std::uint64_t blocksInFile = (size + kBlockSize - 1) / kBlockSize;
    // Block numbers are 32-bit here and in the header, so the count must fit before it is
    // narrowed. Rounding up skips a partial last block: 1300 bytes give (1300 + 511) / 512 = 3,
    // and the next memo starts at byte 1536.
    if (blocksInFile > 0xFFFFFFFFull) {
        error = "memo file " + BaseName(path) + " is too large";
        m_file.Close();
        return XB_NOT_XBASE;
    }
    m_nextFree = static_cast<std::uint32_t>(blocksInFile);
    return XB_NO_ERROR;
}

int MemoFile::LockFor(bool exclusive, int lockOption, std::string& error) {
    // With XB_NO_LOCK nothing is taken and the call still succeeds, so callers need no separate
    // path. UnlockIf must get the same option, so that it releases only what was taken here.
    if (lockOption == XB_NO_LOCK) return XB_NO_ERROR;
    if (lockOption != xbF_SETLK && lockOption != xbF_SETLKW) {
        error = "unknown lock option " + std::to_string(lockOption);
        return XB_INVALID_OPTION;
    }
    // Only xbF_SETLKW waits for the holder; xbF_SETLK returns XB_LOCK_FAILED at once.
    if (!m_file.Lock(exclusive, kLockStart, kLockLength, lockOption == xbF_SETLKW)) {
        error = "memo file " + BaseName(m_file.Path()) + " is locked by another process";
        return XB_LOCK_FAILED;
    }
    return XB_NO_ERROR;
}

void MemoFile::UnlockIf(int lockOption) {
    if (lockOption != XB_NO_LOCK) m_file.Unlock(kLockStart, kLockLength);
}

int MemoFile::ReadBlockHeader(std::uint32_t block, std::uint32_t& length, std::string& error) {
    std::uint64_t size = 0;
    if (!m_file.Size(size)) {
        error = "cannot read memo file " + BaseName(m_file.Path());
        return XB_READ_ERROR;
    }
    // Widened before multiplying: from block 8388608 on, the offset reaches 4 GiB and would wrap
    // in 32 bits.
    std::uint64_t offset = static_cast<std::uint64_t>(block) * kBlockSize;
    // Block 0 is the file's header and cannot hold a memo. For the others the 8 bytes before the
    // text must lie within the file, or there is no length to read.
    if (block == 0 || offset + kMemoHeaderSize > size) {
        error = "memo pointer " + std::to_string(block) + " points past the end of " +
                BaseName(m_file.Path());
        return XB_INVALID_BLOCK_NO;
    }
    unsigned char head[kMemoHeaderSize];
    if (!m_file.ReadExact(offset, head, sizeof head)) {
        error =
            "cannot read memo block " + std::to_string(block) + " of " + BaseName(m_file.Path());
        return XB_READ_ERROR;
    }
    // Kept in 64 bits so that the sum tested below cannot wrap, even for a length field of FF FF
    // FF FF.
    std::uint64_t text = Get32(&head[kMemoLengthOffset]);
    if (std::memcmp(head, kMemoSignature, 4) != 0) {
        error = "memo block " + std::to_string(block) + " of " + BaseName(m_file.Path()) +
                " does not start a memo";
        return XB_INVALID_BLOCK_NO;
    }
    // The length comes from the file and callers may size a buffer by it, so it is held to both
    // the fixed limit and the real file size. In a file of 2048 bytes a memo at block 3 starts at
    // 1536 and can claim at most 2048 - 1536 - 8 = 504 bytes.
    if (text > kMaxMemoLength || offset + kMemoHeaderSize + text > size) {
        error = "memo at block " + std::to_string(block) + " of " + BaseName(m_file.Path()) +
                " claims " + std::to_string(text) + " bytes, past the end of the file";
        return XB_INVALID_BLOCK_NO;
    }
    length = static_cast<std::uint32_t>(text);
    return XB_NO_ERROR;
}

int MemoFile::Length(std::uint32_t block, std::uint32_t& length, std::string& error) {
    // Takes no lock, unlike Read, so a caller that needs the length to stay matched to other data
    // has to arrange that itself.
    return ReadBlockHeader(block, length, error);
}

int MemoFile::Read(std::uint32_t block, std::uint32_t len, char* out, int lockOption,
                   std::string& error) {
    // One shared lock spans the header check and the text read. From here on errors are gathered
    // in rc instead of returned, so that every path reaches the unlock at the end.
    int rc = LockFor(false, lockOption, error);
    if (rc != XB_NO_ERROR) return rc;
    std::uint32_t length = 0;
    rc = ReadBlockHeader(block, length, error);
    // Asking for less than the memo holds is allowed and yields its beginning; asking for more
    // would read the zero fill or the next memo. The out buffer must have room for len bytes, and
    // no NUL is added.
    if (rc == XB_NO_ERROR && len > length) {
        error = "memo at block " + std::to_string(block) + " of " + BaseName(m_file.Path()) +
                " holds " + std::to_string(length) + " bytes, " + std::to_string(len) +
                " were asked for";
        rc = XB_INVALID_DATA;
    }
    if (rc == XB_NO_ERROR &&
        !m_file.ReadExact(static_cast<std::uint64_t>(block) * kBlockSize + kMemoHeaderSize, out,
                          len)) {
        error =
            "cannot read memo block " + std::to_string(block) + " of " + BaseName(m_file.Path());
        rc = XB_READ_ERROR;
    }
    UnlockIf(lockOption);
    return rc;
}

int MemoFile::Write(const char* data, std::uint32_t len, int lockOption, std::uint32_t& block,
                    std::string& error) {
    if (m_file.ReadOnly()) {
        error = "memo file " + BaseName(m_file.Path()) + " is open read-only";
        return XB_WRITE_ERROR;
    }
    // Tested before the lock and the allocation, so an oversized memo costs neither. Reading
    // applies the same limit, so a memo written here is not refused for its length later.
    if (len > kMaxMemoLength) {
        error = "a memo of " + std::to_string(len) + " bytes is longer than the " +
                std::to_string(kMaxMemoLength) + " the engine writes";
        return XB_INVALID_DATA;
    }
    int rc = LockFor(true, lockOption, error);
    if (rc != XB_NO_ERROR) return rc;
    // The 8 header bytes share the first block: 504 bytes of text need (504 + 8 + 511) / 512 = 1
    // block, 505 need 2, and an empty memo still takes 1.
    std::uint64_t blocks = BlocksFor(len);
    // The free block after this memo must itself fit in 32 bits, since it goes into the header and
    // m_nextFree; the sum is made in 64 bits so that it cannot wrap first.
    if (static_cast<std::uint64_t>(m_nextFree) + blocks > 0xFFFFFFFFull) {
        UnlockIf(lockOption);
        error = "memo file " + BaseName(m_file.Path()) + " is full";
        return XB_WRITE_ERROR;
    }
    // Starts as zeros, which supplies the fill after the text. Whole blocks are written, so the
    // file ends on a block boundary after the append.
    std::vector<char> bytes(static_cast<std::size_t>(blocks * kBlockSize), 0);
    std::memcpy(bytes.data(), kMemoSignature, 4);
    Put32(&bytes[kMemoLengthOffset], len);
    // An empty memo may come with a null pointer, which memcpy must not be given even for 0 bytes.
    if (len > 0) std::memcpy(&bytes[kMemoHeaderSize], data, len);
    // Invariant (3) of dbf.h: data first, then the header's free block.
    std::uint32_t at = m_nextFree;
    unsigned char next[4];
    Put32(next, at + static_cast<std::uint32_t>(blocks));
    // The second write runs only if the first succeeded, so the header does not move past a memo
    // that is not there. Should the header write fail, the memo lies in the file but no block
    // number is handed out for it.
    if (!m_file.WriteAt(static_cast<std::uint64_t>(at) * kBlockSize, bytes.data(), bytes.size()) ||
        !m_file.WriteAt(kNextFreeOffset, next, sizeof next)) {
        UnlockIf(lockOption);
        error =
            "cannot write memo file " + BaseName(m_file.Path()) + ": " + ErrnoText(m_file.Error());
        return XB_WRITE_ERROR;
    }
    // Advanced only after both writes, so after a failure the next Write on this object starts at
    // the same block again. The caller's block is likewise set only on success and can then be
    // stored in the record.
    m_nextFree = at + static_cast<std::uint32_t>(blocks);
    block = at;
    UnlockIf(lockOption);
    return XB_NO_ERROR;
}

}  // namespace xbdetail
