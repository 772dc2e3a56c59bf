#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/process_values.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class SceneObject;
}

namespace frame {

// The rate prompt ("PopUpRate"): five star buttons and a "no thanks" button. A star lights itself
// and the stars before it, then the store page opens (once a grown-up has passed the check) and
// the popup closes; either answer stores "alreadyRated" = 1, so the prompt never comes back.
// Star i is the image at
// "PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG<i>/Star<i>".
class Rate : public engine::Component {
  public:
    // Process-wide, filled by the popup manager's first home visit from the stored counters.
    static inline std::int32_t& alreadyRated = engine::ProcessValues::Shared().frame.alreadyRated;
    static inline std::int32_t& appStartedNumber =
        engine::ProcessValues::Shared().frame.appStartedNumber;

    std::string rateUrlAndroid;
    std::string rateUrlIOS;
    std::string rateUrlWinPhone;
    std::string rateUrlWinStore;
    std::string rateUrlMAC;
    std::string rateURL;
    bool rateClicked = false;

    void OnStart() override;

    void RateClicked(std::int32_t number);
    engine::Routine ActivateStars(std::int32_t number);
    void ShowRateMenu();
    void HideRateMenu(engine::SceneObject* menu);
    void NoThanks();

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

  private:
    void StoreAlreadyRated();
};

}  // namespace frame
