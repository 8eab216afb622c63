// Writes the XBase Photheca that bench/earlier_indexes opens (earlier_catalog.h). Built
// against today's catalog library it writes today's files; built against an earlier
// version's (bench/earlier_indexes.cpp says how) it writes that version's, whose deletes
// left emptied leaves in the indexes.
//
// Usage: earlier_gen <path.phb> [entries]   (default 200000; the folder must exist)
#include "earlier_catalog.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    wxInitializer init;
    if (!init.IsOk() || argc < 2) return 2;
    const long entries = argc > 2 ? std::atol(argv[2]) : 200000;
    const long deleted = lvbench::WriteEarlierCatalog(wxString::FromUTF8(argv[1]), entries);
    std::printf("%ld entries written, %ld of them deleted\n", entries, deleted);
    return 0;
}
