// Runs the catalog's libFuzzer target (fuzz/catalog_fuzz.cpp, built with clang when it
// is there) for a bounded time over seeds made from small good XBase catalogs. Any
// crash, hang, broken promise or sanitizer report in that time fails the test with the
// fuzzer's report.
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/stop_words.h"
#include "catalog/xb_photheca.h"

#include "fuzz_runner.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#ifdef CATALOG_FUZZER
namespace {

std::string Le32(std::size_t n) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
}

// The fuzz target's input form: every regular file of the folder, name and bytes.
std::string Seed(const std::string& folder) {
    std::string seed;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string bytes = lvtest::ReadFile(entry.path().string());
        seed += static_cast<char>(name.size()) + name + Le32(bytes.size()) + bytes;
    }
    return seed;
}

// A catalog "c.phb" with a custom field, categories, `entries` entries with values,
// categories and keywords, a saved query and a setting.
void MakeCatalog(const std::string& folder, int entries) {
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Create(wxString::FromUTF8(folder + "/c.phb")))
        << catalog.GetLastErrorText();
    const long place = catalog.AddCustomField("Place", "A40", CUSTOM_FIELD_STRING, 10, 0);
    ASSERT_GT(place, 0) << catalog.GetLastErrorText();
    const long sea = catalog.AddCategory("sea", 0);
    const long town = catalog.AddCategory("town", 0);
    for (int n = 1; n <= entries; ++n) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(place, n % 2 ? "harbour bridge" : "old town"));
        auto* cats = new wxArrayLong;
        cats->Add(n % 3 ? sea : town);
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, wxString::Format("img_%02d.jpg", n), "/photos", "", 1, 40 * n, 30 * n, 1000 * n, 0,
            StartupDateTime(), StartupDateTime(), StartupDateTime(), StartupDateTime(), values,
            cats));
        ASSERT_TRUE(catalog.AddImage(record.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
    }
    QueryConditionList conditions("harbour");
    conditions.Parse("0|3|2|0|harbour\n");
    ASSERT_TRUE(catalog.SaveQuery(SavedQuery("harbour", conditions)));
    ASSERT_TRUE(catalog.WriteConfig("View.Size", "2"));
    ASSERT_TRUE(catalog.Close());
}

}  // namespace
#endif

TEST(CatalogFuzzTarget, OpeningAndUsingDamagedCatalogsNeverCrashes) {
#ifndef CATALOG_FUZZER
    GTEST_SKIP() << "built without clang: no fuzz target";
#else
    lvtest::ScopedTempDir dir;
    const std::string corpus = dir.File("corpus");
    std::filesystem::create_directory(corpus);
    const int sizes[] = {0, 3, 12};
    for (int variant = 0; variant < 3; ++variant) {
        lvtest::ScopedTempDir files;
        MakeCatalog(files.Path(), sizes[variant]);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(
            lvtest::WriteFile(corpus + "/seed" + std::to_string(variant), Seed(files.Path())));
    }
    lvtest::RunFuzzer(CATALOG_FUZZER, corpus, 15, dir.File("fuzz.log"));
#endif
}
