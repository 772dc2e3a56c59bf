/*
 * Checks how the desktop host answers calls made by method name: with an info line, a quit
 * request, an opened link or an error text. The fixture gives its world a headless platform and a
 * host with a fallback privacy link, and keeps a pointer to the platform so that tests can read
 * which links were opened. Tests send a name, then look at the result, the log and the quit flag.
 * Where other conditions are needed, a test swaps the host, removes it or builds a world of its
 * own.
 */
#include "host/desktop_host.hpp"

#include <gtest/gtest.h>

#include "engine/core/platform_services.hpp"
#include "engine/ui/button.hpp"
#include "host/ads_manager.hpp"
#include "host/android_tool.hpp"
#include "host/call_android_util.hpp"
#include "host/host_errors.hpp"
#include "host/sahngxain.hpp"
#include "support/world_fixture.hpp"

namespace {

class DesktopHostTest : public fp::test::WorldTest {
  protected:
    DesktopHostTest() {
        auto platform = std::make_unique<engine::HeadlessPlatformServices>();
        // Taken before the move, which leaves `platform` empty. The world owns the object from
        // then on, so the pointer is good while the world keeps these services.
        links = platform.get();
        world.SetPlatform(std::move(platform));
        world.SetHost(std::make_unique<host::DesktopHost>(world, "https://example.org/privacy"));
    }
    engine::HostCallResult Call(std::string_view method) { return world.Host()->Call(method, {}); }

    engine::HeadlessPlatformServices* links = nullptr;
};

TEST_F(DesktopHostTest, PhonePagesAndAdvertsAnswerWithAnInfoLineAndShowNothing) {
    for (const char* method :
         {"GameVideo1", "ChaPing", "chaping", "KeFu", "MoreGame", "moreGame", "Hide"}) {
        log.Clear();
        EXPECT_TRUE(Call(method)) << method;
        // An assertion that stops the test, because the lines below read entry 0 and an empty log
        // has none.
        ASSERT_EQ(log.Entries().size(), 1u) << method;
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info) << method;
        EXPECT_NE(log.Entries()[0].message.find(std::string("Desktop host call: ") + method + "()"),
                  std::string::npos)
            << log.Entries()[0].message;
    }
    EXPECT_FALSE(world.QuitRequested());
    EXPECT_TRUE(links->openedUrls.empty());
}

TEST_F(DesktopHostTest, AMethodNoHostOffersFailsWithItsNameForTheCallerToLog) {
    const auto result = world.Host()->Call("Nope", std::vector<std::string>{"1"});
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("Desktop host call Nope(\"1\")"), std::string::npos)
        << result.error;
    EXPECT_TRUE(log.Entries().empty()) << "the caller logs the failure, once";
}

TEST_F(DesktopHostTest, BothQuitMethodsEndTheProgramAtTheEndOfTheFrame) {
    for (const char* method : {"quitGame", "QuitGame"}) {
        // A new world for each name: a quit request left by the first call would make the second
        // check pass whatever the call did.
        engine::World other;
        other.SetLogToStderr(false);
        other.SetHost(std::make_unique<host::DesktopHost>(other));
        EXPECT_TRUE(other.Host()->Call(method, {})) << method;
        EXPECT_TRUE(other.QuitRequested()) << method;
    }
    // Differs from quitGame in case alone, so method names are matched case-sensitively.
    EXPECT_FALSE(Call("quitgame"));
}

TEST_F(DesktopHostTest, YinsiOpensTheFacadesPrivacyLinkOrTheFallbackWithoutAShell) {
    ASSERT_TRUE(Call("yinsi"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Desktop host call: yinsi()"), 1);
    // Until this component exists the link given to the host's constructor is used; afterwards the
    // component's link wins. The second link must arrive as one unchanged string, space and
    // semicolon included.
    auto& ads = world.CreateObject("Ads").AddComponent<host::AdsManager>();
    ads.privacyPolicyLink = "https://example.org/a;rm -rf ~";
    ASSERT_TRUE(Call("yinsi"));
    EXPECT_EQ(links->openedUrls, (std::vector<std::string>{"https://example.org/privacy",
                                                           "https://example.org/a;rm -rf ~"}));
}

TEST_F(DesktopHostTest, YinsiWithoutAnyLinkFails) {
    // Neither source of a link is left: this host gets no fallback and the world has no
    // AdsManager.
    world.SetHost(std::make_unique<host::DesktopHost>(world));
    EXPECT_FALSE(Call("yinsi"));
    EXPECT_TRUE(links->openedUrls.empty());
}

TEST_F(DesktopHostTest, EveryButtonOfTheGrownUpsCornerAndTheAdvertToolAnswers) {
    auto& corner = world.CreateObject("Corner").AddComponent<host::SAHNGXAIN>();
    EXPECT_NO_THROW(corner.GGG());
    EXPECT_TRUE(host::CallAndroidUtil::GetInstance().TryCallAndroid(world, "chaping"));
    EXPECT_NO_THROW(corner.GnegDuo());
    EXPECT_NO_THROW(corner.YINSI());
    EXPECT_NO_THROW(
        host::AndroidTool::single(world).CallAdEvent(host::AndroidToolEnum::DeLock1, [] {}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    // Checked before Quit1, so that the request seen at the end can come from nothing but Quit1.
    EXPECT_FALSE(world.QuitRequested());
    EXPECT_NO_THROW(corner.Quit1());
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(DesktopHostTest, AFailedCallOnTheNoThrowPathIsOneErrorLineAndTheGameGoesOn) {
    world.SetHost(nullptr);
    engine::SceneObject& corner = world.CreateObject("Corner");
    corner.AddComponent<host::SAHNGXAIN>();
    log.Clear();
    EXPECT_FALSE(host::CallAndroidUtil::GetInstance().TryCallAndroid(world, "chaping"));
    EXPECT_FALSE(host::CallAndroidUtil::GetInstance().Call(world, "chaping"));
    // Two calls have failed by now, yet the error may appear just once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "No host activity to call chaping"), 1);
    auto& button = world.CreateObject("GGG").AddComponent<engine::Button>();
    button.AddBinding(corner, "GGG");
    EXPECT_TRUE(button.Click());
    runner.StepFrames(2);
    EXPECT_FALSE(world.QuitRequested());
}

}  // namespace
