// Helpers shared by the xbPhotheca sources. Implementation-only.
#ifndef CATALOG_XB_PHOTHECA_INTERNAL_H
#define CATALOG_XB_PHOTHECA_INTERNAL_H

#include "catalog/xbase/xbase.h"

#include <wx/datetime.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace xbphotheca {

// An id as the tables hold it: "%010ld". Made for every key of every lookup, so
// without the formatter for the ids there are (not negative).
inline std::string Id(long id) {
    char b[32];
    if (id < 0) {
        std::snprintf(b, sizeof b, "%010ld", id);
        return b;
    }
    char* end = b + sizeof b;
    char* at = end;
    unsigned long n = static_cast<unsigned long>(id);
    do {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (end - at < 10) *--at = '0';
    return std::string(at, static_cast<std::size_t>(end - at));
}

// The id of a stored id field, or -1 unless it holds exactly the ten digits that Id()
// writes (a record with any other form is not found by its id).
inline long StoredId(std::string_view bytes) {
    if (bytes.size() != 10) return -1;
    long id = 0;
    for (char c : bytes) {
        if (c < '0' || c > '9') return -1;
        id = id * 10 + (c - '0');
    }
    return id;
}

// The bytes without the blanks that fill a field after its text.
inline std::string_view WithoutFill(std::string_view bytes) {
    // Text fields are mostly fill: it is skipped eight bytes at a time.
    static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::size_t n = bytes.size();
    while (n >= 8 && std::memcmp(bytes.data() + n - 8, kBlanks, 8) == 0) n -= 8;
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return bytes.substr(0, n);
}

// Whether a file name is one the catalog gives its own files: ten digits, ".", more.
inline bool IsCatalogFileName(std::string_view name) {
    if (name.size() < 12 || name[10] != '.') return false;
    for (std::size_t i = 0; i < 10; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// The hidden name beside a catalog file under which its next content is written
// before it is renamed into place (the open after a kill removes such leftovers).
constexpr char kPendingPrefix[] = ".pending-";
// The one hidden name in each of the images and thumbnails folders under which a
// stored file is written before it is renamed into place. The catalog has one writer
// and writes one such file at a time, so one name per folder suffices, and the open
// after a kill finds the leftover without listing a folder of one file per entry.
constexpr char kPendingFileName[] = ".pending-file";
// The hidden name in the images folder under which ReplaceImage writes an entry's new
// image data before its journal names the file the data becomes, and in the thumbnails
// folder the same for the entry's new thumbnail.
constexpr char kStagedDataName[] = ".pending-replacement";

// A search that found its key, or a step that reached the next one.
inline bool Found(int rc) {
    return rc == XB_FOUND || rc == XB_NO_ERROR;
}

// The step that mends a damaged index, as the damaged-index messages name it: the
// index found damaged is marked, and the next open rebuilds it from its table.
wxString RebuildAdvice();

// A stored date ("%Y%m%d%H%M%S", local time); no date (invalid) for blanks or any
// text that is no date.
wxDateTime ParseStoredDate(std::string_view text);
// The stored form of a date: "%Y%m%d%H%M%S" in local time; empty for no date.
std::string StoredDate(const wxDateTime& date);

}  // namespace xbphotheca

#endif  // CATALOG_XB_PHOTHECA_INTERNAL_H
