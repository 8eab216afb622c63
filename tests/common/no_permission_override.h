// File modes for a test that runs as root: root opens any file for writing whatever
// its mode, so a file made read-only stops no write. While a NoPermissionOverride
// lives, the calling thread goes without that power (its effective capabilities to
// override file permissions are dropped, and given back when the object goes): a
// file opened meanwhile is opened as its mode allows.
#ifndef TESTS_COMMON_NO_PERMISSION_OVERRIDE_H
#define TESTS_COMMON_NO_PERMISSION_OVERRIDE_H

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lvtest {

class NoPermissionOverride {
public:
    NoPermissionOverride() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        m_ok = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        if (!m_ok) return;
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = ::syscall(SYS_capset, &m_header, dropped) == 0;
    }
    ~NoPermissionOverride() {
        if (m_ok) ::syscall(SYS_capset, &m_header, m_saved);
    }
    NoPermissionOverride(const NoPermissionOverride&) = delete;
    NoPermissionOverride& operator=(const NoPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

}  // namespace lvtest

#endif  // TESTS_COMMON_NO_PERMISSION_OVERRIDE_H
