/*
 * Follows a button operation of SAHNGXAIN through the shared CallAndroidUtil instance to the
 * world's host. The recording host shows which method name arrived, and can be made to lack
 * methods or to fail.
 */
#include "host/sahngxain.hpp"

#include <gtest/gtest.h>

#include "host/call_android_util.hpp"
#include "host/host_errors.hpp"
#include "host_fixture.hpp"

namespace {

class SahngxainTest : public fp::test::RecordingHostTest {
  protected:
    // The base constructor has already installed the recording host when this initializer runs, so
    // the component is created in a ready world.
    host::SAHNGXAIN& buttons = world.CreateObject("Corner").AddComponent<host::SAHNGXAIN>();
};

TEST_F(SahngxainTest, EachButtonCallsItsLowerCaseHostMethodWithoutArgumentsOrLogLine) {
    struct Case {
        const char* operation;
        const char* method;
    };
    const Case cases[] = {
        {"GnegDuo", "moreGame"}, {"Quit1", "quitGame"}, {"YINSI", "yinsi"}, {"GGG", "chaping"}};
    for (const Case& c : cases) {
        host->calls.clear();
        log.Clear();
        // Invoke goes through the operation name, the route a bound button takes, rather than
        // calling the method directly.
        ASSERT_TRUE(buttons.Invoke(c.operation)) << c.operation;
        ASSERT_EQ(host->calls.size(), 1u);
        EXPECT_EQ(host->calls[0], (host::RecordingHost::HostCall{c.method, {}}));
        EXPECT_TRUE(log.Entries().empty()) << c.operation;
    }
}

TEST_F(SahngxainTest, AMethodThatDiffersOnlyInCaseIsMissing) {
    // This also repoints host, as the earlier recording host is replaced. Only capitalised names
    // exist now, so the lower-case calls find nothing and throw.
    UseHostWithMethods({"MoreGame", "QuitGame", "ChaPing"});
    EXPECT_THROW(buttons.GnegDuo(), host::HostCallError);
    EXPECT_THROW(buttons.Quit1(), host::HostCallError);
    EXPECT_THROW(buttons.GGG(), host::HostCallError);
}

TEST_F(SahngxainTest, ASharedInstanceSetByATestTakesTheCalls) {
    // Keeps the name and does not forward to the world's host, which is why host->calls stays
    // empty below.
    struct Counting : host::CallAndroidUtil {
        void CallAndroid(engine::World&, std::string_view str,
                         const std::vector<std::string>&) override {
            names.emplace_back(str);
        }
        std::vector<std::string> names;
    };
    auto counting = std::make_unique<Counting>();
    // Ownership moves to the shared instance, so seen may be used only until SetInstance is called
    // again.
    Counting* seen = counting.get();
    host::CallAndroidUtil::SetInstance(std::move(counting));
    buttons.YINSI();
    EXPECT_EQ(seen->names, std::vector<std::string>{"yinsi"});
    EXPECT_TRUE(host->calls.empty());
    // Null brings back the default instance, as the next call proves by reaching the host. It also
    // keeps the counting stub from leaking into later tests.
    host::CallAndroidUtil::SetInstance(nullptr);
    buttons.YINSI();
    EXPECT_EQ(host->calls.size(), 1u);
}

TEST_F(SahngxainTest, TryCallAndroidTurnsAFailureIntoOneErrorLine) {
    host->failures["chaping"] = "no interstitial today";
    EXPECT_FALSE(host::CallAndroidUtil::GetInstance().TryCallAndroid(world, "chaping"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no interstitial today"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
