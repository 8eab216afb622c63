// Runs the catalog contract suite against the fake storage, in both of its modes.
#include "tests/catalog/contract/fake_photheca.h"
#include "tests/catalog/contract/photheca_contract.h"

namespace {

// Hands the catalog contract suite a factory for the fake storage and instantiates the suite once
// for each mode. The mode given at construction picks the name, the capability flags and the file
// extension together, so they describe the same kind of catalog.
class FakeStorage : public lvcontract::StorageFactory {
public:
    explicit FakeStorage(FakeMode mode) : m_mode(mode) {}
    std::string Name() const override { return m_mode == FAKE_LOCAL ? "FakeLocal" : "FakeShared"; }
    lvcontract::StorageCaps Caps() const override {
        // Flags that a branch doesn't set keep the defaults of StorageCaps.
        lvcontract::StorageCaps caps;
        if (m_mode == FAKE_LOCAL) {
            caps.namesIgnoreCase = true;
            caps.keywordSets = true;
            caps.rebuildIndexes = true;
        } else {
            caps.users = true;
            caps.imageFolder = true;
            caps.multiUser = true;
            caps.updateSkipsUnchanged = true;
        }
        return caps;
    }
    ptPhotheca* NewCatalog(WordFilter* filter) override { return new FakePhotheca(m_mode, filter); }
    std::string CatalogPath(const std::string& folder) const override {
        return folder + (m_mode == FAKE_LOCAL ? "/contract.phb" : "/contract.phx");
    }
    bool DeleteCatalog(const std::string& path) override { return DeleteFakePhothecaFiles(path); }

private:
    FakeMode m_mode;
};

// The instantiations below take the addresses of these objects, so they must live until the tests
// have run.
FakeStorage g_local(FAKE_LOCAL);
FakeStorage g_shared(FAKE_SHARED);

}  // namespace

LV_INSTANTIATE_PHOTHECA_CONTRACT(FakeLocal, &g_local);
LV_INSTANTIATE_PHOTHECA_CONTRACT(FakeShared, &g_shared);
