// The main of every test binary. See test_env.h for what it sets up.
#include "foundation/memory_setup.h"
#include "foundation/toolkit_setup.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#ifdef LV_TEST_GUI
#include "toolkit_messages.h"

#include <magick/api.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#endif

namespace fs = std::filesystem;

namespace lvtest {
namespace {

std::string g_root;
int g_tempCounter = 0;

std::string MakeFolder(const std::string& name, mode_t mode) {
    std::string path = g_root + "/" + name;
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
    return path;
}

void SetUpEnvironment() {
    char pattern[] = "/tmp/lvtest-XXXXXX";
    const char* root = ::mkdtemp(pattern);
    if (root == nullptr) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    g_root = root;
    ::setenv("HOME", MakeFolder("home", 0700).c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", MakeFolder("config", 0700).c_str(), 1);
    ::setenv("XDG_CACHE_HOME", MakeFolder("cache", 0700).c_str(), 1);
    ::setenv("XDG_DATA_HOME", MakeFolder("data", 0700).c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", MakeFolder("runtime", 0700).c_str(), 1);
    // Scanners: only SANE's "test" backend is visible to the tests.
    std::string sane = MakeFolder("sane", 0700);
    std::ofstream(sane + "/dll.conf") << "test\n";
    ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
    // GTK's settings (the file chooser's, for one) stay in memory: no
    // session bus runs under Xvfb, and dconf would warn on every write.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
}

void TearDownEnvironment() {
    std::error_code ec;
    fs::remove_all(g_root, ec);
}

}  // namespace

const std::string& TestRoot() {
    return g_root;
}

AppFactory& RegisteredAppFactory() {
    static AppFactory factory = nullptr;
    return factory;
}

ScopedTempDir::ScopedTempDir() {
    m_path = g_root + "/t" + std::to_string(++g_tempCounter);
    fs::create_directories(m_path);
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string ScopedTempDir::File(const std::string& name) const {
    return m_path + "/" + name;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lvtest

#ifdef LV_TEST_GUI
namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion failed in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

// wx log messages go to stderr instead of message boxes, so a test never blocks.
class StderrLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override {
        std::fprintf(stderr, "[wxlog %lu] %s\n", static_cast<unsigned long>(level),
                     static_cast<const char*>(msg.utf8_str()));
    }
};

}  // namespace
#endif

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    lvtest::SetUpEnvironment();
#ifdef LV_TEST_GUI
    // A death test's child runs the binary again; the parent reads what it
    // prints from the standard error it hands over, so the child keeps that.
    bool deathTestChild = false;
    for (int n = 1; n < argc; ++n)
        deathTestChild =
            deathTestChild || std::strstr(argv[n], "internal_run_death_test") != nullptr;
#endif
    ::testing::InitGoogleTest(&argc, argv);

#ifdef LV_TEST_GUI
    // As the program's main does.
    UseClassicScrollBars();
    DrawInTheScreensDefaultVisual();
    InitializeMagick(argv[0]);
    if (!deathTestChild) lvtest::StartToolkitMessageCapture();
    lvtest::AppFactory factory = lvtest::RegisteredAppFactory();
    wxApp::SetInstance(factory != nullptr ? factory() : new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start wxWidgets (no display? run under xvfb-run -a)\n");
        lvtest::TearDownEnvironment();
        return 2;
    }
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new StderrLog);
#endif

    int result = RUN_ALL_TESTS();

#ifdef LV_TEST_GUI
    wxTheApp->OnExit();
    wxEntryCleanup();
    DestroyMagick();
#endif
    lvtest::TearDownEnvironment();
    return result;
}
