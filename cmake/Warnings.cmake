# lv_warnings: the warning set every target of ours builds with.
add_library(lv_warnings INTERFACE)
target_compile_options(lv_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations)
