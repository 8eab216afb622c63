// The process-wide object cache: keeps expensive derived objects (decoded thumbnails
// with their bitmaps, the editor's rendered zoom tiles) in memory within a byte
// budget and an optional count budget, deleting the least recently used first.
//
// The cache does no lookups. Each user keeps its own non-owning pointers to the
// objects it handed over, stamps an object's last-use time on every use, and tells
// the cache to drop an object that is no longer valid.
//
// Thread: the GUI thread only; nothing is locked.
//
// Invariants:
//  (1) An object belongs to the cache from Add until the cache deletes it (eviction,
//      Remove, Clear, SetMaxSize/SetMaxCount lowering a budget, toolkit shutdown).
//  (2) Held objects stay in the order they were added; the least recently used is
//      the one with the smallest last-use time, the earlier added on a tie, and an
//      object used in the current second or later is never preferred, so when none
//      is older than the current second the earliest added goes.
//  (3) After Add, at most the count budget of objects is held (when one is set),
//      and the objects held before the call total no more than the byte budget; the
//      new object itself may take the total over until the next Add.
//  (4) Sizes are asked anew whenever they are needed (an object may grow while held),
//      and summed in 64-bit arithmetic, as are the budgets.
//  (5) An object is taken off the list before it is deleted, so its destructor may
//      call the cache (a Remove of itself then does nothing).
//  (6) The cache is empty once the toolkit shuts down: a wxWidgets module clears it
//      during wxEntryCleanup, before the display and GraphicsMagick are gone. The
//      application's OnExit should still call kvObjectCache::Clear() itself, so the
//      objects go while the documents and windows that refer to them still exist.
#ifndef FOUNDATION_OBJECT_CACHE_H
#define FOUNDATION_OBJECT_CACHE_H

#include <cstddef>
#include <cstdint>
#include <ctime>

// Base of every object the cache holds.
class kvCacheObject {
public:
    // The last-use time starts as the current time.
    kvCacheObject();
    virtual ~kvCacheObject();

    // Last-use time, seconds of the calendar clock (time()).
    virtual std::time_t GetTime() const { return m_time; }
    // The owner stores the current time here each time it uses the object.
    virtual void SetTime(std::time_t time) { m_time = time; }
    // Memory size in bytes; 0 in the base, every subclass overrides it.
    virtual std::uint64_t GetSize() const { return 0; }

private:
    std::time_t m_time;
};

// Class-level state only; no instance is made.
class kvObjectCache {
public:
    kvObjectCache() = delete;

    // Takes ownership of `object`, first making room: while the held objects total
    // more than the byte budget, and while (with a count budget) as many objects as
    // the budget are held, the least recently used is deleted. REQUIRES: `object`
    // is not held already.
    static void Add(kvCacheObject* object);
    // Deletes `object` and takes it off the list when it is held; otherwise does
    // nothing (and does not delete it).
    static void Remove(kvCacheObject* object);
    // Deletes the least recently used object and returns the size it reported just
    // before; 0 when the cache is empty.
    static std::uint64_t RemoveOldest();
    // Deletes every held object.
    static void Clear();

    // Sum of the sizes of the held objects, asked of each object now.
    static std::uint64_t GetTotalSize();

    // The byte budget, 52,428,800 (50 MB) until set. A value below the current one
    // empties the cache first; an equal or larger one evicts nothing now.
    static void SetMaxSize(std::uint64_t bytes);
    static std::uint64_t GetMaxSize();
    // The count budget, 0 (no limit) until set. A value below the current one
    // empties the cache first, so 0 after a limit empties it and lifts the limit.
    static void SetMaxCount(std::size_t count);
};

#endif  // FOUNDATION_OBJECT_CACHE_H
