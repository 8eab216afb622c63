// Test hook of the object cache: the clock that stamps new objects and decides
// which objects were used in the current second.
#ifndef FOUNDATION_OBJECT_CACHE_INTERNAL_H
#define FOUNDATION_OBJECT_CACHE_INTERNAL_H

#include <ctime>

using kvCacheClock = std::time_t (*)();

// Replaces the clock (null restores time()); returns the previous one.
kvCacheClock kvSetCacheClock(kvCacheClock clock);

#endif  // FOUNDATION_OBJECT_CACHE_INTERNAL_H
