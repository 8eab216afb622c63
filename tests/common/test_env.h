// Test environment shared by every test binary.
//
// The test main (test_main.cpp) points HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
// XDG_CACHE_HOME, XDG_DATA_HOME and SANE_CONFIG_DIR at fresh folders below one
// temporary root before anything else runs, so no test reads or writes a real
// user's settings. In GUI binaries it also starts wxWidgets once (a wx assert
// fails the current test) and initialises GraphicsMagick once.
#ifndef TESTS_COMMON_TEST_ENV_H
#define TESTS_COMMON_TEST_ENV_H

#include <csignal>
#include <string>
#include <sys/resource.h>

class wxAppConsole;

namespace lvtest {

// The temporary root made by the test main; removed when the binary ends.
const std::string& TestRoot();

// A fresh, empty folder below the test root, removed when the object dies.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;

private:
    std::string m_path;
};

// Writes bytes to a file, replacing it; returns false on any failure.
bool WriteFile(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Makes the disk "full" for this process while the object lives: no file grows
// past `bytes`, and a write beyond fails with EFBIG (SIGXFSZ is ignored
// meanwhile), so stdio's flush at a close fails as it does on a full disk.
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

// GUI binaries: the application object the test main starts wxWidgets with.
// By default a bare wxApp; a binary that needs the program's own application
// object registers a factory from a static initialiser:
//   static lvtest::AppFactoryRegistration reg([] { return new MyTestApp; });
// The object's OnInit must return true without starting anything.
using AppFactory = wxAppConsole* (*)();
AppFactory& RegisteredAppFactory();
struct AppFactoryRegistration {
    explicit AppFactoryRegistration(AppFactory factory) { RegisteredAppFactory() = factory; }
};

}  // namespace lvtest

#endif  // TESTS_COMMON_TEST_ENV_H
