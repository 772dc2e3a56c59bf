#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class SceneObject;
}

namespace frame {

class MenuManager;

// The home screen's controller, on the main camera's object (the back button sends "ExitGame"
// there): the play button, the grown-ups' corner (the shop popup) and the end of the game. Every
// visit blocks input for a second and starts the music half a second in.
class HomeScene : public engine::Component {
  public:
    // The home screen created last, process-wide.
    static inline engine::Ref<HomeScene> Instance;

    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::SceneObject> PopUpShop;

    void OnCreate() override;
    void OnStart() override;
    engine::Routine StartRoutine();

    void btnPlayClick();
    void ButtonShopClicked();
    void ButtonCloseShopClicked();
    void ExitGame();

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;
};

}  // namespace frame
