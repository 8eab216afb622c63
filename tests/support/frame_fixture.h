// Fixture of the frame, window and printing tests: the application under test
// with the browser module registered (app_under_test.h), real catalogs with
// small stored thumbnails, and the opening of a catalog in a frame.
#ifndef TESTS_SUPPORT_FRAME_FIXTURE_H
#define TESTS_SUPPORT_FRAME_FIXTURE_H

#include "app/application.h"

#include "app_under_test.h"
#include "storage.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

class ImageSetChildFrame;
class ImageSetView;
class MainFrame;
class ptPhotheca;

namespace lvtest {

// Creates a Photheca at `path` (".phb" or ".phx" by kind) with `count`
// entries; entry i (ids from 1) has file name "img%04d.jpg", data size
// 1000 * (i + 1) and a 64 x 48 JPEG thumbnail of colour i % 4 (red, green,
// blue, yellow). Returns false (with a test failure) when it cannot.
bool MakeCatalog(Storage kind, const std::string& path, int count);
// The thumbnail colours, in order.
extern const unsigned char kThumbColours[4][3];

// The application under test started without the start-up dialog, with a
// way to open a catalog in an image-set frame.
class BrowserTest : public AppUnderTest {
protected:
    BrowserTest() {
        m_skipStartupDialog = true;
        // The browser tests answer their dialogs with their own hooks or
        // wxTEST_DIALOG, or let them run.
        m_dialogs.LetUnansweredRun(true);
    }

    // Opens `path` and returns the frame of its first view, or null.
    ImageSetChildFrame* Open(const std::string& path);
    // Makes the catalog `path` with `count` entries (MakeCatalog), starts the
    // application when it is not yet running and opens the catalog; the frame,
    // or null.
    ImageSetChildFrame* MakeAndOpen(Storage kind, int count, const std::string& path);

    // Sends the menu command `id` to the frame, as its menu bar does.
    static void Command(ImageSetChildFrame* frame, int id);
    // Copies every entry `source` shows, then puts over what this process recorded
    // the clipboard marker another process would leave (another token) for the
    // same entries.
    static void CopyUnderForeignMarker(ImageSetChildFrame* source);
};

}  // namespace lvtest

#endif  // TESTS_SUPPORT_FRAME_FIXTURE_H
