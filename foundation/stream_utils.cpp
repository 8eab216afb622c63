// Stream utilities; see stream_utils.h for the contracts and invariants.
#include "foundation/stream_utils.h"

#include "foundation/fresh_file.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const size_t kChunkSize = 16384;

// wxRemoveFile logs its failures; a temporary or partial file that is already gone
// (or cannot go) is no news to the user.
void RemoveQuietly(const wxString& path) {
    ::unlink(path.fn_str());
}

// Removes a file this module created or emptied and could not complete. Only a
// regular file is removed: a target such as a device node is left alone.
void RemovePartialFile(const wxString& path) {
    struct stat info;
    if (::stat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode)) RemoveQuietly(path);
}

// Copies the rest of `stream` into `file`, opened on `path`, and closes it; removes the
// file when anything failed (invariants 1, 2 and 4).
bool CopyIntoFile(wxInputStream& stream, FILE* file, const wxString& path) {
    char buffer[kChunkSize];
    bool ok = true;
    for (;;) {
        stream.Read(buffer, sizeof buffer);
        const size_t count = stream.LastRead();
        if (count == 0) break;
        if (std::fwrite(buffer, 1, count, file) != count) {
            ok = false;
            break;
        }
    }
    // A source that broke off is not a complete copy (invariant 1).
    if (stream.GetLastError() == wxSTREAM_READ_ERROR) ok = false;
    // stdio buffers: a full disk often shows only when the buffer is flushed here.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) RemovePartialFile(path);
    return ok;
}

}  // namespace

std::unique_ptr<wxFileInputStream> kvOpenRegularFile(const wxString& path) {
    if (path.find(wxUniChar(0)) != wxString::npos) return nullptr;
    const wxScopedCharBuffer name = path.fn_str();
    if (name.data() == nullptr) return nullptr;
    const int fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Reads of a regular file never wait anyway; the flag goes so that nothing
    // downstream sees EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto stream = std::make_unique<wxFileInputStream>(fd);  // owns and closes fd
    if (!stream->IsOk()) return nullptr;
    return stream;
}

bool kvStreamToFile(wxInputStream& stream, const wxString& path) {
    // Plain stdio rather than wxFFile: the callers report failures in their own
    // words, and wxFFile would log a second, system-worded message.
    FILE* file = wxFopen(path, "wb");
    if (file == nullptr) return false;
    return CopyIntoFile(stream, file, path);
}

bool kvStreamToFreshFile(wxInputStream& stream, const wxString& path) {
    if (path.find(wxUniChar(0)) != wxString::npos) return false;
    const wxScopedCharBuffer name = path.fn_str();
    if (name.data() == nullptr) return false;
    const int fd = kvCreateFreshFile(name.data(), O_WRONLY);
    if (fd < 0) return false;
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        RemoveQuietly(path);
        return false;
    }
    return CopyIntoFile(stream, file, path);
}

kvTempFileInputStream::kvTempFileInputStream(const wxString& path, wxFFile& file)
    : wxFFileInputStream(file), m_path(path) {
    m_file_destroy = true;
}

kvTempFileInputStream::~kvTempFileInputStream() {
    // Closed before it is removed; the base destructor then deletes the object.
    if (m_file != nullptr) m_file->Close();
    if (!m_path.empty()) RemoveQuietly(m_path);
}

// The writer's stream: stdio underneath, every failure remembered.
class kvTempFileWriter::Output : public wxOutputStream {
public:
    explicit Output(FILE* file) : m_file(file) {}
    ~Output() override {
        if (m_file != nullptr) std::fclose(m_file);
    }

    bool IsOk() const override { return !m_failed && wxOutputStream::IsOk(); }

    // Closes the file; false when any write or the close failed.
    bool CloseFile() {
        if (m_file == nullptr) return false;
        if (std::fclose(m_file) != 0) m_failed = true;
        m_file = nullptr;
        return !m_failed;
    }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        if (m_file == nullptr || m_failed) {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        const size_t written = std::fwrite(buffer, 1, size, m_file);
        if (written != size) {
            m_failed = true;
            m_lasterror = wxSTREAM_WRITE_ERROR;
        }
        return written;
    }

private:
    FILE* m_file;
    bool m_failed = false;
};

kvTempFileWriter::kvTempFileWriter() {
    // An empty prefix without a folder puts the file in the temporary folder.
    m_path = wxFileName::CreateTempFileName(wxString());
    if (m_path.empty()) return;
    FILE* file = wxFopen(m_path, "wb");
    if (file == nullptr) {
        RemoveQuietly(m_path);
        m_path.clear();
        return;
    }
    m_output = std::make_unique<Output>(file);
}

kvTempFileWriter::~kvTempFileWriter() {
    m_output.reset();
    if (!m_path.empty()) RemoveQuietly(m_path);
}

bool kvTempFileWriter::IsOk() const {
    return m_output != nullptr && m_output->IsOk();
}

wxOutputStream& kvTempFileWriter::GetStream() {
    wxASSERT_MSG(m_output != nullptr, "kvTempFileWriter::GetStream on a writer without a file");
    return *m_output;
}

kvTempFileInputStream* kvTempFileWriter::Finish() {
    if (m_output == nullptr) return nullptr;
    const bool written = m_output->CloseFile();
    m_output.reset();
    FILE* file = written ? wxFopen(m_path, "rb") : nullptr;
    if (file == nullptr) {
        RemoveQuietly(m_path);
        m_path.clear();
        return nullptr;
    }
    wxFFile* owned = new wxFFile(file);
    kvTempFileInputStream* stream = new kvTempFileInputStream(m_path, *owned);
    m_path.clear();  // the stream removes the file from now on (invariant 3)
    return stream;
}

kvFileReplacer::kvFileReplacer(const wxString& path, const wxString& tempPath) : m_path(path) {
    const wxScopedCharBuffer target = path.fn_str();
    if (target.data() == nullptr || path.find(wxUniChar(0)) != wxString::npos) return;
    struct stat old;
    const bool exists = ::lstat(target.data(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        m_file = wxFopen(path, "wb");
        return;
    }
    int fd = -1;
    int openError = 0;
    if (!tempPath.empty()) {
        // A fixed name: whatever is there goes, and the name is made anew, so what is
        // written never goes through a link or into a file this writer did not make.
        m_tempPath = tempPath;
        const wxScopedCharBuffer temp = tempPath.fn_str();
        if (temp.data() != nullptr) fd = kvCreateFreshFile(temp.data(), O_WRONLY);
        openError = errno;
    } else {
        // A hidden name of our own in the target's folder, so that the rename stays
        // on one file system; O_EXCL, so no file of someone else's is ever taken.
        static std::atomic<unsigned> counter{0};
        const wxFileName name(path);
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            m_tempPath = wxString::Format("%s/.%s.%ld-%u.part", name.GetPath(), name.GetFullName(),
                                          static_cast<long>(::getpid()), counter++);
            fd = ::open(m_tempPath.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            openError = errno;
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        m_tempPath.clear();
        // A folder the user may not write, holding a file the user may: nothing can be
        // made beside the file, so it is written in place (a failed write or close is
        // still the write's failure). O_NOFOLLOW: it is the regular file found above.
        if (exists && openError == EACCES) {
            fd = ::open(target.data(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                m_file = ::fdopen(fd, "wb");
                if (m_file == nullptr) ::close(fd);
            }
        }
        return;
    }
    if (exists) (void)::fchmod(fd, old.st_mode & 07777);
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        ::close(fd);
        RemoveQuietly(m_tempPath);
        m_tempPath.clear();
    }
}

kvFileReplacer::~kvFileReplacer() {
    Close();
    if (!m_committed && !m_tempPath.empty()) RemoveQuietly(m_tempPath);
}

bool kvFileReplacer::Write(const void* data, size_t size) {
    if (m_file == nullptr || m_failed) {
        m_failed = true;
        return false;
    }
    if (size > 0 && std::fwrite(data, 1, size, m_file) != size) m_failed = true;
    return !m_failed;
}

bool kvFileReplacer::Close() {
    if (m_closed) return !m_failed;
    m_closed = true;
    if (m_file == nullptr) {
        m_failed = true;
        return false;
    }
    // The handle is gone after fclose whatever it answers: it is never closed twice.
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

bool kvFileReplacer::Commit() {
    if (!Close()) return false;
    if (!m_tempPath.empty() && std::rename(m_tempPath.fn_str(), m_path.fn_str()) != 0) return false;
    m_committed = true;
    return true;
}
