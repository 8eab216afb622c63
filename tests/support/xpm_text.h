// ReadXpmText: a picture's XPM text (one character a pixel) as the tests read
// it: size, colour entries as written, and pixel rows.
#ifndef TESTS_SUPPORT_XPM_TEXT_H
#define TESTS_SUPPORT_XPM_TEXT_H

#include <cstdio>
#include <string>
#include <vector>

namespace lvtest {

struct XpmText {
    int width = 0;
    int height = 0;
    std::vector<std::string> colours;  // the colour of each entry, as written
    std::vector<char> keys;            // the pixel character of each entry
    std::vector<std::string> rows;

    // The colour of the pixel at x, y ("?" for an undeclared character).
    std::string ColourAt(int x, int y) const {
        const char key = rows[y][x];
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return colours[i];
        return "?";
    }
};

// An empty picture when the header is not "width height count 1".
inline XpmText ReadXpmText(const char* const* lines) {
    XpmText xpm;
    int count = 0;
    int perPixel = 0;
    if (std::sscanf(lines[0], "%d %d %d %d", &xpm.width, &xpm.height, &count, &perPixel) != 4 ||
        perPixel != 1)
        return xpm;
    for (int i = 0; i < count; ++i) {
        const std::string entry = lines[1 + i];
        xpm.keys.push_back(entry[0]);
        xpm.colours.push_back(entry.substr(entry.find(" c ", 1) + 3));
    }
    for (int y = 0; y < xpm.height; ++y) xpm.rows.emplace_back(lines[1 + count + y]);
    return xpm;
}

}  // namespace lvtest

#endif  // TESTS_SUPPORT_XPM_TEXT_H
