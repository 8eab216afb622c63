// Helpers that test binaries of several folders share: draining a stream,
// capturing the log, running the event loop for a moment and a shown frame
// for widget tests. Header-only; GUI binaries (wxWidgets started) only.
#ifndef TESTS_SUPPORT_TEST_HELPERS_H
#define TESTS_SUPPORT_TEST_HELPERS_H

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace lvtest {

// Every byte left in `stream`, which is deleted; "<null>" for a null stream.
inline std::string DrainStream(wxInputStream* stream) {
    if (stream == nullptr) return "<null>";
    std::string bytes;
    char buffer[4096];
    for (;;) {
        stream->Read(buffer, sizeof buffer);
        if (stream->LastRead() == 0) break;
        bytes.append(buffer, stream->LastRead());
    }
    delete stream;
    return bytes;
}

// The active log target while it lives: keeps every message with its level,
// in the order logged, and makes the previous target active again when it
// goes. With `PassOn::Yes` every message also reaches the previous target
// (the harness prints it on standard error).
class LogCapture : public wxLog {
public:
    enum class PassOn { No, Yes };

    explicit LogCapture(PassOn passOn = PassOn::No)
        : m_previous(wxLog::SetActiveTarget(this)), m_passOn(passOn == PassOn::Yes) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages logged as errors (UTF-8), in order.
    std::vector<std::string> Errors() { return AtLevels(wxLOG_FatalError, wxLOG_Error); }
    // The messages logged as warnings (UTF-8), in order.
    std::vector<std::string> Warnings() { return AtLevels(wxLOG_Warning, wxLOG_Warning); }
    // Whether an error message contains `text`.
    bool Mentions(const wxString& text) {
        const std::string wanted = text.utf8_string();
        for (const std::string& error : Errors())
            if (error.find(wanted) != std::string::npos) return true;
        return false;
    }
    // Every message, each followed by a line feed.
    std::string Text() {
        Flush();
        std::string text;
        for (const Record& record : m_records) text += record.text + "\n";
        return text;
    }
    void Clear() { m_records.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
        m_records.push_back({level, text.utf8_string()});
        if (m_passOn && m_previous != nullptr) m_previous->LogRecord(level, text, info);
    }

private:
    struct Record {
        wxLogLevel level;
        std::string text;
    };
    // The texts of the messages of the levels `from` to `to` (inclusive).
    std::vector<std::string> AtLevels(wxLogLevel from, wxLogLevel to) {
        Flush();
        std::vector<std::string> texts;
        for (const Record& record : m_records)
            if (record.level >= from && record.level <= to) texts.push_back(record.text);
        return texts;
    }

    wxLog* m_previous;
    bool m_passOn;
    std::vector<Record> m_records;
};

// Lets pending events, deferred calls and idle handlers run, several rounds
// so that events caused by events are handled too.
inline void Pump(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

// A fixture with a shown top-level frame and a panel to put controls on,
// destroyed after the test.
class ShownFrameTest : public ::testing::Test {
protected:
    explicit ShownFrameTest(const wxSize& size = wxSize(600, 300)) : m_size(size) {}

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(20, 20), m_size);
        panel = new wxPanel(frame);
        frame->Show();
        Pump();
    }
    void TearDown() override {
        frame->Destroy();
        Pump(2);
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;

private:
    wxSize m_size;
};

}  // namespace lvtest

#endif  // TESTS_SUPPORT_TEST_HELPERS_H
