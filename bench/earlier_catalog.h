// The XBase Photheca the earlier-index benchmark opens, written by whichever catalog
// library the program is built against: entries with a category or two, a text field
// and file names, a third of them deleted in runs of 1,000 (the runs that left emptied
// leaves in an earlier version's indexes).
#ifndef BENCH_EARLIER_CATALOG_H
#define BENCH_EARLIER_CATALOG_H

#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace lvbench {

inline void FailWith(const char* what, ptPhotheca& catalog) {
    std::fprintf(stderr, "%s failed: %s\n", what,
                 static_cast<const char*>(catalog.GetLastErrorText().utf8_str()));
    std::exit(1);
}

// Writes the Photheca at `path` (its folder exists); the number of entries deleted.
inline long WriteEarlierCatalog(const wxString& path, long entries) {
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    if (!catalog.Create(path)) FailWith("create", catalog);
    const long trips = catalog.AddCategory("Trips", 0);
    const long family = catalog.AddCategory("Family", 0);
    const long location = catalog.GetCustomFieldId("Location");
    const wxDateTime when(1, wxDateTime::Mar, 2024, 10, 30, 0);
    catalog.Lock(true);
    for (long n = 1; n <= entries; ++n) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(location, n % 2 ? "harbour north" : "harbour south"));
        auto* cats = new wxArrayLong;
        cats->Add(trips);
        if (n % 2 == 0) cats->Add(family);
        std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
            0, wxString::Format("img_%07ld.jpg", n), "/home/user/Pictures", "", 34, 4000, 3000,
            2500000 + n, 0, when, when, when, when, values, cats));
        if (!catalog.AddImage(info.get(), nullptr, nullptr)) FailWith("add", catalog);
    }
    long deleted = 0;
    for (long id = 2001; id <= entries; id += 3000)
        for (long k = id; k < id + 1000 && k <= entries; ++k, ++deleted)
            if (!catalog.DeleteImage(k, false)) FailWith("delete", catalog);
    catalog.Unlock();
    catalog.Close();
    return deleted;
}

}  // namespace lvbench

#endif  // BENCH_EARLIER_CATALOG_H
