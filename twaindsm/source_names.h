// The TWAIN ProductName of a SANE device: the key the program stores to find
// the same device next run, so it is unique and stable.
//
// A device name that fits in 32 bytes is the product name itself; a longer
// one keeps its first 23 bytes (cut on a character boundary), then "~" and
// eight hex digits of a hash of the whole name.
#ifndef TWAINDSM_SOURCE_NAMES_H
#define TWAINDSM_SOURCE_NAMES_H

#include <string>

std::string ProductNameOfDevice(const std::string& deviceName);

#endif  // TWAINDSM_SOURCE_NAMES_H
