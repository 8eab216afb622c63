// What the parts of xbDbf share: the writer lock's place, the files of a pack and the
// memo pointer of a field. dbf.cpp holds the table's life, records and memos,
// dbf_pack.cpp its pack. Implementation-only.
#ifndef CATALOG_XBASE_DBF_INTERNAL_H
#define CATALOG_XBASE_DBF_INTERNAL_H

#include "catalog/xbase/file_io_internal.h"

#include <cstdint>
#include <string>

namespace xbdetail {

// The writer lock: one byte far past any table's end, held from the first change after
// a flush until the next flush. fcntl locks die with their process, so a table marked
// incomplete whose lock nobody holds was left by a killed session.
constexpr std::uint64_t kWriterLockStart = 1ull << 40;
constexpr std::uint64_t kWriterLockLength = 1;

// Pack of a table with a memo file: the packed table and memo file are written whole
// beside the old ones, then the journal (written under a temporary name and renamed)
// records that both are to replace the old ones, then they are renamed into place and
// the journal is removed. An open that finds the journal does the renames left
// (FinishPack); without it, the old files are whole and the packed ones are dropped.
struct PackFiles {
    explicit PackFiles(const std::string& name) : PackFiles(name, name + ".dbf", name + ".dbt") {}
    // A table whose files were found under other letter cases keeps them: the packed
    // files replace those; the packed files and the journal have the engine's own names.
    PackFiles(const std::string& name, const std::string& dbfPath, const std::string& dbtPath)
        : dbf(dbfPath),
          dbt(dbtPath),
          packedDbf(name + ".dbf.pack"),
          packedDbt(name + ".dbt.pack"),
          journal(name + ".pack.journal"),
          journalTemp(journal + ".tmp") {}
    // What the journal holds: the renames, "<from> <to>" a line, by file name.
    std::string JournalText() const {
        return BaseName(packedDbf) + " " + BaseName(dbf) + "\n" + BaseName(packedDbt) + " " +
               BaseName(dbt) + "\n";
    }
    std::string dbf, dbt, packedDbf, packedDbt, journal, journalTemp;
};

// The block number in a memo field: blanks (or 0) for none. false when the field holds
// anything else.
bool ParseMemoPointer(const std::string& text, std::uint32_t& block);

}  // namespace xbdetail

#endif  // CATALOG_XBASE_DBF_INTERNAL_H
