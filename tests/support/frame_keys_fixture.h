// Fixture of the tests that drive a started image-set frame from the
// keyboard and the mouse: an SQL Photheca made in the test's folder, opened in
// a frame of a main window of 1200 x 900, the windows let map and draw, keys
// pressed through the X server, and the Photheca file read back with the
// sqlite3 program.
//
// The frame's windows are found on screen (FindShown), not through its
// members.
//
// Header-only; GUI test binaries that link lv_test_support_modules.
#ifndef TESTS_SUPPORT_FRAME_KEYS_FIXTURE_H
#define TESTS_SUPPORT_FRAME_KEYS_FIXTURE_H

#include "app/main_frame.h"

#include "command_output.h"
#include "frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <string>

namespace lvtest {

// The first shown window of class T below `root` (depth first), or null.
template <class T>
T* FindShown(wxWindow* root) {
    if (root == nullptr) return nullptr;
    for (wxWindow* child : root->GetChildren()) {
        if (!child->IsShown()) continue;
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = FindShown<T>(child)) return found;
    }
    return nullptr;
}

class FrameKeysFixture : public BrowserTest {
protected:
    // Makes the SQL Photheca `name` with `count` entries in the test's folder
    // (MakeCatalog), starts the program unless it runs, and opens it.
    ImageSetChildFrame* OpenNew(const std::string& name, int count) {
        m_path = Folder() + "/" + name;
        if (!MakeCatalog(Storage::Sql, m_path, count)) return nullptr;
        if (!m_started && !Start()) return nullptr;
        return Reopen();
    }

    // Opens the last Photheca made again, in a new frame.
    ImageSetChildFrame* Reopen() {
        ImageSetChildFrame* frame = Open(m_path);
        if (frame == nullptr) return nullptr;
        Frame()->SetSize(1200, 900);
        Settle();
        return frame;
    }

    // Lets the X server map, lay out and draw the windows.
    void Settle() {
        if (Frame() != nullptr) Frame()->Raise();
        for (int i = 0; i < 30; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }

    // Presses `key` with `modifiers` while `focus` has the focus.
    void PressOn(wxWindow* focus, int key, int modifiers) {
        focus->SetFocus();
        Settle();
        wxUIActionSimulator().Char(key, modifiers);
        Settle();
    }

    // The Photheca file last made.
    const std::string& Path() const { return m_path; }

    std::string m_path;
};

}  // namespace lvtest

#endif  // TESTS_SUPPORT_FRAME_KEYS_FIXTURE_H
