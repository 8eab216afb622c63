// DBT memo file layout (dBASE IV), as this engine reads and writes it.
//
// The file is a sequence of kBlockSize-byte blocks; block 0 is the header. A memo field of
// the table holds, as right-aligned decimal text, the number of the first block of its
// memo, or blanks when the record has no memo. Little-endian numbers.
//
// Header (block 0):
//
//   OFFSET  SIZE  MEANING
//   0       4     next free block: the first block past the last memo written (the
//                 engine itself always writes after the last block in the file)
//   4       4     block size (kBlockSize), written for readers that look here
//   8       8     table name without folder or extension, NUL-padded, cut to 8 bytes
//   16      4     reserved, 0
//   20      2     block size (kBlockSize), where dBASE IV keeps it
//   22      490   reserved, 0
//
// Memo starting at block b (file offset b * kBlockSize):
//
//   OFFSET  SIZE  MEANING
//   0       4     kMemoSignature FF FF 08 00
//   4       4     memo length: the text's bytes, not counting these 8 (the reading that
//                 independent DBF readers give this field)
//   8       len   the memo's bytes; the last block is filled with zeros
//
// A memo occupies BlocksFor(length) consecutive blocks. Memos are written only at the
// free block, never over an existing one: a memo that is replaced or whose record is
// deleted stays in the file unreferenced. So no write can damage a memo that a record
// still points to, and a write killed half-way leaves the header's free block where it
// was. Pack (dbf.h) writes a new memo file holding only the memos its records point to.
#ifndef CATALOG_XBASE_DBT_FORMAT_H
#define CATALOG_XBASE_DBT_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace dbt_format {

constexpr std::size_t kBlockSize = 512;

constexpr std::size_t kNextFreeOffset = 0;
constexpr std::size_t kBlockSizeOffset = 4;
constexpr std::size_t kTableNameOffset = 8;
constexpr std::size_t kTableNameSize = 8;
constexpr std::size_t kBlockLengthOffset = 20;

constexpr std::uint8_t kMemoSignature[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr std::size_t kMemoHeaderSize = 8;
constexpr std::size_t kMemoLengthOffset = 4;

// The largest memo text the engine writes or reads (well above any value the catalog
// stores; it bounds what a damaged length field can make the engine allocate).
constexpr std::uint32_t kMaxMemoLength = 16u * 1024u * 1024u;

// Blocks taken by a memo of `textLength` bytes.
constexpr std::uint64_t BlocksFor(std::uint64_t textLength) {
    return (textLength + kMemoHeaderSize + kBlockSize - 1) / kBlockSize;
}

}  // namespace dbt_format

#endif  // CATALOG_XBASE_DBT_FORMAT_H
