// The catalog of a test. See catalog_fixture.h.
#include "catalog_fixture.h"

#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/xb_photheca.h"
#include "sqlstore/sql_photheca.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>

namespace lvtest {

// Builds a test's catalog in steps that each report their own failure: create the file, clear the
// default fields, add the wanted fields, then the entries. The first failing step ends the
// constructor early, so the object still exists, with its id lists filled only up to that point,
// and a test has to ask Ok() before using it.
std::unique_ptr<ptPhotheca> NewPhotheca(Storage storage, WordFilter* filter) {
    if (storage == Storage::XBase) return std::make_unique<xbPhotheca>(filter);
    return std::make_unique<sqlitePhotheca>(filter);
}

long AddPlainEntry(ptPhotheca& catalog, int index, wxInputStream* thumbnail) {
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    std::unique_ptr<ptImageInfo> info(
        catalog.CreateImageInfo(0, wxString::Format("img%04d.jpg", index + 1), "/nowhere/pictures",
                                wxString(), ImageTypeFromExtension("jpg"), 640, 480,
                                1000L * (index + 1), 0, when, when, when, when, nullptr, nullptr));
    if (!catalog.AddImage(info.get(), nullptr, thumbnail)) {
        ADD_FAILURE() << "cannot add entry " << index << ": " << catalog.GetLastErrorText();
        return -1;
    }
    // The id is read from the same info object that AddImage was given, so this must come after
    // the add.
    return info->GetImageId();
}

TestCatalog::TestCatalog(Storage s, const std::vector<FieldSpec>& fields, int entries)
    : TestCatalog(s, NewPhotheca(s), fields, entries) {}

// The path is built from dir, which works because dir is declared before path in the class.
TestCatalog::TestCatalog(Storage s, std::unique_ptr<ptPhotheca> made,
                         const std::vector<FieldSpec>& fields, int entries, DefaultFields defaults)
    : storage(s),
      path(dir.File(std::string("test.") + CatalogExtension(s))),
      photheca(std::move(made)) {
    if (!photheca->Create(wxString::FromUTF8(path))) {
        ADD_FAILURE() << "cannot create " << path << ": " << photheca->GetLastErrorText();
        return;
    }
    if (defaults == DefaultFields::Delete) {
        std::unique_ptr<CustomFieldDefArray> made(photheca->GetCustomFields());
        for (size_t i = 0; i < made->GetCount(); ++i)
            photheca->DeleteCustomField((*made)[i].GetAttrId());
    }
    for (const FieldSpec& field : fields) {
        const long id =
            photheca->AddCustomField(field.name, field.rtype, field.type, field.displayOrder, 0);
        if (id <= 0) {
            ADD_FAILURE() << "cannot add the field " << field.name << ": "
                          << photheca->GetLastErrorText();
            return;
        }
        fieldIds.push_back(id);
    }
    for (int i = 0; i < entries; ++i) {
        const long id = AddPlainEntry(*photheca, i);
        // AddPlainEntry has already reported the failure.
        if (id < 0) return;
        ids.push_back(id);
    }
    m_ok = true;
}

TestCatalog::~TestCatalog() {
    // This runs before any member is destroyed, and photheca goes before dir, so the catalog is
    // closed while its folder still exists.
    if (photheca) photheca->Close();
}

}  // namespace lvtest
