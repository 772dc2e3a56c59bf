#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/process_values.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class CanvasGroup;
class SceneObject;
class Text;
}  // namespace engine

namespace frame {

// The popup manager of a screen, on its "Canvas": shows and closes popups (their `Menu` animates
// them) with their sounds and back-button entries, fills the message popup, loads scenes by name,
// and on the first home-screen visit of the run decides whether to ask for a rating.
//
// Popups of the scene: "PopUps/<name>" below the canvas. The message popup's texts are at
// "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader" and
// "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage".
class MenuManager : public engine::Component {
  public:
    // Process-wide: the popup shown last (emptied when it closes and at every start), whether the
    // first home visit is still to come, and whether a popup was shown since the last close.
    static inline std::string& activeMenu = engine::ProcessValues::Shared().frame.activeMenu;
    static inline bool& bFirstLoadMainScene =
        engine::ProcessValues::Shared().frame.bFirstLoadMainScene;
    static inline bool& bPopUpVisible = engine::ProcessValues::Shared().frame.bPopUpVisible;

    std::vector<engine::Ref<engine::SceneObject>> disabledObjects;
    engine::Ref<engine::SceneObject> ratePopUp;
    engine::Ref<engine::CanvasGroup> BlockAll;
    // Set by the home screen's scene: this screen has the rate prompt ("PopUps/PopUpRate") and
    // considers it on the first visit of the run.
    bool asksForRating = false;

    void OnStart() override;
    engine::Routine DelayStartMainScene();

    void ShowPopUpMenu(engine::SceneObject* menu);
    void ClosePopUpMenu(engine::SceneObject* menu);
    // The back button's way to close a popup by its object name; an unknown name does nothing.
    void ClosePopUpMenuEsc(std::string menuName);
    // Closes the popup a frame later, without sound, `activeMenu` or the back-button stack.
    engine::Routine HidePopUp(engine::Ref<engine::SceneObject> menu);

    void LoadScene(std::string levelName);
    void LoadSceneAsync(std::string levelName);

    void ShowMessage(std::string message);
    void ShowPopUpMessage(std::string messageTitleText, std::string messageText);
    void ShowPopUpMessageTitleText(std::string messageTitleText);
    void ShowPopUpMessageCustomMessageText(std::string messageText);
    void ShowPopUpDialog(std::string dialogTitleText, std::string dialogMessageText);
    void ShowPopUpDialogTitleText(std::string dialogTitleText);
    void ShowPopUpDialogCustomMessageText(std::string dialogMessageText);

    void btnClicked_PlaySound();
    // Opens the ads facade's privacy page, once a grown-up has passed the check.
    void OpenPrivacyPolicyLink();

    void EnableObject(engine::SceneObject* object);
    void DisableObject(engine::SceneObject* object);

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

  private:
    engine::SceneObject* MessagePopUp() const;
    engine::Text* MessageText(const char* path) const;
};

// The popup manager of the current screen: the MenuManager on the object "Canvas", or null.
MenuManager* FindMenuManager(const engine::World& world);

}  // namespace frame
