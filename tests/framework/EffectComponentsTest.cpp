// Effect and model helpers: the light fade, camera fit by aspect, random animation phase, bone
// re-binding by name, and the node tree editing operations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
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

class EffectComponentsTest : public testing_support::FrameworkFixture {};

TEST_F(EffectComponentsTest, ALightFadesFromFullToNothingOverItsTimeAndInitRestoresIt) {
  engine::Node* node = world->CreateNode("flash");
  auto* light = node->AddComponent<engine::Light>();
  light->intensity = 2;
  auto* fx = node->AddComponent<FxLight>();
  fx->time = 1;
  EzFx::Init(fx);
  EXPECT_FLOAT_EQ(fx->value, 2);
  EzFx::Hide(fx);
  Frame(0.25);
  EXPECT_NEAR(light->intensity, 1.5f, 1e-4);
  Frame(0.25);
  Frame(0.25);
  EXPECT_NEAR(light->intensity, 0.5f, 1e-4);
  Frame(0.25);
  Frame(0.25);
  EXPECT_FLOAT_EQ(fx->timer, -1);
  const float stopped = light->intensity;
  EXPECT_NEAR(stopped, 0, 1e-4);
  Frame(0.25);
  EXPECT_FLOAT_EQ(light->intensity, stopped) << "the fade has ended";
  EzFx::Init(fx);
  EXPECT_FLOAT_EQ(light->intensity, 2);
  EzFx::Init(nullptr);
  EzFx::Hide(nullptr);
}

TEST_F(EffectComponentsTest, AParticleEffectGoesWhereItIsToldAndLightsUp) {
  engine::Node* node = world->CreateNode("hit");
  node->SetActive(false);
  auto* particle = node->AddComponent<FxParticle>();
  particle->Init(engine::Vec3(1, 2, 3));
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_EQ(node->Position(), engine::Vec3(1, 2, 3));
}

TEST_F(EffectComponentsTest, TheCameraFitsNarrowScreens) {
  struct Case {
    bool ortho;
    float aspect;
    float size, fov;
  };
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
    cam->aspect = c.aspect;
    auto* fit = node->AddComponent<CameraResize>();
    fit->Orthographic = c.ortho;
    fit->CheckCamera();
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3);
    EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3);
  }
}

TEST_F(EffectComponentsTest, CopiesOfOneAnimationStartAtDifferentPoints) {
  std::string error;
  auto graph = engine::AnimatorGraph::Parse(
      nlohmann::json::parse(R"({"states": [{"name": "Idle", "length": 1, "loop": true},
                                          {"name": "Spin", "length": 10, "loop": true}]})"),
      "test graph", error);
  ASSERT_NE(graph, nullptr) << error;
  std::vector<float> phases;
  for (int i = 0; i < 5; ++i) {
    engine::Node* node = world->CreateNode("spinner");
    node->AddComponent<engine::Animator>()->SetGraph(graph);
    auto* anim = node->AddComponent<EasyAnimation>();
    anim->clip = "Spin";
    Frame(0.02);
    auto* animator = node->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Spin");
    phases.push_back(animator->NormalizedTime());
  }
  std::sort(phases.begin(), phases.end());
  EXPECT_GT(phases.back() - phases.front(), 0.05f);
}

TEST_F(EffectComponentsTest, BonesAreReboundByNameToTheNewSkeleton) {
  engine::Node* model = world->CreateNode("model");
  engine::Node* oldRoot = world->CreateNode("Hips", model);
  engine::Node* oldArm = world->CreateNode("Arm", oldRoot);
  engine::Node* oldTail = world->CreateNode("Tail", oldRoot);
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

  renderer->SetBones(oldRoot, {oldRoot, oldArm, oldTail});
  Ez::UpdateRootBone(*renderer, newRoot);
  EXPECT_EQ(renderer->bones[1].Get(), newArm);
  EXPECT_EQ(renderer->bones[2].Get(), nullptr) << "a bone not found leaves its slot empty";

  renderer->SetBones(oldRoot, {oldRoot, oldArm});
  auto* restore = model->AddComponent<UpdateRootBone2>();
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
  engine::Node* deep = world->CreateNode("deep", world->CreateNode("group", root));
  auto* deepMesh = deep->AddComponent<engine::MeshRenderer>();
  engine::Node* hidden = world->CreateNode("hidden", root);
  hidden->SetActive(false);
  auto* hiddenMesh = hidden->AddComponent<engine::MeshRenderer>();

  editor->Do();
  EXPECT_FALSE(wallMesh->castShadows);
  EXPECT_FALSE(deepMesh->castShadows);
  EXPECT_TRUE(hiddenMesh->castShadows) << "only active nodes";

  editor->RemoveCollider();
  EXPECT_FALSE(box->Enabled());
  editor->AddCollider();
  EXPECT_TRUE(box->Enabled());
  EXPECT_EQ(wall->GetComponents<engine::Collider>().size(), 1u);
  auto* made = deep->GetComponent<engine::MeshCollider>();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->vertices.empty());
  EXPECT_EQ(hidden->GetComponent<engine::Collider>(), nullptr);

  editor->RemoveMesh();
  EXPECT_EQ(wall->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(deep->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(hidden->GetComponent<engine::MeshRenderer>(), nullptr);
}

}  // namespace
