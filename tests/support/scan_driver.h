// Test helpers for scanning through the program's manager library and SANE's
// "test" backend.
//
// SaneTestConfig writes the "test" backend's settings (test.conf) into the
// SANE_CONFIG_DIR the test main made (its dll.conf lists only "test"); the
// backend reads them at sane_init, when the manager opens. It also points the
// binding at the built manager library. SourceDialogDriver clicks the
// named buttons of the source's window, one step after another, each once
// its button is enabled, from a timer that runs inside the acquisition loop;
// a step can also press Escape in that window through the X server.
// SaneWithoutScanners stands for a machine without a scanner.
#ifndef TESTS_SUPPORT_SCAN_DRIVER_H
#define TESTS_SUPPORT_SCAN_DRIVER_H

#include "test_env.h"

#include <wx/image.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <string>
#include <vector>

class SaneTestConfig {
public:
    explicit SaneTestConfig(const std::string& testConf);
    ~SaneTestConfig();
    // The image scanimage gives for `device` under this configuration.
    wxImage Scanimage(const std::string& device) const;

private:
    lvtest::ScopedTempDir m_dir;  // scanimage's output
    std::string m_testConf;
};

// While it lives, SANE finds no scanner: the dll.conf of the folder the
// test main made lists no backend; "test" again afterwards. SANE reads the
// file when the manager opens, so a manager already open keeps its list
// until it is closed.
class SaneWithoutScanners {
public:
    SaneWithoutScanners();
    ~SaneWithoutScanners();
    SaneWithoutScanners(const SaneWithoutScanners&) = delete;
    SaneWithoutScanners& operator=(const SaneWithoutScanners&) = delete;

private:
    std::string m_dllConf;
};

class SourceDialogDriver : public wxTimer {
public:
    // `steps`: button names ("scan", "cancelscan", "close"), "escape" (the
    // Escape key typed through the X server once the window has the X
    // keyboard focus), or "|": wait until the source's window has gone (one
    // acquisition ended) before the next step. When the window has not gone
    // within two seconds of an Escape it took, the driver notes that in
    // Failure() and clicks Close, so that the acquisition still ends.
    explicit SourceDialogDriver(std::vector<std::string> steps);
    void Notify() override;
    // The steps done so far.
    size_t Done() const { return m_next; }
    // What went wrong with an "escape" step; empty when nothing did.
    const std::string& Failure() const { return m_failure; }

private:
    void PressEscape(wxWindow* dialog);

    std::vector<std::string> m_steps;
    size_t m_next = 0;
    wxWeakRef<wxWindow> m_lastDialog;  // the window of the last click or key
    int m_focusTicks = 0;              // ticks spent waiting for the X focus
    bool m_escapeTaken = false;        // the window took the Escape typed
    int m_ticksSinceEscape = -1;       // ticks since it took it; -1: none
    std::string m_failure;
};

#endif  // TESTS_SUPPORT_SCAN_DRIVER_H
