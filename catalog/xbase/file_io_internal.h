// Thin file layer of the engine: positioned reads and writes on one file descriptor,
// fcntl locks, and the single write path that fault injection (io_faults.h) hooks.
// Implementation-only.
#ifndef CATALOG_XBASE_FILE_IO_INTERNAL_H
#define CATALOG_XBASE_FILE_IO_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace xbdetail {

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file read-write, or read-only when it cannot be written.
    // false with errno kept in Error() when it cannot be opened at all.
    bool OpenExisting(const std::string& path);
    // Creates the file, read-write. When it exists, replace false fails with EEXIST;
    // replace true removes what is there (a link itself, never what it names) and makes
    // the name anew, exclusively (kvCreateFreshFile), so a table's pack files and a new
    // table are never written through a link planted at their names.
    bool Create(const std::string& path, bool replace);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    bool ReadOnly() const { return m_readOnly; }
    const std::string& Path() const { return m_path; }
    int Error() const { return m_errno; }

    // Reads up to size bytes at offset; got = bytes read. false on an I/O error.
    bool ReadAt(std::uint64_t offset, void* data, std::size_t size, std::size_t& got);
    // As ReadAt, but errno is not kept: several threads may call it at once.
    bool ReadShared(std::uint64_t offset, void* data, std::size_t size, std::size_t& got) const;
    // Reads exactly size bytes; false when the file is shorter or on an I/O error.
    bool ReadExact(std::uint64_t offset, void* data, std::size_t size);
    // Writes all bytes at offset; false on any failure (short writes included).
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    bool Size(std::uint64_t& size);
    bool Truncate(std::uint64_t size);
    bool Sync();

    // fcntl locks on a byte range (length 0 = to the end of any file size).
    // wait: F_SETLKW, else F_SETLK. false when not granted (or on error).
    bool Lock(bool exclusive, std::uint64_t start, std::uint64_t length, bool wait);
    void Unlock(std::uint64_t start, std::uint64_t length);
    // Whether another process holds a lock that conflicts with an exclusive lock here.
    bool OtherHoldsLock(std::uint64_t start, std::uint64_t length) const;

private:
    int m_fd = -1;
    bool m_readOnly = false;
    int m_errno = 0;
    std::string m_path;
};

// Little-endian helpers.
inline std::uint16_t Get16(const void* p) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::uint32_t Get32(const void* p) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
inline void Put16(void* p, std::uint16_t v) {
    unsigned char* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(void* p, std::uint32_t v) {
    unsigned char* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

// The file name part of a path, for messages.
std::string BaseName(const std::string& path);
// strerror text of an errno value.
std::string ErrnoText(int err);

}  // namespace xbdetail

#endif  // CATALOG_XBASE_FILE_IO_INTERNAL_H
