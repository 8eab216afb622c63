// SortKeys: the keys of one sort of an image set, one per entry, and the order they
// give. Both storages fill it from a narrow read of the key column and sort in
// memory, so a sort of a whole catalog costs one pass over one column and one
// std::sort, never a temporary table.
//
// Thread: any; one object per sort.
//
// Invariants:
//  (1) Entries compare by group, then by key (numbers numerically; texts byte by
//      byte as unsigned bytes, a shorter text before every longer one it begins),
//      then by the smaller image id, so the order is total and repeatable.
//  (2) An entry whose key is never set keeps group 0 and the key 0 or the empty
//      text.
#ifndef CATALOG_SORT_KEYS_H
#define CATALOG_SORT_KEYS_H

#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SortKeys {
public:
    // One entry per id of `ids`, in that order; texts when `byText`.
    SortKeys(const wxArrayLong& ids, bool byText);

    std::size_t size() const { return m_entries.size(); }
    long Id(std::size_t i) const { return m_entries[i].id; }

    // The group orders before the key: entries of a lower group come first.
    void SetGroup(std::size_t i, std::uint8_t group) { m_entries[i].group = group; }
    void SetNumber(std::size_t i, long long number) { m_entries[i].head = number; }
    // REQUIRES: the keys are texts.
    void SetText(std::size_t i, std::string_view text);
    long long Number(std::size_t i) const { return m_entries[i].head; }

    // Sorts the entries (invariant 1) and writes their ids to `ids` in that order. A
    // large sort runs on several threads and returns when all of them are done.
    // REQUIRES: ids.size() == size().
    void SortInto(wxArrayLong& ids);

private:
    struct Entry {
        // The number, or for a text its first eight bytes big-endian with zero
        // bytes after its end, and in `next` the eight after them, so that most
        // comparisons of texts look no further.
        long long head = 0;
        std::uint64_t next = 0;
        long id = 0;
        std::uint32_t text = 0;  // text number: bytes m_starts[text] to m_starts[text + 1]
        std::uint8_t group = 0;
    };

    std::string_view Text(std::uint32_t text) const {
        return std::string_view(m_bytes).substr(m_starts[text],
                                                m_starts[text + 1] - m_starts[text]);
    }

    std::vector<Entry> m_entries;
    // The texts that the heads do not hold, one after another: one allocation for
    // all of them instead of one each.
    std::string m_bytes;
    std::vector<std::size_t> m_starts;
    bool m_byText;
};

// The text with the ASCII letters A-Z in lower case and every other byte as it
// is: the folding of SQLite's NOCASE collation.
std::string AsciiFolded(std::string_view text);

// The key by which the sorts of the XBase storage and of the base catalog compare a
// text: a text of ASCII characters with A-Z in lower case, any other text in lower
// case throughout, as UTF-8. Most texts are ASCII, folded without the toolkit's case
// tables (they give the same letters).
std::string SortFoldedText(const wxString& text);

// SortFoldedText for a text stored as `bytes` in an encoding that agrees with ASCII
// on its first 128 bytes, without making the text: when every byte is below 128,
// puts the key in `key` and returns true; otherwise returns false.
bool SortFoldedAscii(std::string_view bytes, std::string& key);

#endif  // CATALOG_SORT_KEYS_H
