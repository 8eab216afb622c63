// Runs the catalog contract suite against the XBase Photheca.
#include "catalog/xb_photheca.h"

#include "tests/catalog/contract/photheca_contract.h"

namespace {

class XbStorage : public lvcontract::StorageFactory {
public:
    std::string Name() const override { return "XBase"; }
    lvcontract::StorageCaps Caps() const override {
        lvcontract::StorageCaps caps;
        caps.namesIgnoreCase = true;
        caps.keywordSets = true;
        caps.thumbnailFiles = true;
        caps.rebuildIndexes = true;
        // The tables are in real-delete mode: a deleted entry is gone from the count at
        // once, as from every index.
        return caps;
    }
    ptPhotheca* NewCatalog(WordFilter* filter) override { return new xbPhotheca(filter); }
    std::string CatalogPath(const std::string& folder) const override {
        return folder + "/contract.phb";
    }
    bool DeleteCatalog(const std::string& path) override { return DeleteXbPhothecaFiles(path); }
};

XbStorage g_xbStorage;

}  // namespace

LV_INSTANTIATE_PHOTHECA_CONTRACT(XBase, &g_xbStorage);
