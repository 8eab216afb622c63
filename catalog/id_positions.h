// IdPositions: where each id of a list stands, for answering the records of one pass
// over a table (or one result of a query) back to the positions of the ids asked for.
//
// Thread: any; the object is not changed after it is made.
#ifndef CATALOG_ID_POSITIONS_H
#define CATALOG_ID_POSITIONS_H

#include <wx/dynarray.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

class IdPositions {
public:
    // Over `ids` (any order; an id may repeat).
    explicit IdPositions(const wxArrayLong& ids) : m_next(ids.size(), kNone) {
        if (ids.empty()) return;
        const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
        // A dense list (a whole catalog, a large set) is indexed by id directly: one
        // slot per id of its range, far smaller and faster than a hash of every id.
        if (*low >= 0 && static_cast<unsigned long>(*high - *low) / kDenseSlots < ids.size()) {
            m_low = *low;
            m_slots.assign(static_cast<std::size_t>(*high - *low) + 1, kNone);
            for (std::size_t i = ids.size(); i-- > 0;) {
                std::size_t& first = m_slots[static_cast<std::size_t>(ids[i] - m_low)];
                m_next[i] = first;
                first = i;
            }
            m_dense = true;
            return;
        }
        m_first.reserve(ids.size());
        for (std::size_t i = ids.size(); i-- > 0;) {
            auto [it, added] = m_first.emplace(ids[i], i);
            if (!added) {
                m_next[i] = it->second;
                it->second = i;
            }
        }
    }

    bool Contains(long id) const { return First(id) != kNone; }

    // visit(i) for every position i of `id`, in ascending order.
    template <class Visit>
    void ForEach(long id, const Visit& visit) const {
        for (std::size_t i = First(id); i != kNone; i = m_next[i]) visit(i);
    }

    // Every id once, in the order of its first position.
    std::vector<long> DistinctIds(const wxArrayLong& ids) const {
        std::vector<long> distinct;
        distinct.reserve(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (First(ids[i]) == i) distinct.push_back(ids[i]);
        return distinct;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Slots per id of the list, at most, for the direct index.
    static constexpr unsigned long kDenseSlots = 4;

    std::size_t First(long id) const {
        if (m_dense) {
            if (id < m_low || static_cast<unsigned long>(id - m_low) >= m_slots.size())
                return kNone;
            return m_slots[static_cast<std::size_t>(id - m_low)];
        }
        auto it = m_first.find(id);
        return it == m_first.end() ? kNone : it->second;
    }

    bool m_dense = false;
    long m_low = 0;
    std::vector<std::size_t> m_slots;  // dense: the first position of id m_low + k
    std::unordered_map<long, std::size_t> m_first;
    std::vector<std::size_t> m_next;
};

#endif  // CATALOG_ID_POSITIONS_H
