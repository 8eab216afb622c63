// The editor's image window on a 12-megapixel picture at 1280 x 800: a
// repaint from warm tiles, a scroll by a screen, a zoom step in and out, and
// fit-to-window, each with the number of tiles made, and the tile memory held
// against the object cache's budget at every zoom. Needs a display
// (xvfb-run -a).
//
// Each figure is the window's own paint (margins, tiles, outline) into a
// memory DC of the client size, after the change that the step names; the
// best of --repeat runs for the repaint, the first run for the steps that
// make tiles.
//
// Goals: repaint from warm tiles < 16 ms, scroll by a screen < 50 ms, zoom
// step < 150 ms, tile memory <= budget (plus the one tile added last).
#include "editor/image_window.h"

#include "editor/frame_texts.h"
#include "foundation/image.h"
#include "foundation/object_cache.h"

#include "picture_bench.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using lvbench::Clock;
using lvbench::Millis;

void Pump() {
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    }
}

class Bench {
public:
    Bench(imImageWindow* window, wxMemoryDC* dc) : m_window(window), m_dc(dc) {}

    // Runs change, then one paint; prints time and tiles made.
    double Step(const char* name, const std::function<void()>& change, double goal) {
        const std::int64_t before = m_window->GetTileCache().GetTilesMade();
        const auto start = Clock::now();
        change();
        m_window->PaintTo(*m_dc);
        const double ms = Millis(Clock::now() - start);
        Report(name, ms, m_window->GetTileCache().GetTilesMade() - before, goal);
        return ms;
    }
    void Report(const char* name, double ms, std::int64_t tiles, double goal) {
        const std::uint64_t held = kvObjectCache::GetTotalSize();
        m_maxHeld = std::max(m_maxHeld, held);
        char verdict[48] = "(no goal)";
        if (goal > 0)
            std::snprintf(verdict, sizeof verdict, "(goal %s %.0f ms)",
                          ms < goal ? "met," : "MISSED,", goal);
        std::printf("%-34s %9.2f ms  %5lld tiles made  %6.1f MB held  %s\n", name, ms,
                    static_cast<long long>(tiles), held / 1048576.0, verdict);
    }
    std::uint64_t MaxHeld() const { return m_maxHeld; }

private:
    imImageWindow* m_window;
    wxMemoryDC* m_dc;
    std::uint64_t m_maxHeld = 0;
};

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int Run(int repeat) {
    std::printf("load average before: %s\n", LoadAverage().c_str());
    const imImage picture = lvbench::MakePicture(4000, 3000);
    if (!picture.Ok()) {
        std::fprintf(stderr, "could not make the picture\n");
        return 1;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "image window bench");
    auto* window = new imImageWindow(frame, wxID_ANY, imNullImage);
    frame->SetClientSize(1280, 800);
    frame->Show();
    Pump();
    const wxSize client = window->GetClientSize();
    std::printf("picture 4000 x 3000, client %d x %d, budget %.1f MB\n", client.x, client.y,
                kvObjectCache::GetMaxSize() / 1048576.0);
    wxBitmap target(client.x, client.y);
    wxMemoryDC dc(target);
    Bench bench(window, &dc);

    // The first paint before the toolkit paints the window itself, so its
    // tiles are made by the measured paint.
    bench.Step(
        "first paint at 1:1 (cold tiles)", [&] { window->SetImage(picture); }, 0);
    Pump();
    const double best = lvbench::Best(repeat, [&] { window->PaintTo(dc); });
    bench.Report("repaint from warm tiles (best)", best, 0, 16);

    // Each scroll reaches a part of the picture not shown yet.
    const wxPoint scrolls[] = {
        {client.x, 0}, {2 * client.x, 0}, {2 * client.x, client.y}, {client.x, client.y}};
    for (const wxPoint& to : scrolls)
        bench.Step(
            "scroll by a screen", [&] { window->Scroll(to.x, to.y); }, 50);
    bench.Step(
        "scroll back by a screen (warm)", [&] { window->Scroll(client.x, 0); }, 50);

    bench.Step(
        "zoom step in, 1:1 -> 2:1", [&] { window->SetZoom(2.0); }, 150);
    bench.Step(
        "zoom step out, 2:1 -> 1:1", [&] { window->SetZoom(1.0); }, 150);
    bench.Step(
        "zoom step out, 1:1 -> 1:2", [&] { window->SetZoom(0.5); }, 150);
    bench.Step(
        "zoom step in, 1:2 -> 1:1", [&] { window->SetZoom(1.0); }, 150);
    int fit = imFitZoomIndex(wxSize(4000, 3000), client);
    if (fit < 0) fit = kZoomOneToOne;
    char name[64];
    std::snprintf(name, sizeof name, "fit to window (%s)", imZoomTable[fit].label);
    bench.Step(
        name, [&] { window->SetZoom(imZoomTable[fit].factor); }, 150);

    // Memory at the extremes of the zoom table, scrolled through the picture.
    for (int index : {0, 10, 20, 28, 52}) {
        window->SetZoom(imZoomTable[index].factor);
        for (int k = 0; k < 5; ++k) {
            const imViewGeometry g = window->GetGeometry();
            window->Scroll(k * g.MaxViewX() / 4, k * g.MaxViewY() / 4);
            window->PaintTo(dc);
            bench.Report(imZoomTable[index].label, 0, 0, 0);
        }
    }
    const std::uint64_t budget = kvObjectCache::GetMaxSize();
    const std::uint64_t tile = 3ULL * 128 * 128;
    std::printf("most tile memory held: %.1f MB of a %.1f MB budget (%s)\n",
                bench.MaxHeld() / 1048576.0, budget / 1048576.0,
                bench.MaxHeld() <= budget + tile ? "bounded" : "OVER BUDGET");
    std::printf("load average after: %s\n", LoadAverage().c_str());
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
    Pump();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 20;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::atoi(argv[++i]);
    if (!lvbench::StartPictureBench(argc, argv, true)) return 2;
    const int rc = Run(std::max(1, repeat));
    kvObjectCache::Clear();
    lvbench::EndPictureBench();
    return rc;
}
