// Helpers shared by the SQL storage's tests: reading a Photheca file behind the
// catalog's back, streams that fail, and entries made in one call.
#ifndef TESTS_SQLSTORE_SQL_TEST_SUPPORT_H
#define TESTS_SQLSTORE_SQL_TEST_SUPPORT_H

#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "sqlstore/sql_database.h"

#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/stream.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sqltest {

// A second connection to the file, for looking at rows and for changing
// them as an older program or a damaged file would have.
class RawFile {
public:
    explicit RawFile(const std::string& path) {
        EXPECT_EQ(SQLRC_OK, m_db.Open(wxString::FromUTF8(path), SQLMODE_READWRITE))
            << m_db.Message();
    }
    SqlRowList Rows(const char* sql, std::initializer_list<SqlValue> values = {}) {
        SqlRowList rows;
        EXPECT_EQ(SQLRC_OK, m_db.Exec(sql, values, &rows)) << sql << ": " << m_db.Message();
        return rows;
    }
    wxString One(const char* sql, const char* column, std::initializer_list<SqlValue> values = {}) {
        SqlRowList rows = Rows(sql, values);
        return rows.size() == 1 ? rows[0].Get(column) : wxString("<rows: ") << rows.size() << ">";
    }
    void Run(const char* sql, std::initializer_list<SqlValue> values = {}) {
        EXPECT_EQ(SQLRC_OK, m_db.Exec(sql, values)) << sql << ": " << m_db.Message();
    }
    std::set<std::string> Names(const char* type) {
        std::set<std::string> names;
        for (const SqlRowMap& row :
             Rows("select name from sqlite_master where type = ? and name not like 'sqlite_%'",
                  {type}))
            names.insert(row.GetUtf8("name"));
        return names;
    }

private:
    SqlDatabase m_db;
};

// A stream that delivers `good` bytes of 'x', then fails with a read error.
class FailingStream : public wxInputStream {
public:
    explicit FailingStream(size_t good) : m_good(good) {}

protected:
    size_t OnSysRead(void* buffer, size_t size) override {
        if (m_good == 0) {
            m_lasterror = wxSTREAM_READ_ERROR;
            return 0;
        }
        size_t n = std::min(size, m_good);
        std::memset(buffer, 'x', n);
        m_good -= n;
        return n;
    }

private:
    size_t m_good;
};

// An entry with fixed dates; values are (attribute id, value) pairs.
inline ptImageInfo* NewEntry(ptPhotheca& catalog, const wxString& fileName,
                             const std::vector<std::pair<long, wxString>>& values = {},
                             const std::vector<long>& categories = {}) {
    wxDateTime date(1, wxDateTime::Mar, 2005, 10, 20, 30);
    auto* list = new CustomValueArray;
    for (const auto& v : values) list->Add(new CustomValue(v.first, v.second));
    auto* ids = new wxArrayLong;
    for (long c : categories) ids->Add(c);
    return catalog.CreateImageInfo(0, fileName, "/pictures", "", 34, 640, 480, 1000, 0, date, date,
                                   date, date, list, ids);
}

// Adds an entry, optionally with image data; returns its id or -1.
inline long AddEntry(ptPhotheca& catalog, const wxString& fileName,
                     const std::vector<std::pair<long, wxString>>& values = {},
                     const std::string* data = nullptr, const std::vector<long>& categories = {}) {
    std::unique_ptr<ptImageInfo> info(NewEntry(catalog, fileName, values, categories));
    std::unique_ptr<wxMemoryInputStream> stream;
    if (data != nullptr) {
        info->SetDataSize(static_cast<long>(data->size()));
        stream.reset(new wxMemoryInputStream(data->data(), data->size()));
    }
    if (!catalog.AddImage(info.get(), stream.get(), nullptr)) return -1;
    return info->GetImageId();
}

// Reads a stream whole and deletes it; "<null>" for none.
inline std::string Drain(wxInputStream* stream) {
    return lvtest::DrainStream(stream);
}

}  // namespace sqltest

#endif  // TESTS_SQLSTORE_SQL_TEST_SUPPORT_H
