// Browsing benchmark: the thumbnail window and the grid over catalogs of
// 100,000 and 1,000 entries with real stored thumbnails, in both storages,
// at 1280 x 800 under the display (Xvfb).
//
// Figures per storage and size: the first painted screen after opening (cold
// thumbnail cache), a repaint from the warm cache, a page down over
// thumbnails not decoded yet, a jump to the last entry, select-all, each with
// the thumbnails decoded; the grid's page down and jump to the end from a
// warm row cache, with the records read. Goals: repaint under 16 ms, a page
// of uncached thumbnails under 60 ms, the first screen under 150 ms, grid
// steps under 16 ms, and every step independent of the catalog's size (the
// 1,000-entry figures stand beside the 100,000 ones). Select All, which reads
// the data sizes of the whole set, is shown beside its figure before that read
// was one call and a goal of 150 ms.
//
// Usage: xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/browse [--small]
//        (--small: 1,000 and 100 entries, for a quick look)
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/xb_photheca.h"
#include "foundation/object_cache.h"
#include "sqlstore/sql_photheca.h"

#include <magick/api.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

std::string Jpeg(int seed) {
    wxImage image(128, 96);
    unsigned char* data = image.GetData();
    unsigned int state = 2654435761u * static_cast<unsigned int>(seed + 1);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            state = state * 1103515245u + 12345u;
            unsigned char* p = data + (y * 128 + x) * 3;
            p[0] = static_cast<unsigned char>((x * 2 + seed * 37) & 0xff);
            p[1] = static_cast<unsigned char>((y * 2 + seed * 11) & 0xff);
            p[2] = static_cast<unsigned char>((state >> 24) & 0x3f);
        }
    }
    wxMemoryOutputStream out;
    image.SetOption(wxIMAGE_OPTION_QUALITY, 80);
    image.SaveFile(out, wxBITMAP_TYPE_JPEG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

std::unique_ptr<ptPhotheca> NewCatalog(bool sql) {
    if (sql) return std::make_unique<sqlitePhotheca>();
    return std::make_unique<xbPhotheca>();
}

bool Build(bool sql, const std::string& path, int count) {
    std::unique_ptr<ptPhotheca> catalog = NewCatalog(sql);
    if (!catalog->Create(path)) return false;
    // A few dozen distinct thumbnails, repeated: every entry has its own
    // stored copy, and the bytes differ between neighbours.
    std::vector<std::string> thumbs;
    for (int i = 0; i < 64; ++i) thumbs.push_back(Jpeg(i));
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    const int type = ImageTypeFromExtension("jpg");
    catalog->BeginTransaction();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<ptImageInfo> info(catalog->CreateImageInfo(
            0, wxString::Format("img%06d.jpg", i + 1), "/bench/pictures", wxString(), type, 4000,
            3000, 3000000L + i, 0, when, when, when, when, nullptr, nullptr));
        const std::string& bytes = thumbs[i % thumbs.size()];
        wxMemoryInputStream thumb(bytes.data(), bytes.size());
        if (!catalog->AddImage(info.get(), nullptr, &thumb)) {
            std::fprintf(stderr, "add failed at %d: %s\n", i,
                         catalog->GetLastErrorText().utf8_string().c_str());
            return false;
        }
        if ((i + 1) % 20000 == 0) {
            catalog->CommitTransaction();
            catalog->BeginTransaction();
        }
    }
    catalog->CommitTransaction();
    return catalog->Close();
}

void Pump() {
    for (int i = 0; i < 3; ++i) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

struct Step {
    const char* name;
    double ms;
    long decoded;
};

// Select All before the data sizes were read for the whole set at once (one
// record read per entry), in ms; 0 where it was not measured.
double SelectAllBefore(bool sql, int count) {
    if (count == 100000) return sql ? 10600 : 2200;
    if (count == 1000) return sql ? 97 : 25;
    return 0;
}

// Select All is one step a user waits on, as the first screen is.
constexpr double kSelectAllGoalMs = 150;

void Paint(ImageSetWindow* window) {
    wxClientDC dc(window);
    window->OnDraw(dc);
}

int Run(bool small) {
    const int sizes[2] = {small ? 1000 : 100000, small ? 100 : 1000};
    char folder[] = "/tmp/lvbench-browse-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 2;
    std::printf("%-6s %8s  %-34s %10s %8s\n", "store", "entries", "step", "ms", "decoded");
    for (int kind = 0; kind < 2; ++kind) {
        const bool sql = kind == 1;
        for (int count : sizes) {
            const std::string path =
                std::string(folder) + "/b" + std::to_string(count) + (sql ? ".phx" : ".phb");
            Clock::time_point built = Clock::now();
            if (!Build(sql, path, count)) return 1;
            std::printf("%-6s %8d  %-34s %10.0f\n", sql ? "SQL" : "XBase", count,
                        "(building the catalog)", Ms(built));
            kvObjectCache::Clear();
            std::unique_ptr<ptPhotheca> catalog = NewCatalog(sql);
            if (!catalog->Open(path)) return 1;
            std::vector<Step> steps;

            auto* frame =
                new wxFrame(nullptr, wxID_ANY, "browse", wxPoint(0, 0), wxSize(1280, 800));
            frame->Show();
            Pump();
            Clock::time_point start = Clock::now();
            std::unique_ptr<ptImageSet> set(catalog->Query(QueryConditionList(), true, nullptr));
            auto* window = new ImageSetWindow(frame, 3306, set.get(), nullptr, wxPoint(0, 0),
                                              frame->GetClientSize(), wxVSCROLL);
            window->SetBackgroundColour(wxColour(128, 128, 128));
            window->SetForegroundColour(*wxWHITE);
            wxArrayInt fields;
            fields.push_back(1);
            window->SetFields(fields, false);
            window->UpdateBackBuffer();
            Paint(window);
            steps.push_back(
                {"first screen (query, cold cache)", Ms(start), window->GetDecodeCount()});

            long decoded = window->GetDecodeCount();
            start = Clock::now();
            Paint(window);
            steps.push_back(
                {"repaint (warm cache)", Ms(start), window->GetDecodeCount() - decoded});

            wxKeyEvent key(wxEVT_CHAR);
            decoded = window->GetDecodeCount();
            key.m_keyCode = WXK_PAGEDOWN;
            start = Clock::now();
            window->OnChar(key);
            Paint(window);
            steps.push_back(
                {"page down (uncached)", Ms(start), window->GetDecodeCount() - decoded});

            decoded = window->GetDecodeCount();
            key.m_keyCode = WXK_END;
            start = Clock::now();
            window->OnChar(key);
            Paint(window);
            steps.push_back(
                {"jump to the last entry", Ms(start), window->GetDecodeCount() - decoded});

            decoded = window->GetDecodeCount();
            start = Clock::now();
            window->SelectAll();
            Paint(window);
            steps.push_back(
                {"select all (+ repaint)", Ms(start), window->GetDecodeCount() - decoded});

            // The grid over the same set.
            window->Hide();
            auto* grid = new ImageSetGrid(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
            auto* table = new ImageSetGridTable(set.get(), nullptr);
            grid->SetTable(table, true, wxGrid::wxGridSelectRows);
            wxArrayInt columns;
            for (int f = 0; f <= 13; ++f) columns.push_back(f);
            table->SetFields(columns);
            table->SetOrder(-1, nullptr);
            grid->SetRowLabelSize(0);
            grid->Refresh();
            grid->Update();
            Pump();
            for (int pass = 0; pass < 2; ++pass) {
                // The first pass fills the row cache; the second is measured.
                grid->GoToCell(0, 0);
                grid->Update();
                long fetched = table->GetFetchCount();
                start = Clock::now();
                grid->MovePageDown();
                grid->Update();
                if (pass == 1)
                    steps.push_back({"grid page down (warm rows)", Ms(start),
                                     table->GetFetchCount() - fetched});
                fetched = table->GetFetchCount();
                start = Clock::now();
                grid->GoToCell(grid->GetNumberRows() - 1, 0);
                grid->Update();
                if (pass == 1)
                    steps.push_back({"grid jump to the end (warm rows)", Ms(start),
                                     table->GetFetchCount() - fetched});
            }
            for (const Step& step : steps)
                std::printf("%-6s %8d  %-34s %10.2f %8ld\n", sql ? "SQL" : "XBase", count,
                            step.name, step.ms, step.decoded);
            for (const Step& step : steps) {
                if (std::strncmp(step.name, "select all", 10) != 0) continue;
                const double before = SelectAllBefore(sql, count);
                std::printf("%-6s %8d  select all: %.0f ms", sql ? "SQL" : "XBase", count, step.ms);
                if (before > 0) std::printf(" (before %.0f ms)", before);
                std::printf(", goal under %.0f ms: %s\n", kSelectAllGoalMs,
                            step.ms < kSelectAllGoalMs ? "met" : "MISSED");
            }
            frame->Destroy();
            Pump();
            set.reset();
            kvObjectCache::Clear();
            catalog->Close();
        }
    }
    std::printf("(decoded: thumbnails decoded; for the grid, records read)\n");
    std::filesystem::remove_all(folder);
    return 0;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    // Freed frames are reused instead of being returned to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    bool small = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--small") == 0) small = true;
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) return 2;
    wxTheApp->CallOnInit();
    InitializeMagick(argv[0]);
    wxInitAllImageHandlers();
    const int status = Run(small);
    kvObjectCache::Clear();
    wxEntryCleanup();
    DestroyMagick();
    return status;
}
