// Tests of foundation/platform_helpers.h. The volume label is looked up against a
// fake mount table and a fake by-label folder that describe the test's own folder.
#include "foundation/platform_helpers.h"

#include "foundation/platform_helpers_internal.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

wxString U8(const std::string& text) {
    return wxString::FromUTF8(text);
}

// A fake system below one folder:
//   ROOT/dev/{vdz1,sdz1,sdy1,sdx1}             the "devices" (plain files)
//   ROOT/dev/disk/by-label/<escaped label>      links to them, as udev makes them
//   ROOT/dev/disk/by-uuid/1234-ABCD             a link to sdx1
//   ROOT/media/{My Card,nolabel,usb}            mount points
// and a mount table in which all of them are mounts of the folder's real device.
class FakeSystem {
public:
    FakeSystem() : m_root(fs::canonical(m_dir.Path()).string()) {
        for (const char* folder : {"/dev/disk/by-label", "/dev/disk/by-uuid", "/media/My Card",
                                   "/media/nolabel", "/media/usb", "/media/other"})
            fs::create_directories(m_root + folder);
        for (const char* device : {"vdz1", "sdz1", "sdy1", "sdx1", "sdw1"})
            lvtest::WriteFile(m_root + "/dev/" + device, "");
        Link("/dev/disk/by-label/SYSTEM", "../../vdz1");
        Link("/dev/disk/by-label/My\\x20Card", "../../sdz1");        // blank escaped by udev
        Link("/dev/disk/by-label/\xC3\x89t\xC3\xA9", "../../sdx1");  // UTF-8 kept as is
        Link("/dev/disk/by-label/Caf\\xe9", "../../sdw1");           // not UTF-8: escaped
        Link("/dev/disk/by-uuid/1234-ABCD", "../../sdx1");

        struct stat info;
        ::stat(m_root.c_str(), &info);
        const std::string dev =
            std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
        std::ofstream(MountInfo())
            << "20 1 " << dev << " / / rw,relatime shared:1 - ext4 " << m_root << "/dev/vdz1 rw\n"
            << "30 20 " << dev << " / " << m_root << "/media/My\\040Card rw,nosuid master:7 - vfat "
            << m_root << "/dev/sdz1 rw\n"
            << "31 20 " << dev << " / " << m_root << "/media/nolabel rw - ext4 " << m_root
            << "/dev/sdy1 rw\n"
            << "32 20 " << dev << " / " << m_root << "/media/usb rw - exfat " << m_root
            << "/dev/disk/by-uuid/1234-ABCD rw\n"
            << "33 20 " << dev << " / " << m_root << "/media/other rw - vfat " << m_root
            << "/dev/sdw1 rw\n"
            // Another device mounted deeper: it does not hold files of this device.
            << "40 30 0:999 / " << m_root << "/media/My\\040Card/sub rw - tmpfs tmpfs rw\n"
            << "garbage line\n";
    }

    const std::string& Root() const { return m_root; }
    std::string MountInfo() const { return m_root + "/mountinfo"; }
    wxString ByLabel() const { return U8(m_root + "/dev/disk/by-label"); }
    wxString Label(const std::string& path) const {
        return kvVolumeLabelFrom(U8(path), U8(MountInfo()), ByLabel());
    }

private:
    void Link(const std::string& name, const std::string& target) {
        fs::create_symlink(target, m_root + name);
    }

    lvtest::ScopedTempDir m_dir;
    std::string m_root;
};

}  // namespace

TEST(VolumeLabel, FindsTheLabelOfTheMountHoldingThePath) {
    FakeSystem sys;
    const std::string& root = sys.Root();
    lvtest::WriteFile(root + "/media/My Card/a.jpg", "x");
    fs::create_directories(root + "/media/My Card/sub");
    struct Case {
        std::string path;
        wxString label;
    } cases[] = {
        {root + "/media/My Card/a.jpg", "My Card"},      // mount point with a blank
        {root + "/media/My Card", "My Card"},            // the mount point itself
        {root + "/media/My Card/new/b.jpg", "My Card"},  // not there yet: nearest folder
        {root + "/media/My Card/sub", "My Card"},        // deeper mount of another device ignored
        {root + "/media/My Cards", "SYSTEM"},            // a name that only starts alike
        {root + "/media/nolabel/x.jpg", ""},             // device without a label
        {root + "/media/usb", U8("\xC3\x89t\xC3\xA9")},  // source named by its uuid link
        {root + "/media/other", U8("Caf\xC3\xA9")},      // escaped byte, Windows-1252
        {root, "SYSTEM"},                                // the root mount
        {"", ""},                                        // empty path
        {"media/My Card/a.jpg", ""},                     // relative path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(sys.Label(c.path), c.label);
    }
}

TEST(VolumeLabel, MissingSystemFilesGiveAnEmptyLabel) {
    FakeSystem sys;
    const std::string path = sys.Root() + "/media/My Card";
    EXPECT_EQ(kvVolumeLabelFrom(U8(path), U8(sys.Root() + "/no-mountinfo"), sys.ByLabel()), "");
    EXPECT_EQ(kvVolumeLabelFrom(U8(path), U8(sys.MountInfo()), U8(sys.Root() + "/no-labels")), "");
    // The real system files: whatever the label, the call answers.
    GetVolumeLabel(U8(path));
    EXPECT_EQ(GetVolumeLabel(""), "");
}

TEST(PlatformFolders, FollowTheDesktopSettings) {
    // The test main points HOME and XDG_CONFIG_HOME at fresh folders.
    const std::string home = std::getenv("HOME");
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(home + "/Dokumente");
    ASSERT_TRUE(
        lvtest::WriteFile(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    EXPECT_EQ(GetDocumentsFolder(), U8(home + "/Dokumente"));
    fs::remove(config + "/user-dirs.dirs");
    EXPECT_EQ(GetDocumentsFolder(), U8(home));

    lvtest::ScopedTempDir tmp;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TMPDIR", tmp.Path().c_str(), 1);
    EXPECT_EQ(GetTempFolder(), U8(tmp.Path()));
    if (old != nullptr)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// Invariant (3): the whole memory, also beyond 4 GiB, as the kernel counts it.
TEST(PlatformMemory, TotalMemoryIsTheKernelsFigure) {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    while (meminfo >> key) {
        if (key == "MemTotal:") {
            meminfo >> kib;
            break;
        }
        meminfo.ignore(1 << 10, '\n');
    }
    if (kib == 0) GTEST_SKIP() << "no /proc/meminfo";
    EXPECT_EQ(GetTotalMemory(), kib * 1024ull);
}
