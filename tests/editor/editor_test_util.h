// Helpers of the editor tests: pictures made in memory, pixel comparison, a
// throw-away configuration and running the event loop for a moment.
#ifndef TESTS_EDITOR_EDITOR_TEST_UTIL_H
#define TESTS_EDITOR_EDITOR_TEST_UTIL_H

#include "foundation/image.h"

#include "test_env.h"
#include "test_helpers.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/log.h>

#include <string>
#include <vector>

namespace edtest {

// A width x height true-colour picture whose pixels all differ in a smooth
// gradient (red follows x, green follows y, blue both), so that every
// operation changes it and a crop can be recognised.
imImage GradientImage(int width, int height);
// A picture of one flat colour.
imImage FlatImage(int width, int height, unsigned char red, unsigned char green,
                  unsigned char blue);
// True when both are Ok, of one size, and every pixel is equal.
bool SamePixels(const imImage& a, const imImage& b);

using lvtest::Pump;

// A fresh file configuration that is the global one while it lives.
class ScopedConfig {
public:
    ScopedConfig();
    ~ScopedConfig();
    ScopedConfig(const ScopedConfig&) = delete;
    ScopedConfig& operator=(const ScopedConfig&) = delete;
    wxConfigBase* operator->() const { return m_config; }
    wxConfigBase* Get() const { return m_config; }

private:
    lvtest::ScopedTempDir m_dir;
    wxFileConfig* m_config;
    wxConfigBase* m_previous;
};

}  // namespace edtest

#endif  // TESTS_EDITOR_EDITOR_TEST_UTIL_H
