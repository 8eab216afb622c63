// Inserting 12-megapixel JPEGs with EXIF through the insert command's own
// code (InsertImageFileInto, the per-file step of the command's loop; the
// meta-data question answered "add fields for all unknown names", as a user
// would once), into an XBase and an SQL Photheca, once referenced and once
// stored, beside the library's floor measured in the same run: an
// in-process read of each file with the same size hint on one thread.
//
//   insert [--files N] [--storage XBase|SQL] [--data stored|referenced]
//          [--road one|workers]
//
// --storage, --data and --road keep only the runs of that storage, kind of
// data or road.
//
// Each storage and kind of data is run by both roads of the batch: one file
// at a time, and read ahead on one worker per core (InsertBatch). Prints ms
// per image, images per second, the ratio to the floor and the speed-up. The
// files are made here (4000 x 3000, quality 90); their EXIF is written by
// exiftool when it is installed. Not run by CI.
#include "app/meta_data_maps.h"
#include "catalog/photheca.h"
#include "catalog/xb_photheca.h"
#include "foundation/image.h"
#include "foundation/memory_setup.h"
#include "intake/insert_file.h"
#include "intake/insert_pipeline.h"
#include "intake/meta_data_apply.h"
#include "sqlstore/sql_photheca.h"

#include "bench_setup.h"
#include "bench_timing.h"

#include <magick/api.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using lvbench::Clock;
using lvbench::Millis;

// The library's floor for one file: the size-hinted read on one thread.
double FloorMs(const std::vector<std::string>& paths, const wxSize& box) {
    const magick_int64_t threads = GetMagickResourceLimit(ThreadsResource);
    SetMagickResourceLimit(ThreadsResource, 1);
    const std::string hint = std::to_string(box.x) + "x" + std::to_string(box.y);
    const Clock::time_point t0 = Clock::now();
    for (const std::string& path : paths) {
        ExceptionInfo exception;
        GetExceptionInfo(&exception);
        ImageInfo* info = CloneImageInfo(nullptr);
        std::snprintf(info->filename, sizeof info->filename, "%s", path.c_str());
        CloneString(&info->size, hint.c_str());
        Image* image = ReadImage(info, &exception);
        if (image != nullptr) DestroyImage(image);
        DestroyImageInfo(info);
        DestroyExceptionInfo(&exception);
    }
    const double ms = Millis(Clock::now() - t0) / static_cast<double>(paths.size());
    SetMagickResourceLimit(ThreadsResource, threads);
    return ms;
}

struct Run {
    const char* storage;
    bool stored;
    unsigned workers;  // 1: one at a time; 0: read ahead on one worker per core
};

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    const int files = lvbench::CountOption(argc, argv, "--files", 200, 1);
    const char* onlyStorage = nullptr;
    const char* onlyData = nullptr;
    const char* onlyRoad = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--storage") == 0)
            onlyStorage = argv[++i];
        else if (std::strcmp(argv[i], "--data") == 0)
            onlyData = argv[++i];
        else if (std::strcmp(argv[i], "--road") == 0)
            onlyRoad = argv[++i];
    }
    wxInitializer wx;
    InitializeMagick(argv[0]);

    const std::string dir = lvbench::MakeTempFolder("lvinsert");
    if (dir.empty()) return 2;
    std::vector<std::string> paths;
    {
        const std::string first = dir + "/img0000.jpg";
        if (!lvbench::SaveTestPicture(lvbench::TestPixels(), first)) return 2;
        const std::string exif =
            "exiftool -q -q -overwrite_original -Make=Lumivault "
            "-Model=Bench -Artist='Zoë' -DateTimeOriginal='2024:05:06 "
            "07:08:09' -ExposureTime=1/250 -FNumber=8 '" +
            first + "' >/dev/null 2>&1";
        const bool hasExif = std::system(exif.c_str()) == 0;
        std::printf("%d files of 4000x3000 JPEG (q90)%s\n", files,
                    hasExif ? " with EXIF" : " (exiftool missing: no EXIF)");
        const std::string bytes = lvbench::ReadWholeFile(first);
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/img%04d.jpg", i);
            const std::string path = dir + name;
            if (i > 0) {
                FILE* f = std::fopen(path.c_str(), "wb");
                if (f == nullptr) return 2;
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
            paths.push_back(path);
        }
    }

    const Run runs[] = {{"XBase", false, 1}, {"XBase", false, 0}, {"XBase", true, 1},
                        {"XBase", true, 0},  {"SQL", false, 1},   {"SQL", false, 0},
                        {"SQL", true, 1},    {"SQL", true, 0}};
    std::printf("%-6s %-10s %-11s %10s %10s %10s %8s\n", "store", "data", "road", "ms/image",
                "images/s", "floor ms", "ratio");
    double serialRate = 0;
    int status = 0;
    for (const Run& run : runs) {
        if (onlyStorage != nullptr && std::strcmp(onlyStorage, run.storage) != 0) continue;
        if (onlyData != nullptr && std::strcmp(onlyData, run.stored ? "stored" : "referenced") != 0)
            continue;
        if (onlyRoad != nullptr && std::strcmp(onlyRoad, run.workers == 1 ? "one" : "workers") != 0)
            continue;
        const std::string base = dir + "/cat_" + run.storage + (run.stored ? "_s" : "_r") +
                                 (run.workers == 1 ? "1" : "n");
        std::unique_ptr<ptPhotheca> catalog;
        if (std::strcmp(run.storage, "XBase") == 0) {
            catalog.reset(new xbPhotheca);
            catalog->Create(wxString::FromUTF8(base + ".phb"));
        } else {
            catalog.reset(new sqlitePhotheca);
            catalog->Create(wxString::FromUTF8(base + ".phx"));
        }
        const wxSize box = catalog->GetThumbDimensions();
        const double floor = FloorMs(paths, box);
        MetaDataMapList maps;
        int state = METADATA_IGNORE;
        MetaDataApplier applier(catalog.get(), &maps, &state,
                                [](const wxString&, int* s) { *s = METADATA_ADD_ALL; });
        InsertFileHooks hooks;
        InsertFileOptions options;
        options.copyFiles = run.stored;
        bool cancel = false;
        int added = 0;
        catalog->Lock(true);
        wxArrayString names;
        for (const std::string& path : paths) names.Add(wxString::FromUTF8(path));
        const Clock::time_point t0 = Clock::now();
        unsigned workers = 1;
        {
            InsertBatch batch(names, box, run.workers);
            workers = batch.WorkerCount();
            for (size_t i = 0; i < names.size() && !cancel; ++i)
                added += batch.Insert(i, catalog.get(), options, hooks, applier, &cancel) ? 1 : 0;
        }
        const double total = Millis(Clock::now() - t0);
        catalog->Unlock();
        const double perImage = total / files;
        char road[32];
        std::snprintf(road, sizeof road, run.workers == 1 ? "one-by-one" : "%u workers", workers);
        std::printf("%-6s %-10s %-11s %s %10.2f %8.3f", run.storage,
                    run.stored ? "stored" : "referenced", road,
                    lvbench::RateColumns(perImage).c_str(), floor, perImage / floor);
        if (run.workers == 1)
            serialRate = 1000.0 / perImage;
        else if (serialRate > 0)
            std::printf("  x%.2f the one-by-one rate", (1000.0 / perImage) / serialRate);
        std::printf("%s\n", added == files ? "" : "  (some files failed)");
        if (added != files) status = 1;
        catalog->Close();
    }
    std::printf(
        "goals: one-by-one ratio <= 1.25; read ahead >= 5 x the one-by-one rate on 8 "
        "cores\n");
    std::system(("rm -rf '" + dir + "'").c_str());
    DestroyMagick();
    return status;
}
