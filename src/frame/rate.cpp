/*
 * Turns a tap in the rate prompt into a stored answer and a closed popup. RateClicked stores the
 * answer and starts ActivateStars, which lights the stars, asks for the store page and closes the
 * popup over about a second; NoThanks stores and closes at once. Both close through the
 * MenuManager on "Canvas", which handles the sound and the back-button entry.
 */
#include "frame/rate.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/menu_manager.hpp"
#include "frame/scene_lookup.hpp"
#include "host/game_links.hpp"

namespace frame {

namespace {

constexpr std::int32_t kStarCount = 5;

// Stars count from 1, and the index appears twice: 3 ends in "StarBG3/Star3".
std::string StarPath(std::int32_t index) {
    const std::string i = std::to_string(index);
    return "PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + i + "/Star" + i;
}

}  // namespace

void Rate::OnStart() {
    // The scene may name another store page; by default it is this build's own.
    rateURL = rateUrlAndroid.empty() ? host::StorePageLink() : rateUrlAndroid;
}

// Sets the process-wide value as well as the stored one, so the answer holds for this run even
// when saving fails.
void Rate::StoreAlreadyRated() {
    alreadyRated = 1;
    engine::SettingsStore& settings = GetWorld().Settings();
    settings.SetInt("alreadyRated", 1);
    if (!settings.Save()) {
        GetWorld().GetLog().Warning("Settings could not be saved");
    }
}

void Rate::RateClicked(std::int32_t number) {
    // The popup stays up while the stars are lit, so further taps are dropped here; otherwise each
    // would start another routine and ask for the link again.
    if (rateClicked) {
        return;
    }
    StoreAlreadyRated();
    rateClicked = true;
    StartRoutine(ActivateStars(number));
}

engine::Routine Rate::ActivateStars(std::int32_t number) {
    engine::World& world = GetWorld();
    // A number outside 1 to 5 lights nothing and leaves the popup open, but still counts as an
    // answer.
    if (number >= 1 && number <= kStarCount) {
        for (std::int32_t i = 1; i <= number; ++i) {
            engine::SceneObject* star = FindByPath(world, StarPath(i));
            if (star == nullptr) {
                world.GetLog().Warning("Rate: no star at '" + StarPath(i) + "'");
                continue;
            }
            star->SetActive(true);
            // The star's object and its image can each be switched off, so both are turned on.
            if (auto* image = star->GetComponent<engine::Image>()) {
                image->SetEnabled(true);
            }
        }
        // The store page leaves the game: it waits for a grown-up; the prompt goes on as usual.
        OpenLinkAfterGrownUpsCheck(world, rateURL);
        // Nothing here waits for the grown-ups' check: the popup closes half a second later
        // whether or not it has been answered.
        co_await engine::WaitSeconds{0.5f};
        HideRateMenu(FindNamed(world, "PopUpRate"));
        co_await engine::WaitSeconds{0.5f};
        co_await engine::WaitNextFrame{};
    } else {
        co_await engine::WaitNextFrame{};
    }
    // RateClicked has stored this already; it matters when ActivateStars is run directly as an
    // operation.
    StoreAlreadyRated();
}

// Plays the animation only; unlike MenuManager::ShowPopUpMenu it adds no back-button entry and
// leaves `activeMenu` alone.
void Rate::ShowRateMenu() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->Play("Open");
    }
}

// A null menu is passed on, and ClosePopUpMenu answers it with a warning.
void Rate::HideRateMenu(engine::SceneObject* menu) {
    if (MenuManager* manager = FindMenuManager(GetWorld())) {
        manager->ClosePopUpMenu(menu);
    } else {
        GetWorld().GetLog().Warning("Rate: no popup manager on 'Canvas'");
    }
}

void Rate::NoThanks() {
    StoreAlreadyRated();
    HideRateMenu(FindNamed(GetWorld(), "PopUpRate"));
}

const engine::FieldTable& Rate::Fields() const {
    static const auto table = engine::Fields<Rate>()
                                  .Add("rateUrlAndroid", &Rate::rateUrlAndroid)
                                  .Add("rateUrlIOS", &Rate::rateUrlIOS)
                                  .Add("rateUrlWinPhone", &Rate::rateUrlWinPhone)
                                  .Add("rateUrlWinStore", &Rate::rateUrlWinStore)
                                  .Add("rateUrlMAC", &Rate::rateUrlMAC)
                                  .Add("rateURL", &Rate::rateURL)
                                  .Add("rateClicked", &Rate::rateClicked)
                                  .Build();
    return table;
}

const engine::OperationTable& Rate::Operations() const {
    static const auto table = engine::Operations<Rate>()
                                  .Add("RateClicked", &Rate::RateClicked)
                                  .Add("ActivateStars", &Rate::ActivateStars)
                                  .Add("ShowRateMenu", &Rate::ShowRateMenu)
                                  .Add("HideRateMenu", &Rate::HideRateMenu)
                                  .Add("NoThanks", &Rate::NoThanks)
                                  .Build();
    return table;
}

}  // namespace frame
