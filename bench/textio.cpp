// Text import and export of 10,000 lines with referenced images, for each
// storage: the import (read, split, set values, insert each image with its
// thumbnail) and the export of the same entries, beside the insert's own cost
// per image measured alone. Goals: the import under 30 s, the export under
// 2 s; each figure is printed with "met" or "MISSED" and the load average.
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/stop_words.h"
#include "catalog/xb_photheca.h"
#include "foundation/image.h"
#include "intake/insert_file.h"
#include "intake/meta_data_apply.h"
#include "sqlstore/sql_photheca.h"
#include "textio/import_inserter.h"
#include "textio/text_export.h"
#include "textio/text_import.h"
#include "textio/textio_settings.h"

#include <magick/api.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// With 100 pictures, each file is referenced by 100 of the lines.
constexpr int kLines = 10000;
constexpr int kPictures = 100;  // distinct files, referenced in turn

constexpr double kImportGoal = 30;  // seconds
constexpr double kExportGoal = 2;

const char* Verdict(double seconds, double goal) {
    return seconds < goal ? "met" : "MISSED";
}

// The machine's load averages over 1, 5 and 15 minutes: others may be busy
// on it at the same time.
std::string LoadAverage() {
    // getloadavg returns how many averages it filled in, or -1, so anything but 3 means the array
    // can't be printed.
    double load[3];
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Import and export share these columns, listed in the order of the header that main writes to
// in.csv. An id is shifted into its column number: custom field 3 becomes 1003 and category 3
// becomes 100003.
void AddColumns(FieldMapArray& fields, long author, long category) {
    fields.Add(FieldMap(13, "{Local Image Filename}"));
    fields.Add(FieldMap(1000 + static_cast<int>(author), "Author"));
    fields.Add(FieldMap(100000 + static_cast<int>(category), "Category: Trips"));
}

bool Run(const char* name, ptPhotheca& catalog, const wxString& folder,
         const wxString& importFile) {
    // The first letter of `name` picks the extension: "SQL" gives bench_SQL.phx, "XBase" gives
    // bench_XBase.phb. A new storage whose name starts with S would get .phx too.
    if (!catalog.Create(folder + "/bench_" + name + (name[0] == 'S' ? ".phx" : ".phb"))) {
        std::fprintf(stderr, "%s: cannot create the catalog\n", name);
        return false;
    }
    const long author = catalog.AddCustomField("Author", "A40", CUSTOM_FIELD_STRING, 20, 0);
    const long trips = catalog.AddCategory("Trips", 0);

    // The insert alone, per image.
    InsertFileHooks hooks;
    int metaDataState = METADATA_IGNORE_ALL;
    MetaDataApplier applier(&catalog, nullptr, &metaDataState, nullptr);
    CatalogRoadInserter inserter(catalog, hooks, applier);
    ImportInsertOptions options;
    // The clock covers the making of each empty entry as well as its insert, and the sum is then
    // divided by kPictures.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPictures; ++i) {
        std::unique_ptr<ptImageInfo> prepared(catalog.CreateImageInfo(
            0, "", "", "", 0, 0, 0, 0, 0, wxDefaultDateTime, wxDefaultDateTime, wxDefaultDateTime,
            wxDefaultDateTime, new CustomValueArray, new wxArrayLong));
        bool stop = false;
        // The name has to match the p%03d.jpg files that main saved in the same folder.
        inserter.InsertImageFile(wxString::Format("%s/p%03d.jpg", folder, i), stop, options,
                                 *prepared);
    }
    const double insertEach = Seconds(start) / kPictures;

    ImportSettings in;
    in.Filename = importFile;
    // The first line of in.csv holds the column names and is not an entry; without this it would
    // count as data.
    in.FirstLineIsFieldDefs = true;
    in.UseDefaults = false;
    AddColumns(in.Fields, author, trips);
    start = std::chrono::steady_clock::now();
    const ImportResult result = ImportEntries(in, catalog, inserter, nullptr, "%Y-%m-%d");
    const double importTime = Seconds(start);

    ExportSettings out;
    out.Filename = folder + "/out_" + name + ".csv";
    out.SelOnly = false;
    AddColumns(out.Fields, author, trips);
    // The set is fetched before the clock starts, so the query is not part of the export time.
    std::unique_ptr<ptImageSet> all(catalog.GetAllImages());
    start = std::chrono::steady_clock::now();
    ExportEntries(out, *all, wxArrayLong(), nullptr, "%Y-%m-%d");
    const double exportTime = Seconds(start);

    // The time per line is divided by kLines, not by the lines inserted: 20 s prints as 2.00 ms
    // per line.
    std::printf("%-6s import %5ld lines %7.2f s (goal 30 s: %s, %.2f ms per line)\n", name,
                result.inserted, importTime, Verdict(importTime, kImportGoal),
                importTime * 1000 / kLines);
    std::printf("%-6s export %5ld lines %7.2f s (goal 2 s: %s)\n", name, all->GetCount(),
                exportTime, Verdict(exportTime, kExportGoal));
    std::printf("%-6s insert alone       %7.2f ms per image\n", name, insertEach * 1000);
    std::printf("%-6s load average       %s\n", name, LoadAverage().c_str());
    // Only the number of inserted lines decides success; a missed goal is printed but does not
    // change the exit code.
    return result.inserted == kLines;
}

}  // namespace

int main(int /*argc*/, char** argv) {
    wxInitializer wx;
    InitializeMagick(argv[0]);
    // Log messages go to stderr, where they can be read beside the figures.
    wxLog::SetActiveTarget(new wxLogStderr);
    const wxString folder = wxFileName::CreateTempFileName("textio_bench");
    // CreateTempFileName creates an empty file to reserve the name, and that file must go before a
    // folder can take its place.
    wxRemoveFile(folder);
    wxMkdir(folder);
    for (int i = 0; i < kPictures; ++i) {
        imImage picture(640, 480, "RGB", CharPixel);
        picture.SaveFile(wxString::Format("%s/p%03d.jpg", folder, i), "JPEG", 80);
    }
    const wxString importFile = folder + "/in.csv";
    {
        // The block closes the stream at its end, so the whole file is written before Run reads
        // it.
        wxFileOutputStream file(importFile);
        std::string text = "\"{Local Image Filename}\",\"Author\",\"Category: Trips\"\r\n";
        for (int i = 0; i < kLines; ++i) {
            // Adding 1000 and dropping the first digit pads the number to three digits. Line i =
            // 205 gives 1005, then "005", so p005.jpg, with the author number 205 and "Y" since
            // 205 is odd. The author's inner quotes are written with a backslash, so the import
            // also has to split quoted text.
            text += "\"p" + std::to_string(1000 + i % kPictures).substr(1) + ".jpg\",\"Author " +
                    std::to_string(i) + " \\\"quoted\\\"\",\"" + (i % 2 ? "Y" : "N") + "\"\r\n";
        }
        file.Write(text.data(), text.size());
    }
    StopWordFilter words;
    xbPhotheca xbase(&words);
    sqlitePhotheca sql(&words);
    // Both storages import the same file. If the XBase run fails, the && skips the SQL run and the
    // exit code is 1.
    const bool ok = Run("XBase", xbase, folder, importFile) && Run("SQL", sql, folder, importFile);
    // The catalogs lie inside the folder, so they are closed before it is removed.
    xbase.Close();
    sql.Close();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    DestroyMagick();
    return ok ? 0 : 1;
}
