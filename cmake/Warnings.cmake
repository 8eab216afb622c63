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
# lv_unity_batches(<target>): the target's sources compile in batches of eight
# when LUMIVAULT_UNITY is on (the top-level CMakeLists.txt).
function(lv_unity_batches target)
  if(LUMIVAULT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

function(lv_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS} lv_warnings)
  lv_unity_batches(${L_NAME})
endfunction()

# lv_add_module(NAME <module> SOURCES <files...> [LIBS <libs...>] [PART_OF <module>])
# A window module (admin, browser, editor, intake, textio): a static library
# over app. LIBS are the modules below it (and other libraries) that it
# links; a module links only modules before it in the README's layout table,
# so no two static libraries need each other (tests/layering checks the
# symbols). PART_OF makes an object library of a subfolder whose objects go
# into that module's library (editor/operations into editor).
function(lv_add_module)
  cmake_parse_arguments(M "" "NAME;PART_OF" "SOURCES;LIBS" ${ARGN})
  if(M_PART_OF)
    add_library(${M_NAME} OBJECT ${M_SOURCES})
    target_sources(${M_PART_OF} PRIVATE $<TARGET_OBJECTS:${M_NAME}>)
  else()
    add_library(${M_NAME} STATIC ${M_SOURCES})
  endif()
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC app ${M_LIBS} PRIVATE lv_warnings)
  lv_unity_batches(${M_NAME})
endfunction()
