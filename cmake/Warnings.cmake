# Every target of ours compiles warning-free with these.
add_library(tovenra_warnings INTERFACE)
target_compile_options(tovenra_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(EMSCRIPTEN)
  # The browser build needs exceptions switched on at compile and link time.
  target_compile_options(tovenra_warnings INTERFACE -fexceptions)
  target_link_options(tovenra_warnings INTERFACE -fexceptions)
endif()
