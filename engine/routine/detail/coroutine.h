// The C++20 coroutine names, from <coroutine> where the standard library has it and from
// <experimental/coroutine> on the browser toolchain's older library (libc++ 13 with
// clang 14). Everything else names tov::coro::*, never std:: or std::experimental::.
#pragma once

#if __has_include(<version>)
#include <version>
#endif

// <version> advertises __cpp_lib_coroutine only when the library implements the header
// and the compiler has coroutines switched on (GCC 10 without -fcoroutines ships an empty
// <coroutine>), so this also rejects headers that exist but cannot be used.
#if defined(__cpp_lib_coroutine) && __has_include(<coroutine>)
#include <coroutine>
namespace tov::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tov::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// clang 14 warns at every co_await that the experimental lookup goes away in clang 15,
// which is exactly the toolchain this branch exists for. The warning fires in the
// including file, so push/pop cannot scope it to this header.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace tov::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tov::coro
#else
#error "no usable coroutine support: need <coroutine> or <experimental/coroutine>"
#endif
