# Every target of ours compiles warning-free with these; the presets that CI builds make any
# warning an error, so a new one stops the build instead of scrolling past.
option(TOVENRA_WERROR "Treat compiler warnings as errors" OFF)
add_library(tovenra_warnings INTERFACE)
target_compile_options(tovenra_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       $<$<BOOL:${TOVENRA_WERROR}>:-Werror>)
if(EMSCRIPTEN)
  # The browser build needs exceptions switched on at compile and link time.
  target_compile_options(tovenra_warnings INTERFACE -fexceptions)
  target_link_options(tovenra_warnings INTERFACE -fexceptions)
endif()
