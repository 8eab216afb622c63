// Scan test helpers. See scan_driver.h.
#include "scan_driver.h"

#include "screen_helpers.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

// SANE reads SANE_CONFIG_DIR once per process and keeps the path, so the
// settings go into the folder the test main made, not a folder of their own.
SaneTestConfig::SaneTestConfig(const std::string& testConf) {
    const char* dir = std::getenv("SANE_CONFIG_DIR");
    m_testConf = std::string(dir != nullptr ? dir : ".") + "/test.conf";
    lvtest::WriteFile(m_testConf, testConf);
    ::setenv("LUMIVAULT_TWAIN_DSM", LV_TWAIN_DSM_PATH, 1);
}

SaneTestConfig::~SaneTestConfig() {
    std::remove(m_testConf.c_str());
}

wxImage SaneTestConfig::Scanimage(const std::string& device) const {
    const std::string out = m_dir.File("scan.pnm");
    // scanimage runs SANE's reader thread with asynchronous cancellation and
    // can hang for good at the end of a scan (a few times in ten thousand):
    // such a run is ended and made again.
    const std::string command =
        "timeout -s KILL 20 scanimage -d " + device + " --format=pnm > " + out + " 2>/dev/null";
    int status = -1;
    for (int attempt = 0; attempt < 3 && status != 0; ++attempt)
        status = std::system(command.c_str());
    if (status != 0) return wxImage();
    const std::string bytes = lvtest::ReadFile(out);
    // PNM: the magic, then width, height and (but for P4) the largest
    // value, blank-separated with "#" comment lines between, one blank, the
    // samples. P4 is bilevel with 1 black, P5 grey, P6 RGB; 8 bits only.
    if (bytes.size() < 2 || bytes[0] != 'P') return wxImage();
    const char kind = bytes[1];
    size_t pos = 2;
    long numbers[3] = {0, 0, 1};
    const int count = kind == '4' ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        for (;;) {
            while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos])))
                ++pos;
            if (pos < bytes.size() && bytes[pos] == '#') {
                pos = bytes.find('\n', pos);
                if (pos == std::string::npos) return wxImage();
                continue;
            }
            break;
        }
        numbers[i] = std::strtol(bytes.c_str() + pos, nullptr, 10);
        while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) ++pos;
    }
    const int width = static_cast<int>(numbers[0]);
    const int height = static_cast<int>(numbers[1]);
    if (width <= 0 || height <= 0 || numbers[2] > 255) return wxImage();
    const size_t start = pos + 1;
    const size_t stride = kind == '4'   ? static_cast<size_t>((width + 7) / 8)
                          : kind == '5' ? static_cast<size_t>(width)
                                        : static_cast<size_t>(width) * 3;
    if (bytes.size() < start + stride * static_cast<size_t>(height)) return wxImage();
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row =
            reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * stride;
        for (int x = 0; x < width; ++x) {
            if (kind == '6') {
                image.SetRGB(x, y, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
            } else {
                const unsigned char v =
                    kind == '5' ? row[x] : (((row[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255);
                image.SetRGB(x, y, v, v, v);
            }
        }
    }
    return image;
}

SaneWithoutScanners::SaneWithoutScanners() {
    const char* dir = std::getenv("SANE_CONFIG_DIR");
    m_dllConf = std::string(dir != nullptr ? dir : ".") + "/dll.conf";
    lvtest::WriteFile(m_dllConf, "");
    ::setenv("LUMIVAULT_TWAIN_DSM", LV_TWAIN_DSM_PATH, 1);
}

SaneWithoutScanners::~SaneWithoutScanners() {
    lvtest::WriteFile(m_dllConf, "test\n");
}

SourceDialogDriver::SourceDialogDriver(std::vector<std::string> steps) : m_steps(std::move(steps)) {
    Start(20);
}

void SourceDialogDriver::Notify() {
    if (m_next >= m_steps.size()) return;
    // The source window in use. A closed one lingers until it is deleted,
    // and may even report itself shown again: wxGTK marks a window shown
    // when its map notice arrives, which for a window hidden at once comes
    // after the hide. A click there would never reach the manager.
    wxWindow* dialog = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
        if (top->GetName() == "TwainSourceDialog" && top->IsShown() &&
            !wxTheApp->IsScheduledForDestruction(top))
            dialog = top;
    if (m_steps[m_next] == "|") {
        // The window last clicked in has closed (the manager makes a new
        // one for every acquisition).
        if (m_lastDialog == nullptr || dialog != m_lastDialog.get()) {
            ++m_next;
            m_ticksSinceEscape = -1;
            return;
        }
        if (m_escapeTaken && ++m_ticksSinceEscape > 100) {
            // The manager polls its window many times a tick: a window
            // still there two seconds after it took the key ignored it.
            m_failure = "Escape did not close the scanner's window";
            m_escapeTaken = false;
            m_ticksSinceEscape = -1;
            if (auto* close =
                    wxDynamicCast(wxWindow::FindWindowByName("close", dialog), wxButton)) {
                wxCommandEvent click(wxEVT_BUTTON, close->GetId());
                click.SetEventObject(close);
                close->ProcessWindowEvent(click);
            }
        }
        return;
    }
    if (dialog == nullptr) return;
    if (m_steps[m_next] == "escape") {
        PressEscape(dialog);
        return;
    }
    auto* button = wxDynamicCast(wxWindow::FindWindowByName(m_steps[m_next], dialog), wxButton);
    if (button == nullptr || !button->IsEnabled()) return;
    ++m_next;
    m_lastDialog = dialog;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void SourceDialogDriver::PressEscape(wxWindow* dialog) {
    // The key goes where the X keyboard focus is, as the user's would: it
    // is typed once the window has it (or, noted as a failure, after five
    // seconds without).
    const unsigned long xid = lvtest::XidOf(dialog);
    if (xid == 0) return;
    if (lvtest::FocusedWindow() != xid && ++m_focusTicks < 50) return;
    if (m_focusTicks >= 50) m_failure = "the scanner's window never had the keyboard";
    m_focusTicks = 0;
    ++m_next;
    m_lastDialog = dialog;
    m_escapeTaken = false;
    dialog->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            m_escapeTaken = true;
            m_ticksSinceEscape = 0;
        }
        event.Skip();
    });
    wxUIActionSimulator().Char(WXK_ESCAPE);
}
