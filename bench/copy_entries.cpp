// Copying entries with stored 12-megapixel pictures between the two storages
// through the catalog's copy loop (ptPhotheca::CopyImagesFrom with options, the
// road of paste and drop), XBase -> SQL and SQL -> XBase, with the progress
// report on:
//
//   copy_entries [--entries N]     (default 2,000)
//
// Prints, per direction, ms per entry, entries per second, when the first
// progress step came (the progress dialog is shown at Begin and repaints at
// each step) and how long a Cancel waits at most: the longest time between two
// steps (a click is read at the next step) plus the time from the step that
// answered "stop" to the end of the loop (that entry is still copied). A second
// run of each direction stops at the middle to measure that tail. The picture
// is made here (4000 x 3000, quality 90) and stored as it is, without decoding.
// Not run by CI; needs about 2 x N x the JPEG's size of free disk.
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/progress.h"
#include "catalog/xb_photheca.h"
#include "foundation/image.h"
#include "foundation/memory_setup.h"
#include "sqlstore/sql_photheca.h"

#include "bench_setup.h"
#include "bench_timing.h"

#include <magick/api.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using lvbench::Clock;
using lvbench::Millis;

// Times the steps of the copy's report; answers "stop" at step `stopAt` (from 1).
struct StepClock {
    Clock::time_point start;
    Clock::time_point first;
    Clock::time_point last;
    Clock::time_point stoppedAt;
    double longestGap = 0;
    int steps = 0;
    int stopAt = 0;
};

class TimedProgress : public ptProgress {
public:
    explicit TimedProgress(StepClock* clock) : m_clock(clock) {}
    void Begin(const wxString&, const wxString&, const std::vector<int>&, int) override {}
    bool Update(int, int, const wxString&) override {
        const Clock::time_point now = Clock::now();
        if (m_clock->steps == 0)
            m_clock->first = now;
        else
            m_clock->longestGap = std::max(m_clock->longestGap, Millis(now - m_clock->last));
        m_clock->last = now;
        ++m_clock->steps;
        if (m_clock->stopAt != 0 && m_clock->steps >= m_clock->stopAt) {
            m_clock->stoppedAt = now;
            return false;
        }
        return true;
    }

private:
    StepClock* m_clock;
};

std::unique_ptr<ptPhotheca> MakeCatalog(bool sql, const std::string& path) {
    std::unique_ptr<ptPhotheca> catalog;
    if (sql)
        catalog.reset(new sqlitePhotheca);
    else
        catalog.reset(new xbPhotheca);
    if (!catalog->Create(wxString::FromUTF8(path))) {
        std::fprintf(stderr, "cannot create %s: %s\n", path.c_str(),
                     catalog->GetLastErrorText().utf8_str().data());
        return nullptr;
    }
    return catalog;
}

// The source: `count` entries, each storing `picture` and a small thumbnail.
bool Fill(ptPhotheca* catalog, int count, const std::string& picture, const std::string& thumb,
          wxArrayLong* ids) {
    const long place = catalog->AddCustomField("Place", "A40", 0, 0, 0);
    const long sea = catalog->AddCategory("Sea", 0);
    catalog->Lock(true);
    for (int i = 0; i < count; ++i) {
        auto* values = new CustomValueArray;
        if (place > 0) values->Add(new CustomValue(place, "Lake shore"));
        auto* categories = new wxArrayLong;
        if (sea > 0) categories->Add(sea);
        std::unique_ptr<ptImageInfo> record(catalog->CreateImageInfo(
            0, wxString::Format("img%05d.jpg", i), "/photos", "VOL", 34, 4000, 3000,
            static_cast<long>(picture.size()), 0, wxDateTime::Now(), wxDateTime::Now(),
            wxDateTime::Now(), wxDateTime::Now(), values, categories));
        wxMemoryInputStream data(picture.data(), picture.size());
        wxMemoryInputStream small(thumb.data(), thumb.size());
        if (!catalog->AddImage(record.get(), &data, &small)) {
            std::fprintf(stderr, "cannot fill: %s\n",
                         catalog->GetLastErrorText().utf8_str().data());
            catalog->Unlock();
            return false;
        }
        ids->Add(record->GetImageId());
    }
    catalog->Unlock();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    const int entries = lvbench::CountOption(argc, argv, "--entries", 2000, 2);
    wxInitializer wx;
    InitializeMagick(argv[0]);

    const std::string dir = lvbench::MakeTempFolder("lvcopy");
    if (dir.empty()) return 2;
    std::string picture;
    std::string thumb;
    {
        const std::vector<unsigned char> pixels = lvbench::TestPixels();
        const std::string big = dir + "/picture.jpg";
        const std::string small = dir + "/thumb.jpg";
        if (!lvbench::SaveTestPicture(pixels, big) ||
            !lvbench::SaveTestPicture(pixels, small, 128, 96, 75))
            return 2;
        picture = lvbench::ReadWholeFile(big);
        thumb = lvbench::ReadWholeFile(small);
    }
    std::printf("%d entries, each storing a 4000x3000 JPEG of %zu bytes\n", entries,
                picture.size());
    std::printf("%-14s %10s %10s %14s %16s %14s\n", "copy", "ms/entry", "entries/s",
                "first step ms", "longest gap ms", "cancel ms");

    int status = 0;
    for (const bool fromSql : {false, true}) {
        const char* name = fromSql ? "SQL -> XBase" : "XBase -> SQL";
        const std::string base = dir + (fromSql ? "/sql" : "/xb");
        std::unique_ptr<ptPhotheca> source =
            MakeCatalog(fromSql, base + "_source" + (fromSql ? ".phx" : ".phb"));
        if (!source) return 2;
        wxArrayLong ids;
        if (!Fill(source.get(), entries, picture, thumb, &ids)) return 2;

        // The whole copy, then one stopped at the middle, each into a new target.
        StepClock whole;
        StepClock stopped;
        stopped.stopAt = entries / 2;
        double total = 0;
        double tail = 0;
        int copied = 0;
        for (StepClock* clock : {&whole, &stopped}) {
            // Each target in a folder of its own, removed after the run.
            const std::string targetDir = base + (clock == &whole ? "_all" : "_half");
            ::mkdir(targetDir.c_str(), 0700);
            const std::string targetPath = targetDir + (fromSql ? "/target.phb" : "/target.phx");
            std::unique_ptr<ptPhotheca> target = MakeCatalog(!fromSql, targetPath);
            if (!target) return 2;
            ptProgress::SetFactory(
                [clock](wxWindow*) { return std::make_unique<TimedProgress>(clock); });
            CopyImagesOptions options;
            options.showProgress = true;
            clock->start = Clock::now();
            const CopyImagesResult result = target->CopyImagesFrom(source.get(), ids, options);
            const Clock::time_point end = Clock::now();
            ptProgress::SetFactory(nullptr);
            if (clock == &whole) {
                total = Millis(end - clock->start);
                copied = static_cast<int>(result.added.size());
            } else {
                tail = Millis(end - clock->stoppedAt);
            }
            if (!result.failures.empty())
                std::fprintf(stderr, "%s: %s\n", name,
                             result.failures[0].message.utf8_str().data());
            target->Close();
            std::system(("rm -rf '" + targetDir + "'").c_str());
        }
        const double perEntry = total / entries;
        const double cancel = std::max(whole.longestGap, stopped.longestGap) + tail;
        std::printf("%-14s %s %14.1f %16.1f %14.1f%s\n", name,
                    lvbench::RateColumns(perEntry).c_str(), Millis(whole.first - whole.start),
                    std::max(whole.longestGap, stopped.longestGap), cancel,
                    copied == entries ? "" : "  (some entries failed)");
        if (copied != entries) status = 1;
        source->Close();
    }
    std::printf("goals: first step (progress shown) <= 500 ms; cancel <= 500 ms\n");
    std::system(("rm -rf '" + dir + "'").c_str());
    DestroyMagick();
    return status;
}
