#include "painting/gameplay.hpp"

#include <algorithm>

namespace painting {

std::vector<std::int32_t> Gameplay::AktivniNadDugmetom;

bool Gameplay::IsFingerOverButton(std::int32_t fingerId) {
    return std::find(AktivniNadDugmetom.begin(), AktivniNadDugmetom.end(), fingerId) !=
           AktivniNadDugmetom.end();
}

}  // namespace painting
