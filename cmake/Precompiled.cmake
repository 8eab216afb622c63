# Precompiled headers for the test sources: GoogleTest, wxWidgets,
# GraphicsMagick and the standard library are parsed once per build, not once
# per test source. One small host target builds the header; every test
# library and GUI test binary reuses it (REUSE_FROM), which works because they
# all compile with the same flags (lv_warnings, the build type's,
# CMAKE_CXX_FLAGS). -Winvalid-pch, which CMake adds, turns a header that no
# longer fits into an error under LUMIVAULT_WERROR.
#
# Measured on one test source, the header halves the time spent parsing and
# saves about a third of the compile; on the libraries' sources, which include
# far less, it bought nothing measurable, and its host would hold up the first
# library of the build, so they are built without it. The toolkit's headers
# also define UNICODE, which turns unixODBC's entry points into the wide ones:
# a source that includes sql.h must not start from this header.
#
# ccache caches these builds when told that the precompiled header's defines
# and time macros may be ignored; the launcher says so (see the top-level
# CMakeLists.txt), so that no user's ccache set-up needs changing.
option(LUMIVAULT_PCH "Precompile the headers of the test sources" ON)

if(LUMIVAULT_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/lv_pch_host.cpp
       CONTENT "// The host of the tests' precompiled header (cmake/Precompiled.cmake).\n")
  add_library(lv_pch_tests STATIC ${CMAKE_BINARY_DIR}/lv_pch_host.cpp)
  target_link_libraries(lv_pch_tests PRIVATE lv_wx PkgConfig::GRAPHICSMAGICK Threads::Threads
                        GTest::gtest GTest::gmock lv_warnings)
  target_precompile_headers(lv_pch_tests PRIVATE
    <algorithm> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <set> <string> <utility> <vector>
    <wx/wx.h> <wx/config.h> <wx/dynarray.h> <wx/filename.h> <wx/grid.h>
    <wx/image.h> <wx/mstream.h> <wx/uiaction.h>
    <magick/api.h>
    <gtest/gtest.h>)
endif()

# lv_use_test_pch(<target>): the target's sources start from the tests'
# precompiled header.
function(lv_use_test_pch target)
  if(LUMIVAULT_PCH)
    target_precompile_headers(${target} REUSE_FROM lv_pch_tests)
  endif()
endfunction()
