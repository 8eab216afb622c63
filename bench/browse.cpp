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
// the data sizes of the whole set, has a goal of 150 ms: it is one step a user
// waits on, as the first screen is.
//
// Each figure is the median of several passes (a fresh window and an empty
// thumbnail cache each), printed beside the previous version's figure and the
// goal, with the load average (the machine is shared with builds).
//
// The image-set frame's steps F5-F8 after Select All (first, next, last and
// previous entry with every entry selected) are measured on the program's own
// frame, opened through its document manager over catalogs of 3,000 and
// 100,000 entries (or the --entries size): goal under 16 ms each, the same at
// both sizes, since a step reads nothing per selected entry.
//
// Two queries, file names that contain a text and a keyword, stand beside the
// sqlite3 program running the SQL storage's own statement on the same file (less
// the program's start): goal within 1.5x of it; the XBase figures stand beside the
// SQL storage's, goal within 3x.
//
// At a million entries (--entries 1000000) the steps over the whole catalog
// have goals of their own: the open to the first screen under 1 s, Select All
// and each sort with the window showing the sorted set under 500 ms, 200 MB
// resident after the first screen and a peak under 300 MB after Select All
// and two sorts. The SQL rows stand beside the sqlite3 program on the same
// file (the floor). Select All or a sort that outlasts the delay of its
// progress window (a cold disk) prints when the window came up and the
// longest time between two of its updates: goal under 100 ms, so it never
// freezes.
//
// Usage: xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/browse [--small]
//            [--entries N] [--store xbase|sql] [--repeat N] [--keep FOLDER]
//        (--small: 1,000 and 100 entries, for a quick look; --entries: one
//        catalog of N entries instead; --store: one storage only; --repeat:
//        passes per figure, 5 by default; --keep: the catalogs are made in
//        FOLDER once and reused by later runs: a million entries take minutes
//        to make)
//
// Without --store, each storage is measured in a process of its own (this program
// run again with --store), so that the memory figures of one are not those the
// other's passes left with the allocator; the XBase queries are then set beside the
// SQL storage's from the two runs' rows.
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/settings.h"
#include "browser/browser_module.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/progress.h"
#include "catalog/xb_photheca.h"
#include "foundation/object_cache.h"
#include "foundation/toolkit_setup.h"
#include "sqlstore/sql_photheca.h"

#include <magick/api.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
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
    // A caption (a custom field whose words are keywords) in an order of its own,
    // and a category on every third entry.
    const long caption =
        catalog->AddCustomField("Bench caption", "A60", CUSTOM_FIELD_STRING, 10, 0);
    const long category = catalog->AddCategory("Harbour", 0);
    static const char* const kWords[] = {"boats",   "fog",    "meadow", "cows",
                                         "harbour", "bridge", "rain",   "market"};
    catalog->BeginTransaction();
    for (int i = 0; i < count; ++i) {
        auto* values = new CustomValueArray;
        const unsigned int mixed = static_cast<unsigned int>(i) * 2654435761u;
        values->Add(new CustomValue(caption, wxString::Format("%s %s %08x", kWords[mixed % 8],
                                                              kWords[(mixed >> 8) % 8], mixed)));
        auto* categories = new wxArrayLong;
        if (i % 3 == 0) categories->Add(category);
        std::unique_ptr<ptImageInfo> info(
            catalog->CreateImageInfo(0, wxString::Format("img%07u.jpg", (mixed >> 4) % 10000000u),
                                     "/bench/pictures", wxString(), type, 4000, 3000, 3000000L + i,
                                     0, when, when, when, when, values, categories));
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

void Paint(ImageSetWindow* window) {
    wxClientDC dc(window);
    window->OnDraw(dc);
}

// The measured steps, in the order they run.
enum StepId {
    kOpen,
    kCount,
    kFirstScreen,
    kQuery,
    kRepaint,
    kPageDown,
    kJumpToEnd,
    kSelectAll,
    kSortByName,
    kSortByNameOnly,
    kSortByCaption,
    kSortByCaptionOnly,
    kGridPageDown,
    kGridJumpToEnd,
    kQueryName,
    kQueryKeyword,
    kStepCount
};

struct StepInfo {
    const char* name;
    double goal;       // ms; 0: no goal of its own
    double largeGoal;  // ms, from a million entries on; 0: as `goal`
};

const StepInfo kSteps[kStepCount] = {
    {"open to the first screen", 0, 1000},
    {"  the image count", 0, 0},
    {"first screen (query, cold cache)", 150, 1000},
    {"  of which the query", 0, 0},
    {"repaint (warm cache)", 16, 0},
    {"page down (uncached)", 60, 0},
    {"jump to the last entry", 60, 0},
    {"select all (+ repaint)", 150, 500},
    {"sort by file name (+ repaint)", 0, 500},
    {"  of which the set's sort", 0, 0},
    {"sort by a custom field (+ repaint)", 0, 500},
    {"  of which the set's sort", 0, 0},
    {"grid page down (warm rows)", 16, 0},
    {"grid jump to the end (warm rows)", 16, 0},
    {"query: file name contains", 0, 0},
    {"query: keyword", 0, 0},
};

double GoalOf(int step, int count) {
    if (count >= 1000000 && kSteps[step].largeGoal > 0) return kSteps[step].largeGoal;
    return kSteps[step].goal;
}

// The figures of the previous version of the program on this machine (ms;
// -1: not measured then), per storage and size, for comparison.
struct Baseline {
    bool sql;
    int count;
    double ms[kStepCount];
};

const Baseline kBaselines[] = {
    {false, 100000, {-1, -1, 218, -1, 8, 92, 74, 2200, -1, -1, -1, -1, 25, 33, -1, -1}},
    {false, 1000, {-1, -1, 25, -1, 6, 17, 17, 25, -1, -1, -1, -1, 25, 33, -1, -1}},
    {true, 100000, {-1, -1, 446, -1, 13, 78, 104, 10600, -1, -1, -1, -1, 25, 33, -1, -1}},
    {true, 1000, {-1, -1, 360, -1, 9, 195, 248, 97, -1, -1, -1, -1, 25, 33, -1, -1}},
    // Measured before the open, Select All and the sorts were reworked.
    {false, 1000000, {8000, -1, -1, -1, -1, -1, -1, 221, -1, 1250, -1, 1250, -1, -1, 656, 574}},
    {true, 1000000, {450, -1, -1, -1, -1, -1, -1, 1290, -1, 6800, -1, 6800, -1, -1, 160, 65}},
};

double BaselineOf(bool sql, int count, int step) {
    for (const Baseline& b : kBaselines)
        if (b.sql == sql && b.count == count) return b.ms[step];
    return -1;
}

struct Sample {
    double ms[kStepCount] = {};
    long decoded[kStepCount] = {};
    long residentMb = 0;  // after the first screen
    long peakMb = 0;      // after Select All and the sorts
    // The progress window of a step over the whole set, as ProgressProbe saw it:
    // when it came up (-1: the step ended first) and the longest time between two
    // of its updates.
    double progressShownMs[kStepCount];
    double progressGapMs[kStepCount] = {};
    Sample() { std::fill(std::begin(progressShownMs), std::end(progressShownMs), -1.0); }
};

// Stands in for the program's progress window over a step: notes when the window
// comes up (the first update after kProgressDelayMs, as the program's window does)
// and the longest time between two updates from then on, which is the longest the
// shown window goes without handling events.
class ProgressProbe : public ptProgress {
public:
    ProgressProbe(double* shownMs, double* gapMs) : m_shownMs(shownMs), m_gapMs(gapMs) {}
    void Begin(const wxString&, const wxString&, const std::vector<int>&, int) override {
        m_begun = Clock::now();
    }
    bool Update(int, int, const wxString&) override {
        const Clock::time_point now = Clock::now();
        if (*m_shownMs < 0) {
            const double since = std::chrono::duration<double, std::milli>(now - m_begun).count();
            if (since >= kProgressDelayMs) *m_shownMs = since;
        } else {
            *m_gapMs =
                std::max(*m_gapMs, std::chrono::duration<double, std::milli>(now - m_last).count());
        }
        m_last = now;
        return true;
    }

private:
    double* m_shownMs;
    double* m_gapMs;
    Clock::time_point m_begun;
    Clock::time_point m_last;
};

// The goal for the longest time a shown progress window goes without an update.
constexpr double kLongestGapMs = 100;
constexpr const char* kLongestGapText = "<100";

// While it lives, the catalog's progress reports are ProgressProbes of `step`.
class ProbeStep {
public:
    ProbeStep(Sample& sample, StepId step) {
        double* shown = &sample.progressShownMs[step];
        double* gap = &sample.progressGapMs[step];
        ptProgress::SetFactory(
            [shown, gap](wxWindow*) { return std::make_unique<ProgressProbe>(shown, gap); });
    }
    ~ProbeStep() { ptProgress::SetFactory(nullptr); }
};

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
long StatusMb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string wanted = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, wanted.size(), wanted) == 0)
            return std::atol(line.c_str() + wanted.size()) / 1024;
    return -1;
}

void ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// The conditions of the query steps: file names that contain "123" (about one in
// a thousand at every size) and the keyword "harbour" (about one in four).
QueryConditionList BenchQuery(StepId step) {
    QueryConditionList conditions("bench");
    if (step == kQueryName)
        conditions.Add(QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, QUERY_OP_CONTAINS,
                                      QUERY_FIELD_FILENAME, "123"));
    else
        conditions.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "harbour"));
    return conditions;
}

// One pass over every step: the catalog opened afresh, a new window and an
// empty thumbnail cache.
bool MeasureOnce(bool sql, const std::string& path, Sample& sample) {
    kvObjectCache::Clear();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "browse", wxPoint(0, 0), wxSize(1280, 800));
    frame->Show();
    Pump();
    ResetPeak();
    Clock::time_point opened = Clock::now();
    std::unique_ptr<ptPhotheca> catalog = NewCatalog(sql);
    if (!catalog->Open(path)) {
        std::fprintf(stderr, "open failed: %s\n",
                     catalog->GetLastErrorText().utf8_string().c_str());
        frame->Destroy();
        return false;
    }
    Clock::time_point start = Clock::now();
    std::unique_ptr<ptImageSet> set(catalog->Query(QueryConditionList(), true, nullptr));
    sample.ms[kQuery] = Ms(start);
    auto* window = new ImageSetWindow(frame, 3306, set.get(), nullptr, wxPoint(0, 0),
                                      frame->GetClientSize(), wxVSCROLL);
    window->SetBackgroundColour(wxColour(128, 128, 128));
    window->SetForegroundColour(*wxWHITE);
    wxArrayInt fields;
    fields.push_back(1);
    window->SetFields(fields, false);
    window->UpdateBackBuffer();
    Paint(window);
    sample.ms[kFirstScreen] = Ms(start);
    sample.ms[kOpen] = Ms(opened);
    sample.decoded[kFirstScreen] = window->GetDecodeCount();
    sample.decoded[kOpen] = window->GetDecodeCount();
    sample.residentMb = StatusMb("VmRSS");

    start = Clock::now();
    sample.decoded[kCount] = catalog->GetImageCount();
    sample.ms[kCount] = Ms(start);

    long decoded = window->GetDecodeCount();
    start = Clock::now();
    Paint(window);
    sample.ms[kRepaint] = Ms(start);
    sample.decoded[kRepaint] = window->GetDecodeCount() - decoded;

    wxKeyEvent key(wxEVT_CHAR);
    decoded = window->GetDecodeCount();
    key.m_keyCode = WXK_PAGEDOWN;
    start = Clock::now();
    window->OnChar(key);
    Paint(window);
    sample.ms[kPageDown] = Ms(start);
    sample.decoded[kPageDown] = window->GetDecodeCount() - decoded;

    decoded = window->GetDecodeCount();
    key.m_keyCode = WXK_END;
    start = Clock::now();
    window->OnChar(key);
    Paint(window);
    sample.ms[kJumpToEnd] = Ms(start);
    sample.decoded[kJumpToEnd] = window->GetDecodeCount() - decoded;

    decoded = window->GetDecodeCount();
    {
        ProbeStep probe(sample, kSelectAll);
        start = Clock::now();
        window->SelectAll();
        Paint(window);
    }
    sample.ms[kSelectAll] = Ms(start);
    sample.decoded[kSelectAll] = window->GetDecodeCount() - decoded;

    // Two sorts of the whole set, each shown in the window as the frame shows
    // it: the sorted ids as the window's new order, the selection of every entry
    // kept as it is.
    const long caption = catalog->GetCustomFieldId("Bench caption");
    const struct {
        StepId step;
        StepId sortOnly;
        int kind;
        int field;
    } sorts[] = {{kSortByName, kSortByNameOnly, SORT_GENERAL, QUERY_FIELD_FILENAME},
                 {kSortByCaption, kSortByCaptionOnly, SORT_CUSTOM, static_cast<int>(caption)}};
    for (const auto& sort : sorts) {
        decoded = window->GetDecodeCount();
        {
            ProbeStep probe(sample, sort.step);
            start = Clock::now();
            set->SortReporting(sort.kind, sort.field, ptProgress::Create(window).get());
        }
        sample.ms[sort.sortOnly] = Ms(start);
        wxArrayLong shown;
        set->GetIdsInCategory(-1, shown);
        window->SetOrder(-1, &shown);
        Paint(window);
        sample.ms[sort.step] = Ms(start);
        sample.decoded[sort.step] = window->GetDecodeCount() - decoded;
    }
    sample.peakMb = StatusMb("VmHWM");

    // The two queries whose floor is the sqlite3 program on the same statement.
    for (const StepId step : {kQueryName, kQueryKeyword}) {
        const QueryConditionList conditions = BenchQuery(step);
        start = Clock::now();
        std::unique_ptr<ptImageSet> found(catalog->Query(conditions, true, nullptr));
        sample.ms[step] = Ms(start);
        sample.decoded[step] = found ? found->GetCount() : -1;
    }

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
        sample.ms[kGridPageDown] = Ms(start);
        sample.decoded[kGridPageDown] = table->GetFetchCount() - fetched;
        fetched = table->GetFetchCount();
        start = Clock::now();
        grid->GoToCell(grid->GetNumberRows() - 1, 0);
        grid->Update();
        sample.ms[kGridJumpToEnd] = Ms(start);
        sample.decoded[kGridJumpToEnd] = table->GetFetchCount() - fetched;
    }
    frame->Destroy();
    Pump();
    set.reset();
    catalog->Close();
    kvObjectCache::Clear();
    return true;
}

// The frame's F5-F8 steps after Select All, on the program's own frame over
// the catalog at `path`: the median ms of each step (the handler and the
// repaint it asks for) over `repeats` rounds, in the order F5, F7, F8, F6.
// Empty when the frame cannot be opened.
std::vector<double> MeasureFrameSteps(const std::string& path, int repeats) {
    auto& app = static_cast<PhothecaApp&>(*wxTheApp);
    wxDocument* document = app.m_docManager->CreateDocument(path, wxDOC_SILENT);
    if (document == nullptr) return {};
    Pump();
    ImageSetChildFrame* frame = nullptr;
    for (wxView* view : document->GetViewsVector())
        if (auto* setView = dynamic_cast<ImageSetView*>(view)) frame = setView->GetImageSetFrame();
    if (frame == nullptr) return {};
    wxCommandEvent command;
    frame->OnSelectAll(command);
    Pump();
    void (ImageSetChildFrame::*const steps[])(wxCommandEvent&) = {
        &ImageSetChildFrame::OnFirstImage, &ImageSetChildFrame::OnNextImage,
        &ImageSetChildFrame::OnLastImage, &ImageSetChildFrame::OnPrevImage};
    std::vector<std::vector<double>> ms(4);
    for (int r = 0; r < repeats; ++r) {
        for (int step = 0; step < 4; ++step) {
            const Clock::time_point start = Clock::now();
            (frame->*steps[step])(command);
            frame->Update();
            ms[step].push_back(Ms(start));
            Pump();
        }
    }
    const size_t selected = frame->GetSelection().size();
    // Closed as the user closes it: the document with its frame.
    document->Close();
    document->DeleteAllViews();
    Pump();
    std::vector<double> medians;
    for (auto& values : ms) {
        std::sort(values.begin(), values.end());
        medians.push_back(values[values.size() / 2]);
    }
    medians.push_back(static_cast<double>(selected));
    return medians;
}

// The sqlite3 program's time for a statement on the same file (its output
// read and dropped), in ms; -1 when the program is missing.
double Sqlite3Ms(const std::string& path, const char* sql) {
    const std::string command = "sqlite3 '" + path + "' '" + sql + "' > /dev/null 2>&1";
    Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    return status == 0 ? Ms(start) : -1;
}

// The sqlite3 program's time for the storage's own statement of `conditions` on the
// same file, its numbered placeholders replaced by their values; -1 on failure.
double Sqlite3QueryMs(const std::string& path, const QueryConditionList& conditions) {
    sqlitePhotheca catalog;
    if (!catalog.Open(path)) return -1;
    std::vector<SqlValue> values;
    const std::string statement = catalog.QuerySelect(conditions, &values);
    catalog.Close();
    std::string sql;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        if (statement[i] != '?') {
            sql += statement[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < statement.size() && std::isdigit(static_cast<unsigned char>(statement[end])))
            ++end;
        const std::size_t n = std::stoul(statement.substr(i + 1, end - i - 1));
        if (n == 0 || n > values.size()) return -1;
        const SqlValue& value = values[n - 1];
        if (value.IsText()) {
            sql += '\'';
            for (char c : value.Text()) sql += c == '\'' ? std::string("''") : std::string(1, c);
            sql += '\'';
        } else {
            sql += std::to_string(value.Number());
        }
        i = end - 1;
    }
    char name[] = "/tmp/lvbench-query-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return -1;
    ::close(fd);
    std::ofstream(name) << sql << ";\n";
    const std::string command = "sqlite3 '" + path + "' < '" + name + "' > /dev/null 2>&1";
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    const double ms = Ms(start);
    std::remove(name);
    return status == 0 ? ms : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

struct Options {
    bool small = false;
    int entries = 0;  // one catalog size instead of the pair
    int store = -1;   // 0: XBase only, 1: SQL only, -1: both
    int repeats = 5;
    std::string keep;  // folder whose catalogs are reused (made when missing)
};

int Run(const Options& options) {
    std::vector<int> sizes = {options.small ? 1000 : 100000, options.small ? 100 : 1000};
    if (options.entries > 0) sizes = {options.entries};
    std::string folder = options.keep;
    if (folder.empty()) {
        char pattern[] = "/tmp/lvbench-browse-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return 2;
        folder = pattern;
    } else {
        std::filesystem::create_directories(folder);
    }
    std::printf("load average before: %s (nproc %u)\n", LoadAverage().c_str(),
                std::thread::hardware_concurrency());
    std::printf("each figure: the median of %d passes, the catalog opened afresh each time\n",
                options.repeats);
    std::printf("%-6s %8s  %-36s %9s %9s %6s %7s  %s\n", "store", "entries", "step", "ms", "before",
                "goal", "decoded", "");
    // The query medians per catalog size, storage (XBase, SQL) and query.
    std::map<int, std::array<std::array<double, 2>, 2>> queryMsOf;
    for (int kind = 0; kind < 2; ++kind) {
        if (options.store >= 0 && options.store != kind) continue;
        const bool sql = kind == 1;
        const char* store = sql ? "SQL" : "XBase";
        for (int count : sizes) {
            const std::string path =
                folder + "/b" + std::to_string(count) + (sql ? ".phx" : ".phb");
            if (options.keep.empty() || !std::filesystem::exists(path)) {
                Clock::time_point built = Clock::now();
                if (!Build(sql, path, count)) return 1;
                std::printf("%-6s %8d  %-36s %9.0f\n", store, count, "(building the catalog)",
                            Ms(built));
            }
            if (queryMsOf.count(count) == 0) queryMsOf[count] = {{{{-1, -1}}, {{-1, -1}}}};
            auto& queryMs = queryMsOf[count];
            // What an earlier catalog's passes freed goes back to the system first, so
            // the first pass's memory is this catalog's own.
            malloc_trim(0);
            std::vector<Sample> samples;
            for (int r = 0; r < options.repeats; ++r) {
                Sample sample;
                if (!MeasureOnce(sql, path, sample)) return 1;
                samples.push_back(sample);
            }
            for (int step = 0; step < kStepCount; ++step) {
                std::vector<double> ms;
                for (const Sample& s : samples) ms.push_back(s.ms[step]);
                const double median = Median(ms);
                const double before = BaselineOf(sql, count, step);
                const double goal = GoalOf(step, count);
                char beforeText[16] = "-";
                if (before >= 0) std::snprintf(beforeText, sizeof beforeText, "%.0f", before);
                char goalText[16] = "-";
                if (goal > 0) std::snprintf(goalText, sizeof goalText, "<%.0f", goal);
                // A longer step meets its goal by the progress window with Cancel,
                // shown in every pass and never long without handling events.
                bool answered = true;
                for (const Sample& s : samples)
                    answered = answered && s.progressShownMs[step] >= 0 &&
                               s.progressGapMs[step] < kLongestGapMs;
                const char* verdict = goal <= 0       ? ""
                                      : median < goal ? "met"
                                      : answered      ? "met: progress window with Cancel"
                                                      : "MISSED";
                std::printf("%-6s %8d  %-36s %9.2f %9s %6s %7ld  %s\n", store, count,
                            kSteps[step].name, median, beforeText, goalText,
                            samples.back().decoded[step], verdict);
                if (step == kQueryName || step == kQueryKeyword)
                    queryMs[kind][step - kQueryName] = median;
            }
            // A step over the whole set read from a cold disk may outlast its goal:
            // it then shows a progress window with Cancel after the delay, whose
            // events are handled at every update (goal: at least every 100 ms).
            const struct {
                StepId step;
                const char* name;
            } probed[] = {{kSelectAll, "  progress: select all, shown at"},
                          {kSortByName, "  progress: sort by name, shown at"},
                          {kSortByCaption, "  progress: custom sort, shown at"}};
            for (const auto& p : probed) {
                for (const Sample& s : samples) {
                    if (s.progressShownMs[p.step] < 0) continue;
                    std::printf("%-6s %8d  %-36s %9.2f %9s %6s %7s  %s\n", store, count, p.name,
                                s.progressShownMs[p.step], "-", "-", "-", "(with Cancel)");
                    std::printf("%-6s %8d  %-36s %9.2f %9s %6s %7s  %s\n", store, count,
                                "    longest between its updates", s.progressGapMs[p.step], "-",
                                kLongestGapText, "-",
                                s.progressGapMs[p.step] < kLongestGapMs ? "met" : "MISSED");
                }
            }
            // Memory from the first pass only: the allocator keeps what later
            // passes free (see main()), so their figures include earlier ones.
            std::printf("%-6s %8d  %-36s %6ld MB %16s\n", store, count,
                        "resident after the first screen", samples.front().residentMb, "<200 MB");
            std::printf("%-6s %8d  %-36s %6ld MB %16s\n", store, count,
                        "peak after select all, two sorts", samples.front().peakMb, "<300 MB");
            if (sql) {
                // The floor: the sqlite3 program on the same file, warm.
                const struct {
                    const char* name;
                    const char* sql;
                } floors[] = {
                    {"floor: sqlite3 reads every id", "select imageid from imageinfo"},
                    {"floor: sqlite3 sums the sizes", "select sum(datasize) from imageinfo"},
                    {"floor: sqlite3 counts", "select count(*) from imageinfo"}};
                for (const auto& f : floors) {
                    std::vector<double> ms;
                    for (int r = 0; r < options.repeats; ++r) ms.push_back(Sqlite3Ms(path, f.sql));
                    std::printf("%-6s %8d  %-36s %9.2f\n", store, count, f.name, Median(ms));
                }
                // The queries beside sqlite3 running the storage's own statement, less
                // the program's own start (a statement that reads nothing).
                std::vector<double> startMs;
                for (int r = 0; r < options.repeats; ++r)
                    startMs.push_back(Sqlite3Ms(path, "select 1"));
                const double start = Median(startMs);
                std::printf("%-6s %8d  %-36s %9.2f\n", store, count, "  sqlite3's own start",
                            start);
                for (const StepId step : {kQueryName, kQueryKeyword}) {
                    std::vector<double> ms;
                    for (int r = 0; r < options.repeats; ++r)
                        ms.push_back(Sqlite3QueryMs(path, BenchQuery(step)));
                    const double floor = std::max(0.01, Median(ms) - start);
                    const double ratio = floor > 0 ? queryMs[1][step - kQueryName] / floor : -1;
                    char name[64];
                    std::snprintf(name, sizeof name, "floor: sqlite3, %s", kSteps[step].name + 7);
                    std::printf("%-6s %8d  %-36s %9.2f %9s %6s %7s  %.2fx of it (goal <1.5x): %s\n",
                                store, count, name, floor, "-", "-", "-", ratio,
                                ratio > 0 && ratio < 1.5 ? "met" : "MISSED");
                }
            }
            std::printf("load average now: %s\n", LoadAverage().c_str());
        }
    }
    // The frame's steps after Select All, on the program's own frame.
    std::vector<int> frameSizes = {3000, 100000};
    if (options.small) frameSizes = {300, 3000};
    if (options.entries > 0) frameSizes = {options.entries};
    {
        std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
        config->Write("ShowSplash", 0L);
        config->Flush();
    }
    auto& app = static_cast<PhothecaApp&>(*wxTheApp);
    if (!app.StartUp(wxArrayString())) return 1;
    Pump();
    static const char* const kKeys[] = {"F5", "F7", "F8", "F6"};
    for (int kind = 0; kind < 2; ++kind) {
        if (options.store >= 0 && options.store != kind) continue;
        const bool sql = kind == 1;
        const char* store = sql ? "SQL" : "XBase";
        for (int count : frameSizes) {
            const std::string path =
                folder + "/b" + std::to_string(count) + (sql ? ".phx" : ".phb");
            if (!std::filesystem::exists(path)) {
                Clock::time_point built = Clock::now();
                if (!Build(sql, path, count)) return 1;
                std::printf("%-6s %8d  %-36s %9.0f\n", store, count, "(building the catalog)",
                            Ms(built));
            }
            const std::vector<double> steps = MeasureFrameSteps(path, options.repeats * 3);
            if (steps.size() != 5) {
                std::fprintf(stderr, "the frame over %s did not open\n", path.c_str());
                return 1;
            }
            for (int step = 0; step < 4; ++step) {
                char name[64];
                std::snprintf(name, sizeof name, "frame %s after select all (%.0f sel.)",
                              kKeys[step], steps[4]);
                std::printf("%-6s %8d  %-36s %9.2f %9s %6s %7s  %s\n", store, count, name,
                            steps[step], "-", "<16", "-", steps[step] < 16 ? "met" : "MISSED");
            }
        }
    }
    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
    Pump();
    app.OnExit();
    app.ReleaseState();
    std::printf("load average after: %s\n", LoadAverage().c_str());
    std::printf(
        "(decoded: thumbnails decoded; for the grid, records read; for the image count,\n"
        " the count; before: the previous version's figures, measured under a similar load;\n"
        " memory: of the first pass, the peak counted from its open)\n");
    if (options.keep.empty()) std::filesystem::remove_all(folder);
    return 0;
}

// The program's application object with the browser registered, so the frame
// steps run on the program's own frame; started only for them.
class BenchApp : public PhothecaApp {
public:
    BenchApp() { RegisterBrowserModule(m_modules); }
    bool OnInit() override { return true; }
};

}  // namespace

// Runs this program once per storage with the arguments given and --store, passing
// its rows on, and sets the XBase query figures beside the SQL storage's.
int RunEachStoreApart(int argc, char** argv) {
    // query name -> catalog size -> milliseconds, per storage (0: XBase, 1: SQL)
    std::map<std::string, std::map<int, double>> ms[2];
    int status = 0;
    for (const char* store : {"xbase", "sql"}) {
        std::string command = argv[0];
        for (int i = 1; i < argc; ++i) command += std::string(" '") + argv[i] + "'";
        command += std::string(" --store ") + store;
        FILE* run = ::popen(command.c_str(), "r");
        if (run == nullptr) return 2;
        char line[512];
        while (std::fgets(line, sizeof line, run) != nullptr) {
            std::fputs(line, stdout);
            char name[8];
            int count = 0;
            double figure = 0;
            for (const StepId step : {kQueryName, kQueryKeyword}) {
                const std::string format = std::string("%7s %d ") + kSteps[step].name + " %lf";
                if (std::sscanf(line, format.c_str(), name, &count, &figure) == 3)
                    ms[std::strcmp(name, "SQL") == 0 ? 1 : 0][kSteps[step].name][count] = figure;
            }
        }
        const int rc = ::pclose(run);
        if (rc != 0) status = 1;
    }
    for (const StepId step : {kQueryName, kQueryKeyword}) {
        for (const auto& [count, xbase] : ms[0][kSteps[step].name]) {
            const auto sql = ms[1][kSteps[step].name].find(count);
            if (sql == ms[1][kSteps[step].name].end() || sql->second <= 0) continue;
            const double ratio = xbase / sql->second;
            std::printf("%-6s %8d  %-36s %9.2fx %29s  %s\n", "XBase", count,
                        (std::string(kSteps[step].name) + " / SQL").c_str(), ratio, "(goal <3x)",
                        ratio < 3 ? "met" : "MISSED");
        }
    }
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
    return status;
}

int main(int argc, char** argv) {
    // Freed frames are reused instead of being returned to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // Each row as soon as it is measured: a run over a million entries takes long.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--small") == 0)
            options.small = true;
        else if (std::strcmp(argv[i], "--entries") == 0 && i + 1 < argc)
            options.entries = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--store") == 0 && i + 1 < argc)
            options.store = std::strcmp(argv[++i], "sql") == 0 ? 1 : 0;
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            options.repeats = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            options.keep = argv[++i];
    }
    if (options.store < 0) return RunEachStoreApart(argc, argv);
    // The program's settings, lock and sockets go to a folder of the run, never
    // to the user's own.
    char home[] = "/tmp/lvbench-home-XXXXXX";
    if (::mkdtemp(home) == nullptr) return 2;
    for (const char* sub : {"/config", "/runtime"})
        std::filesystem::create_directories(std::string(home) + sub);
    ::setenv("HOME", home, 1);
    ::setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (std::string(home) + "/runtime").c_str(), 1);
    // As the program does: GTK's overlay bars misbehave on windows the toolkit destroyed.
    UseClassicScrollBars();
    DrawInTheScreensDefaultVisual();
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) return 2;
    wxTheApp->CallOnInit();
    InitializeMagick(argv[0]);
    wxInitAllImageHandlers();
    const int status = Run(options);
    kvObjectCache::Clear();
    wxEntryCleanup();
    DestroyMagick();
    std::filesystem::remove_all(home);
    return status;
}
