// Sort keys of an image set. See sort_keys.h.
#include "catalog/sort_keys.h"

#include <algorithm>

SortKeys::SortKeys(const wxArrayLong& ids, bool byText) : m_entries(ids.size()), m_byText(byText) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i].id = ids[i];
    // Text 0 is the empty text of every entry without a key (invariant 2).
    m_starts = {0, 0};
}

namespace {

// Eight bytes of `text` from `from` as a big-endian number, zero bytes past its end.
std::uint64_t BytesAt(std::string_view text, std::size_t from) {
    std::uint64_t bytes = 0;
    for (std::size_t k = from; k < from + 8; ++k) {
        bytes <<= 8;
        if (k < text.size()) bytes |= static_cast<unsigned char>(text[k]);
    }
    return bytes;
}

}  // namespace

void SortKeys::SetText(std::size_t i, std::string_view text) {
    Entry& entry = m_entries[i];
    entry.head = static_cast<long long>(BytesAt(text, 0));
    entry.next = BytesAt(text, 8);
    // A text of at most sixteen bytes without zero bytes is all in its head; text 0
    // (the empty text) then stands for it where heads tie: an equal head means an
    // equal text, or a longer text that it begins, which the empty text also
    // orders after it.
    if (text.size() <= 16 && text.find('\0') == std::string_view::npos) {
        entry.text = 0;
        return;
    }
    entry.text = static_cast<std::uint32_t>(m_starts.size() - 1);
    m_bytes.append(text);
    m_starts.push_back(m_bytes.size());
}

void SortKeys::SortInto(wxArrayLong& ids) {
    if (m_byText) {
        std::sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) {
            if (a.group != b.group) return a.group < b.group;
            const auto ha = static_cast<std::uint64_t>(a.head);
            const auto hb = static_cast<std::uint64_t>(b.head);
            if (ha != hb) return ha < hb;
            if (a.next != b.next) return a.next < b.next;
            if (a.text != b.text) {
                const int order = Text(a.text).compare(Text(b.text));
                if (order != 0) return order < 0;
            }
            return a.id < b.id;
        });
    } else {
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            if (a.group != b.group) return a.group < b.group;
            if (a.head != b.head) return a.head < b.head;
            return a.id < b.id;
        });
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) ids[i] = m_entries[i].id;
}

std::string AsciiFolded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}
