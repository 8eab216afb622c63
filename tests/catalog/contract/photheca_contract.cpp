// The contract suite's fixture. See photheca_contract.h.
#include "photheca_contract.h"

#include "test_helpers.h"

#include <wx/mstream.h>

namespace lvcontract {

// A test binary may link these test bodies without instantiating the suite for a storage.
// GoogleTest would report that as a failed test unless it is allowed here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PhothecaContract);

// The path is set before anything can fail, because GoogleTest runs TearDown even after a fatal
// failure here and TearDown deletes by that path.
void PhothecaContract::SetUp() {
    m_path = Factory().CatalogPath(m_folder.Path());
    m_catalog.reset(Factory().NewCatalog(&m_stopWords));
    ASSERT_TRUE(m_catalog->Create(m_path)) << m_catalog->GetLastErrorText();
}

// DeleteCatalog expects a closed catalog, so the object is closed and destroyed first.
void PhothecaContract::TearDown() {
    if (m_catalog) m_catalog->Close();
    m_catalog.reset();
    Factory().DeleteCatalog(m_path);
}

// Any reference or pointer taken from Catalog() before this call dangles afterwards. A failed
// assertion leaves only this function, so the calling test goes on unless it checks for fatal
// failures.
void PhothecaContract::Reopen() {
    m_catalog->Close();
    m_catalog.reset(Factory().NewCatalog(&m_stopWords));
    ASSERT_TRUE(m_catalog->Open(m_path)) << m_catalog->GetLastErrorText();
}

// EXPECT is used since ASSERT cannot stand in a function that returns a value; after a failure the
// caller still gets the object, just not opened. The object uses the fixture's stop-word filter
// and so must not outlive the fixture.
std::unique_ptr<ptPhotheca> PhothecaContract::OpenSecond() {
    std::unique_ptr<ptPhotheca> second(Factory().NewCatalog(&m_stopWords));
    EXPECT_TRUE(second->Open(m_path)) << second->GetLastErrorText();
    return second;
}

// The record is created with id 0, and the id returned is the one AddImage left in it. The two
// arrays go to CreateImageInfo and are not freed here. The memory streams read the entry's strings
// in place, without a copy. With `withData` set and `data` empty, AddImage gets an empty stream,
// which is not the same case as null.
long PhothecaContract::AddEntry(const Entry& entry, ptPhotheca* catalog) {
    if (catalog == nullptr) catalog = m_catalog.get();
    auto* values = new CustomValueArray;
    for (const auto& value : entry.values) values->Add(new CustomValue(value.first, value.second));
    auto* categories = new wxArrayLong;
    for (long id : entry.categories) categories->Add(id);
    // The dates differ in every part, so a storage that swaps two of them or loses a part is
    // noticed. The entry's created and modified dates start out equal.
    const wxDateTime created(1, wxDateTime::Mar, 2004, 10, 20, 30);
    const wxDateTime modified(2, wxDateTime::Apr, 2005, 11, 21, 31);
    const wxDateTime entered(3, wxDateTime::May, 2006, 12, 22, 32);
    std::unique_ptr<ptImageInfo> record(catalog->CreateImageInfo(
        0, entry.fileName, entry.path, entry.volume, entry.imageType, entry.width, entry.height,
        entry.dataSize, entry.rotation, created, modified, entered, entered, values, categories));
    wxMemoryInputStream data(entry.data.data(), entry.data.size());
    wxMemoryInputStream thumbnail(entry.thumbnail.data(), entry.thumbnail.size());
    const bool added = catalog->AddImage(record.get(), entry.withData ? &data : nullptr,
                                         entry.withThumbnail ? &thumbnail : nullptr);
    EXPECT_TRUE(added) << catalog->GetLastErrorText();
    if (!added) return -1;
    EXPECT_GT(record->GetImageId(), 0);
    return record->GetImageId();
}

long PhothecaContract::AddEntry(const wxString& fileName) {
    Entry entry;
    entry.fileName = fileName;
    return AddEntry(entry);
}

std::vector<long> PhothecaContract::Ids(ptImageSet* set) {
    std::vector<long> ids;
    if (set == nullptr) return ids;
    // Through the records, since a set over record positions has no ids to hand out.
    for (long p = 0; p < set->GetCount(); ++p) {
        std::unique_ptr<ptImageInfo> record(set->GetImageInfo(p));
        ids.push_back(record ? record->GetImageId() : -1);
    }
    delete set;
    return ids;
}

std::string PhothecaContract::Drain(wxInputStream* stream) {
    return lvtest::DrainStream(stream);
}

// The user is added and given permissions before the login, because from the login on the catalog
// acts with that user's own permissions.
void PhothecaContract::BecomeUser(const wxString& name, int perms) {
    ASSERT_TRUE(Caps().users);
    ASSERT_TRUE(m_catalog->AddUser(name, "secret")) << m_catalog->GetLastErrorText();
    ASSERT_TRUE(m_catalog->SetUserPerms(name, perms)) << m_catalog->GetLastErrorText();
    ASSERT_TRUE(m_catalog->LoginUser(name, "secret")) << m_catalog->GetLastErrorText();
}

}  // namespace lvcontract
