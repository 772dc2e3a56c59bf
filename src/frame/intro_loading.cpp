/*
 * Loads the scene "Splash" when its one operation is called by name, as an animation event can do;
 * a failed load is logged and not tried again.
 */
#include "frame/intro_loading.hpp"

#include "engine/core/world.hpp"

namespace frame {

void IntroLoading::LoadSpashScreen() {
    if (const auto status = GetWorld().LoadScene("Splash"); !status) {
        GetWorld().GetLog().Error("Can't load scene: " + status.error);
    }
}

const engine::OperationTable& IntroLoading::Operations() const {
    static const auto table = engine::Operations<IntroLoading>()
                                  .Add("LoadSpashScreen", &IntroLoading::LoadSpashScreen)
                                  .Build();
    return table;
}

}  // namespace frame
