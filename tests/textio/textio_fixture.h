// A real catalog of each storage (XBase and SQL) in a temporary folder, with
// the fields the text import and export tests need: a String, a Date and a
// String List custom field, and two categories. Dates are local time in the
// time zone fixed here (UTC), so date texts are the same on every machine.
#ifndef TESTS_TEXTIO_TEXTIO_FIXTURE_H
#define TESTS_TEXTIO_TEXTIO_FIXTURE_H

#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"

#include "catalog_fixture.h"
#include "storage.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace textiotest {

inline void FixTimeZone() {
    setenv("TZ", "UTC", 1);
    tzset();
}

class CatalogTest : public ::testing::TestWithParam<lvtest::Storage> {
protected:
    void SetUp() override {
        FixTimeZone();
        m_catalog = lvtest::NewPhotheca(GetParam(), &m_stopWords);
        ASSERT_TRUE(m_catalog->Create(
            m_dir.File(std::string("cat.") + lvtest::CatalogExtension(GetParam()))))
            << m_catalog->GetLastErrorText();
        m_text = m_catalog->AddCustomField("Author", "A40", CUSTOM_FIELD_STRING, 20, 0);
        m_date = m_catalog->AddCustomField("Shot", "A14", CUSTOM_FIELD_DATE, 21, 0);
        m_list = m_catalog->AddCustomField("Mood", "A20", CUSTOM_FIELD_STRING_LIST, 22, 0);
        m_trips = m_catalog->AddCategory("Trips", 0);
        m_home = m_catalog->AddCategory("Home", 0);
        ASSERT_TRUE(m_text > 0 && m_date > 0 && m_list > 0 && m_trips > 0 && m_home > 0)
            << m_catalog->GetLastErrorText();
    }

    // A new record (not stored) with fixed fields: image type TIF, 640 x 480,
    // 1000 bytes, every date 5 March 2005 14:07:09.
    ptImageInfo* NewRecord(const wxString& fileName, const wxString& path = "/pictures") {
        const wxDateTime date(5, wxDateTime::Mar, 2005, 14, 7, 9);
        return m_catalog->CreateImageInfo(0, fileName, path, "VOL1", 69, 640, 480, 1000, 0, date,
                                          date, date, date, new CustomValueArray, new wxArrayLong);
    }

    // Stores a record made by NewRecord with the given custom values and
    // categories; its image id, or -1.
    long AddEntry(const wxString& fileName, const std::vector<std::pair<long, wxString>>& values,
                  const std::vector<long>& categories) {
        std::unique_ptr<ptImageInfo> info(NewRecord(fileName));
        for (const auto& v : values) info->SetCustomValue(v.first, v.second);
        for (long c : categories) info->AddCategory(c);
        if (!m_catalog->AddImage(info.get(), nullptr, nullptr)) return -1;
        return info->GetImageId();
    }

    lvtest::ScopedTempDir m_dir;
    StopWordFilter m_stopWords;
    std::unique_ptr<ptPhotheca> m_catalog;
    long m_text = 0, m_date = 0, m_list = 0, m_trips = 0, m_home = 0;
};

#define TEXTIO_INSTANTIATE_STORAGES(suite)                                                \
    INSTANTIATE_TEST_SUITE_P(                                                             \
        Storages, suite, ::testing::Values(lvtest::Storage::XBase, lvtest::Storage::Sql), \
        [](const ::testing::TestParamInfo<lvtest::Storage>& info) {                       \
            return std::string(info.param == lvtest::Storage::Sql ? "SQL" : "XBase");     \
        })

}  // namespace textiotest

#endif  // TESTS_TEXTIO_TEXTIO_FIXTURE_H
