// The C++20 coroutine names, from <coroutine> where the standard library has it and from
// <experimental/coroutine> on the browser toolchain's older library.
#pragma once

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace tov::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tov::coro
#else
#include <experimental/coroutine>
namespace tov::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tov::coro
#endif
