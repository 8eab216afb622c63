// The object cache; see object_cache.h for the contract and invariants.
//
// Every operation is one linear pass over the list (an Add asks every held object
// for its size, each eviction walks the list again). The list is a few thousand
// entries at most, so nothing cleverer pays.
#include "foundation/object_cache.h"

#include "foundation/object_cache_internal.h"

#include <wx/module.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::time_t SystemClock() {
    return std::time(nullptr);
}

kvCacheClock g_clock = SystemClock;

std::time_t Now() {
    return g_clock();
}

struct CacheState {
    std::vector<kvCacheObject*> objects;  // in the order they were added (invariant 2)
    std::uint64_t maxSize = 52428800;
    std::size_t maxCount = 0;

    ~CacheState() { DeleteAll(); }

    void DeleteAll() {
        // Unlisted before deleted (invariant 5); a destructor that adds or removes
        // objects meanwhile only touches the fresh list, which the loop empties too.
        while (!objects.empty()) {
            std::vector<kvCacheObject*> victims;
            victims.swap(objects);
            for (kvCacheObject* victim : victims) delete victim;
        }
    }
};

// Comes into being on the first call; deletes what is left at process exit.
CacheState& State() {
    static CacheState state;
    return state;
}

std::uint64_t LessOrZero(std::uint64_t total, std::uint64_t size) {
    return size < total ? total - size : 0;
}

// Empties the cache while the toolkit shuts down (invariant 6).
class kvObjectCacheModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { kvObjectCache::Clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(kvObjectCacheModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(kvObjectCacheModule, wxModule);

}  // namespace

kvCacheClock kvSetCacheClock(kvCacheClock clock) {
    return std::exchange(g_clock, clock != nullptr ? clock : SystemClock);
}

kvCacheObject::kvCacheObject() : m_time(Now()) {}

kvCacheObject::~kvCacheObject() = default;

void kvObjectCache::Add(kvCacheObject* object) {
    CacheState& state = State();
    std::uint64_t total = GetTotalSize();  // without the new object
    for (;;) {
        while (total > state.maxSize && !state.objects.empty())
            total = LessOrZero(total, RemoveOldest());
        if (state.maxCount != 0 && state.objects.size() >= state.maxCount) {
            total = LessOrZero(total, RemoveOldest());
            continue;
        }
        break;
    }
    state.objects.push_back(object);
}

void kvObjectCache::Remove(kvCacheObject* object) {
    std::vector<kvCacheObject*>& objects = State().objects;
    auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end()) return;
    objects.erase(found);
    delete object;
}

std::uint64_t kvObjectCache::RemoveOldest() {
    std::vector<kvCacheObject*>& objects = State().objects;
    if (objects.empty()) return 0;
    // Strictly older than the best so far, starting from "now" (invariant 2).
    std::time_t best = Now();
    std::size_t candidate = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::time_t used = objects[i]->GetTime();
        if (used < best) {
            best = used;
            candidate = i;
        }
    }
    kvCacheObject* victim = objects[candidate];
    const std::uint64_t size = victim->GetSize();
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(candidate));
    delete victim;
    return size;
}

void kvObjectCache::Clear() {
    State().DeleteAll();
}

std::uint64_t kvObjectCache::GetTotalSize() {
    std::uint64_t total = 0;
    for (const kvCacheObject* object : State().objects) total += object->GetSize();
    return total;
}

void kvObjectCache::SetMaxSize(std::uint64_t bytes) {
    CacheState& state = State();
    if (bytes < state.maxSize) Clear();
    state.maxSize = bytes;
}

std::uint64_t kvObjectCache::GetMaxSize() {
    return State().maxSize;
}

void kvObjectCache::SetMaxCount(std::size_t count) {
    CacheState& state = State();
    if (count < state.maxCount) Clear();
    state.maxCount = count;
}
