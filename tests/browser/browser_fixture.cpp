// The browser tests' catalog. See browser_fixture.h.
#include "browser_fixture.h"

#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/vocabulary.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>

namespace lvtest {

// Builds a catalog in the requested storage through the TestCatalog base, then keeps the ids of
// its fields and categories for tests to use. A failed step leaves m_complete false, so Ok()
// reports false and the ids not yet assigned stay -1. AddEntry stores records through photheca.
// Reopen puts a new object in photheca, so pointers a test took from it earlier no longer refer to
// the open catalog.
CatalogFixture::CatalogFixture(Storage s)
    : TestCatalog(s, {{"Location", "A40", CUSTOM_FIELD_STRING, 1},
                      {"Shot on", "D", CUSTOM_FIELD_DATE, 2},
                      {"Shot at", "T1", CUSTOM_FIELD_TIME, 3},
                      {"Printed", "T2", CUSTOM_FIELD_DATETIME, 4},
                      {"Camera", "A30", CUSTOM_FIELD_STRING_LIST, 5},
                      {"Rating", "3I,0 100", CUSTOM_FIELD_NUMBER, 6},
                      {"Notes", "A32000", CUSTOM_FIELD_MEMO, 7}}) {
    if (!TestCatalog::Ok()) return;
    // The indexes follow the order of the definitions passed to TestCatalog, so a field inserted
    // among them shifts the ids after it.
    fieldString = fieldIds[0];
    fieldDate = fieldIds[1];
    fieldTime = fieldIds[2];
    fieldDateTime = fieldIds[3];
    fieldList = fieldIds[4];
    fieldNumber = fieldIds[5];
    fieldMemo = fieldIds[6];
    categoryBirds = photheca->AddCategory("birds", 0);
    categoryAnts = photheca->AddCategory("Ants", 0);
    if (categoryAnts < 0) {
        ADD_FAILURE() << "definitions: " << photheca->GetLastErrorText();
        return;
    }
    wxArrayString cameras;
    cameras.Add("Leica");
    cameras.Add("Canon");
    photheca->SetCustomFieldChoices(fieldList, cameras);
    m_complete = true;
}

long CatalogFixture::AddEntry(const wxString& name, bool withFile) {
    const wxString folder = wxString::FromUTF8(dir.Path());
    if (withFile) WriteFile(dir.File(name.ToStdString()), "not an image");
    // Entries share this one fixed time, so dates can't tell them apart.
    const wxDateTime when(1, wxDateTime::Mar, 2020, 10, 30, 0);
    std::unique_ptr<ptImageInfo> record(photheca->CreateImageInfo(0, name, folder, "VOL", 34, 640,
                                                                  480, 1234567, 0, when, when, when,
                                                                  when, nullptr, nullptr));
    if (!photheca->AddImage(record.get(), nullptr, nullptr)) {
        ADD_FAILURE() << "add: " << photheca->GetLastErrorText();
        return -1;
    }
    // Read from the record after AddImage, because it was created with id 0.
    return record->GetImageId();
}

void CatalogFixture::Reopen() {
    photheca->Close();
    photheca = NewPhotheca(storage);
    if (!photheca->Open(wxString::FromUTF8(path)))
        ADD_FAILURE() << "reopen: " << photheca->GetLastErrorText();
}

}  // namespace lvtest
