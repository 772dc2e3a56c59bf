// Included before every source file of the browser build only. Emscripten 3.1's C++ library
// (libc++ 13) lacks std::bit_cast, which its compiler (clang 14) supports as a builtin,
// std::jthread and std::make_unique_for_overwrite; this adds them with the standard's behaviour
// (a jthread joins when it is destroyed; stop tokens are not used here) so that the sources stay
// plain C++20.
#pragma once

#ifdef __cplusplus
#include <type_traits>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_jthread)
#include <thread>
#include <utility>
namespace std {
class jthread {
  public:
    jthread() noexcept = default;
    template <class F, class... Args>
    requires(!is_same_v<remove_cvref_t<F>, jthread>) explicit jthread(F&& f, Args&&... args)
        : thread_(std::forward<F>(f), std::forward<Args>(args)...) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        if (this != &other) {
            join_if_joinable();
            thread_ = std::move(other.thread_);
        }
        return *this;
    }
    ~jthread() { join_if_joinable(); }
    bool joinable() const noexcept { return thread_.joinable(); }
    void join() { thread_.join(); }
    void detach() { thread_.detach(); }

  private:
    void join_if_joinable() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    thread thread_;
};
}  // namespace std
#endif
#if !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <cstddef>
#include <memory>
namespace std {
// Arrays only, as the sources use it: the elements are default-initialized, not zeroed.
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t count) {
    return unique_ptr<T>(new remove_extent_t<T>[count]);
}
}  // namespace std
#endif
#endif
