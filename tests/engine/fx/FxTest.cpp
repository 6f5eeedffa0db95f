// Effects: particle timing and the stopped callback, headless; the particle view; lights.
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/FxComponents.h"
#include "engine/fx/Light.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/HeadlessWorld.h"

using engine::ParticleSystem;

namespace {

// Steps particle effects through a headless world and checks in which frame they stop emitting,
// die out and report it. Effects are made through the fixture's Add, whose callback notes the
// system and the frame number in a shared list, so a test can compare who stopped and when. The
// step of 0.125 s is exact in binary, so eight frames make exactly one second and the expected
// frames do not drift. Lights and the loading of effect fields from scene text are checked at the
// end.
constexpr double kDt = 0.125;

class FxTest : public ::testing::Test {
 protected:
  // Sets the fields straight after the component is added and before the first step, so the effect
  // plays with them from its first frame. The callback is what fills the list of stops.
  ParticleSystem* Add(engine::Node* node, int burst, float rate, float duration, float lifetime, bool loop = false) {
    auto* p = node->AddComponent<ParticleSystem>();
    p->burstCount = burst;
    p->emissionRate = rate;
    p->duration = duration;
    p->startLifetime = lifetime;
    p->loop = loop;
    p->SetStoppedCallback([this, p] { stops.push_back({p, world->Time().frameCount}); });
    return p;
  }
  struct Stop {
    ParticleSystem* system;
    uint64_t frame;
    // Lets a test compare the whole list at once, which checks the order, the frame and that there
    // were no extra reports.
    bool operator==(const Stop&) const = default;
  };
  testing_support::HeadlessWorld world;
  std::vector<Stop> stops;
};

TEST_F(FxTest, StoppedCallbackFiresOnceWhenTheLastParticleDies) {
  ParticleSystem* p = Add(world->CreateNode("Burst"), 5, 0, 1.0f, 2.0f);
  // 8 frames of 0.125 s are the 1 s duration. The burst lives for 2 s, so all five particles are
  // still there.
  world.Step(8, kDt);
  EXPECT_FALSE(p->IsEmitting()) << "emission ends with the duration";
  EXPECT_EQ(p->Particles().Count(), 5u);
  // 15 frames in all make 1.875 s, one frame short of the lifetime.
  world.Step(7, kDt);
  EXPECT_TRUE(stops.empty());
  world.Step(1, kDt);  // 2 s: the burst's particles reach their lifetime
  EXPECT_EQ(stops, std::vector<Stop>({{p, 16}}));
  EXPECT_FALSE(p->IsAlive());
  // Further frames must not report the same stop again.
  world.Step(10, kDt);
  EXPECT_EQ(stops.size(), 1u);
}

TEST_F(FxTest, StreamStopsOneLifetimeAfterTheLastEmission) {
  ParticleSystem* p = Add(world->CreateNode("Stream"), 0, 10, 1.0f, 0.5f);
  world.Step(7, kDt);
  EXPECT_TRUE(p->IsEmitting());
  world.Step(1, kDt);
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsAlive());
  // 11 frames make 1.375 s. The last particle was born at 1 s and lives for 0.5 s, so it is due in
  // frame 12.
  world.Step(3, kDt);
  EXPECT_TRUE(stops.empty());
  world.Step(1, kDt);  // 1.5 s: the particle born at 1 s dies
  EXPECT_EQ(stops, std::vector<Stop>({{p, 12}}));
}

TEST_F(FxTest, StopWithChildrenStopsTheWholeEffectAndClearReportsAtOnce) {
  engine::Node* root = world->CreateNode("Explosion");
  engine::Node* sparks = world->CreateNode("Sparks", root);
  ParticleSystem* smoke = Add(root, 0, 20, 1.0f, 1.0f, true);
  ParticleSystem* spark = Add(sparks, 0, 20, 1.0f, 1.0f, true);
  // 40 frames are 5 s, five times the duration.
  world.Step(40, kDt);
  EXPECT_TRUE(stops.empty()) << "a looping effect never stops by itself";
  // Stopping with children ends emission in both systems but lets living particles finish. The 8
  // frames that follow are the 1 s lifetime, after which both have reported.
  smoke->Stop(true);
  EXPECT_FALSE(spark->IsEmitting());
  world.Step(8, kDt);
  EXPECT_EQ(stops.size(), 2u);

  stops.clear();
  smoke->Play(false);
  world.Step(2, kDt);
  EXPECT_FALSE(spark->IsAlive(false)) << "Play without children leaves them be";
  // The second argument clears the particles, so the report comes within this call and no further
  // step is needed.
  smoke->Stop(false, true);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].system, smoke);
}

TEST_F(FxTest, GameTimeEffectsWaitAtTimeScaleZeroAndRealTimeOnesGoOn) {
  ParticleSystem* game = Add(world->CreateNode("Game"), 1, 0, 0.5f, 0.5f);
  ParticleSystem* real = Add(world->CreateNode("Real"), 1, 0, 0.5f, 0.5f);
  real->unscaledTime = true;
  world->SetTimeScale(0.0);
  world.Step(8, kDt);
  // The real-time effect ends after 0.5 / 0.125 = 4 frames, since frames are still counted at time
  // scale 0.
  EXPECT_EQ(stops, std::vector<Stop>({{real, 4}}));
  EXPECT_TRUE(game->IsAlive());
}

TEST_F(FxTest, ParticleViewShowsWhereParticlesAreAndHowTheyLook) {
  engine::Node* node = world->CreateNode("Fountain");
  node->SetPosition({0, 1, 0});
  ParticleSystem* p = Add(node, 20, 0, 1.0f, 1.0f);
  // With no cone angle every particle flies straight up, so one expected height fits them all.
  p->coneAngle = 0;
  p->startSpeed = 4;
  p->startSize = 0.3f;
  p->startColor = engine::Color(1, 0, 0, 1);
  p->endColor = engine::Color(1, 0, 0, 0);
  world.Step(4, kDt);
  const engine::ParticleBuffer& view = p->Particles();
  ASSERT_EQ(view.Count(), 20u);
  for (size_t i = 0; i < view.Count(); ++i) {
    // After 4 frames, 0.5 s have passed: 1 + 4 * 0.5 = 3 in world space, as the node's own height
    // is included. Half the lifetime is gone, so alpha is halfway from 1 to 0.
    EXPECT_NEAR(view.positions[i].y, 1.0f + 4.0f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(view.sizes[i], 0.3f);
    EXPECT_NEAR(view.colors[i].a, 0.5f, 1e-5f);
  }
}

TEST_F(FxTest, DeactivatingAnEffectClearsItWithoutAStopReportAndReactivatingReplays) {
  engine::Node* node = world->CreateNode("Pooled");
  ParticleSystem* p = Add(node, 3, 0, 1.0f, 1.0f);
  world.Step(2, kDt);
  // Clearing through deactivation is not a stop, so a pooled effect can be put away without
  // setting off its callback.
  node->SetActive(false);
  EXPECT_EQ(p->Particles().Count(), 0u);
  EXPECT_TRUE(stops.empty());
  node->SetActive(true);
  world.Step(1, kDt);
  EXPECT_EQ(p->Particles().Count(), 3u);
}

TEST(LightTest, RadianceFollowsColourIntensityAndTheEnableSwitch) {
  testing_support::HeadlessWorld world;
  auto* light = world->CreateNode("Lamp")->AddComponent<engine::Light>();
  light->color = engine::Color(1, 0.5f, 0, 1);
  light->intensity = 2;
  // Intensity multiplies the colour but not alpha: (1, 0.5, 0) * 2 = (2, 1, 0), with alpha still
  // 1.
  EXPECT_EQ(light->Radiance(), engine::Color(2, 1, 0, 1));
  light->SetEnabled(false);
  EXPECT_EQ(light->Radiance(), engine::Color(0, 0, 0, 1));
}

TEST(FxComponentsTest, SceneFilesSetParticleAndLightFields) {
  // The types must be registered before the text is loaded, or their names would be unknown.
  engine::RegisterFxComponents();
  testing_support::HeadlessWorld world;
  ASSERT_EQ(world.LoadSceneText(R"({"name": "S", "nodes": [{"name": "Fx", "components": [
      {"type": "ParticleSystem", "duration": 2, "loop": true, "startColor": "#FF0000", "burstCount": 4, "emissionRate": 0},
      {"type": "Light", "kind": 2, "intensity": 3, "color": "#00FF00"}]}]})"),
            "");
  engine::Node* fx = world->FindNode("Fx");
  auto* p = fx->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(p->duration, 2.0f);
  EXPECT_TRUE(p->loop);
  EXPECT_EQ(p->startColor, engine::Color(1, 0, 0, 1));
  world.Step(1, kDt);
  // With an emission rate of 0 the count comes from the burst alone.
  EXPECT_EQ(p->Particles().Count(), 4u);
  auto* light = fx->GetComponent<engine::Light>();
  EXPECT_EQ(light->kind, engine::LightKind::Spot);
  EXPECT_FLOAT_EQ(light->intensity, 3.0f);
}

}  // namespace
