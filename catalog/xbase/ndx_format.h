// NDX index file layout (dBASE III style B+ tree with character keys), as this engine
// reads and writes it.
//
// The file is a sequence of nodes of one size (512, 1024, 2048 or 4096 bytes; the
// catalog uses 4096). Node 0 is the header; the tree's nodes follow. Little-endian
// numbers.
//
// Header (node 0):
//
//   OFFSET  SIZE  MEANING
//   0       4     root node number
//   4       4     number of nodes in the file, header included (the next node to allocate)
//   8       4     node size in bytes; 0 is read as 512 (files written by other programs)
//   12      2     key length in bytes
//   14      2     most keys a node holds: MaxKeys(node size, key length)
//   16      2     key type, 0 = character (the only type the engine handles)
//   18      2     entry size: EntrySize(key length)
//   20      1     reserved, 0
//   21      1     incomplete-change flag: 1 while a change is not yet flushed; found set
//                 with no live writer of the table, the index is rebuilt from the table
//   22      1     format mark: kFormatNoEmptyLeaves in files this engine writes; 0 (reserved
//                 in dBASE, which other readers pass over) in files of earlier versions,
//                 whose deletes left emptied leaves in the tree
//   23      1     unique flag: 1 when no two records may have the same key
//   24      ...   key expression, NUL-terminated, at most kMaxExpressionLength bytes
//
// Tree node:
//
//   OFFSET                SIZE        MEANING
//   0                     4           number of keys n
//   4 + i * entry size    entry size  entry i: child node (4), record number (4), key
//                                     (key length bytes, zero-padded to entry size)
//   4 + n * entry size    4           interior nodes: the rightmost child node
//
// A leaf has child 0 in every entry (and in the slot after the last one); its entries
// are (record number, key) pairs in ascending order of key, then record number. An
// interior node has n keys and n + 1 children; entry i's key and record number are the
// largest (key, record number) of child i's subtree or greater than it (deleting keys
// leaves separators as they were), and every pair of child i + 1 is greater. Only the
// root may be an empty leaf: a delete that empties another leaf takes it out of its
// parent (an interior node may then have no keys and one child), so an empty leaf below
// the root is damage. A rebuild packs the leaves again. That rule holds for files with
// the format mark only: in a file without it (an earlier version's) an empty leaf below
// the root is an emptied one, passed over until the file is brought to the rule.
#ifndef CATALOG_XBASE_NDX_FORMAT_H
#define CATALOG_XBASE_NDX_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace ndx_format {

constexpr std::size_t kDefaultNodeSize = 512;
constexpr std::size_t kMinNodeSize = 512;
constexpr std::size_t kMaxNodeSize = 4096;

// Header offsets.
constexpr std::size_t kRootOffset = 0;
constexpr std::size_t kNodeCountOffset = 4;
constexpr std::size_t kNodeSizeOffset = 8;
constexpr std::size_t kKeyLengthOffset = 12;
constexpr std::size_t kMaxKeysOffset = 14;
constexpr std::size_t kKeyTypeOffset = 16;
constexpr std::size_t kEntrySizeOffset = 18;
constexpr std::size_t kIncompleteFlagOffset = 21;
constexpr std::size_t kFormatOffset = 22;
constexpr std::size_t kUniqueFlagOffset = 23;
constexpr std::size_t kExpressionOffset = 24;
constexpr std::size_t kMaxExpressionLength = 255;

constexpr std::uint16_t kKeyTypeCharacter = 0;

// Values of the format mark.
constexpr std::uint8_t kFormatEmptiedLeaves = 0;  // an earlier version's file
constexpr std::uint8_t kFormatNoEmptyLeaves = 1;  // only the root may be an empty leaf

// Node layout.
constexpr std::size_t kKeyCountSize = 4;
constexpr std::size_t kEntryHeaderSize = 8;  // child node + record number
constexpr std::size_t kChildOffset = 0;
constexpr std::size_t kRecordOffset = 4;
constexpr std::size_t kKeyOffset = 8;

constexpr bool ValidNodeSize(std::size_t size) {
    return size == 512 || size == 1024 || size == 2048 || size == 4096;
}

constexpr std::size_t EntrySize(std::size_t keyLength) {
    return kEntryHeaderSize + (keyLength + 3) / 4 * 4;
}

// Keys per node: the count field, the entries and the rightmost child must fit.
constexpr std::size_t MaxKeys(std::size_t nodeSize, std::size_t keyLength) {
    return (nodeSize - kKeyCountSize - 4) / EntrySize(keyLength);
}

// A key must leave room for at least four keys in a node, so a split always leaves
// both halves with two or more keys.
constexpr std::size_t kMinKeysPerNode = 4;

constexpr std::size_t EntryOffset(std::size_t i, std::size_t keyLength) {
    return kKeyCountSize + i * EntrySize(keyLength);
}

// Deepest tree the engine follows; a deeper one is a loop in a damaged file.
constexpr int kMaxDepth = 32;

}  // namespace ndx_format

#endif  // CATALOG_XBASE_NDX_FORMAT_H
