/*
 * Checks both directions of the bridge between the game and its host. Outgoing calls reach a
 * recording host by method name with text arguments; incoming completion messages carry a number
 * as text, which selects the stored callback to run. A callback has to be registered before its
 * message arrives, otherwise the message fails with an error type that tells why. Tests deliver
 * messages by calling the tool directly or by posting them to the world's queue, which is emptied
 * on a step.
 */
#include "host/android_tool.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "host/host_errors.hpp"
#include "host_fixture.hpp"

namespace {

using host::AndroidTool;
using host::AndroidToolEnum;
using host::RecordingHost;

class AndroidToolTest : public fp::test::RecordingHostTest {
  protected:
    // Asks the world each time instead of keeping a reference, so a tool that was destroyed is
    // replaced by a new one on the next call.
    AndroidTool& tool() { return AndroidTool::single(world); }

    // The message of what `call` throws as E; fails when it throws nothing or something else.
    template <class E, class Call>
    std::string ErrorOf(Call call) {
        try {
            call();
        } catch (const E& e) {
            // The text is copied into the returned string before the exception object goes away.
            // An exception of another type passes through, and GoogleTest reports it as a failure.
            return e.what();
        }
        ADD_FAILURE() << "nothing of the expected type was thrown";
        return {};
    }
};

TEST_F(AndroidToolTest, SingleMakesOneSurvivingObjectNamedAndroidObjWithAnEntryPerValue) {
    AndroidTool& first = tool();
    EXPECT_EQ(&tool(), &first);
    EXPECT_EQ(first.Object().Name(), "AndroidObj");
    EXPECT_EQ(world.FindObject("AndroidObj"), &first.Object());
    // The keys are the enum values, 0 for None and 1 for DeLock1, and both entries exist from the
    // start with empty callbacks.
    ASSERT_EQ(first.actions.size(), 2u);
    EXPECT_TRUE(first.actions.at(0).Empty());
    EXPECT_TRUE(first.actions.at(1).Empty());

    // The new scene creates nothing, so the tool found after loading can only be the surviving
    // one.
    world.RegisterScene("Next", [](engine::World&) {});
    ASSERT_TRUE(world.LoadScene("Next"));
    EXPECT_EQ(&tool(), &first);

    world.Destroy(first.Object());
    runner.Step();
    AndroidTool& second = tool();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.Object().Name(), "AndroidObj");
}

TEST_F(AndroidToolTest, ARegistrationMadeWhileASceneIsBuiltSurvivesTheDeferredCreation) {
    int runs = 0;
    world.RegisterScene("Shop", [&runs](engine::World& w) {
        // The callback is stored before the tool's own creation step has run, and that step must
        // not replace it with an empty entry.
        AndroidTool::single(w).CallAdEvent(AndroidToolEnum::DeLock1, [&runs] { ++runs; });
    });
    ASSERT_TRUE(world.LoadScene("Shop"));
    ASSERT_TRUE(tool().IsCreated());
    tool().AdSuccessCallBack("1");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(tool().actions.at(0).Empty());
}

TEST_F(AndroidToolTest, CallAdEventRegistersAndRequestsTheVideoWithTheDecimalValue) {
    int runs = 0;
    tool().CallAdEvent(AndroidToolEnum::DeLock1, [&] { ++runs; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "视频广告DeLock1"));
    ASSERT_EQ(host->calls.size(), 1u);
    // The host receives the enum's number as text, "1", while the log line carries its name.
    EXPECT_EQ(host->calls[0], (RecordingHost::HostCall{"GameVideo1", {"1"}}));
    EXPECT_EQ(runs, 0);

    tool().AdSuccessCallBack("1");
    // Surrounding spaces and a plus sign are accepted, so " +1 " selects the same entry as "1".
    tool().AdSuccessCallBack(" +1 ");
    EXPECT_EQ(runs, 2) << "the entry keeps its callback";
}

TEST_F(AndroidToolTest, HostCallsUseTheirExactNamesAndLogLines) {
    struct Case {
        void (AndroidTool::*call)();
        const char* method;
        const char* logLine;
    };
    const Case cases[] = {
        {&AndroidTool::Ad2Func, "ChaPing", "插屏广告"},   {&AndroidTool::KeFu, "KeFu", "Kefu"},
        {&AndroidTool::MoreGame, "MoreGame", "MoreGame"}, {&AndroidTool::Hide, "Hide", "Hide"},
        {&AndroidTool::QuitGame, "QuitGame", "QuitGame"},
    };
    for (const Case& c : cases) {
        // Calls and log are emptied for each case, so the counts of one below belong to this call
        // alone.
        host->calls.clear();
        log.Clear();
        (tool().*c.call)();
        ASSERT_EQ(host->calls.size(), 1u) << c.method;
        EXPECT_EQ(host->calls[0], (RecordingHost::HostCall{c.method, {}}));
        ASSERT_EQ(log.Entries().size(), 1u) << c.method;
        EXPECT_EQ(log.Entries()[0], (engine::LogEntry{engine::LogLevel::Info, c.logLine}));
    }
    // None is sent like any other value, as "0".
    tool().Ad1Func(AndroidToolEnum::None);
    EXPECT_EQ(host->calls.back(), (RecordingHost::HostCall{"GameVideo1", {"0"}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "视频广告None"));
}

TEST_F(AndroidToolTest, AHostWithoutTheMethodFailsTheCallerAfterTheLogLine) {
    // Names are case-sensitive: this host has the lower-case relatives only.
    UseHostWithMethods({"moreGame", "quitGame", "chaping", "kefu"});
    // The log line is written before the host is called, which is why it is present even though
    // the call throws.
    const std::string error = ErrorOf<host::HostCallError>([&] { tool().MoreGame(); });
    EXPECT_NE(error.find("MoreGame"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "MoreGame"));
    // The returned text is not needed here: ErrorOf itself records a failure when nothing is
    // thrown.
    ErrorOf<host::HostCallError>([&] { tool().QuitGame(); });
    ErrorOf<host::HostCallError>([&] { tool().Ad2Func(); });
    ErrorOf<host::HostCallError>([&] { tool().KeFu(); });

    // The callback is registered even though the request failed.
    int runs = 0;
    // Registration comes before the request, so when the request throws, the callback is already
    // stored and a later message can run it.
    ErrorOf<host::HostCallError>(
        [&] { tool().CallAdEvent(AndroidToolEnum::DeLock1, [&] { ++runs; }); });
    tool().AdSuccessCallBack("1");
    EXPECT_EQ(runs, 1);
}

TEST_F(AndroidToolTest, WithoutAHostEveryCallFails) {
    // A missing host is an error that names the method, not a call that is quietly skipped.
    world.SetHost(nullptr);
    const std::string error = ErrorOf<host::HostCallError>([&] { tool().Hide(); });
    EXPECT_NE(error.find("Hide"), std::string::npos) << error;
}

TEST_F(AndroidToolTest, CompletionMessagesThatNameNoCallbackFailWithTheirReason) {
    // Three failures are kept apart. "0" and "1" find an entry whose callback is empty, "7" and
    // "-1" are numbers without an entry, and the texts in the loop are not accepted as numbers at
    // all.
    EXPECT_EQ(ErrorOf<host::EmptyCallbackError>([&] { tool().AdSuccessCallBack("0"); }),
              "此委托没有数据None");
    EXPECT_EQ(ErrorOf<host::EmptyCallbackError>([&] { tool().AdSuccessCallBack("1"); }),
              "此委托没有数据DeLock1");
    EXPECT_NE(ErrorOf<host::CallbackLookupError>([&] { tool().AdSuccessCallBack("7"); }).find("7"),
              std::string::npos);
    ErrorOf<host::CallbackLookupError>([&] { tool().AdSuccessCallBack("-1"); });
    // The last text has only digits but exceeds a 32-bit integer, so it counts as a parse failure,
    // not as an unknown entry.
    for (const char* text : {"", "DeLock1", "1.0", "0x1", "99999999999"}) {
        EXPECT_NE(
            ErrorOf<host::CallbackParseError>([&] { tool().AdSuccessCallBack(text); }).find(text),
            std::string::npos)
            << text;
    }
    EXPECT_EQ(tool().actions.size(), 2u) << "a failed lookup adds no entry";
}

TEST_F(AndroidToolTest, ASecondRegistrationReplacesTheFirst) {
    std::string runs;
    tool().CallAdEvent(AndroidToolEnum::DeLock1, [&] { runs += 'a'; });
    // A combined entry would give "ab"; the expected "b" shows that the second registration takes
    // the first one's place.
    tool().CallAdEvent(AndroidToolEnum::DeLock1, [&] { runs += 'b'; });
    tool().AdSuccessCallBack("1");
    EXPECT_EQ(runs, "b");
    EXPECT_EQ(host->calls.size(), 2u) << "each registration requests a video";
}

TEST_F(AndroidToolTest, RemoveEventTakesOneCallbackOutOfACombination) {
    std::string runs;
    const host::AdCallBack a([&] { runs += 'a'; });
    const host::AdCallBack b([&] { runs += 'b'; });
    tool().CallAdEvent(AndroidToolEnum::DeLock1, a + b + a);
    // Removal takes the last match, so a, b, a becomes a, b.
    tool().RemoveEvent(AndroidToolEnum::DeLock1, a);
    tool().AdSuccessCallBack("1");
    EXPECT_EQ(runs, "ab");

    tool().RemoveEvent(AndroidToolEnum::DeLock1, a);
    tool().RemoveEvent(AndroidToolEnum::DeLock1, b);
    // Once its last part is removed, the entry behaves like one that was never registered.
    EXPECT_THROW(tool().AdSuccessCallBack("1"), host::EmptyCallbackError);
    tool().RemoveEvent(AndroidToolEnum::None, a);  // nothing to remove: no change
    EXPECT_TRUE(tool().actions.at(0).Empty());
}

TEST_F(AndroidToolTest, ACallbackMayReRegisterWhileItRuns) {
    int runs = 0;
    host::AdCallBack again;
    again = host::AdCallBack([&] {
        ++runs;
        // Replaces the entry whose callback is running at that moment. The first message adds 1
        // and stores the new callback, the second adds 10, giving 11.
        tool().CallAdEvent(AndroidToolEnum::DeLock1, [&] { runs += 10; });
    });
    tool().CallAdEvent(AndroidToolEnum::DeLock1, again);
    tool().AdSuccessCallBack("1");
    tool().AdSuccessCallBack("1");
    EXPECT_EQ(runs, 11);
}

TEST_F(AndroidToolTest, TheHostsMessageRunsTheCallbackOnTheMainThreadAtTheNextStep) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    tool().CallAdEvent(AndroidToolEnum::DeLock1, [&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    // Posts from a second thread, as a host may. The join makes sure the message is queued before
    // the check that nothing has run yet.
    std::thread hostThread([this] {
        world.HostMessages().Post({"AndroidObj", "AdSuccessCallBack", "1"});
    });
    hostThread.join();
    EXPECT_EQ(runs, 0) << "messages wait for the frame loop";
    runner.Step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(AndroidToolTest, AFailingMessageIsOneLoggedErrorAndTheGameGoesOn) {
    // Called for its effect: it creates the "AndroidObj" object that the messages are addressed
    // to.
    tool();
    world.HostMessages().Post({"AndroidObj", "AdSuccessCallBack", "0"});
    world.HostMessages().Post({"AndroidObj", "AdSuccessCallBack", "x"});
    // Both messages are handled in this one step, so the failure of the first must not keep the
    // second from being delivered and logged.
    runner.Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "此委托没有数据None"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"x\" is not a decimal integer"), 1);
    runner.Step();
}

}  // namespace
