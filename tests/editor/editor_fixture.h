// Test support for the editor: the shell started with the editor module
// registered, small pictures, and pixel comparisons.
#ifndef TESTS_EDITOR_EDITOR_FIXTURE_H
#define TESTS_EDITOR_EDITOR_FIXTURE_H

#include "foundation/image.h"

#include "app_under_test.h"
#include "editor_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class imImageDocument;

namespace edtest {

// Every pixel of the current frame as 8-bit RGBA, row by row.
std::vector<imPixel> Pixels(const imImage& image);
// A width x height picture of four flat quadrants (red, green, blue, white)
// with a grey gradient row on top, so that most operations change it.
imImage TestPicture(int width = 16, int height = 12);

class EditorTest : public lvtest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file of the test's folder.
    std::string FilePath(const std::string& name) const { return m_folder + "/" + name; }
    // Writes `image` as PNG (or in `format`) under `name`; returns its path.
    std::string WritePicture(const std::string& name, const imImage& image,
                             const char* format = "PNG");
    // Opens `path` through the document manager as File > Open does.
    imImageDocument* Open(const std::string& path);
    // Closes every document without asking to save.
    void CloseAll();

    std::string m_folder;
    std::uint64_t m_savedLimit = 0;
};

}  // namespace edtest

#endif  // TESTS_EDITOR_EDITOR_FIXTURE_H
