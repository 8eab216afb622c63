// Sort keys of an image set. See sort_keys.h.
#include "catalog/sort_keys.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

SortKeys::SortKeys(const wxArrayLong& ids, bool byText) : m_entries(ids.size()), m_byText(byText) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i].id = ids[i];
    // Text 0 is the empty text of every entry without a key (invariant 2).
    m_starts = {0, 0};
    if (byText) m_starts.reserve(m_entries.size() + 2);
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

namespace {

constexpr std::size_t kLeastForThreads = 1 << 16;

std::size_t ThreadsFor(std::size_t entries) {
    const unsigned cores = std::min(8u, std::thread::hardware_concurrency());
    std::size_t parts = 1;
    while (parts * 2 <= cores && entries / (parts * 2) >= kLeastForThreads / 2) parts *= 2;
    return parts;
}

// Runs work(k) for every k below `count`, k = 0 on this thread. A thread that cannot
// be started leaves its work to this one.
void RunAll(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::vector<std::thread> threads;
    std::vector<std::size_t> here;
    for (std::size_t k = 1; k < count; ++k) {
        try {
            threads.emplace_back(work, k);
        } catch (const std::system_error&) {
            here.push_back(k);
        }
    }
    work(0);
    for (std::size_t k : here) work(k);
    for (std::thread& thread : threads) thread.join();
}

// The number of elements of `a` (of `m`) among the first `d` of the merge of the
// sorted ranges `a` and `b` (of `n`) that std::merge makes, which takes from `a`
// first where elements tie.
template <class It, class Less>
std::size_t SplitOfMerge(It a, std::size_t m, It b, std::size_t n, std::size_t d, Less less) {
    std::size_t low = d > n ? d - n : 0;
    std::size_t high = std::min(d, m);
    while (low < high) {
        const std::size_t i = low + (high - low) / 2;
        const std::size_t j = d - i;
        // a[i] before b[j - 1]: more of the first d come from a.
        if (j > 0 && !less(b[j - 1], a[i]))
            low = i + 1;
        else
            high = i;
    }
    return low;
}

// Sorts `entries` with `less` (a strict weak order) on up to eight threads: each
// sorts an equal part, then neighbouring parts are merged in pairs until one is
// left, every merge cut into pieces so that each thread merges its share of every
// level. The result is that of std::stable_sort of the parts' sorts; for a total
// order that of one std::sort.
template <class Entry, class Less>
void SortOnThreads(std::vector<Entry>& entries, Less less) {
    const std::size_t parts = ThreadsFor(entries.size());
    if (parts == 1) {
        std::sort(entries.begin(), entries.end(), less);
        return;
    }
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t k = 0; k <= parts; ++k) bounds[k] = entries.size() * k / parts;
    RunAll(parts, [&](std::size_t k) {
        std::sort(entries.begin() + bounds[k], entries.begin() + bounds[k + 1], less);
    });
    // The merges go back and forth between the entries and a buffer left
    // uninitialized, so that its pages are first touched by the threads that merge
    // into them rather than all zeroed here.
    std::unique_ptr<char[]> buffer(new char[entries.size() * sizeof(Entry)]);
    Entry* from = entries.data();
    Entry* into = reinterpret_cast<Entry*>(buffer.get());
    for (std::size_t width = 1; width < parts; width *= 2) {
        const std::size_t pieces = width * 2;  // per pair, so `parts` in all
        RunAll(parts, [&](std::size_t task) {
            const std::size_t pair = task / pieces;
            const std::size_t piece = task % pieces;
            const std::size_t first = bounds[pair * pieces];
            const std::size_t middle = bounds[pair * pieces + width];
            const std::size_t last = bounds[pair * pieces + pieces];
            const Entry* a = from + first;
            const Entry* b = from + middle;
            const std::size_t m = middle - first;
            const std::size_t n = last - middle;
            const std::size_t begin = (m + n) * piece / pieces;
            const std::size_t end = (m + n) * (piece + 1) / pieces;
            const std::size_t i0 = SplitOfMerge(a, m, b, n, begin, less);
            const std::size_t i1 = SplitOfMerge(a, m, b, n, end, less);
            std::merge(a + i0, a + i1, b + (begin - i0), b + (end - i1), into + first + begin,
                       less);
        });
        std::swap(from, into);
    }
    if (from != entries.data())
        RunAll(parts, [&](std::size_t k) {
            std::copy(from + bounds[k], from + bounds[k + 1], entries.data() + bounds[k]);
        });
}

}  // namespace

void SortKeys::SortInto(wxArrayLong& ids) {
    if (m_byText) {
        // First by the sixteen bytes the entries hold, which needs no text and is most
        // of the order; then each run of entries that tie there by their whole texts
        // and ids. A run is short and its texts are read together, where comparing
        // the texts during the first sort would fetch them from all over memory.
        auto prefixLess = [](const Entry& a, const Entry& b) {
            if (a.group != b.group) return a.group < b.group;
            const auto ha = static_cast<std::uint64_t>(a.head);
            const auto hb = static_cast<std::uint64_t>(b.head);
            if (ha != hb) return ha < hb;
            return a.next < b.next;
        };
        SortOnThreads(m_entries, prefixLess);
        auto tieLess = [this](const Entry& a, const Entry& b) {
            if (a.text != b.text) {
                const int order = Text(a.text).compare(Text(b.text));
                if (order != 0) return order < 0;
            }
            return a.id < b.id;
        };
        const std::size_t parts = ThreadsFor(m_entries.size());
        auto samePrefix = [](const Entry& a, const Entry& b) {
            return a.group == b.group && a.head == b.head && a.next == b.next;
        };
        // Each part starts where a run starts, so no run is split between two parts.
        std::vector<std::size_t> bounds(parts + 1, m_entries.size());
        for (std::size_t k = 0; k < parts; ++k) {
            std::size_t at = std::max(m_entries.size() * k / parts, k > 0 ? bounds[k - 1] : 0);
            while (at > 0 && at < m_entries.size() && samePrefix(m_entries[at - 1], m_entries[at]))
                ++at;
            bounds[k] = at;
        }
        RunAll(parts, [&](std::size_t k) {
            for (std::size_t first = bounds[k]; first < bounds[k + 1];) {
                std::size_t last = first + 1;
                while (last < bounds[k + 1] && samePrefix(m_entries[first], m_entries[last]))
                    ++last;
                if (last - first > 1)
                    std::sort(m_entries.begin() + first, m_entries.begin() + last, tieLess);
                first = last;
            }
        });
    } else {
        SortOnThreads(m_entries, [](const Entry& a, const Entry& b) {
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

std::string SortFoldedText(const wxString& text) {
    std::string folded;
    folded.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (!c.IsAscii()) return text.Lower().utf8_string();
        char byte = static_cast<char>(c.GetValue());
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
        folded.push_back(byte);
    }
    return folded;
}

bool SortFoldedAscii(std::string_view bytes, std::string& key) {
    key.resize(bytes.size());
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        char byte = bytes[k];
        if (static_cast<unsigned char>(byte) >= 0x80) return false;
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
        key[k] = byte;
    }
    return true;
}
