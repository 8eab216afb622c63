// A full disk for the tests: while a FileSizeLimit lives, no file of the process
// grows past a size, so a write beyond fails with EFBIG (SIGXFSZ is ignored
// meanwhile) and stdio's flush at a close fails as it does on a full disk.
#ifndef TESTS_COMMON_FILE_SIZE_LIMIT_H
#define TESTS_COMMON_FILE_SIZE_LIMIT_H

#include <csignal>
#include <sys/resource.h>

namespace lvtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved;
    void (*m_oldHandler)(int);
};

}  // namespace lvtest

#endif  // TESTS_COMMON_FILE_SIZE_LIMIT_H
