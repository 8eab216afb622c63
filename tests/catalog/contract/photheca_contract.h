// The catalog contract suite: one set of tests that runs unchanged against every
// storage of ptPhotheca (the in-memory fake, the XBase storage, the SQL storage).
//
// The suite checks what catalog/photheca.h promises a caller. A storage takes part by
// giving a StorageFactory: how to make a catalog object, where its file goes in a
// folder, how its files are removed, and the capabilities in which storages
// legitimately differ (StorageCaps). Tests of a capability a storage lacks check the
// answers of a storage without it, never skip silently.
//
// How to run it for a storage (in that storage's test binary):
//
//   #include "tests/catalog/contract/photheca_contract.h"
//
//   namespace {
//   class XbStorage : public lvcontract::StorageFactory {
//   public:
//       std::string Name() const override { return "XBase"; }
//       lvcontract::StorageCaps Caps() const override {
//           lvcontract::StorageCaps caps;
//           caps.namesIgnoreCase = true;
//           ...
//           return caps;
//       }
//       ptPhotheca* NewCatalog(WordFilter* filter) override { return new xbPhotheca(filter); }
//       std::string CatalogPath(const std::string& folder) const override {
//           return folder + "/contract.phb";
//       }
//       bool DeleteCatalog(const std::string& path) override {
//           return DeleteXbPhothecaFiles(path);
//       }
//   };
//   XbStorage g_xbStorage;
//   }  // namespace
//
//   LV_INSTANTIATE_PHOTHECA_CONTRACT(XBase, &g_xbStorage);
//
// and link the test binary with the `catalog_contract` target (CMake), which brings
// the test bodies and the fake storage:
//
//   lv_add_test(NAME sqlstore_tests SOURCES ... LIBS sqlstore catalog_contract)
//
// Thread: the test thread (the GUI thread of the test binary).
#ifndef TESTS_CATALOG_CONTRACT_PHOTHECA_CONTRACT_H
#define TESTS_CATALOG_CONTRACT_PHOTHECA_CONTRACT_H

#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/stop_words.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lvcontract {

// The ways in which storages legitimately differ. Every flag is false for a storage
// that keeps the interface's base answers.
struct StorageCaps {
    // SupportsUsers: users, login, passwords and permission checks (SQL).
    bool users = false;
    // SupportsImagePath: an image folder, and storage type 2 for data kept there (SQL).
    bool imageFolder = false;
    // IsMultiUser: other programs (other catalog objects) may change the file, and a
    // second object open on the same file sees committed changes (SQL).
    bool multiUser = false;
    // GetCustomFieldId and GetCategoryId compare without regard to case and trailing
    // white space (XBase); otherwise exactly (SQL), except that GetCategoryId drops
    // trailing white space as AddCategory does in every storage.
    bool namesIgnoreCase = false;
    // CreateImageSet and CreateKeywordImageSet give keyword sets (XBase); else null.
    bool keywordSets = false;
    // GetThumbnailFileName names the thumbnail's file (XBase); else it is empty.
    bool thumbnailFiles = false;
    // CanRebuildIndexes is true (XBase).
    bool rebuildIndexes = false;
    // UpdateImage of a record without changes writes nothing, so the entry mod date
    // stays (SQL); else every UpdateImage stamps it.
    bool updateSkipsUnchanged = false;
    // The error code of Open for a file that does not exist (2 in XBase).
    int openMissingError = PHOTHECA_ERR_FILE_OPEN;
};

class StorageFactory {
public:
    virtual ~StorageFactory() = default;
    // Names the instantiation in test names (letters and digits only).
    virtual std::string Name() const = 0;
    virtual StorageCaps Caps() const = 0;
    // A new catalog object of the storage, closed, using `filter` for keywords (may
    // be null). The caller deletes it.
    virtual ptPhotheca* NewCatalog(WordFilter* filter) = 0;
    // The path of the catalog file for a catalog made in `folder` (an existing, empty
    // folder), with the storage's extension.
    virtual std::string CatalogPath(const std::string& folder) const = 0;
    // Removes every file of the closed catalog at `path`; true when none is left.
    virtual bool DeleteCatalog(const std::string& path) = 0;
};

// The fixture: a fresh folder and, after SetUp, a newly created catalog (`Catalog()`)
// at `Path()` with the program's stop-word filter.
class PhothecaContract : public ::testing::TestWithParam<StorageFactory*> {
protected:
    void SetUp() override;
    void TearDown() override;

    StorageFactory& Factory() const { return *GetParam(); }
    StorageCaps Caps() const { return GetParam()->Caps(); }
    ptPhotheca& Catalog() const { return *m_catalog; }
    const std::string& Path() const { return m_path; }
    const lvtest::ScopedTempDir& Folder() const { return m_folder; }
    WordFilter* StopWords() { return &m_stopWords; }

    // Closes and deletes the catalog object, then opens the file with a new one.
    void Reopen();
    // A new object opened on the same file (the current one stays open).
    std::unique_ptr<ptPhotheca> OpenSecond();

    // What AddEntry writes. The defaults make a local-file JPEG entry with fixed
    // dates and no values, categories, data or thumbnail.
    struct Entry {
        wxString fileName = "a.jpg";
        wxString path = "/pictures";
        wxString volume;
        int imageType = 34;
        long width = 640;
        long height = 480;
        long dataSize = 1000;
        int rotation = 0;
        std::vector<std::pair<long, wxString>> values;
        std::vector<long> categories;
        bool withData = false;  // store `data` as the entry's image
        std::string data;
        bool withThumbnail = false;
        std::string thumbnail;
    };
    // Adds the entry to `catalog` (default: Catalog()) and returns its id; fails the
    // test and returns -1 when AddImage fails.
    long AddEntry(const Entry& entry, ptPhotheca* catalog = nullptr);
    // AddEntry of a default entry with that file name.
    long AddEntry(const wxString& fileName);

    // The image ids of a set's records in its order (-1 for a record that cannot be
    // read); deletes the set. Empty for null.
    static std::vector<long> Ids(ptImageSet* set);
    // Reads a whole stream into bytes and deletes it; "<null>" for null.
    static std::string Drain(wxInputStream* stream);

    // Logs in as a new user `name` with `perms` (added and set by Administrator).
    // Only for storages with users.
    void BecomeUser(const wxString& name, int perms);

private:
    lvtest::ScopedTempDir m_folder;
    std::string m_path;
    StopWordFilter m_stopWords;
    std::unique_ptr<ptPhotheca> m_catalog;
};

// A name for each instantiation: the factory's Name().
struct StorageName {
    std::string operator()(const ::testing::TestParamInfo<StorageFactory*>& info) const {
        return info.param->Name();
    }
};

}  // namespace lvcontract

// Runs the whole contract suite for one storage factory (a StorageFactory*). Use it
// at namespace scope, once per storage, with a prefix of letters and digits.
#define LV_INSTANTIATE_PHOTHECA_CONTRACT(prefix, factory)                                          \
    namespace lvcontract {                                                                         \
    INSTANTIATE_TEST_SUITE_P(prefix, PhothecaContract, ::testing::Values(factory), StorageName()); \
    }                                                                                              \
    static_assert(true, "")

#endif  // TESTS_CATALOG_CONTRACT_PHOTHECA_CONTRACT_H
