#pragma once

// The standard coroutine types. The browser build's C++ library (emscripten 3.1's libc++) has them
// only under <experimental/coroutine>, which its compiler accepts in C++20 mode as well.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
