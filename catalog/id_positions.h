// IdPositions: where each id of a list stands, for answering the records of one pass
// over a table (or one result of a query) back to the positions of the ids asked for.
//
// Thread: any; the object is not changed after it is made.
#ifndef CATALOG_ID_POSITIONS_H
#define CATALOG_ID_POSITIONS_H

#include <wx/dynarray.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

class IdPositions {
public:
    // Over `ids` (any order; an id may repeat).
    explicit IdPositions(const wxArrayLong& ids) : m_next(ids.size(), kNone) {
        m_first.reserve(ids.size());
        for (std::size_t i = ids.size(); i-- > 0;) {
            auto [it, added] = m_first.emplace(ids[i], i);
            if (!added) {
                m_next[i] = it->second;
                it->second = i;
            }
        }
    }

    bool Contains(long id) const { return m_first.count(id) != 0; }

    // visit(i) for every position i of `id`, in ascending order.
    template <class Visit>
    void ForEach(long id, const Visit& visit) const {
        auto it = m_first.find(id);
        if (it == m_first.end()) return;
        for (std::size_t i = it->second; i != kNone; i = m_next[i]) visit(i);
    }

    // Every id once, in the order of its first position.
    std::vector<long> DistinctIds(const wxArrayLong& ids) const {
        std::vector<long> distinct;
        distinct.reserve(m_first.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (m_first.at(ids[i]) == i) distinct.push_back(ids[i]);
        return distinct;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::unordered_map<long, std::size_t> m_first;
    std::vector<std::size_t> m_next;
};

#endif  // CATALOG_ID_POSITIONS_H
