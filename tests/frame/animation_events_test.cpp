/*
 * Checks the two calls that animation clips make on AnimationEvents: one passes the end of the
 * cleaning animation on to the parent object, the other starts particles on an object below. The
 * tests call the methods directly, without playing a clip, and look at a counting listener or at
 * the emitter.
 */
#include "frame/animation_events.hpp"

#include <gtest/gtest.h>

#include "engine/animation/particle_emitter.hpp"
#include "frame_fixture.hpp"

namespace {

using fp::test::FrameTest;

struct CleaningListener : engine::Component {
    int heard = 0;
    void CleaningAnimationFinised() { ++heard; }
    const engine::OperationTable& Operations() const override {
        // Built on the first call and shared by all instances; it must be static because a
        // reference to it is returned. The receiver is found by this string, so its spelling has
        // to stay as it is.
        static const auto table =
            engine::Operations<CleaningListener>()
                .Add("CleaningAnimationFinised", &CleaningListener::CleaningAnimationFinised)
                .Build();
        return table;
    }
};

TEST_F(FrameTest, TheCleaningAnimationTellsItsParentOnlyAndNeedsNoListener) {
    engine::SceneObject& parent = world.CreateObject("Board");
    auto& listener = parent.AddComponent<CleaningListener>();
    engine::SceneObject& child = world.CreateObject("Wipe", &parent);
    // A second listener on the sending object itself shows that the message goes to the parent and
    // not to its own components.
    auto& ownListener = child.AddComponent<CleaningListener>();
    auto& events = child.AddComponent<frame::AnimationEvents>();
    events.CleaningAnimationFinished();
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(ownListener.heard, 0);

    auto& orphan = world.CreateObject("Alone").AddComponent<frame::AnimationEvents>();
    orphan.CleaningAnimationFinished();  // no parent: nothing happens
    auto& lonely = world.CreateObject("Quiet", &world.CreateObject("Empty"))
                       .AddComponent<frame::AnimationEvents>();
    lonely.CleaningAnimationFinished();  // a parent without a listener: nothing happens
    // A listener that is absent is a normal case, so no error naming the operation may be logged.
    EXPECT_TRUE(log.Entries().empty() ||
                !log.Contains(engine::LogLevel::Error, "CleaningAnimationFinised"));
}

TEST_F(FrameTest, StartParticlesBurstsTheFirstEmitterBelow) {
    engine::SceneObject& button = world.CreateObject("Color01");
    auto& events = button.AddComponent<frame::AnimationEvents>();
    // The emitter sits on a child, not on the button, so StartParticles has to search downwards.
    engine::SceneObject& sparkle = world.CreateObject("Sparkle", &button);
    auto& emitter = sparkle.AddComponent<engine::ParticleEmitter>();
    // The emitter does not start by itself, so being alive afterwards can only come from the call.
    EXPECT_FALSE(emitter.IsAlive());
    events.StartParticles();
    EXPECT_TRUE(emitter.IsAlive());
}

}  // namespace
