/*
 * Calls methods on a Java activity through JniHost in a real VM and compares what the Java side
 * recorded. SampleActivity puts the activity into the static field where the host looks for it,
 * and the fixture then creates the host and gives it to the world. Messages go the other way
 * through the world's queue, which a Java thread may fill but which is emptied in a frame on the
 * main thread. Many tests also check that no local reference or pending exception stays behind,
 * since this native code does not return to Java, which would release them.
 */
#include "engine/backends/jni/jni_host.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "host/android_tool.hpp"
#include "java_vm.hpp"
#include "support/world_fixture.hpp"

namespace {

using fp::test::TestEnv;
using fp::test::TestVm;

// Puts a new SampleHostActivity into FingerpaintPlayer.currentActivity and reads its records.
class SampleActivity {
  public:
    SampleActivity() : env_(TestEnv()) {
        jclass type = env_.FindClass("org/fingerpaint/host/SampleHostActivity");
        EXPECT_NE(type, nullptr);
        jobject created = env_.NewObject(type, env_.GetMethodID(type, "<init>", "()V"));
        EXPECT_FALSE(env_.ExceptionCheck());
        // A local reference would have to stay in this frame, so the object is kept by a global
        // one, which lasts until the destructor deletes it.
        activity_ = env_.NewGlobalRef(created);
        takeCalls_ = env_.GetMethodID(type, "takeCalls", "()[Ljava/lang/String;");
        reachable_ = env_.GetMethodID(type, "reachableArguments", "()I");
        env_.DeleteLocalRef(created);
        env_.DeleteLocalRef(type);
        SetCurrent(activity_);
    }
    // Clears the static field first, so that the next test does not find this activity there.
    ~SampleActivity() {
        SetCurrent(nullptr);
        env_.DeleteGlobalRef(activity_);
    }
    // Static, so a test can take the current activity away while its SampleActivity object still
    // exists.
    static void SetCurrent(jobject activity) {
        JNIEnv& env = TestEnv();
        jclass player = env.FindClass("org/fingerpaint/FingerpaintPlayer");
        env.SetStaticObjectField(
            player, env.GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;"),
            activity);
        EXPECT_FALSE(env.ExceptionCheck());
        env.DeleteLocalRef(player);
    }

    std::vector<std::string> TakeCalls() {
        auto array = static_cast<jobjectArray>(env_.CallObjectMethod(activity_, takeCalls_));
        EXPECT_FALSE(env_.ExceptionCheck());
        std::vector<std::string> calls;
        for (jsize i = 0; i < env_.GetArrayLength(array); ++i) {
            auto text = static_cast<jstring>(env_.GetObjectArrayElement(array, i));
            EXPECT_FALSE(env_.ExceptionCheck());
            // The characters are in Java's modified UTF-8 and belong to the VM until released, so
            // they are copied into the vector first.
            const char* utf = env_.GetStringUTFChars(text, nullptr);
            calls.emplace_back(utf);
            env_.ReleaseStringUTFChars(text, utf);
            // Released on every turn, because otherwise one reference per recorded call would pile
            // up in this frame.
            env_.DeleteLocalRef(text);
        }
        env_.DeleteLocalRef(array);
        return calls;
    }
    int ReachableArguments() {
        const int reachable = env_.CallIntMethod(activity_, reachable_);
        EXPECT_FALSE(env_.ExceptionCheck());
        return reachable;
    }

  private:
    JNIEnv& env_;
    jobject activity_ = nullptr;
    jmethodID takeCalls_ = nullptr;
    jmethodID reachable_ = nullptr;
};

class JniHostTest : public fp::test::WorldTest {
  protected:
    void SetUp() override {
        std::string error;
        auto created = engine::JniHost::Create(TestVm(), world.HostMessages(), error);
        ASSERT_NE(created, nullptr) << error;
        // Only borrowed: the world owns the host from the next line on, and this pointer is dead
        // once the world gets another host or none.
        jni = created.get();
        world.SetHost(std::move(created));
    }
    engine::HostCallResult Call(std::string_view method, std::vector<std::string> args = {}) {
        return jni->Call(method, args);
    }

    // Built before SetUp runs, so an activity is current by the time the host is created.
    SampleActivity activity;
    engine::JniHost* jni = nullptr;
};

TEST_F(JniHostTest, CallsReachTheActivityByNameWithTheirArgumentsAsJavaStrings) {
    // The two spellings differ only in case and must reach two different Java methods.
    ASSERT_TRUE(Call("chaping"));
    ASSERT_TRUE(Call("ChaPing"));
    ASSERT_TRUE(Call("GameVideo1", {"1"}));
    // Text beyond ASCII, a NUL and a character outside the basic plane keep their Java lengths.
    const engine::HostCallResult echo = Call("echo", {"héllo", std::string("a\0b", 3) + "😀"});
    ASSERT_TRUE(echo) << echo.error;
    const auto calls = activity.TakeCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "chaping()");
    EXPECT_EQ(calls[1], "ChaPing()");
    EXPECT_EQ(calls[2], "GameVideo1(1)");
    // GetStringUTFChars writes NUL as C0 80; the lengths are in UTF-16 units.
    EXPECT_EQ(calls[3], std::string("echo(héllo, a\xC0\x80") + "b\xED\xA0\xBD\xED\xB8\x80) 5 5");
    EXPECT_EQ(jni->LiveLocalReferences(), 0);
}

TEST_F(JniHostTest, AMissingMethodOrAFailingOneIsTheJavaErrorAndNextCallsStillWork) {
    struct Case {
        std::string method;
        std::vector<std::string> args;
        const char* errorPart;
    };
    // A method is looked up by its name and a signature with one String for each argument.
    // GameVideo1 without arguments therefore asks for ()V and fails, although the same name works
    // with one text. The name with a NUL at its end is 8 characters long; passed on as a C string
    // it would shrink to "chaping" and reach a real method.
    const Case cases[] = {
        {"moregame", {}, "java.lang.NoSuchMethodError"},
        {"MOREGAME", {}, "MOREGAME"},
        {"GameVideo1", {}, "GameVideo1()V"},  // the advert takes one text
        {"chaping", {"1"}, "chaping(Ljava/lang/String;)V"},
        {"refuse", {}, "java.lang.IllegalStateException: host refused"},
        // Names that are no Java method's: refused before the VM sees them.
        {"", {}, "Not a host method name"},
        {"<init>", {}, "Not a host method name"},
        {std::string("chaping\0", 8), {}, "Not a host method name"},
        {"chaping()V", {}, "Not a host method name"},
        {"1chaping", {}, "Not a host method name"},
    };
    for (const Case& c : cases) {
        const engine::HostCallResult result = Call(c.method, c.args);
        EXPECT_FALSE(result) << c.method;
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
        // Most JNI functions must not be called while an exception is pending, so one left here
        // would spoil the calls that follow.
        EXPECT_FALSE(TestEnv().ExceptionCheck()) << "the exception is cleared";
        EXPECT_EQ(jni->LiveLocalReferences(), 0) << c.method;
        EXPECT_TRUE(Call("moreGame")) << "after " << c.method;
    }
    // Each case makes one moreGame call after its failure, so the record must hold exactly as many
    // entries as there are cases.
    EXPECT_EQ(activity.TakeCalls(), std::vector<std::string>(std::size(cases), "moreGame()"))
        << "only the good calls arrived";
}

TEST_F(JniHostTest, WithoutACurrentActivityEveryCallFails) {
    // The host is already created at this point, so the check shows that the activity is looked up
    // at the time of the call.
    SampleActivity::SetCurrent(nullptr);
    const auto result = Call("yinsi");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("No host activity"), std::string::npos) << result.error;
    EXPECT_EQ(jni->LiveLocalReferences(), 0);
}

TEST_F(JniHostTest, TenThousandCallsLeaveNoReferenceBehind) {
    constexpr int kCalls = 10000;
    for (int i = 0; i < kCalls; ++i) {
        ASSERT_TRUE(Call("keep", {"argument " + std::to_string(i)}));
        // The failing call is part of the loop because the path through the Java exception creates
        // references of its own, which must be released as well.
        ASSERT_FALSE(Call("nothing", {"x"}));
    }
    EXPECT_EQ(jni->LiveLocalReferences(), 0);
    // This thread never leaves its native frame, so a leaked local reference would keep its
    // string alive through a full collection.
    EXPECT_EQ(activity.ReachableArguments(), 0);
}

TEST_F(JniHostTest, TheAdvertsCompletionComesBackFromAJavaThreadToTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    // The callback notes its thread, so the test can tell a call from the frame loop from one made
    // directly on the Java thread.
    host::AndroidTool::single(world).CallAdEvent(host::AndroidToolEnum::DeLock1, [&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    // The call to Java is made at once, before any frame has run; only the answer has to wait for
    // one.
    EXPECT_EQ(activity.TakeCalls(), std::vector<std::string>{"GameVideo1(1)"});
    // The advert thread posts at its own pace; the callback runs only in a frame.
    for (int frame = 0; frame < 10000 && runs == 0; ++frame) {
        runner.Step();
        if (runs == 0) {
            // Gives the Java thread time to post. With at most 10000 turns the test waits ten
            // seconds or a little more and then fails instead of hanging.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(JniHostTest, OnceTheHostIsGoneTheJavaSideDeliversNothing) {
    // Destroys the host, so `jni` must not be used from here on. The Java class stays loaded and
    // can still be called.
    world.SetHost(nullptr);
    JNIEnv& env = TestEnv();
    jclass player = env.FindClass("org/fingerpaint/FingerpaintPlayer");
    const jmethodID send = env.GetStaticMethodID(
        player, "SendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z");
    jstring text = env.NewStringUTF("1");
    // False tells the Java caller that its message was not taken, and no exception may be thrown
    // for it.
    EXPECT_FALSE(env.CallStaticBooleanMethod(player, send, text, text, text));
    EXPECT_FALSE(env.ExceptionCheck());
    env.DeleteLocalRef(text);
    env.DeleteLocalRef(player);
    // The queue belongs to the world and outlives the host, so it can still be checked for a
    // message that slipped in.
    EXPECT_TRUE(world.HostMessages().TakeAll().empty());
}

TEST(JniHostCreate, AMissingPlayerClassIsAClearError) {
    engine::HostMessageQueue queue;
    std::string error;
    engine::JniHostClasses classes;
    classes.playerClass = "org/fingerpaint/Missing";
    // No activity or world is needed, since the missing class already stops the creation.
    EXPECT_EQ(engine::JniHost::Create(TestVm(), queue, error, classes), nullptr);
    EXPECT_NE(error.find("org/fingerpaint/Missing"), std::string::npos) << error;
    // A failed class lookup leaves a Java exception pending, which Create has to clear after
    // putting it into words.
    EXPECT_FALSE(TestEnv().ExceptionCheck());
}

TEST(JniText, Utf8AndUtf16RoundTripAndBadBytesBecomeReplacementCharacters) {
    // The characters take 1, 2, 3 and 4 bytes in UTF-8, and the last one becomes a surrogate pair
    // in UTF-16.
    const std::string text = "aé€😀";
    EXPECT_EQ(engine::Utf8ToUtf16(text), u"aé€😀");
    EXPECT_EQ(engine::Utf16ToUtf8(engine::Utf8ToUtf16(text)), text);
    // The literal is split because b is a hex digit and would otherwise become part of the \xFF
    // escape.
    EXPECT_EQ(engine::Utf8ToUtf16("a\xFF"
                                  "b"),
              u"a\uFFFDb");
    // Each bad byte gives its own replacement character, so two bytes of a three-byte sequence
    // make two.
    EXPECT_EQ(engine::Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(engine::Utf8ToUtf16("\xC0\x80"), u"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(engine::Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
    // A high surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8, and the x
    // after it must not be swallowed.
    EXPECT_EQ(engine::Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

}  // namespace
