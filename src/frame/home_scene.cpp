/*
 * Drives the home screen's buttons and its opening routine. OnStart launches StartRoutine, which
 * blocks input and then starts the music, while the button handlers block input first and then
 * hand over to the painting screen, the grown-ups' check or the popup manager. They share
 * BlockFor, which works through the process-wide BlockClicks instance.
 */
#include "frame/home_scene.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "frame/block_clicks.hpp"
#include "frame/frame_host.hpp"
#include "frame/frame_sound.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/menu_manager.hpp"
#include "frame/picture_choice.hpp"

namespace frame {

namespace {

// Input is blocked at once and let through `seconds` after the latest press.
void BlockFor(float seconds) {
    // With no blocker present nothing is blocked and the callers carry on as usual.
    if (BlockClicks* blocker = BlockClicks::Instance.Get()) {
        blocker->SetBlockAll(true);
        blocker->SetBlockAllDelay(seconds, false);
    }
}

}  // namespace

void HomeScene::OnCreate() {
    ResetAdvertFlagsForHome();
    // One finger at a time here; the painting screen allows more again.
    GetWorld().GetInput().SetMultiTouchEnabled(false);
    Instance = this;
}

void HomeScene::OnStart() {
    // The qualified name is needed because HomeScene::StartRoutine hides the base method; the
    // inner call creates the routine and the base method runs it.
    Component::StartRoutine(StartRoutine());
}

engine::Routine HomeScene::StartRoutine() {
    BlockFor(1.0f);
    // The block lasts 1 second and the music starts at 0.5, so input stays blocked for about
    // another half second.
    co_await engine::WaitSeconds{0.5f};
    PlayMusic(GetWorld());
}

void HomeScene::btnPlayClick() {
    engine::World& world = GetWorld();
    PlayButtonClick(world);
    // Blocked before the screen change is requested, so a second tap does not ask for it again.
    BlockFor(2.0f);
    OpenPaintingScreen(world, PictureChoice::BlankPaper());
}

void HomeScene::ButtonShopClicked() {
    BlockFor(1.0f);
    // The grown-ups' corner holds the sound switches and the ways out: a grown-up opens it.
    ShowPopUpAfterGrownUpsCheck(GetWorld(), PopUpShop.Get());
}

void HomeScene::ButtonCloseShopClicked() {
    BlockFor(1.0f);
    // Closing goes straight to the manager, with no check, since only opening needs a grown-up.
    if (MenuManager* manager = menuManager.Get()) {
        manager->ClosePopUpMenu(PopUpShop.Get());
    } else {
        GetWorld().GetLog().Warning("HomeScene: no popup manager set for the shop");
    }
}

void HomeScene::ExitGame() {
    GetWorld().RequestQuit();
}

const engine::FieldTable& HomeScene::Fields() const {
    static const auto table = engine::Fields<HomeScene>()
                                  .Add("menuManager", &HomeScene::menuManager)
                                  .Add("PopUpShop", &HomeScene::PopUpShop)
                                  .Build();
    return table;
}

const engine::OperationTable& HomeScene::Operations() const {
    static const auto table = engine::Operations<HomeScene>()
                                  .Add("StartRoutine", &HomeScene::StartRoutine)
                                  .Add("btnPlayClick", &HomeScene::btnPlayClick)
                                  .Add("ButtonShopClicked", &HomeScene::ButtonShopClicked)
                                  .Add("ButtonCloseShopClicked", &HomeScene::ButtonCloseShopClicked)
                                  .Add("ExitGame", &HomeScene::ExitGame)
                                  .Build();
    return table;
}

}  // namespace frame
