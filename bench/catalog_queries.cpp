// Benchmark of catalog queries through the catalog interface: builds a catalog of
// 100,000 entries with custom fields, categories and keywords (generated text, no
// images), then times open, a file-name "contains" query, an id range, a custom-field
// "contains", a keyword query, a category query, a sort by a custom field and reading
// every position of the all-images set in order.
//
// Every storage under test is one row of Storages() below; the work is the same for
// each, through ptPhotheca only. To add a storage, add a row.
//
// Beside each figure of the SQL storage, the column "sqlite3" gives the time the
// sqlite3 command-line program takes for the same statement on the same file
// (its ".timer" figure), so the cost of the catalog layer shows on its own.
//
// Usage: catalog_queries [entries] [folder]   (default 100000, a fresh folder in /tmp)
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/stop_words.h"
#include "catalog/xb_photheca.h"
#include "foundation/memory_setup.h"
#include "sqlstore/sql_image_set.h"
#include "sqlstore/sql_photheca.h"

#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Storage {
    const char* name;
    const char* extension;  // of the catalog file
    std::function<ptPhotheca*(WordFilter*)> make;
    std::function<bool(const wxString&)> remove;
};

std::vector<Storage> Storages() {
    return {
        {"XBase", ".phb", [](WordFilter* f) -> ptPhotheca* { return new xbPhotheca(f); },
         [](const wxString& path) { return DeleteXbPhothecaFiles(path); }},
        {"SQL", ".phx", [](WordFilter* f) -> ptPhotheca* { return new sqlitePhotheca(f); },
         [](const wxString& path) { return DeleteSqlitePhothecaFiles(path); }},
    };
}

// The milliseconds that the sqlite3 program reports (".timer") for `select` with
// its numbered placeholders bound to `values`, run on the database file `path`;
// a negative number when the program cannot be run or reports no time.
double Sqlite3Time(const wxString& path, const std::string& select,
                   const std::vector<SqlValue>& values) {
    char name[] = "/tmp/catalog-bench-sql-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) return -1;
    std::string script = ".parameter init\n";
    for (size_t i = 0; i < values.size(); ++i) {
        std::string literal;
        if (values[i].IsText()) {
            literal = "'";
            for (char c : values[i].Text())
                literal += c == '\'' ? std::string("''") : std::string(1, c);
            literal += "'";
        } else {
            literal = std::to_string(values[i].Number());
        }
        script += ".parameter set ?" + std::to_string(i + 1) + " " + literal + "\n";
    }
    // The schema is read by a first statement, outside the figure.
    script += "select count(*) from sqlite_master;\n";
    script += ".timer on\nselect count(*) from (" + select + ");\n";
    bool written = ::write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    ::close(fd);
    double ms = -1;
    if (written) {
        std::string command = "sqlite3 -batch '" + path.utf8_string() + "' < " + name + " 2>&1";
        if (FILE* out = ::popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, out) != nullptr) {
                double seconds = 0;
                if (std::sscanf(line, "Run Time: real %lf", &seconds) == 1) ms = seconds * 1000.0;
            }
            ::pclose(out);
        }
    }
    ::unlink(name);
    return ms;
}

// The sqlite3 figure for a query of the SQL storage, or empty for another storage.
std::string CliFigure(ptPhotheca* catalog, const QueryConditionList& conditions) {
    auto* sql = dynamic_cast<sqlitePhotheca*>(catalog);
    if (sql == nullptr) return std::string();
    std::vector<SqlValue> values;
    std::string select = conditions.GetCount() == 0
                             ? "select imageid from imageinfo where imageid <> 0"
                             : sql->QuerySelect(conditions, &values);
    char text[32];
    std::snprintf(text, sizeof text, "%10.1f", Sqlite3Time(sql->GetFileName(), select, values));
    return text;
}

const char* const kWords[] = {"harbour", "mountain", "sunset", "river",    "forest",   "bridge",
                              "market",  "street",   "garden", "castle",   "island",   "lake",
                              "winter",  "summer",   "family", "portrait", "festival", "train"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

void Fail(const char* what, ptPhotheca* catalog) {
    std::fprintf(stderr, "%s failed: %s\n", what,
                 static_cast<const char*>(catalog->GetLastErrorText().utf8_str()));
    std::exit(1);
}

long Count(ptImageSet* set) {
    std::unique_ptr<ptImageSet> owned(set);
    return set ? set->GetCount() : -1;
}

void Run(const Storage& storage, const std::string& folder, long entries) {
    StopWordFilter stopWords;
    const wxString path = wxString(folder) + "/bench" + storage.extension;
    storage.remove(path);
    std::unique_ptr<ptPhotheca> catalog(storage.make(&stopWords));
    if (!catalog->Create(path)) Fail("create", catalog.get());
    const long place = catalog->AddCustomField("Place", "A40", CUSTOM_FIELD_STRING, 10, 0);
    const long note = catalog->AddCustomField("Note", "A80", CUSTOM_FIELD_STRING, 11, 0);
    std::vector<long> categories;
    for (int c = 0; c < 20; ++c)
        categories.push_back(catalog->AddCategory(wxString::Format("Category %02d", c), 0));

    std::mt19937 rng(7);
    auto start = Clock::now();
    catalog->Lock(true);
    catalog->BeginTransaction();
    for (long n = 1; n <= entries; ++n) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(place, wxString::Format("%s %s %ld", kWords[rng() % kWordCount],
                                                            kWords[rng() % kWordCount], n % 977)));
        values->Add(
            new CustomValue(note, wxString::Format("%s near the %s", kWords[rng() % kWordCount],
                                                   kWords[rng() % kWordCount])));
        auto* cats = new wxArrayLong;
        cats->Add(categories[static_cast<size_t>(rng() % categories.size())]);
        std::unique_ptr<ptImageInfo> record(catalog->CreateImageInfo(
            0, wxString::Format("img_%06ld_%s.jpg", (n * 7919) % 1000003, kWords[n % kWordCount]),
            "/home/user/Pictures/2024", "", 34, 4000, 3000, 2500000, 0, StartupDateTime(),
            StartupDateTime(), StartupDateTime(), StartupDateTime(), values, cats));
        if (!catalog->AddImage(record.get(), nullptr, nullptr)) Fail("add", catalog.get());
    }
    catalog->CommitTransaction();
    catalog->Unlock();
    const double build = Since(start);
    catalog->Close();

    std::printf("%s: %ld entries built in %.1f s\n", storage.name, entries, build / 1000.0);
    std::printf("  %-40s %10s %10s %10s\n", "work", "ms", "entries",
                dynamic_cast<sqlitePhotheca*>(catalog.get()) ? "sqlite3 ms" : "");
    start = Clock::now();
    if (!catalog->Open(path)) Fail("open", catalog.get());
    const double open = Since(start);
    std::printf("  %-40s %10.1f %10ld %s\n", "open", open, catalog->GetImageCount(),
                CliFigure(catalog.get(), QueryConditionList("untitled")).c_str());

    struct Timed {
        const char* what;
        wxString conditions;
    } queries[] = {
        {"file name contains \"sunset\"", "0|0|12|1|sunset\n"},
        {"id range of 1,000 ids (from 40% of the ids)",
         wxString::Format("0|0|7|0|%ld\n0|0|4|0|%ld\n", entries * 2 / 5, entries * 2 / 5 + 1000)},
        {"custom field contains \"castle\"", wxString::Format("0|1|12|%ld|castle\n", place)},
        {"keyword \"bridge\"", "0|3|2|0|bridge\n"},
        {"category 7", wxString::Format("0|2|2|0|%ld\n", categories[7])},
    };
    for (const Timed& q : queries) {
        QueryConditionList conditions("untitled");
        conditions.Parse(q.conditions);
        start = Clock::now();
        long found = Count(catalog->Query(conditions, true, nullptr));
        const double ms = Since(start);
        std::printf("  %-40s %10.1f %10ld %s\n", q.what, ms, found,
                    CliFigure(catalog.get(), conditions).c_str());
    }
    std::unique_ptr<ptImageSet> all(catalog->Query(QueryConditionList("untitled"), true, nullptr));
    start = Clock::now();
    all->Sort(SORT_CUSTOM, static_cast<int>(place));
    const double sort = Since(start);
    std::string sortCli;
    if (auto* sql = dynamic_cast<sqlitePhotheca*>(catalog.get())) {
        std::vector<SqlValue> values;
        std::string select =
            sqliteImageSet::SortSelect("(select imageid from imageinfo where imageid <> 0)",
                                       SORT_CUSTOM, static_cast<int>(place), &values);
        char text[32];
        std::snprintf(text, sizeof text, "%10.1f", Sqlite3Time(sql->GetFileName(), select, values));
        sortCli = text;
    }
    std::printf("  %-40s %10.1f %10ld %s\n", "sort all by a custom field", sort, all->GetCount(),
                sortCli.c_str());
    all.reset();

    // Every entry read whole through the all-images set, position by position.
    std::unique_ptr<ptImageSet> everything(catalog->GetAllImages());
    start = Clock::now();
    long read = 0;
    const long positions = everything ? everything->GetCount() : 0;
    for (long p = 0; p < positions; ++p) {
        std::unique_ptr<ptImageInfo> record(everything->GetImageInfo(p));
        if (record) ++read;
    }
    std::printf("  %-40s %10.1f %10ld\n", "read every position of all images", Since(start), read);
    everything.reset();
    catalog->Close();
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    wxInitializer init;
    if (!init.IsOk()) return 1;
    long entries = argc > 1 ? std::atol(argv[1]) : 100000;
    std::string folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        char pattern[] = "/tmp/catalog-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return 1;
        folder = pattern;
    }
    for (const Storage& storage : Storages()) Run(storage, folder, entries);
    return 0;
}
