// The DBT memo file of a table (layout in dbt_format.h). Implementation-only.
#ifndef CATALOG_XBASE_MEMO_FILE_INTERNAL_H
#define CATALOG_XBASE_MEMO_FILE_INTERNAL_H

#include "catalog/xbase/file_io_internal.h"

#include <cstdint>
#include <string>

namespace xbdetail {

class MemoFile {
public:
    // Each returns an xbase.h code; error holds the message of a failure.
    int Create(const std::string& path, const std::string& tableName, bool replace,
               std::string& error);
    int Open(const std::string& path, std::string& error);
    void Close() { m_file.Close(); }
    bool Sync() { return m_file.Sync(); }
    bool ReadOnly() const { return m_file.ReadOnly(); }

    // Length of the memo at block (its text, without the block header).
    int Length(std::uint32_t block, std::uint32_t& length, std::string& error);
    // Reads len bytes of the memo at block.
    int Read(std::uint32_t block, std::uint32_t len, char* out, int lockOption, std::string& error);
    // Writes a new memo at the free block; block = where it went.
    int Write(const char* data, std::uint32_t len, int lockOption, std::uint32_t& block,
              std::string& error);

private:
    int LockFor(bool exclusive, int lockOption, std::string& error);
    void UnlockIf(int lockOption);
    int ReadBlockHeader(std::uint32_t block, std::uint32_t& length, std::string& error);

    File m_file;
    std::uint32_t m_nextFree = 1;
};

}  // namespace xbdetail

#endif  // CATALOG_XBASE_MEMO_FILE_INTERNAL_H
