// Sorting image sets: how long ptImageSet::Sort takes for 100,000 entries, by
// file name, by width, by a custom value, by category, by storage type and by
// the deleted flag, in the in-memory fake storage and in the two real storages
// (XBase, SQL), whose sets the frame's sort box sorts. Goals: under 200 ms for
// the SQL storage and under 500 ms for the XBase storage; the fake storage has
// no goal of its own.
//
// The set is the one a frame shows (a query without conditions, deleted
// entries hidden); building the catalogs is not timed.
//
// Usage: sort_sets [entries] [folder]   (default 100000, the temporary folder)
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/xb_photheca.h"
#include "foundation/memory_setup.h"
#include "sqlstore/sql_photheca.h"

#include "tests/catalog/contract/fake_photheca.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

struct Storage {
    const char* name;
    const char* extension;
    double goalMs;  // 0: no goal
    // What each sort took for 100,000 entries before the sorts read their keys for
    // the whole set at once (file name, width, custom value, category; the storage
    // type and the deleted flag were not measured then: 0).
    double beforeMs[6];
    std::function<ptPhotheca*()> make;
    std::function<void(const wxString&)> remove;
};

void Fail(const char* what, ptPhotheca* catalog) {
    std::fprintf(stderr, "%s failed: %s\n", what,
                 static_cast<const char*>(catalog->GetLastErrorText().utf8_str()));
    std::exit(1);
}

// Fills `catalog` with `count` entries: random file names and widths, one
// custom value of 5,000 different texts, a category for two entries in three.
long Fill(ptPhotheca* catalog, long count) {
    long field = catalog->GetCustomFieldId("Location");
    if (field <= 0) field = catalog->AddCustomField("Location", "A40", CUSTOM_FIELD_STRING, 0, 0);
    if (field <= 0) Fail("custom field", catalog);
    long categories[5];
    for (int i = 0; i < 5; ++i)
        categories[i] = catalog->AddCategory(wxString::Format("cat %d", i), 0);
    std::mt19937 random(7);
    catalog->Lock(true);
    catalog->BeginTransaction();
    for (long i = 0; i < count; ++i) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(
            field, wxString::Format("place %u", static_cast<unsigned>(random() % 5000))));
        auto* cats = new wxArrayLong;
        if (i % 3 != 0) cats->Add(categories[random() % 5]);
        std::unique_ptr<ptImageInfo> record(catalog->CreateImageInfo(
            0, wxString::Format("IMG_%06u.jpg", static_cast<unsigned>(random() % 1000000)),
            "/photos", "", 34, static_cast<long>(random() % 6000), 480, 1000, 0, StartupDateTime(),
            StartupDateTime(), StartupDateTime(), StartupDateTime(), values, cats));
        if (!catalog->AddImage(record.get(), nullptr, nullptr)) Fail("add", catalog);
    }
    catalog->CommitTransaction();
    catalog->Unlock();
    return field;
}

void Run(const Storage& storage, const wxString& folder, long count) {
    const wxString path = folder + "/sort_sets" + storage.extension;
    storage.remove(path);
    std::unique_ptr<ptPhotheca> catalog(storage.make());
    if (!catalog->Create(path)) Fail("create", catalog.get());
    const auto built = Clock::now();
    const long field = Fill(catalog.get(), count);
    const double buildSeconds = std::chrono::duration<double>(Clock::now() - built).count();

    struct Sort {
        const char* name;
        int kind;
        int field;
    } sorts[] = {{"file name", SORT_GENERAL, QUERY_FIELD_FILENAME},
                 {"width", SORT_GENERAL, QUERY_FIELD_WIDTH},
                 {"custom value", SORT_CUSTOM, static_cast<int>(field)},
                 {"category", SORT_CATEGORY, 0},
                 {"storage type", SORT_GENERAL, QUERY_FIELD_STORAGE_TYPE},
                 {"deleted flag", SORT_GENERAL, QUERY_FIELD_DELETED}};
    if (storage.goalMs > 0)
        std::printf("%s: %ld entries (built in %.1f s), goal under %.0f ms each\n", storage.name,
                    count, buildSeconds, storage.goalMs);
    else
        std::printf("%s: %ld entries (built in %.1f s), no goal\n", storage.name, count,
                    buildSeconds);
    for (const Sort& sort : sorts) {
        std::unique_ptr<ptImageSet> set(
            catalog->Query(QueryConditionList("untitled"), true, nullptr));
        if (!set) Fail("query", catalog.get());
        const auto start = Clock::now();
        set->Sort(sort.kind, sort.field);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const char* verdict = storage.goalMs <= 0 ? "" : ms < storage.goalMs ? "met" : "MISSED";
        const size_t n = static_cast<size_t>(&sort - sorts);
        if (count == 100000 && storage.beforeMs[n] > 0)
            std::printf("  by %-12s %8.1f ms  (before %6.0f ms)  %6ld entries  %s\n", sort.name, ms,
                        storage.beforeMs[n], set->GetCount(), verdict);
        else
            std::printf("  by %-12s %8.1f ms  %6ld entries  %s\n", sort.name, ms, set->GetCount(),
                        verdict);
    }
    catalog->Close();
    storage.remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    wxInitializer initializer;
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const wxString folder = argc > 2 ? wxString(argv[2]) : wxFileName::GetTempDir();
    const Storage storages[] = {
        {"fake (in memory)",
         ".phb",
         0,
         {112, 56, 79, 49},
         [] { return new FakePhotheca(FAKE_LOCAL); },
         [](const wxString& path) { DeleteFakePhothecaFiles(path); }},
        {"XBase",
         ".phb",
         500,
         {2228, 2105, 536, 1093},
         [] { return new xbPhotheca(); },
         [](const wxString& path) { DeleteXbPhothecaFiles(path); }},
        {"SQL",
         ".phx",
         200,
         {182, 91, 180, 195},
         [] { return new sqlitePhotheca(); },
         [](const wxString& path) { DeleteSqlitePhothecaFiles(path); }},
    };
    for (const Storage& storage : storages) Run(storage, folder, count);
    return 0;
}
