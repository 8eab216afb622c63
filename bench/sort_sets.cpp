// Sorting image sets: how long ptIdListImageSet::Sort takes for 100,000 entries of
// the in-memory fake storage, by file name, by width, by a custom value and by
// category. Baseline: each sort should finish well under one second.
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "foundation/memory_setup.h"

#include "tests/catalog/contract/fake_photheca.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

int main() {
    KeepFreedFramesForReuse();
    wxInitializer initializer;
    const wxString path = wxFileName::CreateTempFileName("sort_sets") + ".phb";
    FakePhotheca catalog(FAKE_LOCAL);
    if (!catalog.Create(path)) {
        std::fprintf(stderr, "cannot create %s\n", static_cast<const char*>(path.utf8_str()));
        return 1;
    }
    const long field = catalog.GetCustomFieldId("Location");
    long categories[5];
    for (int i = 0; i < 5; ++i)
        categories[i] = catalog.AddCategory(wxString::Format("cat %d", i), 0);

    const long count = 100000;
    std::mt19937 random(7);
    for (long i = 0; i < count; ++i) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(
            field, wxString::Format("place %u", static_cast<unsigned>(random() % 5000))));
        auto* cats = new wxArrayLong;
        if (i % 3 != 0) cats->Add(categories[random() % 5]);
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, wxString::Format("IMG_%06u.jpg", static_cast<unsigned>(random() % 1000000)),
            "/photos", "", 34, static_cast<long>(random() % 6000), 480, 1000, 0, StartupDateTime(),
            StartupDateTime(), StartupDateTime(), StartupDateTime(), values, cats));
        catalog.AddImage(record.get(), nullptr, nullptr);
    }

    struct Run {
        const char* name;
        int kind;
        int field;
    } runs[] = {{"file name", SORT_GENERAL, QUERY_FIELD_FILENAME},
                {"width", SORT_GENERAL, QUERY_FIELD_WIDTH},
                {"custom value", SORT_CUSTOM, static_cast<int>(field)},
                {"category", SORT_CATEGORY, 0}};
    std::printf("sorting %ld entries (baseline: well under 1000 ms each)\n", count);
    for (const Run& run : runs) {
        std::unique_ptr<ptImageSet> set(catalog.GetAllImages());
        const auto start = std::chrono::steady_clock::now();
        set->Sort(run.kind, run.field);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        std::printf("  by %-12s %6lld ms\n", run.name, static_cast<long long>(ms));
    }
    catalog.Close();
    DeleteFakePhothecaFiles(path);
    wxRemoveFile(path.BeforeLast('.'));
    return 0;
}
