// Effect and model helpers: the light fade, camera fit by aspect, random animation phase, bone
// re-binding by name, and the node tree editing operations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/fx/Light.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/effects/CameraResize.h"
#include "framework/effects/DoSomething.h"
#include "framework/util/Ez.h"
#include "framework/effects/EasyAnimation.h"
#include "framework/effects/FxLight.h"
#include "framework/effects/FxParticle.h"
#include "framework/effects/UpdateRootBone.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using namespace Lumo;

// Each test builds a few nodes in the headless world, adds the component under test next to the
// engine component it drives, and then reads the result from the engine component. Time moves only
// through Frame, so the fades and blends are checked at exact moments; the camera, bone and tree
// tests call the component directly and need no frame. A fade runs on a timer that rests at -1.
// Its full brightness is kept apart from the light's current intensity, and that is what lets a
// half-faded or finished light be lit again.
class EffectComponentsTest : public testing_support::FrameworkFixture {};

TEST_F(EffectComponentsTest, ALightFadesFromFullToNothingOverItsTimeAndInitRestoresIt) {
  engine::Node* node = world->CreateNode("flash");
  auto* light = node->AddComponent<engine::Light>();
  light->intensity = 2;
  auto* fx = node->AddComponent<FxLight>();
  fx->time = 1;
  // The intensity is set before FxLight is added and initialised, so value ends up as 2, the level
  // the fade starts from.
  EzFx::Init(fx);
  EXPECT_FLOAT_EQ(fx->value, 2);
  EzFx::Hide(fx);
  // The fade is linear in time: after 0.25 of 1 second the light has 2 * (1 - 0.25) = 1.5 left,
  // and after 0.75 it has 0.5.
  Frame(0.25);
  EXPECT_NEAR(light->intensity, 1.5f, 1e-4);
  Frame(0.25);
  Frame(0.25);
  EXPECT_NEAR(light->intensity, 0.5f, 1e-4);
  Frame(0.25);
  // Five frames make 1.25 seconds, past the fade time of 1, so the timer must be back at its
  // resting value of -1.
  Frame(0.25);
  EXPECT_FLOAT_EQ(fx->timer, -1);
  // The last value is stored and compared with a later frame, which shows that a finished fade no
  // longer writes to the light.
  const float stopped = light->intensity;
  EXPECT_NEAR(stopped, 0, 1e-4);
  Frame(0.25);
  EXPECT_FLOAT_EQ(light->intensity, stopped) << "the fade has ended";
  // The light is near 0 by now, so Init can only return it to 2 from the stored value, not from
  // the current intensity.
  EzFx::Init(fx);
  EXPECT_FLOAT_EQ(light->intensity, 2);
  // Both helpers must accept a null light; there is no result to check beyond returning normally.
  EzFx::Init(nullptr);
  EzFx::Hide(nullptr);
}

TEST_F(EffectComponentsTest, AParticleEffectGoesWhereItIsToldPlaysAndRelightsItsLight) {
  engine::Node* node = world->CreateNode("hit");
  auto* particles = node->AddComponent<engine::ParticleSystem>();
  // With playOnAwake off, the emission seen later can only have been started by Init.
  particles->playOnAwake = false;
  auto* light = node->AddComponent<engine::Light>();
  light->intensity = 2;
  auto* fxLight = node->AddComponent<FxLight>();
  fxLight->time = 1;
  auto* particle = node->AddComponent<FxParticle>();
  particle->fx = particles;
  particle->fxLight = fxLight;
  // A previous use left the light faded half-way and the effect put away.
  EzFx::Init(fxLight);
  // The fade is run before the node is deactivated because it needs frames to bring the light to 2
  // * (1 - 0.5) = 1.
  EzFx::Hide(fxLight);
  Frame(0.25);
  Frame(0.25);
  ASSERT_NEAR(light->intensity, 1, 1e-4);
  node->SetActive(false);
  ASSERT_FALSE(particles->IsEmitting());

  particle->Init(engine::Vec3(1, 2, 3));
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_EQ(node->Position(), engine::Vec3(1, 2, 3));
  EXPECT_TRUE(particles->IsEmitting());
  EXPECT_FLOAT_EQ(light->intensity, 2);
  // Restoring the intensity alone is not enough. A timer still running from the earlier Hide would
  // dim the light again on the next frame, which the extra frame below would show.
  EXPECT_FLOAT_EQ(fxLight->timer, -1) << "the old fade is stopped";
  Frame(0.25);
  EXPECT_FLOAT_EQ(light->intensity, 2);
}

// With autoHide set, the particle effect's Init both relights the light and starts its fade, with
// no call to Hide. This must hold whether the node was waiting inactive in a pool or was already
// active.
TEST_F(EffectComponentsTest, AnAutoHideLightStartedByItsParticleEffectFadesOut) {
  struct Case {
    const char* name;
    bool activeBefore;
  };
  const Case cases[] = {{"pooled, inactive", false}, {"already active", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* node = world->CreateNode("flash");
    auto* light = node->AddComponent<engine::Light>();
    light->intensity = 2;
    auto* fxLight = node->AddComponent<FxLight>();
    fxLight->autoHide = true;
    fxLight->time = 1;
    auto* particle = node->AddComponent<FxParticle>();
    particle->fxLight = fxLight;
    node->SetActive(c.activeBefore);
    // Two seconds pass, twice the fade time, so a fade that began while the node was active is
    // over before Init. The fade measured afterwards is therefore the one Init started.
    for (int i = 0; i < 8; ++i) Frame(0.25);
    particle->Init(engine::Vec3(0, 0, 0));
    // No frame has run since Init, so the light is still at full strength; two quarter-second
    // frames later it is at half.
    EXPECT_FLOAT_EQ(light->intensity, 2);
    Frame(0.25);
    Frame(0.25);
    EXPECT_NEAR(light->intensity, 1, 1e-4);
    // These bring the time since Init to 1.25 seconds, past the end of the 1 second fade.
    for (int i = 0; i < 3; ++i) Frame(0.25);
    EXPECT_FLOAT_EQ(fxLight->timer, -1);
    EXPECT_NEAR(light->intensity, 0, 1e-4);
  }
}

TEST_F(EffectComponentsTest, TheCameraFitsNarrowScreens) {
  struct Case {
    bool ortho;
    float aspect;
    float size, fov;
  };
  // The reference aspect is 0.5625. A narrower orthographic view grows so that size times aspect
  // stays the same: at 0.45 the size is 540 * 0.5625 / 0.45 = 675, and 675 * 0.45 equals 540 *
  // 0.5625. For a perspective camera at 0.45 the angle is 0.45 * 75 / 0.5625 = 60. Wider views
  // keep 540 or 60.
  const Case cases[] = {
      {true, 16.0f / 9.0f, 540, 60},
      {true, 0.5625f, 540, 60},
      {true, 0.45f, 540 * 0.5625f / 0.45f, 60},
      {false, 0.45f, 5, 0.45f * 75 / 0.5625f},
      {false, 1.0f, 5, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ortho " << c.ortho << " aspect " << c.aspect);
    engine::Node* node = world->CreateNode("cam");
    auto* cam = node->AddComponent<engine::Camera>();
    // The aspect must be in place before CheckCamera, which is called directly here without
    // stepping a frame.
    cam->aspect = c.aspect;
    auto* fit = node->AddComponent<CameraResize>();
    fit->Orthographic = c.ortho;
    fit->CheckCamera();
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3);
    EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3);
  }
}

TEST_F(EffectComponentsTest, CopiesOfOneAnimationBlendInOverMixTimeFromRandomPointsOfTheWholeState) {
  std::string error;
  // Spin lasts 10 seconds against a blend of 0.5. A start drawn from too short a span, such as the
  // blend time, would give phases below 0.05 and fail the spread check at the end.
  auto graph = engine::AnimatorGraph::Parse(
      nlohmann::json::parse(R"({"states": [{"name": "Idle", "length": 2, "loop": true},
                                          {"name": "Spin", "length": 10, "loop": true}]})"),
      "test graph", error);
  ASSERT_NE(graph, nullptr) << error;
  constexpr float kMix = 0.5f;
  constexpr double kDt = 0.05;
  std::vector<float> phases;
  // Three seeds with four copies each give twelve starting points, and fixed seeds make the same
  // points come up on every run.
  for (uint32_t seed : {1u, 2u, 3u}) {
    Ez::SeedRandom(seed);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " copy " << i);
      engine::Node* node = world->CreateNode("spinner");
      auto* animator = node->AddComponent<engine::Animator>();
      animator->SetGraph(graph);
      auto* anim = node->AddComponent<EasyAnimation>();
      anim->clip = "Spin";
      anim->mixTime = kMix;
      // One frame is enough for the component to begin the cross-fade, so the animator must
      // already be in transition towards Spin.
      Frame(kDt);
      ASSERT_TRUE(animator->IsInTransition());
      EXPECT_EQ(animator->NextStateName(), "Spin");
      // The blend weight tells how much of the cross-fade has passed, in seconds of mixTime.
      const float blended = animator->TransitionWeight() * kMix;
      double stepped = 0;
      // The two-second limit keeps the test from hanging if the transition never ends.
      while (animator->IsInTransition() && stepped < 2) {
        Frame(kDt);
        stepped += kDt;
      }
      // The loop can only stop on a frame boundary, so the measured length may be off by one step
      // of 0.05 seconds plus rounding.
      EXPECT_NEAR(stepped + blended, kMix, kDt + 1e-4) << "the blend lasts mixTime seconds";
      EXPECT_EQ(animator->CurrentStateName(), "Spin");
      // Time in the state less the time it has run since the blend began: the starting point.
      const float phase = animator->NormalizedTime() - static_cast<float>(stepped + blended) / 10.0f;
      // With 0.5 seconds passed in a 10 second state, 0.05 is subtracted, so a reading of 0.45
      // means a start at 0.40. This relies on the looped time counting on past 1: a start at 0.98
      // reads 1.03 here.
      EXPECT_GE(phase, -1e-3f);
      EXPECT_LE(phase, 1 + 1e-3f);
      phases.push_back(phase);
    }
  }
  std::sort(phases.begin(), phases.end());
  EXPECT_LT(phases.front(), 0.25f);
  EXPECT_GT(phases.back(), 0.75f) << "the starting point spans the state's whole length";
}

TEST_F(EffectComponentsTest, BonesAreReboundByNameToTheNewSkeleton) {
  engine::Node* model = world->CreateNode("model");
  engine::Node* oldRoot = world->CreateNode("Hips", model);
  engine::Node* oldArm = world->CreateNode("Arm", oldRoot);
  engine::Node* oldTail = world->CreateNode("Tail", oldRoot);
  // The new skeleton has a Spine between Hips and Arm and no Tail. Arm is therefore found only by
  // a search by name through all levels, and Tail has no match at all.
  engine::Node* newRoot = world->CreateNode("Hips");
  engine::Node* newSpine = world->CreateNode("Spine", newRoot);
  engine::Node* newArm = world->CreateNode("Arm", newSpine);
  auto* renderer = model->AddComponent<engine::SkinnedMeshRenderer>();
  renderer->SetBones(oldRoot, {oldRoot, oldArm, oldTail});

  auto* keep = model->AddComponent<UpdateRootBone>();
  keep->UpdateRoot(newRoot);
  ASSERT_EQ(renderer->bones.size(), 3u);
  EXPECT_EQ(renderer->rootBone.Get(), newRoot);
  EXPECT_EQ(renderer->bones[0].Get(), newRoot);
  EXPECT_EQ(renderer->bones[1].Get(), newArm);
  EXPECT_EQ(renderer->bones[2].Get(), oldTail) << "a bone not found keeps its node";

  // The bones are put back on the old skeleton first, since the call above has already replaced
  // two of them.
  renderer->SetBones(oldRoot, {oldRoot, oldArm, oldTail});
  // The static helper treats a missing bone differently from the component: it clears the slot, so
  // code that reads the bones afterwards must expect null there.
  Ez::UpdateRootBone(*renderer, newRoot);
  EXPECT_EQ(renderer->bones[1].Get(), newArm);
  EXPECT_EQ(renderer->bones[2].Get(), nullptr) << "a bone not found leaves its slot empty";

  renderer->SetBones(oldRoot, {oldRoot, oldArm});
  auto* restore = model->AddComponent<UpdateRootBone2>();
  // GetRoot is called while the renderer still uses the old skeleton. After the switch to the new
  // one, UpdateRoot must bring back the old root and the old arm.
  restore->GetRoot();
  renderer->SetBones(newRoot, {newRoot, newArm});
  restore->UpdateRoot(oldRoot);
  EXPECT_EQ(renderer->rootBone.Get(), oldRoot);
  EXPECT_EQ(renderer->bones[1].Get(), oldArm);
}

TEST_F(EffectComponentsTest, TreeEditingReachesEveryDescendant) {
  engine::Node* root = world->CreateNode("set");
  auto* editor = root->AddComponent<DoSomething>();
  engine::Node* wall = world->CreateNode("wall", root);
  auto* wallMesh = wall->AddComponent<engine::MeshRenderer>();
  auto* box = wall->AddComponent<engine::BoxCollider>();
  // This node sits two levels down, under a group with no components, so an edit reaches it only
  // by walking on through nodes that have nothing to change.
  engine::Node* deep = world->CreateNode("deep", world->CreateNode("group", root));
  auto* deepMesh = deep->AddComponent<engine::MeshRenderer>();
  engine::Node* hidden = world->CreateNode("hidden", root);
  hidden->SetActive(false);
  auto* hiddenMesh = hidden->AddComponent<engine::MeshRenderer>();

  editor->Do();
  EXPECT_FALSE(wallMesh->castShadows);
  EXPECT_FALSE(deepMesh->castShadows);
  EXPECT_TRUE(hiddenMesh->castShadows) << "only active nodes";

  // Removing a collider only disables it. The component stays on the node, which is why box can
  // still be read here and switched on again below.
  editor->RemoveCollider();
  EXPECT_FALSE(box->Enabled());
  // A node that already has a collider gets it enabled again instead of a second one, so wall
  // still has exactly one. Only deep, active and with a mesh but no collider, receives a new
  // MeshCollider.
  editor->AddCollider();
  EXPECT_TRUE(box->Enabled());
  EXPECT_EQ(wall->GetComponents<engine::Collider>().size(), 1u);
  auto* made = deep->GetComponent<engine::MeshCollider>();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->vertices.empty());
  EXPECT_EQ(hidden->GetComponent<engine::Collider>(), nullptr);

  // Unlike Do and AddCollider, this also reaches the inactive node. The renderers are gone at
  // once, without a frame, so wallMesh, deepMesh and hiddenMesh must not be used after this call.
  editor->RemoveMesh();
  EXPECT_EQ(wall->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(deep->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(hidden->GetComponent<engine::MeshRenderer>(), nullptr);
}

}  // namespace
