// Runs the catalog contract suite against the SQL storage.
#include "sqlstore/sql_photheca.h"

#include "tests/catalog/contract/photheca_contract.h"

namespace {

// Gives the contract suite new sqlitePhotheca catalogs, the path contract.phx within a folder the
// suite names, and a way to delete the files of such a catalog, and states through Caps which
// optional behavior the suite may expect.
class SqlStorage : public lvcontract::StorageFactory {
public:
    std::string Name() const override { return "Sql"; }
    lvcontract::StorageCaps Caps() const override {
        lvcontract::StorageCaps caps;
        caps.users = true;
        caps.imageFolder = true;
        caps.multiUser = true;
        caps.updateSkipsUnchanged = true;
        return caps;
    }
    ptPhotheca* NewCatalog(WordFilter* filter) override { return new sqlitePhotheca(filter); }
    std::string CatalogPath(const std::string& folder) const override {
        return folder + "/contract.phx";
    }
    bool DeleteCatalog(const std::string& path) override {
        return DeleteSqlitePhothecaFiles(wxString::FromUTF8(path));
    }
};

// The suite is handed this object's address below, so it has to live as long as the program.
SqlStorage g_sqlStorage;

}  // namespace

LV_INSTANTIATE_PHOTHECA_CONTRACT(Sql, &g_sqlStorage);
