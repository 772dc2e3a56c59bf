/*
 * Runs, joins and takes apart lists of shared callbacks, working on copies so that a list may
 * change or be combined with itself meanwhile.
 */
#include "host/ad_call_back.hpp"

#include <algorithm>

namespace host {

void AdCallBack::operator()() const {
    const auto parts = parts_;
    for (const auto& part : parts) {
        (*part)();
    }
}

AdCallBack& AdCallBack::operator+=(const AdCallBack& other) {
    const auto added = other.parts_;  // `other` may be this
    parts_.insert(parts_.end(), added.begin(), added.end());
    return *this;
}

AdCallBack& AdCallBack::operator-=(const AdCallBack& other) {
    const auto removed = other.parts_;
    // The size test also keeps the unsigned subtraction below from wrapping round.
    if (removed.empty() || removed.size() > parts_.size()) {
        return *this;
    }
    // The last place where the removed parts stand together.
    for (std::size_t start = parts_.size() - removed.size() + 1; start-- > 0;) {
        // Taking A from A, B, A tries start 2 first, matches there and leaves A, B.
        if (std::equal(removed.begin(), removed.end(), parts_.begin() + start)) {
            parts_.erase(parts_.begin() + start, parts_.begin() + start + removed.size());
            break;
        }
    }
    return *this;
}

}  // namespace host
