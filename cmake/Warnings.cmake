# lv_warnings: the warning set every target of ours builds with.
add_library(lv_warnings INTERFACE)
target_compile_options(lv_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations)

# lv_add_library(NAME <target> SOURCES <files...> PUBLIC_LIBS <libs...>)
# One static library per folder, its public headers included by their path
# from the project root ("catalog/photheca.h"). While a folder has no sources
# yet it is an interface target, so folders above it still configure.
function(lv_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;PUBLIC_LIBS" ${ARGN})
  if(L_SOURCES)
    add_library(${L_NAME} STATIC ${L_SOURCES})
    target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE lv_warnings)
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${L_NAME} INTERFACE ${L_PUBLIC_LIBS})
  endif()
endfunction()
