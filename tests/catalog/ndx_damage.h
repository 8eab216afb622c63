// Damage done to the bytes of an index file, for the tests of damaged indexes (the
// catalog's and the dialogs' over it): the tree's nodes as ndx_format.h lays them out.
// Header-only.
#ifndef TESTS_CATALOG_NDX_DAMAGE_H
#define TESTS_CATALOG_NDX_DAMAGE_H

#include "catalog/xbase/ndx_format.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ndxdamage {

constexpr std::size_t kNodeSize = 4096;

inline std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

inline void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// One index file's bytes with what a damage needs to know of its tree.
struct IndexFile {
    explicit IndexFile(const std::string& path) : path(path), bytes(lvtest::ReadFile(path)) {}
    std::uint32_t Root() const { return Get32(bytes, 0); }
    std::size_t EntrySize() const { return ndx_format::EntrySize(Get32(bytes, 12) & 0xFFFF); }
    std::size_t Node(std::uint32_t n) const { return n * kNodeSize; }
    std::uint32_t Keys(std::uint32_t n) const { return Get32(bytes, Node(n)); }
    // Child `slot` of interior node n (slot == keys: the rightmost).
    std::uint32_t Child(std::uint32_t n, std::size_t slot) const {
        return Get32(bytes, Node(n) + 4 + slot * EntrySize());
    }
    // Where child `slot` of node n is written.
    std::size_t ChildAt(std::uint32_t n, std::size_t slot) const {
        return Node(n) + 4 + slot * EntrySize();
    }
    bool Leaf(std::uint32_t n) const { return Child(n, 0) == 0; }
    // The middle child of the root, and so on down `levels` levels or to a leaf.
    std::uint32_t Middle(int levels) const {
        std::uint32_t n = Root();
        for (int i = 0; i < levels && !Leaf(n); ++i) n = Child(n, Keys(n) / 2);
        return n;
    }
    // The leaf of the greatest keys.
    std::uint32_t LastLeaf() const {
        std::uint32_t n = Root();
        while (!Leaf(n)) n = Child(n, Keys(n));
        return n;
    }
    // The key of entry `slot` of node n, its zero padding included.
    std::string Key(std::uint32_t n, std::size_t slot) const {
        return bytes.substr(Node(n) + 4 + slot * EntrySize() + 8, Get32(bytes, 12) & 0xFFFF);
    }
    void Save() const { ASSERT_TRUE(lvtest::WriteFile(path, bytes)); }
    std::string path;
    std::string bytes;
};

// Middle(kToLeaf): down to a leaf however deep the tree is.
constexpr int kToLeaf = 99;

// Every byte of node n zeroed: it reads as an empty leaf.
inline void ZeroNode(IndexFile& f, std::uint32_t n) {
    f.bytes.replace(f.Node(n), kNodeSize, kNodeSize, '\0');
}

// The key count of node n made to read about 1.8 billion.
inline void HugeKeyCount(IndexFile& f, std::uint32_t n) {
    Put32(f.bytes, f.Node(n), 0x6B6B6B6Bu);
}

// Whether a file holds `before`'s bytes, but for the mark an index found damaged gets
// (its header's incomplete flag, which makes its next open rebuild it).
inline bool UnchangedButMarked(const std::string& before, const std::string& now) {
    if (before.size() != now.size()) return false;
    if (before.size() <= ndx_format::kIncompleteFlagOffset) return before == now;
    std::string a = before, b = now;
    a[ndx_format::kIncompleteFlagOffset] = b[ndx_format::kIncompleteFlagOffset] = 0;
    return a == b;
}

}  // namespace ndxdamage

#endif  // TESTS_CATALOG_NDX_DAMAGE_H
