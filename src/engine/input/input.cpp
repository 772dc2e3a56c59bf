/*
 * Keeps one frame of input and answers queries from it until SetFrame replaces it. GetTouch checks
 * its index against TouchCount, so with multi-touch off index 1 gives an empty record even while
 * frame_ holds more fingers.
 */
#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

void Input::SetFrame(InputFrame frame) {
    if (frame.touches.size() > kMaxTouchesPerFrame) {
        frame.touches.resize(kMaxTouchesPerFrame);
    }
    frame_ = std::move(frame);
}

int Input::TouchCount() const {
    const int count = static_cast<int>(frame_.touches.size());
    return multiTouchEnabled_ ? count : std::min(count, 1);
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        return {};
    }
    return frame_.touches[static_cast<std::size_t>(index)];
}

namespace {
bool Has(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

bool Input::KeyDown(Key key) const {
    return Has(frame_.keysDown, key);
}
bool Input::KeyHeld(Key key) const {
    return Has(frame_.keysHeld, key);
}
bool Input::KeyUp(Key key) const {
    return Has(frame_.keysUp, key);
}

}  // namespace engine
