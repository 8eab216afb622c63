// Product names of SANE devices. See source_names.h.
#include "twaindsm/source_names.h"

#include <cstdint>
#include <cstdio>

std::string ProductNameOfDevice(const std::string& deviceName) {
    if (deviceName.size() <= 32) return deviceName;
    // FNV-1a: stable across runs and machines, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (unsigned char c : deviceName) {
        hash ^= c;
        hash *= 16777619u;
    }
    size_t keep = 23;
    while (keep > 0 && (static_cast<unsigned char>(deviceName[keep]) & 0xC0) == 0x80) --keep;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "~%08x", static_cast<unsigned>(hash));
    return deviceName.substr(0, keep) + suffix;
}
