# Precompiled headers: the toolkit's headers (wxWidgets, GraphicsMagick, the
# standard library; GoogleTest for the tests) are parsed once per build, not
# once per source file. Two small host targets build the two headers; every
# library and test binary reuses one of them (REUSE_FROM), which works because
# every target compiles with the same flags (lv_warnings, the build type's,
# CMAKE_CXX_FLAGS). A target whose flags differ (the position-independent
# scanner manager) takes none. -Winvalid-pch, which CMake adds, turns a
# header that no longer fits into an error under LUMIVAULT_WERROR.
#
# ccache caches these builds when told that the precompiled header's
# defines and time macros may be ignored; the launcher says so (see the
# top-level CMakeLists.txt), so that no user's ccache set-up needs changing.
option(LUMIVAULT_PCH "Precompile the toolkit's headers" ON)

set(LV_PCH_TOOLKIT_HEADERS
  <algorithm> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <set> <string> <utility> <vector>
  <wx/wx.h> <wx/config.h> <wx/dynarray.h> <wx/filename.h> <wx/grid.h>
  <wx/image.h> <wx/mstream.h> <wx/uiaction.h>
  <magick/api.h>)

if(LUMIVAULT_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/lv_pch_host.cpp
       CONTENT "// The host of a precompiled header (cmake/Precompiled.cmake).\n")
  add_library(lv_pch_toolkit STATIC ${CMAKE_BINARY_DIR}/lv_pch_host.cpp)
  target_link_libraries(lv_pch_toolkit PRIVATE lv_wx PkgConfig::GRAPHICSMAGICK Threads::Threads
                        lv_warnings)
  target_precompile_headers(lv_pch_toolkit PRIVATE ${LV_PCH_TOOLKIT_HEADERS})

  add_library(lv_pch_tests STATIC ${CMAKE_BINARY_DIR}/lv_pch_host.cpp)
  target_link_libraries(lv_pch_tests PRIVATE lv_wx PkgConfig::GRAPHICSMAGICK Threads::Threads
                        GTest::gtest GTest::gmock lv_warnings)
  target_precompile_headers(lv_pch_tests PRIVATE ${LV_PCH_TOOLKIT_HEADERS} <gtest/gtest.h>)
endif()

# lv_use_pch(<target> TOOLKIT|TESTS): the target's sources start from the
# toolkit's precompiled header (TESTS: with GoogleTest's too).
function(lv_use_pch target kind)
  if(NOT LUMIVAULT_PCH)
    return()
  endif()
  if(kind STREQUAL "TESTS")
    target_precompile_headers(${target} REUSE_FROM lv_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM lv_pch_toolkit)
  endif()
endfunction()
