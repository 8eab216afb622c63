# lv_warnings: the warning set every target of ours builds with.
add_library(lv_warnings INTERFACE)
target_compile_options(lv_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations)

option(LUMIVAULT_WERROR "Treat compiler warnings as errors" OFF)
if(LUMIVAULT_WERROR)
  target_compile_options(lv_warnings INTERFACE -Werror)
endif()

# lv_add_library(NAME <target> SOURCES <files...> PUBLIC_LIBS <libs...>
#                [PRIVATE_LIBS <libs...>])
# One static library per folder, its public headers included by their path
# from the project root ("catalog/photheca.h"). PUBLIC_LIBS are what its
# public headers need; PRIVATE_LIBS only its sources. Which folder may include
# which is checked by the layering test (tests/layering).
function(lv_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS} lv_warnings)
endfunction()

# lv_add_module(NAME <module> SOURCES <files...> [LIBS <libs...>])
# A window module (admin, browser, intake, textio, editor): an object library
# over app. Every module's objects are linked into one static library,
# lv_modules (program/), so that members of one class may be defined in
# several modules without a cycle between static libraries. LIBS are further
# dependencies of the module's own sources.
function(lv_add_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${M_NAME} OBJECT ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC app ${M_LIBS} PRIVATE lv_warnings)
  set_property(GLOBAL APPEND PROPERTY LV_MODULES ${M_NAME})
endfunction()
