// RecordingProgress: the catalog's progress reports written down instead of shown, so
// Pack and queries run in tests without a window (catalog/progress.h).
//
// While a RecordingProgress lives it is the process's progress factory: each report the
// storages make is kept as one Report (its parent, Begin's arguments, every update),
// and the updates answer "go on" until `stopAtUpdate` updates were made in all reports
// together (counting from 1), from which one on they answer "stop".
#ifndef TESTS_CATALOG_RECORDING_PROGRESS_H
#define TESTS_CATALOG_RECORDING_PROGRESS_H

#include "catalog/progress.h"

#include <memory>
#include <string>
#include <vector>

namespace lvtest {

class RecordingProgress {
public:
    struct Step {
        int row;
        int position;
        std::string text;  // UTF-8; empty when the update gave none
    };
    struct Report {
        wxWindow* parent = nullptr;
        int begins = 0;
        std::string title;
        std::string text;
        std::vector<int> ranges;
        int flags = 0;
        std::vector<Step> steps;
        bool ended = false;  // the report object was destroyed
    };

    RecordingProgress() {
        ptProgress::SetFactory([this](wxWindow* parent) {
            reports.push_back(std::make_shared<Report>());
            reports.back()->parent = parent;
            return std::make_unique<Recorder>(this, reports.back());
        });
    }
    ~RecordingProgress() { ptProgress::SetFactory(nullptr); }
    RecordingProgress(const RecordingProgress&) = delete;
    RecordingProgress& operator=(const RecordingProgress&) = delete;

    // The texts of the updates of a report's row, in order, leaving out empty ones.
    static std::vector<std::string> Texts(const Report& report, int row) {
        std::vector<std::string> texts;
        for (const Step& s : report.steps)
            if (s.row == row && !s.text.empty()) texts.push_back(s.text);
        return texts;
    }

    std::vector<std::shared_ptr<Report>> reports;
    int stopAtUpdate = 0;  // 0: never stop
    int updates = 0;

private:
    class Recorder : public ptProgress {
    public:
        Recorder(RecordingProgress* owner, std::shared_ptr<Report> report)
            : m_owner(owner), m_report(std::move(report)) {}
        ~Recorder() override { m_report->ended = true; }
        void Begin(const wxString& title, const wxString& text, const std::vector<int>& ranges,
                   int flags) override {
            ++m_report->begins;
            m_report->title = title.utf8_str().data();
            m_report->text = text.utf8_str().data();
            m_report->ranges = ranges;
            m_report->flags = flags;
        }
        bool Update(int row, int position, const wxString& text) override {
            m_report->steps.push_back({row, position, text.utf8_str().data()});
            ++m_owner->updates;
            return m_owner->stopAtUpdate == 0 || m_owner->updates < m_owner->stopAtUpdate;
        }

    private:
        RecordingProgress* m_owner;
        std::shared_ptr<Report> m_report;
    };
};

}  // namespace lvtest

#endif  // TESTS_CATALOG_RECORDING_PROGRESS_H
