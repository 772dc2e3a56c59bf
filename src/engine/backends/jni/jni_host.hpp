#pragma once

#include <jni.h>

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/host/host_bridge.hpp"
#include "engine/host/host_message_queue.hpp"

namespace engine {

// Where the game finds the host on the Java side.
struct JniHostClasses {
    // The player class (slashes, as JNI names classes) and its static field that holds the
    // host's current activity.
    std::string playerClass = "org/fingerpaint/FingerpaintPlayer";
    std::string activityField = "currentActivity";
    std::string activityFieldSignature = "Ljava/lang/Object;";
};

// The host reached through JNI: each call finds the player class, reads the current activity from
// it and calls the activity's public method of that name whose parameters are as many Strings as
// there are arguments and whose result is void; every reference it obtains is released before it
// returns, also when a step fails. A missing method, a missing activity or a Java exception is
// the failed result, with the exception's text. The host's messages
// (FingerpaintPlayer.SendMessage, from any Java thread) go into `messages` while this host lives.
//
// Calls come from the game's main thread; the first call attaches that thread to the VM if it is
// not attached yet (an Android game thread already is).
class JniHost final : public HostBridge {
  public:
    // Null with `error` set when the player class or its members are missing.
    static std::unique_ptr<JniHost> Create(JavaVM& vm, HostMessageQueue& messages,
                                           std::string& error, JniHostClasses classes = {});
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    HostCallResult Call(std::string_view method, std::span<const std::string> arguments) override;

    // Local references this host holds right now; 0 between calls.
    int LiveLocalReferences() const { return liveLocalReferences_.load(); }

    JniHost(JavaVM& vm, HostMessageQueue& messages, JniHostClasses classes);

  private:
    JNIEnv* Env();
    // Tells the player class where messages go (the queue, or none).
    bool Attach(JNIEnv* env, HostMessageQueue* queue, std::string& error);

    JavaVM& vm_;
    HostMessageQueue& messages_;
    JniHostClasses classes_;
    std::atomic<int> liveLocalReferences_{0};
    bool attached_ = false;
};

// Text between the game (UTF-8) and Java (UTF-16); invalid UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace engine
