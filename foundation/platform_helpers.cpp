// Platform helpers; see platform_helpers.h for the contracts and invariants.
#include "foundation/platform_helpers.h"

#include "foundation/platform_helpers_internal.h"
#include "foundation/text_utils.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct MountEntry {
    unsigned major = 0, minor = 0;
    std::string mountPoint;
    std::string source;
};

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The kernel writes blanks, tabs, newlines and backslashes in mountinfo fields as
// three-digit octal escapes ("\040").
std::string DecodeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// udev writes a label's blanks, slashes, backslashes and bytes that are not valid
// UTF-8 as "\xHH" in the names below /dev/disk/by-label.
std::string DecodeLabelName(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexValue(name[i + 2]) >= 0 && HexValue(name[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// One mountinfo line: "id parent major:minor root mountpoint options [optional
// fields...] - fstype source superoptions".
bool ParseMountLine(const std::string& line, MountEntry& entry) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    std::string field;
    while (in >> field) fields.push_back(field);
    if (fields.size() < 7) return false;
    size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (dash + 2 >= fields.size()) return false;
    const std::string& device = fields[2];
    const size_t colon = device.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    entry.major = static_cast<unsigned>(std::strtoul(device.c_str(), &end, 10));
    if (end != device.c_str() + colon) return false;
    entry.minor = static_cast<unsigned>(std::strtoul(device.c_str() + colon + 1, &end, 10));
    if (*end != '\0') return false;
    entry.mountPoint = DecodeMountField(fields[4]);
    entry.source = DecodeMountField(fields[dash + 2]);
    return true;
}

// True when `mountPoint` is `path` or one of its folders.
bool Contains(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The mount that holds `realPath` on device `dev`: among the mounts of that device
// the one with the longest mount point containing the path; when the device is
// not listed (a btrfs subvolume has a device number of its own), the longest
// containing mount point of any device.
bool FindMount(const std::string& mountInfo, dev_t dev, const std::string& realPath,
               MountEntry& found) {
    std::ifstream in(mountInfo);
    if (!in) return false;
    bool haveDevice = false, haveAny = false;
    MountEntry bestDevice, bestAny;
    std::string line;
    while (std::getline(in, line)) {
        MountEntry entry;
        if (!ParseMountLine(line, entry) || !Contains(entry.mountPoint, realPath)) continue;
        // ">=": a later mount over the same folder hides the earlier one.
        if (entry.major == major(dev) && entry.minor == minor(dev) &&
            (!haveDevice || entry.mountPoint.size() >= bestDevice.mountPoint.size())) {
            bestDevice = entry;
            haveDevice = true;
        }
        if (!haveAny || entry.mountPoint.size() >= bestAny.mountPoint.size()) {
            bestAny = entry;
            haveAny = true;
        }
    }
    if (haveDevice)
        found = bestDevice;
    else if (haveAny)
        found = bestAny;
    return haveDevice || haveAny;
}

// The nearest existing folder or file of an absolute path (invariant 2).
bool NearestExisting(std::string path, struct stat& info, std::string& existing) {
    while (!path.empty()) {
        if (::stat(path.c_str(), &info) == 0) {
            existing = path;
            return true;
        }
        if (path == "/") return false;
        const size_t slash = path.find_last_of('/');
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return false;
}

}  // namespace

wxString kvVolumeLabelFrom(const wxString& path, const wxString& mountInfo,
                           const wxString& byLabelFolder) {
    const std::string native(path.fn_str());
    if (native.empty() || native[0] != '/') return wxString();  // invariant 1

    struct stat info;
    std::string existing;
    if (!NearestExisting(native, info, existing)) return wxString();
    const dev_t dev = info.st_dev;
    std::error_code ec;
    const std::string realPath = fs::canonical(existing, ec).string();
    if (ec) return wxString();

    // The mount's source device, canonical (it may be given by a by-uuid link).
    std::string sourceDevice;
    MountEntry mount;
    if (FindMount(std::string(mountInfo.fn_str()), dev, realPath, mount)) {
        fs::path source = fs::canonical(mount.source, ec);
        if (!ec) sourceDevice = source.string();
    }

    const std::string folder(byLabelFolder.fn_str());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path link = it->path();
        struct stat device;
        bool match =
            ::stat(link.c_str(), &device) == 0 && S_ISBLK(device.st_mode) && device.st_rdev == dev;
        if (!match && !sourceDevice.empty()) {
            std::error_code linkError;
            const fs::path target = fs::canonical(link, linkError);
            match = !linkError && target.string() == sourceDevice;
        }
        if (match) {
            const std::string label = DecodeLabelName(link.filename().string());
            return kvDecodeText(label.data(), label.size());
        }
    }
    return wxString();
}

wxString GetVolumeLabel(const wxString& path) {
    return kvVolumeLabelFrom(path, "/proc/self/mountinfo", "/dev/disk/by-label");
}

std::uint64_t GetTotalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

wxString GetDocumentsFolder() {
    return wxStandardPaths::Get().GetDocumentsDir();
}

wxString GetTempFolder() {
    return wxFileName::GetTempDir();
}

bool SetNewFileMode(const wxString& path) {
    // The umask is read from /proc, since umask(2) can only read it by changing
    // it, which another thread creating a file at that moment would see.
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 6, "Umask:") != 0) continue;
        mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        break;
    }
    return ::chmod(path.fn_str(), 0666 & ~mask & 07777) == 0;
}
