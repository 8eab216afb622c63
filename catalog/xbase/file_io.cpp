// The engine's file layer. Every write goes through File::WriteAt, where the fault
// injection of io_faults.h is applied; pwrite of a whole buffer is one step that a kill
// of the process cannot cut in two, which the crash-safety orderings of dbf.h rely on.
#include "catalog/xbase/file_io_internal.h"
#include "catalog/xbase/io_faults.h"
#include "catalog/xbase/xbase.h"
#include "foundation/fresh_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace xbfaults {
namespace {
// Moves bytes between memory and one descriptor per File object, and lets a test make a chosen
// write fail. OpenExisting and Create first close whatever the object held; when a call fails,
// most members copy errno to m_errno, so a later library call that changes errno does not lose the
// reason. WriteAt asks Land before it touches the disk, and Step puts the same question for steps
// outside File, so both draw on the one countdown kept here. The lookup of names in another letter
// case stands apart and only reads a folder.
Kind g_kind = Kind::kNone;
long g_remaining = -1;
long g_count = 0;
}  // namespace

// Arming with kNone injects nothing but restarts the count, so a test can run an operation once,
// learn its number of writes from Disarm, and then arm a fault at each position in turn.
void Arm(Kind kind, long writes) {
    g_kind = kind;
    g_remaining = writes;
    g_count = 0;
}

long Disarm() {
    long count = g_count;
    g_kind = Kind::kNone;
    g_remaining = -1;
    g_count = 0;
    return count;
}

// The armed fault that lands on this step, or kNone; a kill never returns.
static Kind Land() {
    if (g_kind != Kind::kNone) {
        // The countdown stays at 0 once reached, so the fault hits every later step too until
        // Disarm or a new Arm. With kFullDisk and writes = 2, the steps see 2, 1 and 0: two
        // succeed, the third and those after it fail.
        if (g_remaining == 0) {
            if (g_kind == Kind::kKill) ::_exit(77);
            if (g_kind == Kind::kSigKill) ::raise(SIGKILL);
            return g_kind;
        }
        if (g_remaining > 0) --g_remaining;
    }
    // Reached only by steps that go ahead, so a failed step is not counted; in the example above
    // Disarm returns 2.
    ++g_count;
    return Kind::kNone;
}

bool Step() {
    if (Land() == Kind::kNone) return true;
    // The caller reports errno as for a real full disk. Step has no bytes to cut in half, so
    // kShortWrite acts here just as kFullDisk does.
    errno = ENOSPC;
    return false;
}

}  // namespace xbfaults

namespace {

bool SameIgnoringAsciiCase(const char* a, const std::string& b) {
    std::size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        // Letter case is folded for ASCII only. Bytes from 0x80 up, such as parts of a UTF-8
        // letter, must be equal, so two different non-ASCII names are not taken for one.
        if (x != y && !(x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y))) return false;
    }
    return a[i] == '\0' && i == b.size();
}

}  // namespace

std::string xbExistingFileName(const std::string& path, std::string* ambiguity) {
    if (ambiguity != nullptr) ambiguity->clear();
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name. An error other than ENOENT also returns the path unchanged, which leaves the later
    // open to report it.
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return path;
    const std::size_t slash = path.rfind('/');
    // "orders.dbf" is searched in ".", "/orders.dbf" in "/", and "data/orders.dbf" in "data";
    // without the middle case a file in the root would give an empty folder name.
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return path;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir))
        if (SameIgnoringAsciiCase(entry->d_name, name)) matches.push_back(entry->d_name);
    ::closedir(dir);
    if (matches.empty()) return path;
    const std::string before =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (matches.size() == 1) return before + matches.front();
    // readdir gives names in no fixed order; sorting makes the message name the same two files
    // each time. With several matches none is picked, and the path comes back as it was given.
    std::sort(matches.begin(), matches.end());
    if (ambiguity != nullptr)
        *ambiguity = "the folder holds no " + name + " but both " + matches[0] + " and " +
                     matches[1] + ", which differ from it in letter case only";
    return path;
}

namespace xbdetail {

File::~File() {
    Close();
}

bool File::OpenExisting(const std::string& path) {
    Close();
    // Stored before the open is tried, so Path() names the file even when the open fails.
    m_path = path;
    m_readOnly = false;
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Only a refusal of write access leads to the read-only attempt; a missing file, for example,
    // fails at once. If the second open fails as well, its errno is the one kept.
    if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        m_readOnly = m_fd >= 0;
    }
    if (m_fd < 0) {
        m_errno = errno;
        return false;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        Close();
        return false;
    }
    return true;
}

bool File::Create(const std::string& path, bool replace) {
    Close();
    m_path = path;
    m_readOnly = false;
    m_fd = replace ? kvCreateFreshFile(path.c_str(), O_RDWR)
                   : ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_errno = errno;
        return false;
    }
    return true;
}

void File::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // The -1 makes a second Close do nothing, so the destructor does not close a descriptor
        // number that may by then belong to another file. m_errno is left alone, so a caller can
        // record an error and then close.
        m_fd = -1;
    }
}

bool File::ReadAt(std::uint64_t offset, void* data, std::size_t size, std::size_t& got) {
    if (ReadShared(offset, data, size, got)) return true;
    m_errno = errno;
    return false;
}

bool File::ReadShared(std::uint64_t offset, void* data, std::size_t size, std::size_t& got) const {
    got = 0;
    char* out = static_cast<char*>(data);
    while (got < size) {
        // pread takes its own offset and leaves the descriptor's position alone, which is what
        // lets threads share the descriptor. The loop resumes after a partial read: with 100 of
        // 512 bytes in hand it asks for 412 more at offset + 100.
        ssize_t n = ::pread(m_fd, out + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The end of the file is no error: the result is true with got below size, and the caller
        // has to look at got.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool File::ReadExact(std::uint64_t offset, void* data, std::size_t size) {
    std::size_t got = 0;
    return ReadAt(offset, data, size, got) && got == size;
}

bool File::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (m_readOnly || m_fd < 0) {
        m_errno = EBADF;
        return false;
    }
    using xbfaults::Kind;
    // Asked once per call and not once per pwrite, so a buffer counts as one write even if the
    // loop below needs several calls.
    const Kind fault = xbfaults::Land();
    if (fault != Kind::kNone) {
        // A one-byte write has no half to leave behind, so it fails with nothing written.
        if (fault == Kind::kShortWrite && size > 1)
            (void)::pwrite(m_fd, data, size / 2, static_cast<off_t>(offset));
        m_errno = ENOSPC;
        return false;
    }
    const char* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(m_fd, in + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            m_errno = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool File::Size(std::uint64_t& size) {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        m_errno = errno;
        return false;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool File::Truncate(std::uint64_t size) {
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        m_errno = errno;
        return false;
    }
    return true;
}

bool File::Sync() {
    if (::fsync(m_fd) != 0) {
        m_errno = errno;
        return false;
    }
    return true;
}

bool File::Lock(bool exclusive, std::uint64_t start, std::uint64_t length, bool wait) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    // fcntl grants a write lock only on a descriptor open for writing, so on a read-only file an
    // exclusive request becomes a shared one.
    fl.l_type = static_cast<short>(exclusive && !m_readOnly ? F_WRLCK : F_RDLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    while (::fcntl(m_fd, wait ? F_SETLKW : F_SETLK, &fl) != 0) {
        // A signal can interrupt the waiting form before the lock is granted; the wait is then
        // taken up again.
        if (errno == EINTR && wait) continue;
        m_errno = errno;
        return false;
    }
    return true;
}

void File::Unlock(std::uint64_t start, std::uint64_t length) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    (void)::fcntl(m_fd, F_SETLK, &fl);
}

bool File::OtherHoldsLock(std::uint64_t start, std::uint64_t length) const {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    // F_GETLK takes no lock: it asks whether this write lock could be placed, and the kernel
    // overwrites fl with a conflicting lock or sets l_type to F_UNLCK. Locks of the calling
    // process itself do not conflict and so do not show.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    if (::fcntl(m_fd, F_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

}  // namespace xbdetail
