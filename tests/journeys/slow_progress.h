// What the journeys over long steps (sorts, Select All) share: the program's own progress window
// slowed down as over a storage that reads slowly, an event loop run as the
// program's main loop runs, and the ids of an order read back as text.
#ifndef TESTS_JOURNEYS_SLOW_PROGRESS_H
#define TESTS_JOURNEYS_SLOW_PROGRESS_H

#include "app/catalog_progress_dialog.h"
#include "catalog/progress.h"

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace journeys {

// The program's own progress window, each of whose updates comes 60 ms after the
// last, as from a storage that reads slowly: the sort outlasts the window's delay.
class SlowReport : public ptProgress {
public:
    explicit SlowReport(wxWindow* parent) : m_window(CreateWindowProgress(parent)) {}
    void Begin(const wxString& title, const wxString& text, const std::vector<int>& ranges,
               int flags) override {
        m_window->Begin(title, text, ranges, flags);
    }
    bool Update(int row, int position, const wxString& text) override {
        wxMilliSleep(60);
        return m_window->Update(row, position, text);
    }

private:
    std::unique_ptr<ptProgress> m_window;
};

// Runs the event loop (as the program's main loop runs, not from inside a yield,
// so the progress window's own event handling works) until `done` or `limit`.
inline void RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    wxGUIEventLoop loop;
    wxTimer poll;
    const auto until = std::chrono::steady_clock::now() + limit;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || std::chrono::steady_clock::now() > until) loop.Exit();
    });
    poll.Start(20);
    loop.Run();
    poll.Stop();
}

// The numbers of `text`, separated by white space (an order as sqlite3 prints it).
inline std::vector<long> Numbers(const std::string& text) {
    std::vector<long> numbers;
    std::istringstream in(text);
    long n = 0;
    while (in >> n) numbers.push_back(n);
    return numbers;
}

}  // namespace journeys

#endif  // TESTS_JOURNEYS_SLOW_PROGRESS_H
