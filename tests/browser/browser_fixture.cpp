// The browser tests' catalog. See browser_fixture.h.
#include "browser_fixture.h"

#include "catalog/definitions.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "sqlstore/sql_photheca.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>

namespace lvtest {

namespace {

std::unique_ptr<ptPhotheca> NewCatalog(Storage storage) {
    if (storage == Storage::XBase) return std::make_unique<xbPhotheca>();
    return std::make_unique<sqlitePhotheca>();
}

}  // namespace

CatalogFixture::CatalogFixture(Storage s) : storage(s) {
    path = wxString::FromUTF8(dir.File(storage == Storage::XBase ? "test.phb" : "test.phx"));
    std::unique_ptr<ptPhotheca> made = NewCatalog(storage);
    if (!made->Create(path)) {
        ADD_FAILURE() << "create: " << made->GetLastErrorText();
        return;
    }
    std::unique_ptr<CustomFieldDefArray> existing(made->GetCustomFields());
    for (size_t i = 0; i < existing->GetCount(); ++i)
        made->DeleteCustomField((*existing)[i].GetAttrId());
    fieldString = made->AddCustomField("Location", "A40", CUSTOM_FIELD_STRING, 1, 0);
    fieldDate = made->AddCustomField("Shot on", "D", CUSTOM_FIELD_DATE, 2, 0);
    fieldTime = made->AddCustomField("Shot at", "T1", CUSTOM_FIELD_TIME, 3, 0);
    fieldDateTime = made->AddCustomField("Printed", "T2", CUSTOM_FIELD_DATETIME, 4, 0);
    fieldList = made->AddCustomField("Camera", "A30", CUSTOM_FIELD_STRING_LIST, 5, 0);
    fieldNumber = made->AddCustomField("Rating", "3I,0 100", CUSTOM_FIELD_NUMBER, 6, 0);
    fieldMemo = made->AddCustomField("Notes", "A32000", CUSTOM_FIELD_MEMO, 7, 0);
    categoryBirds = made->AddCategory("birds", 0);
    categoryAnts = made->AddCategory("Ants", 0);
    if (fieldMemo < 0 || categoryAnts < 0) {
        ADD_FAILURE() << "definitions: " << made->GetLastErrorText();
        return;
    }
    wxArrayString cameras;
    cameras.Add("Leica");
    cameras.Add("Canon");
    made->SetCustomFieldChoices(fieldList, cameras);
    catalog = std::move(made);
}

CatalogFixture::~CatalogFixture() {
    if (catalog) catalog->Close();
}

long CatalogFixture::AddEntry(const wxString& name, bool withFile) {
    const wxString folder = wxString::FromUTF8(dir.Path());
    if (withFile) WriteFile(dir.File(name.ToStdString()), "not an image");
    const wxDateTime when(1, wxDateTime::Mar, 2020, 10, 30, 0);
    std::unique_ptr<ptImageInfo> record(catalog->CreateImageInfo(0, name, folder, "VOL", 34, 640,
                                                                 480, 1234567, 0, when, when, when,
                                                                 when, nullptr, nullptr));
    if (!catalog->AddImage(record.get(), nullptr, nullptr)) {
        ADD_FAILURE() << "add: " << catalog->GetLastErrorText();
        return -1;
    }
    return record->GetImageId();
}

void CatalogFixture::Reopen() {
    catalog->Close();
    catalog = NewCatalog(storage);
    if (!catalog->Open(path)) ADD_FAILURE() << "reopen: " << catalog->GetLastErrorText();
}

}  // namespace lvtest
