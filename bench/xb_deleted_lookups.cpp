// Benchmark of lookups of an id whose entry was deleted, in an XBase Photheca of
// 200,000 and of 1,000,000 entries. GetImageInfo and IsImageDeleted answer "no such
// entry" only when the imageinfo table holds no live record of the id either (an id
// index that lost a key must not make an entry look gone). Beside each figure, the
// floor measured in the same run on the same catalog: the same call for an id that has
// an entry (one index search and one record read). The first lookup of a deleted id
// after the open is shown on its own line.
//
// Usage: xb_deleted_lookups [entries]... [--folder F]
//        (default 200000 1000000; a fresh folder in /tmp, removed at the end)
#include "catalog/image_info.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "foundation/memory_setup.h"

#include "bench_timing.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using lvbench::Clock;
using lvbench::Millis;

constexpr long kFirstDeleted = 1000;
constexpr long kDeleted = 100;  // ids kFirstDeleted ... kFirstDeleted + kDeleted - 1

[[noreturn]] void Fail(const char* what, xbPhotheca& catalog) {
    std::fprintf(stderr, "%s failed: %s\n", what, catalog.GetLastErrorText().utf8_string().c_str());
    std::exit(1);
}

// Milliseconds per call of `call(n)` for n = 0, 1, ...: as many calls as fit in half a
// second, at least 3 and at most 2,000.
double PerCall(const std::function<void(long)>& call) {
    const auto start = Clock::now();
    long n = 0;
    while (n < 3 || (n < 2000 && Millis(Clock::now() - start) < 500)) call(n++);
    return Millis(Clock::now() - start) / static_cast<double>(n);
}

void Run(const std::string& folder, long entries) {
    const wxString path = wxString::FromUTF8(folder) + wxString::Format("/bench%ld.phb", entries);
    StopWordFilter words;
    {
        xbPhotheca catalog(&words);
        if (!catalog.Create(path)) Fail("create", catalog);
        const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
        const auto start = Clock::now();
        for (long n = 1; n <= entries; ++n) {
            std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
                0, wxString::Format("img%07ld.jpg", n), "/bench/pictures", wxString(), 34, 4000,
                3000, 3000000L, 0, when, when, when, when, new CustomValueArray, new wxArrayLong));
            if (!catalog.AddImage(record.get(), nullptr, nullptr)) Fail("add", catalog);
        }
        for (long id = kFirstDeleted; id < kFirstDeleted + kDeleted; ++id)
            if (!catalog.DeleteImage(id, false)) Fail("delete", catalog);
        std::printf("%ld entries built in %.1f s, %ld of them deleted\n", entries,
                    Millis(Clock::now() - start) / 1000.0, kDeleted);
    }
    xbPhotheca catalog(&words);
    auto start = Clock::now();
    if (!catalog.Open(path)) Fail("open", catalog);
    const double open = Millis(Clock::now() - start);
    const long live = kFirstDeleted + kDeleted + entries / 3;
    auto deleted = [](long n) { return kFirstDeleted + n % kDeleted; };
    auto alive = [](long n) { return 1 + n % (kFirstDeleted - 1); };

    std::printf("  %-52s %12s %12s\n", "work", "ms", "floor ms");
    std::printf("  %-52s %12.3f\n", "open", open);
    start = Clock::now();
    if (std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(deleted(0)))) Fail("lookup", catalog);
    const double first = Millis(Clock::now() - start);
    start = Clock::now();
    if (!std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(live))) Fail("lookup", catalog);
    std::printf("  %-52s %12.3f %12.3f\n", "first GetImageInfo of a deleted id after the open",
                first, Millis(Clock::now() - start));
    // Each call, and whether it found an entry for the id.
    const struct {
        const char* what;
        std::function<bool(long)> found;
    } timed[] = {
        {"GetImageInfo of a deleted id",
         [&](long id) {
             return std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(id)) != nullptr;
         }},
        {"IsImageDeleted of a deleted id",
         [&](long id) {
             catalog.IsImageDeleted(id);
             return catalog.GetLastError() == PHOTHECA_ERR_NONE;
         }},
    };
    for (const auto& t : timed) {
        const double ms = PerCall([&](long n) {
            if (t.found(deleted(n))) Fail(t.what, catalog);
        });
        // The floor: the same call for ids that have entries.
        const double floor = PerCall([&](long n) {
            if (!t.found(alive(n))) Fail(t.what, catalog);
        });
        std::printf("  %-52s %12.3f %12.3f\n", t.what, ms, floor);
    }
    catalog.Close();
    DeleteXbPhothecaFiles(path);
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    wxInitializer init;
    if (!init.IsOk()) return 1;
    std::vector<long> sizes;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc)
            folder = argv[++i];
        else
            sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty()) sizes = {200000, 1000000};
    const bool made = folder.empty();
    if (made) {
        char pattern[] = "/tmp/xb-deleted-lookups-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return 1;
        folder = pattern;
    }
    for (long entries : sizes) Run(folder, entries);
    if (made) std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
