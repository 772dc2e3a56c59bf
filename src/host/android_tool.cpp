/*
 * Sends advert and page requests to the host activity by method name, and runs a stored callback
 * when the host reports completion. CallAdEvent files the callback under the enum's number and
 * sends that number out as text; the host's answer comes in through the operation table to
 * AdSuccessCallBack, which parses the text back into the same key. The remaining requests pass no
 * arguments and touch no callback.
 */
#include "host/android_tool.hpp"

#include <optional>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "host/call_android_util.hpp"
#include "host/decimal_text.hpp"
#include "host/host_errors.hpp"

namespace host {

engine::Ref<AndroidTool> AndroidTool::_single;

AndroidTool& AndroidTool::single(engine::World& world) {
    AndroidTool* cached = _single.Get();
    // The cached reference is shared by the whole process, so an instance that belongs to another
    // world counts as missing here, and the new one takes its place in the cache.
    if (cached == nullptr || cached->Object().IsDestroyed() || &cached->GetWorld() != &world) {
        engine::SceneObject& object = world.CreateObject(objName);
        cached = &object.AddComponent<AndroidTool>();
        world.MarkSurvivesSceneChange(object);
        _single = cached;
    }
    return *cached;
}

const engine::OperationTable& AndroidTool::Operations() const {
    static const auto table = engine::Operations<AndroidTool>()
                                  .Add("AdSuccessCallBack", &AndroidTool::AdSuccessCallBack)
                                  .Add("Ad2Func", &AndroidTool::Ad2Func)
                                  .Add("KeFu", &AndroidTool::KeFu)
                                  .Add("MoreGame", &AndroidTool::MoreGame)
                                  .Add("Hide", &AndroidTool::Hide)
                                  .Add("QuitGame", &AndroidTool::QuitGame)
                                  .Build();
    return table;
}

void AndroidTool::OnCreate() {
    // A creation deferred to the end of a scene build keeps what was registered meanwhile.
    for (const AndroidToolEnum value : kAndroidToolEnumValues) {
        // emplace leaves an existing key alone, where an assignment would wipe a callback that
        // CallAdEvent had already stored.
        actions.emplace(static_cast<std::int32_t>(value), AdCallBack());
    }
}

void AndroidTool::CallAdEvent(AndroidToolEnum type, AdCallBack callBack) {
    // The callback is stored before the request goes out, so an answer that arrives during the
    // host call already finds it. If the host call throws, the entry stays registered.
    actions[static_cast<std::int32_t>(type)] = std::move(callBack);
    Ad1Func(type);
}

void AndroidTool::RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack) {
    if (const auto entry = actions.find(static_cast<std::int32_t>(type)); entry != actions.end()) {
        entry->second -= callBack;
    }
}

void AndroidTool::AdSuccessCallBack(const std::string& iStr) {
    const std::optional<std::int32_t> value = ParseDecimalInt32(iStr);
    if (!value) {
        throw CallbackParseError("AdSuccessCallBack: \"" + iStr + "\" is not a decimal integer");
    }
    // With the two enum values as keys, "1" finds the DeLock1 entry, while "7" parses well but has
    // no entry and ends in CallbackLookupError.
    const auto entry = actions.find(*value);
    if (entry == actions.end()) {
        throw CallbackLookupError("AdSuccessCallBack: the callback table has no entry for " +
                                  std::to_string(*value));
    }
    // An entry that OnCreate made and nobody has filled is found but empty, so it gets an error of
    // its own, distinct from an unknown number.
    if (entry->second.Empty()) {
        throw EmptyCallbackError("此委托没有数据" + NameOf(static_cast<AndroidToolEnum>(*value)));
    }
    // A copy runs: the callback may register or remove callbacks meanwhile.
    const AdCallBack callBack = entry->second;
    callBack();
}

void AndroidTool::Ad1Func(AndroidToolEnum i) {
    GetWorld().GetLog().Info("视频广告" + NameOf(i));
    // DeLock1 travels as "1", the form that AdSuccessCallBack parses.
    CallHost(gameVideo1, {std::to_string(static_cast<std::int32_t>(i))});
}

void AndroidTool::Ad2Func() {
    GetWorld().GetLog().Info("插屏广告");
    CallHost(gameVideo2);
}

void AndroidTool::KeFu() {
    GetWorld().GetLog().Info("Kefu");
    CallHost("KeFu");
}

void AndroidTool::MoreGame() {
    GetWorld().GetLog().Info("MoreGame");
    CallHost("MoreGame");
}

void AndroidTool::Hide() {
    GetWorld().GetLog().Info("Hide");
    CallHost("Hide");
}

void AndroidTool::QuitGame() {
    GetWorld().GetLog().Info("QuitGame");
    CallHost("QuitGame");
}

void AndroidTool::CallHost(std::string_view method, const std::vector<std::string>& args) {
    CallHostMethod(GetWorld(), method, args);
}

}  // namespace host
