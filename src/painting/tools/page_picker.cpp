/*
 * Shows and hides a popup through the MenuManager on the "Canvas" object and turns a choice of
 * page into a new picture. Choose closes the popup first, then takes one of two ways: a ToolTray
 * in the world starts the page directly, otherwise the page is left in ToolTray::pendingPage and
 * the painting screen is opened. The field and operation tables expose the popup and the three
 * actions by name.
 */
#include "painting/tools/page_picker.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "frame/home_scene.hpp"
#include "frame/menu_manager.hpp"
#include "painting/tools/tool_tray.hpp"
#include "sound/sound_manager.hpp"

namespace painting::tools {

namespace {

frame::MenuManager* Menus(engine::World& world) {
    engine::SceneObject* canvas = world.FindObject("Canvas");
    return canvas != nullptr ? canvas->GetComponent<frame::MenuManager>() : nullptr;
}

}  // namespace

void PagePicker::Show() {
    engine::World& world = GetWorld();
    frame::MenuManager* menus = Menus(world);
    if (popup.Get() == nullptr || menus == nullptr) {
        world.GetLog().Warning("PagePicker: no popup or popup manager; nothing shown");
        return;
    }
    menus->ShowPopUpMenu(popup.Get());
}

void PagePicker::Close() {
    engine::World& world = GetWorld();
    frame::MenuManager* menus = Menus(world);
    // Choose calls this whether or not the popup is open, so an inactive popup, an unset one or a
    // missing manager is passed over silently.
    if (popup.Get() != nullptr && menus != nullptr && popup.Get()->ActiveSelf()) {
        menus->ClosePopUpMenu(popup.Get());
    }
}

void PagePicker::Choose(const std::string& page) {
    engine::World& world = GetWorld();
    Close();
    if (ToolTray* tray = world.FindComponent<ToolTray>()) {
        if (sound::SoundManager* sounds = sound::SoundManager::Instance(world)) {
            sounds->Play_ButtonClick();
        }
        tray->StartOnPage(page);
        return;
    }
    // Set before either way of changing screens below, so the choice is already in place when the
    // painting screen starts.
    ToolTray::pendingPage = page;
    if (frame::HomeScene* home = world.FindComponent<frame::HomeScene>()) {
        home->btnPlayClick();  // the play button's way to the painting screen
    } else if (const auto status = world.LoadScene("PaintingScene"); !status) {
        world.GetLog().Error("PagePicker: can't load the painting screen: " + status.error);
    }
}

const engine::FieldTable& PagePicker::Fields() const {
    static const auto table = engine::Fields<PagePicker>().Add("popup", &PagePicker::popup).Build();
    return table;
}

const engine::OperationTable& PagePicker::Operations() const {
    static const auto table = engine::Operations<PagePicker>()
                                  .Add("Show", &PagePicker::Show)
                                  .Add("Close", &PagePicker::Close)
                                  .Add("Choose", &PagePicker::Choose)
                                  .Build();
    return table;
}

}  // namespace painting::tools
