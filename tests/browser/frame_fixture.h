// Fixture of the frame, window and printing tests: an application object with the
// browser module registered, real catalogs with small stored thumbnails, and
// the start, pump and stop steps of the program.
#ifndef TESTS_BROWSER_FRAME_FIXTURE_H
#define TESTS_BROWSER_FRAME_FIXTURE_H

#include "app/application.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include <string>
#include <vector>

class ImageSetChildFrame;
class ImageSetView;
class MainFrame;
class ptPhotheca;

namespace lvtest {

class BrowserApp : public PhothecaApp {
public:
    BrowserApp();
    bool OnInit() override { return true; }
    using PhothecaApp::DeletePendingObjects;
};

BrowserApp& App();

enum class CatalogKind { XBase, Sql };

// Creates a Photheca at `path` (".phb" or ".phx" by kind) with `count`
// entries; entry i (ids from 1) has file name "img%04d.jpg", data size
// 1000 * (i + 1) and a 64 x 48 JPEG thumbnail of colour i % 4 (red, green,
// blue, yellow). Returns false (with a test failure) when it cannot.
bool MakeCatalog(CatalogKind kind, const std::string& path, int count);
// The thumbnail colours, in order.
extern const unsigned char kThumbColours[4][3];

class CapturedLog : public wxLog {
public:
    CapturedLog();
    ~CapturedLog() override;
    const std::vector<std::string>& Errors() const { return m_errors; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
    std::vector<std::string> m_errors;
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Start(const wxArrayString& files = wxArrayString());
    void Stop();
    void Pump();
    MainFrame* Frame() const;
    // Opens `path` and returns the frame of its first view, or null.
    ImageSetChildFrame* Open(const std::string& path);
    // A fresh folder below the test root.
    std::string Folder();

    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator{&m_loop};
    bool m_started = false;
};

}  // namespace lvtest

#endif  // TESTS_BROWSER_FRAME_FIXTURE_H
