#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace host {

// A callback without arguments or result that may combine several, run in the order they were
// combined. Copies of one callback are the same callback: removing a copy from a combination
// removes that callback (its last occurrence) and leaves the others.
//
//   host::AdCallBack unlock([&] { Unlock(); });
//   host::AdCallBack both = unlock + thanks;   // runs Unlock, then thanks
//   both -= unlock;                            // only thanks is left
class AdCallBack {
  public:
    AdCallBack() = default;
    AdCallBack(std::nullptr_t) {}
    template <class F>
    requires std::is_invocable_r_v<void, F&> &&
        (!std::is_same_v<std::decay_t<F>, AdCallBack>)AdCallBack(F&& callable)
        : parts_{std::make_shared<const std::function<void()>>(std::forward<F>(callable))} {}

    // Runs every part in order. The parts are copied first, so a part may change the
    // combination (or the table holding it) while it runs.
    void operator()() const;

    bool Empty() const { return parts_.empty(); }
    explicit operator bool() const { return !Empty(); }
    // How many single callbacks it combines.
    std::size_t Count() const { return parts_.size(); }

    // This followed by `other`.
    AdCallBack& operator+=(const AdCallBack& other);
    friend AdCallBack operator+(AdCallBack a, const AdCallBack& b) { return a += b; }

    // Removes the last occurrence of `other` (its parts, in order, next to each other); nothing
    // changes when it does not occur.
    AdCallBack& operator-=(const AdCallBack& other);
    friend AdCallBack operator-(AdCallBack a, const AdCallBack& b) { return a -= b; }

    // Same parts in the same order.
    friend bool operator==(const AdCallBack& a, const AdCallBack& b) {
        return a.parts_ == b.parts_;
    }

  private:
    std::vector<std::shared_ptr<const std::function<void()>>> parts_;
};

}  // namespace host
