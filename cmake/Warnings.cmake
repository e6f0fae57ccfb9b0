# Every target of ours compiles warning-free with these; the presets that CI builds make any
# warning an error, so a new one stops the build instead of scrolling past.
option(TOVENRA_WERROR "Treat compiler warnings as errors" OFF)
add_library(tovenra_warnings INTERFACE)
target_compile_options(tovenra_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       $<$<BOOL:${TOVENRA_WERROR}>:-Werror>)
if(EMSCRIPTEN)
  # The browser build needs exceptions switched on at compile and link time. WebAssembly's
  # own exceptions, not the JavaScript emulation: that routes every call that may throw
  # through a JavaScript trampoline, about half the main thread's time in building the
  # title's 686 portraits before its first frame.
  target_compile_options(tovenra_warnings INTERFACE -fwasm-exceptions)
  target_link_options(tovenra_warnings INTERFACE -fwasm-exceptions)
endif()
