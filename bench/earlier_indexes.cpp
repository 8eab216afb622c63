// Benchmark of the first open of an XBase Photheca whose indexes an earlier version
// wrote (no format mark): builds a catalog of 200,000 entries with a category, a text
// field and keywords, deletes runs of entries, then times a normal open, the first open
// of the same files with every index's format mark taken away (what an earlier version's
// files look like: the open walks every index and takes emptied leaves out), the open
// after it, and an open that rebuilds every index from its table (the other way to bring
// the indexes up to date). The floor beside them: reading every index file's bytes,
// measured in the same run.
//
// Usage: earlier_indexes [entries] [folder]   (default 200000, a fresh folder in /tmp)
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/ndx_format.h"
#include "foundation/memory_setup.h"

#include "bench_timing.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lvbench::Clock;
using lvbench::Millis;

void Fail(const char* what, ptPhotheca& catalog) {
    std::fprintf(stderr, "%s failed: %s\n", what,
                 static_cast<const char*>(catalog.GetLastErrorText().utf8_str()));
    std::exit(1);
}

std::vector<std::string> IndexFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ndx") files.push_back(entry.path().string());
    return files;
}

// Sets one header byte of every index file of `folder`.
void SetHeaderByte(const std::string& folder, std::size_t offset, char value) {
    for (const std::string& file : IndexFiles(folder)) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(offset));
        f.put(value);
    }
}

// Milliseconds to read every index file of `folder` whole; their size in `bytes`.
double ReadIndexFiles(const std::string& folder, std::uintmax_t& bytes) {
    bytes = 0;
    std::vector<char> buffer(1 << 20);
    const auto start = Clock::now();
    for (const std::string& file : IndexFiles(folder)) {
        std::ifstream in(file, std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0)
            bytes += static_cast<std::uintmax_t>(in.gcount());
    }
    return Millis(Clock::now() - start);
}

double TimedOpen(const wxString& path) {
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    const auto start = Clock::now();
    if (!catalog.Open(path)) Fail("open", catalog);
    const double ms = Millis(Clock::now() - start);
    catalog.Close();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    wxInitializer init;
    if (!init.IsOk()) return 1;
    const long entries = argc > 1 ? std::atol(argv[1]) : 200000;
    std::string folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        char pattern[] = "/tmp/earlier-indexes-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return 1;
        folder = pattern;
    }
    const wxString path = wxString::FromUTF8(folder) + "/bench.phb";
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        if (!catalog.Create(path)) Fail("create", catalog);
        const long trips = catalog.AddCategory("Trips", 0);
        const long location = catalog.GetCustomFieldId("Location");
        const auto start = Clock::now();
        catalog.Lock(true);
        for (long n = 1; n <= entries; ++n) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(location, n % 2 ? "harbour north" : "harbour south"));
            auto* cats = new wxArrayLong;
            cats->Add(trips);
            std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
                0, wxString::Format("img_%07ld.jpg", n), "/home/user/Pictures", "", 34, 4000, 3000,
                2500000, 0, StartupDateTime(), StartupDateTime(), StartupDateTime(),
                StartupDateTime(), values, cats));
            if (!catalog.AddImage(record.get(), nullptr, nullptr)) Fail("add", catalog);
        }
        // Runs of deletes: a tenth of the entries from 30% on, and every 50th after.
        long deleted = 0;
        for (long id = entries * 3 / 10; id < entries * 4 / 10; ++id, ++deleted)
            if (!catalog.DeleteImage(id, false)) Fail("delete", catalog);
        for (long id = entries * 4 / 10; id <= entries; id += 50, ++deleted)
            if (!catalog.DeleteImage(id, false)) Fail("delete", catalog);
        catalog.Unlock();
        std::printf("%ld entries built and %ld deleted in %.1f s\n", entries, deleted,
                    Millis(Clock::now() - start) / 1000.0);
    }
    std::uintmax_t bytes = 0;
    ReadIndexFiles(folder, bytes);  // into the page cache
    const double floor = ReadIndexFiles(folder, bytes);
    std::printf("  %-58s %10s\n", "work", "ms");
    std::printf("  %-58s %10.1f   (%.0f MB)\n", "floor: every index file read whole", floor,
                static_cast<double>(bytes) / 1e6);
    std::printf("  %-58s %10.1f\n", "normal open", TimedOpen(path));
    SetHeaderByte(folder, ndx_format::kFormatOffset, 0);
    std::printf("  %-58s %10.1f\n", "first open of indexes without the format mark",
                TimedOpen(path));
    std::printf("  %-58s %10.1f\n", "the open after it", TimedOpen(path));
    SetHeaderByte(folder, ndx_format::kIncompleteFlagOffset, 1);
    std::printf("  %-58s %10.1f\n", "open that rebuilds every index from its table",
                TimedOpen(path));
    DeleteXbPhothecaFiles(path);
    return 0;
}
