// Tests of foundation/object_cache.h with fake objects and an injected clock.
#include "foundation/object_cache.h"

#include "foundation/object_cache_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::time_t g_now = 1000;
std::time_t FakeClock() {
    return g_now;
}

std::vector<std::string> g_deleted;  // names of deleted fakes, in order

class FakeObject : public kvCacheObject {
public:
    FakeObject(std::string name, std::uint64_t size, std::time_t used)
        : m_name(std::move(name)), m_size(size) {
        SetTime(used);
    }
    ~FakeObject() override { g_deleted.push_back(m_name); }
    std::uint64_t GetSize() const override { return m_size; }
    void SetSize(std::uint64_t size) { m_size = size; }

private:
    std::string m_name;
    std::uint64_t m_size;
};

// Each test starts with an empty cache, no count budget and the fake clock, and
// leaves the cache as the program starts with it.
class ObjectCacheTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedClock = kvSetCacheClock(FakeClock);
        g_now = 1000;
        kvObjectCache::SetMaxCount(0);
        kvObjectCache::Clear();
        g_deleted.clear();
    }
    void TearDown() override {
        kvObjectCache::SetMaxCount(0);
        kvObjectCache::Clear();
        kvObjectCache::SetMaxSize(0);
        kvObjectCache::SetMaxSize(52428800);
        kvSetCacheClock(m_savedClock);
        g_deleted.clear();
    }

private:
    kvCacheClock m_savedClock = nullptr;
};

struct Held {
    const char* name;
    std::uint64_t size;
    std::time_t used;
};

struct EvictionCase {
    const char* name;
    std::uint64_t maxSize;
    std::size_t maxCount;
    std::vector<Held> held;  // in the order added
    std::uint64_t newSize;
    std::vector<std::string> evicted;  // in the order deleted
};

}  // namespace

// Invariants (2), (3) and (4). The held objects are added at size 0 and grow
// afterwards, so every case also checks that sizes are asked anew at each Add.
TEST_F(ObjectCacheTest, AddEvictsLeastRecentlyUsedWithinBothBudgets) {
    const EvictionCase cases[] = {
        {"adding to an empty cache never evicts", 0, 1, {}, 500, {}},
        {"size budget 0 keeps only the newest size-0 objects",
         0,
         0,
         {{"Z", 0, 900}, {"A", 10, 901}, {"B", 5, 950}, {"C", 0, 960}},
         7,
         {"Z", "A", "B"}},
        {"total equal to the budget evicts nothing", 20, 0, {{"A", 10, 1}, {"B", 10, 2}}, 10, {}},
        {"one eviction brings the total within the budget",
         25,
         0,
         {{"A", 10, 5}, {"B", 10, 3}, {"C", 10, 4}},
         1,
         {"B"}},
        {"count budget 3 deletes exactly the least recently used",
         1000,
         3,
         {{"A", 1, 500}, {"B", 1, 200}, {"C", 1, 700}},
         1,
         {"B"}},
        {"equal times: the earlier added goes first",
         15,
         0,
         {{"A", 10, 300}, {"B", 10, 300}},
         1,
         {"A"}},
        {"all used this second or later: the first listed goes",
         1000,
         3,
         {{"A", 1, 1000}, {"B", 1, 1001}, {"C", 1, 1000}},
         1,
         {"A"}},
        {"an older object goes before one used this second",
         1000,
         2,
         {{"A", 1, 1000}, {"B", 1, 999}},
         1,
         {"B"}},
        {"size eviction, then count eviction",
         10,
         2,
         {{"A", 6, 1}, {"B", 6, 2}, {"C", 0, 3}},
         1,
         {"A", "B"}},
    };
    for (const EvictionCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvObjectCache::SetMaxCount(0);
        kvObjectCache::Clear();
        kvObjectCache::SetMaxSize(c.maxSize);
        std::vector<FakeObject*> held;
        for (const Held& h : c.held) {
            held.push_back(new FakeObject(h.name, 0, h.used));
            kvObjectCache::Add(held.back());
        }
        for (size_t i = 0; i < held.size(); ++i) held[i]->SetSize(c.held[i].size);
        kvObjectCache::SetMaxCount(c.maxCount);  // a raise from 0: evicts nothing
        g_deleted.clear();

        kvObjectCache::Add(new FakeObject("new", c.newSize, g_now));
        EXPECT_EQ(g_deleted, c.evicted);

        // The new object is held; what is left is the rest plus it.
        std::uint64_t expected = c.newSize;
        for (const Held& h : c.held)
            if (std::find(c.evicted.begin(), c.evicted.end(), h.name) == c.evicted.end())
                expected += h.size;
        EXPECT_EQ(kvObjectCache::GetTotalSize(), expected);
        g_deleted.clear();
        kvObjectCache::Clear();
        EXPECT_EQ(g_deleted.size(), c.held.size() + 1 - c.evicted.size());
    }
}

TEST_F(ObjectCacheTest, LoweringABudgetEmptiesTheCacheRaisingKeepsIt) {
    kvObjectCache::SetMaxSize(1000);
    for (const char* name : {"A", "B", "C"}) kvObjectCache::Add(new FakeObject(name, 100, 1));

    kvObjectCache::SetMaxSize(1000);  // equal
    kvObjectCache::SetMaxSize(5000);  // larger
    kvObjectCache::SetMaxCount(2);    // larger than 0, though fewer than held
    EXPECT_TRUE(g_deleted.empty());
    EXPECT_EQ(kvObjectCache::GetMaxSize(), 5000u);
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 300u);

    kvObjectCache::SetMaxSize(4999);  // one byte lower: everything goes
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 0u);
    EXPECT_EQ(kvObjectCache::GetMaxSize(), 4999u);

    // The count budget in force (2) holds; lowering it empties the cache.
    g_deleted.clear();
    for (const char* name : {"D", "E", "F"}) kvObjectCache::Add(new FakeObject(name, 1, 1));
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"D"}));
    kvObjectCache::SetMaxCount(1);
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"D", "E", "F"}));

    // Back to 0 from a limit: emptied, and no count limit afterwards.
    kvObjectCache::Add(new FakeObject("G", 1, 1));
    g_deleted.clear();
    kvObjectCache::SetMaxCount(0);
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"G"}));
    for (int i = 0; i < 10; ++i) kvObjectCache::Add(new FakeObject("H", 1, 1));
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 10u);
}

TEST_F(ObjectCacheTest, RemoveAndRemoveOldest) {
    EXPECT_EQ(kvObjectCache::RemoveOldest(), 0u);  // empty cache

    auto* a = new FakeObject("A", 10, 5);
    auto* b = new FakeObject("B", 20, 3);
    kvObjectCache::Add(a);
    kvObjectCache::Add(b);
    b->SetSize(25);
    EXPECT_EQ(kvObjectCache::RemoveOldest(), 25u);  // the size just before deletion
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"B"}));

    kvObjectCache::Remove(a);
    kvObjectCache::Remove(a);  // no longer held: nothing happens
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"B", "A"}));

    FakeObject stranger("S", 1, 1);  // never added: not deleted by Remove
    kvObjectCache::Remove(&stranger);
    EXPECT_EQ(g_deleted.size(), 2u);
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 0u);
}

// Invariant (4): budgets and sums beyond 4 GiB.
TEST_F(ObjectCacheTest, BudgetsAndSizesAre64Bit) {
    const std::uint64_t gib = 1ull << 30;
    kvObjectCache::SetMaxSize(6 * gib);
    for (const char* name : {"A", "B", "C"}) kvObjectCache::Add(new FakeObject(name, 2 * gib, 1));
    EXPECT_TRUE(g_deleted.empty());
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 6 * gib);
    EXPECT_EQ(kvObjectCache::GetMaxSize(), 6 * gib);
    kvObjectCache::Add(new FakeObject("D", 2 * gib, 2));  // 8 GiB held: A goes
    EXPECT_EQ(g_deleted, (std::vector<std::string>{}));
    kvObjectCache::Add(new FakeObject("E", 1, 2));
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"A"}));
}

// Invariant (5): a destructor that calls the cache is safe.
TEST_F(ObjectCacheTest, DestructorMayCallTheCache) {
    struct SelfRemoving : FakeObject {
        using FakeObject::FakeObject;
        kvCacheObject* sibling = nullptr;
        ~SelfRemoving() override {
            kvObjectCache::Remove(this);
            if (sibling != nullptr) kvObjectCache::Remove(sibling);
        }
    };
    auto* first = new SelfRemoving("first", 1, 1);
    auto* second = new SelfRemoving("second", 1, 2);
    first->sibling = second;
    kvObjectCache::Add(first);
    kvObjectCache::Add(second);
    kvObjectCache::RemoveOldest();  // first goes, and takes second with it
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 0u);

    g_deleted.clear();
    auto* third = new SelfRemoving("third", 1, 1);
    auto* fourth = new SelfRemoving("fourth", 1, 1);
    third->sibling = fourth;
    kvObjectCache::Add(third);
    kvObjectCache::Add(fourth);
    kvObjectCache::Clear();  // each deleted once, though third's destructor names fourth
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"third", "fourth"}));
}

TEST_F(ObjectCacheTest, NewObjectIsStampedByTheClock) {
    g_now = 123456;
    kvCacheObject plain;
    EXPECT_EQ(plain.GetTime(), 123456);
    EXPECT_EQ(plain.GetSize(), 0u);
}
