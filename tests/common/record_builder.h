// RecordBuilder: an image record for tests without the fourteen arguments
// of ptImageInfo's full constructor. Every field has a plain default; set
// the ones a test is about.
//
//   std::unique_ptr<ptImageInfo> record = lvtest::RecordBuilder().Name("a.jpg").Build();
#ifndef TESTS_COMMON_RECORD_BUILDER_H
#define TESTS_COMMON_RECORD_BUILDER_H

#include "catalog/image_info.h"
#include "catalog/photheca.h"

#include <memory>
#include <string>
#include <vector>

namespace lvtest {

class RecordBuilder {
public:
    RecordBuilder& Catalog(ptPhotheca* catalog) {
        m_catalog = catalog;
        return *this;
    }
    RecordBuilder& Id(long id) {
        m_id = id;
        return *this;
    }
    RecordBuilder& Name(const wxString& fileName) {
        m_fileName = fileName;
        return *this;
    }
    RecordBuilder& Path(const wxString& path) {
        m_path = path;
        return *this;
    }
    RecordBuilder& Volume(const wxString& volume) {
        m_volume = volume;
        return *this;
    }
    RecordBuilder& Type(int type) {
        m_type = type;
        return *this;
    }
    RecordBuilder& Size(long width, long height) {
        m_width = width;
        m_height = height;
        return *this;
    }
    RecordBuilder& DataSize(long bytes) {
        m_dataSize = bytes;
        return *this;
    }
    RecordBuilder& Rotation(int rotation) {
        m_rotation = rotation;
        return *this;
    }
    RecordBuilder& ImageCreated(const wxDateTime& when) {
        m_imageCreated = when;
        return *this;
    }
    RecordBuilder& ImageModified(const wxDateTime& when) {
        m_imageModified = when;
        return *this;
    }
    // Taken over by the record.
    RecordBuilder& Values(CustomValueArray* values) {
        m_values = values;
        return *this;
    }
    RecordBuilder& Categories(wxArrayLong* ids) {
        m_categories = ids;
        return *this;
    }

    // The record; values and categories are empty lists unless set.
    std::unique_ptr<ptImageInfo> Build() {
        CustomValueArray* values = m_values != nullptr ? m_values : new CustomValueArray;
        wxArrayLong* categories = m_categories != nullptr ? m_categories : new wxArrayLong;
        m_values = nullptr;
        m_categories = nullptr;
        return std::make_unique<ptImageInfo>(m_catalog, m_id, m_fileName, m_path, m_volume, m_type,
                                             m_width, m_height, m_dataSize, m_rotation,
                                             m_imageCreated, m_imageModified, StartupDateTime(),
                                             StartupDateTime(), values, categories);
    }

    // The record made by `catalog`'s own factory (CreateImageInfo), so it is
    // of the storage's record class.
    std::unique_ptr<ptImageInfo> BuildFor(ptPhotheca& catalog) {
        CustomValueArray* values = m_values != nullptr ? m_values : new CustomValueArray;
        wxArrayLong* categories = m_categories != nullptr ? m_categories : new wxArrayLong;
        m_values = nullptr;
        m_categories = nullptr;
        return std::unique_ptr<ptImageInfo>(
            catalog.CreateImageInfo(m_id, m_fileName, m_path, m_volume, m_type, m_width, m_height,
                                    m_dataSize, m_rotation, m_imageCreated, m_imageModified,
                                    StartupDateTime(), StartupDateTime(), values, categories));
    }

private:
    ptPhotheca* m_catalog = nullptr;
    long m_id = 0;
    wxString m_fileName = "a.jpg";
    wxString m_path = "/p";
    wxString m_volume;
    int m_type = 34;
    long m_width = 1;
    long m_height = 1;
    long m_dataSize = 1;
    int m_rotation = 0;
    wxDateTime m_imageCreated = StartupDateTime();
    wxDateTime m_imageModified = StartupDateTime();
    CustomValueArray* m_values = nullptr;
    wxArrayLong* m_categories = nullptr;
};

// The text of every field of a record but its entry modification date (which each
// update stamps anew), in field order: what two readings of one entry compare.
inline std::vector<std::string> FieldTexts(const ptImageInfo& record) {
    std::vector<std::string> out;
    for (int field = FIELD_ID; field <= FIELD_ENTRY_CREATE_DATE; ++field) {
        wxString text;
        record.GetFieldText(field, text);
        out.push_back(text.utf8_string());
    }
    return out;
}

}  // namespace lvtest

#endif  // TESTS_COMMON_RECORD_BUILDER_H
