#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "host/ad_call_back.hpp"
#include "host/android_tool_enum.hpp"

namespace engine {
class World;
}

namespace host {

// Requests video and interstitial adverts and other pages of the host activity, and routes the
// host's advert-completion message ("AdSuccessCallBack" to the object "AndroidObj") to the
// callback registered for the unlocked item. It creates itself, with its object, on first use:
//
//   host::AndroidTool::single(world).CallAdEvent(host::AndroidToolEnum::DeLock1, [&] { Unlock();
//   });
//
// Every host call throws HostCallError when the host lacks the method or is absent; the
// completion message throws when it names no registered callback. Nothing is retried.
class AndroidTool : public engine::Component {
  public:
    static inline const std::string objName = "AndroidObj";
    static inline const std::string gameVideo1 = "GameVideo1";  // video advert, reported back
    static inline const std::string gameVideo2 = "ChaPing";     // interstitial advert

    // The one instance of this world, created with its object (kept across scenes) when there is
    // none or its object was destroyed.
    static AndroidTool& single(engine::World& world);

    // One entry per AndroidToolEnum value; an entry may be empty.
    std::map<std::int32_t, AdCallBack> actions;

    const engine::OperationTable& Operations() const override;

    // Gives every AndroidToolEnum value an empty entry.
    void OnCreate() override;

    // Registers `callBack` for `type` in place of what the entry held, then requests the video.
    void CallAdEvent(AndroidToolEnum type, AdCallBack callBack);
    // Takes the last occurrence of `callBack` out of the entry of `type`.
    void RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack);

    // The host's completion message: `iStr` is the decimal value of an AndroidToolEnum. Runs the
    // entry's callback, which stays registered. Throws CallbackParseError, CallbackLookupError or
    // EmptyCallbackError, and then nothing runs.
    void AdSuccessCallBack(const std::string& iStr);

    void Ad1Func(AndroidToolEnum i);
    void Ad2Func();
    void KeFu();
    void MoreGame();
    void Hide();
    void QuitGame();

  private:
    void CallHost(std::string_view method, const std::vector<std::string>& args = {});

    static engine::Ref<AndroidTool> _single;
};

}  // namespace host
