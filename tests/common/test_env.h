// Test environment shared by every test binary.
//
// The test main (test_main.cpp) points HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
// XDG_CACHE_HOME, XDG_DATA_HOME and SANE_CONFIG_DIR at fresh folders below one
// temporary root before anything else runs, so no test reads or writes a real
// user's settings. In GUI binaries it also starts wxWidgets once (a wx assert
// fails the current test) and initialises GraphicsMagick once.
#ifndef TESTS_COMMON_TEST_ENV_H
#define TESTS_COMMON_TEST_ENV_H

#include <string>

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
