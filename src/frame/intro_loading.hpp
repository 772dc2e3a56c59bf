#pragma once

#include "engine/core/component.hpp"

namespace frame {

// The intro scene's one step: on to the loading screen "Splash". The intro's own content (an
// animation event at the end of its title animation) calls it.
class IntroLoading : public engine::Component {
  public:
    void LoadSpashScreen();

    const engine::OperationTable& Operations() const override;
};

}  // namespace frame
