// DBF table file layout (dBASE III/IV), as this engine reads and writes it.
//
// Every multi-byte number is little-endian. Reader and writer both use these
// constants; nothing else in the engine spells an offset.
//
// File:
//
//   OFFSET              SIZE                 MEANING
//   0                   kHeaderSize (32)     table header (below)
//   32                  32 * field count     field descriptors (below), in field order
//   32 + 32 * n         1                    kFieldTerminator (0x0D)
//   header length       record length * N    records 1..N; byte 0 of each is the deletion
//                                            flag (kRecordLive ' ' or kRecordDeleted '*'),
//                                            then the fields in order, no separators
//   after record N      1                    kEndOfFile (0x1A), optional when reading
//
// Table header:
//
//   OFFSET  SIZE  MEANING
//   0       1     version byte: kVersionNoMemo (0x03) or kVersion4Memo (0x8B, dBASE IV with a
//                 DBT memo file); kVersion3Memo (0x83) is recognised and refused
//   1       3     date of the last change: year - 1900, month, day
//   4       4     record count N, deleted records included (the "physical" count)
//   8       2     header length = 32 + 32 * fields + 1
//   10      2     record length = 1 + the sum of the field lengths
//   12      2     kEngineMarker "LV" when bytes 16..23 hold this engine's fields; any other
//                 value (another program wrote the table) and they are ignored
//   14      1     incomplete-change flag: 1 from the first change after a flush until the
//                 next flush; found set with no live writer, the last session was killed
//   15      1     encryption flag, always 0 (an encrypted table is refused)
//   16      4     head of the free-record chain used in real-delete mode, 0 = empty
//   20      4     number of live (not deleted) records
//   24      4     reserved, 0
//   28      1     production MDX flag, 0
//   29      1     language driver id, 0 unless the caller names one (the engine stores bytes)
//   30      2     reserved, 0
//
// Field descriptor:
//
//   OFFSET  SIZE  MEANING
//   0       11    field name, upper case, NUL-padded (at most 10 characters)
//   11      1     type letter: 'C' character, 'M' memo (block number of a DBT memo);
//                 'N', 'F', 'D', 'L' are read as their raw text
//   12      4     reserved, 0
//   16      1     field length in bytes (1..254; a memo field is kMemoFieldLength)
//   17      1     decimal count, 0 for the engine's own tables
//   18      14    reserved, 0
//
// Deleted record in real-delete mode: flag '*', then at byte 1 a 4-byte number, the next
// free record (0 = end of chain). Records shorter than kMinChainRecordLength are never
// chained; their slots are only reclaimed by a pack.
#ifndef CATALOG_XBASE_DBF_FORMAT_H
#define CATALOG_XBASE_DBF_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace dbf_format {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFieldDescriptorSize = 32;
constexpr std::uint8_t kFieldTerminator = 0x0D;
constexpr std::uint8_t kEndOfFile = 0x1A;

// Header offsets.
constexpr std::size_t kVersionOffset = 0;
constexpr std::size_t kDateOffset = 1;
constexpr std::size_t kRecordCountOffset = 4;
constexpr std::size_t kHeaderLengthOffset = 8;
constexpr std::size_t kRecordLengthOffset = 10;
constexpr std::size_t kMarkerOffset = 12;
constexpr std::size_t kIncompleteFlagOffset = 14;
constexpr std::size_t kEncryptionFlagOffset = 15;
constexpr std::size_t kFreeChainOffset = 16;
constexpr std::size_t kLanguageDriverOffset = 29;
constexpr std::size_t kLiveCountOffset = 20;

constexpr char kEngineMarker[2] = {'L', 'V'};

// Version bytes.
constexpr std::uint8_t kVersionNoMemo = 0x03;
constexpr std::uint8_t kVersion3Memo = 0x83;
constexpr std::uint8_t kVersion4Memo = 0x8B;

// Field descriptor offsets.
constexpr std::size_t kFieldNameOffset = 0;
constexpr std::size_t kFieldNameSize = 11;
constexpr std::size_t kMaxFieldNameLength = 10;
constexpr std::size_t kFieldTypeOffset = 11;
constexpr std::size_t kFieldLengthOffset = 16;
constexpr std::size_t kFieldDecimalsOffset = 17;

constexpr int kMaxFieldLength = 254;
constexpr int kMemoFieldLength = 10;

// Records.
constexpr char kRecordLive = ' ';
constexpr char kRecordDeleted = '*';
constexpr std::size_t kChainLinkOffset = 1;  // inside a deleted record
constexpr std::size_t kMinChainRecordLength = kChainLinkOffset + 4;

// Header length for n fields.
constexpr std::size_t HeaderLength(std::size_t fields) {
    return kHeaderSize + kFieldDescriptorSize * fields + 1;
}

// The most fields a header length field (16 bits) can describe.
constexpr std::size_t kMaxFields = (0xFFFF - kHeaderSize - 1) / kFieldDescriptorSize;

}  // namespace dbf_format

#endif  // CATALOG_XBASE_DBF_FORMAT_H
