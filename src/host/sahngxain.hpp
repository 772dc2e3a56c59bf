#pragma once

#include "engine/core/component.hpp"

namespace host {

// Button handlers of the grown-ups' corner, each calling one page of the host activity through
// CallAndroidUtil: more games, quit, privacy, interstitial advert. A failed call throws
// HostCallError to the button's caller.
class SAHNGXAIN : public engine::Component {
  public:
    const engine::OperationTable& Operations() const override;

    void GnegDuo();  // "moreGame"
    void Quit1();    // "quitGame"
    void YINSI();    // "yinsi"
    void GGG();      // "chaping"
};

}  // namespace host
