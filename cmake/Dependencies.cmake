# Every dependency comes from Debian packages (scripts/test.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base html net adv aui xml)
# wxWidgets' find module gives variables; wrap them in one imported target.
add_library(lv_wx INTERFACE)
target_include_directories(lv_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(lv_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(lv_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(lv_wx INTERFACE ${wxWidgets_LIBRARIES})

pkg_check_modules(GRAPHICSMAGICK REQUIRED IMPORTED_TARGET GraphicsMagick)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# Unicode character classes and case, whatever the process locale.
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
# A toolkit signal connected directly (the clipboard watch of the browser).
pkg_check_modules(GOBJECT REQUIRED IMPORTED_TARGET gobject-2.0)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)

find_package(GTest REQUIRED)
