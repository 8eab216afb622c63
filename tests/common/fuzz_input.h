// What the fuzz targets share to unpack an input into files: a little-endian
// length and the writing of a part of the input to a file. The targets are
// built by clang from the project root, without the test libraries.
#ifndef TESTS_COMMON_FUZZ_INPUT_H
#define TESTS_COMMON_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lvfuzz {

// Writes `size` bytes to `path`, replacing it; false on any failure.
inline bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The 32-bit little-endian number at `p`.
inline std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace lvfuzz

#endif  // TESTS_COMMON_FUZZ_INPUT_H
