// Particle systems: emission, ending by themselves, and their own random source.
#include "engine/SeededRandom.h"
#include "platform/ui/ParticleSystem.h"
#include "tests/engine/UiFixture.h"

namespace {

class ParticleSystemTest : public UiFixture {};

TEST_F(ParticleSystemTest, OneShotSystemStopsAfterItsDurationAndItsLastParticle) {
    auto& o = GameObject::Create("Seeds");
    auto& ps = o.AddComponent<ParticleSystem>();  // plays on creation
    ps.duration = 0.5f;
    ps.startLifetime = 0.4f;
    ps.lifetimeRandom = 0;
    ps.rateOverTime = 40;
    ps.bursts = {{0, 12}};
    EXPECT_TRUE(ps.isPlaying());
    engine.RunFrames(1);
    EXPECT_GE(ps.particleCount(), 12);
    engine.RunFrames(29);  // 0.5 s: emission ends
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // the last particles still fly
    engine.RunFrames(30);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingSystemKeepsGoingUntilStopped) {
    auto& o = GameObject::Create("Sparkle");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.duration = 0.2f;
    ps.rateOverTime = 30;
    ps.bursts = {{0, 3}};
    engine.RunFrames(180);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    ps.Stop();
    engine.RunFrames(120);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    ps.Stop(true);  // stop and clear at once
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopActionDestroysAFinishedEffect) {
    auto& o = GameObject::Create("Hearts");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.duration = 0.1f;
    ps.startLifetime = 0.1f;
    ps.stopAction = ParticleSystem::StopAction::Destroy;
    auto ref = o.AsRef();
    engine.RunFrames(60);
    EXPECT_FALSE(ref);
}

TEST_F(ParticleSystemTest, EffectsDoNotDrawFromTheGamesRandomNumbers) {
    engine::SeededRandom twin(42);  // the test platform's source, seeded alike
    EXPECT_EQ(twin.Range(0, 1000000), tp.random.Range(0, 1000000));
    auto& o = GameObject::Create("Sparkle");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.rateOverTime = 100;
    ps.Emit(50);
    engine.RunFrames(10);
    EXPECT_GT(ps.particleCount(), 50);
    // Only the effect ran between the two draws of the game's source.
    EXPECT_EQ(twin.Range(0, 1000000), tp.random.Range(0, 1000000));
}

}  // namespace
