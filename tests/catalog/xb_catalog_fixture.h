// The fixture of the XBase Photheca's own tests (those beyond the shared
// contract): a fresh folder with a new Photheca "cat.phb" in it, and entries
// added with the same fixed fields. Header-only; catalog_tests only (it links
// no SQL storage, so the shared catalog fixture does not fit here).
#ifndef TESTS_CATALOG_XB_CATALOG_FIXTURE_H
#define TESTS_CATALOG_XB_CATALOG_FIXTURE_H

#include "catalog/image_info.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/mstream.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xbcatalogtest {

struct XbCatalogFixture {
    XbCatalogFixture()
        : path(dir.File("cat.phb")), catalog(std::make_unique<xbPhotheca>(&stopWords)) {
        EXPECT_TRUE(catalog->Create(path)) << catalog->GetLastErrorText();
    }

    // Adds an entry "folder/fileName" of type 34, 640 x 480, 1000 bytes, with
    // the picture dates below and the start-up time as its own dates; its
    // field values, categories, stored picture and thumbnail as given. Returns
    // its id.
    long Add(const wxString& fileName, const wxString& folder = "/pics",
             std::vector<std::pair<long, wxString>> values = {}, std::vector<long> categories = {},
             const std::string* data = nullptr, const std::string* thumb = nullptr) {
        auto* list = new CustomValueArray;
        for (auto& v : values) list->Add(new CustomValue(v.first, v.second));
        auto* cats = new wxArrayLong;
        for (long c : categories) cats->Add(c);
        std::unique_ptr<ptImageInfo> record(catalog->CreateImageInfo(
            0, fileName, folder, "", 34, 640, 480, 1000, 0, imageCreated, imageModified,
            StartupDateTime(), StartupDateTime(), list, cats));
        std::unique_ptr<wxMemoryInputStream> d, t;
        if (data) d = std::make_unique<wxMemoryInputStream>(data->data(), data->size());
        if (thumb) t = std::make_unique<wxMemoryInputStream>(thumb->data(), thumb->size());
        EXPECT_TRUE(catalog->AddImage(record.get(), d.get(), t.get()))
            << catalog->GetLastErrorText();
        return record->GetImageId();
    }
    // Closes the catalog and opens the file with a new object; false when that fails.
    bool Reopen() {
        catalog = std::make_unique<xbPhotheca>(&stopWords);
        return catalog->Open(path);
    }
    std::string File(const std::string& name) const { return dir.File(name); }

    lvtest::ScopedTempDir dir;
    std::string path;
    StopWordFilter stopWords;
    std::unique_ptr<xbPhotheca> catalog;
    // The picture's dates Add stores.
    wxDateTime imageCreated = StartupDateTime();
    wxDateTime imageModified = StartupDateTime();
};

}  // namespace xbcatalogtest

#endif  // TESTS_CATALOG_XB_CATALOG_FIXTURE_H
