// Render components as scenes and the game use them: fields from scene files, material
// properties by name, line points, rebindable skinned parts, quality levels, the lights a view
// is lit by and the look of the box it stands in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Scene.h"
#include "engine/fx/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLights.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::Vec3;

// The fixture behind each test below: gtest builds a fresh one per test, so no nodes, components
// or renderer settings carry over. Calls through `world.` go to the test helper (load scene text,
// step frames), and calls through `world->` go to the engine's own world.
class RenderComponents : public ::testing::Test {
 protected:
  // Registration has to come before a scene is loaded, since scene text names its components by
  // type. It runs again for every test, so within one process it must tolerate being repeated.
  void SetUp() override { engine::RegisterRenderComponents(); }
  testing_support::HeadlessWorld world;
};

// One scene covers several component types, and an empty error string means that all of it loaded.
// The checks then read the components back through their nodes' names.
TEST_F(RenderComponents, SceneFilesSetMaterialsLightsAndLines) {
  std::string error = world.LoadSceneText(R"({"name": "t", "nodes": [
    {"name": "crate", "components": [
      {"type": "MeshRenderer", "mesh": "sphere", "castShadows": false},
      {"type": "Material", "color": "#FF000080", "emissive": [0.2, 0.1, 0, 1], "texture": "textures/crate.png",
       "textureOffset": [0.5, 0.25], "floats": {"glow": 0.75}, "ints": {"frame": 3}}]},
    {"name": "sun", "components": [{"type": "Light", "kind": 1, "shadows": true, "intensity": 0.8}]},
    {"name": "lamp", "components": [{"type": "Light", "kind": 0, "range": 4}]},
    {"name": "cable", "position": [1, 0, 0], "components": [
      {"type": "LineRenderer", "points": [[0, 0, 0], [0, 2, 0]], "width": 0.1}]}
  ]})");
  ASSERT_EQ(error, "");
  auto* m = world->FindNode("crate")->GetComponent<engine::Material>();
  EXPECT_FLOAT_EQ(m->color.r, 1.0f);
  // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(m->color.a, 128 / 255.0f, 1e-3f);
  EXPECT_EQ(m->textureOffset, engine::Vec2(0.5f, 0.25f));
  EXPECT_FLOAT_EQ(m->GetFloat("glow"), 0.75f);
  EXPECT_EQ(m->GetInt("frame"), 3);
  EXPECT_FALSE(world->FindNode("crate")->GetComponent<engine::MeshRenderer>()->castShadows);
  EXPECT_TRUE(world->FindNode("sun")->GetComponent<engine::Light>()->shadows);
  // Kinds are plain numbers in scene files. The lamp's 0 has to arrive as Point, so renumbering
  // the enum would change what existing scenes mean.
  EXPECT_EQ(world->FindNode("lamp")->GetComponent<engine::Light>()->kind, engine::LightKind::Point);
  auto* line = world->FindNode("cable")->GetComponent<engine::LineRenderer>();
  // The points in the file are relative to the node. With the cable at (1, 0, 0), the local point
  // (0, 2, 0) comes out at (1, 2, 0).
  EXPECT_EQ(line->WorldPoints(), (std::vector<Vec3>{{1, 0, 0}, {1, 2, 0}}));
}

// A text value where a number belongs must stop the load. Only the property's name is looked for,
// so the rest of the message may be reworded freely.
TEST_F(RenderComponents, BadMaterialPropertiesAreRejectedWithTheirName) {
  std::string error = world.LoadSceneText(R"({"name": "t", "nodes": [
    {"name": "crate", "components": [{"type": "Material", "floats": {"glow": "bright"}}]}]})");
  EXPECT_NE(error.find("glow"), std::string::npos) << error;
}

TEST_F(RenderComponents, MaterialPropertiesFallBackWhenNeverSet) {
  auto* m = world->CreateNode("n")->AddComponent<engine::Material>();
  EXPECT_FALSE(m->HasFloat("cutoff"));
  // The caller's fallback is returned for a name that was never set, and asking does not store it.
  EXPECT_FLOAT_EQ(m->GetFloat("cutoff", 0.5f), 0.5f);
  EXPECT_EQ(m->GetInt("frame", -1), -1);
  m->SetFloat("cutoff", 0.1f);
  m->SetInt("frame", 2);
  // The same fallback is passed again to show that a stored value wins over it: 0.1, not 0.5.
  EXPECT_FLOAT_EQ(m->GetFloat("cutoff", 0.5f), 0.1f);
  EXPECT_EQ(m->GetInt("frame"), 2);
}

TEST_F(RenderComponents, LinePointsFollowTheNodeUnlessInWorldSpace) {
  engine::Node* n = world->CreateNode("hand");
  auto* line = n->AddComponent<engine::LineRenderer>();
  // The count makes room for the points, and only index 1 is then filled in, because the checks
  // look at that point alone.
  line->SetPositionCount(2);
  line->SetPosition(1, {0, 0, 3});
  n->SetPosition({0, 1, 0});
  n->SetEulerAngles({0, 90, 0});
  std::vector<Vec3> pts = line->WorldPoints();
  // A yaw of 90 degrees turns local +z into +x, so (0, 0, 3) becomes (3, 0, 0), and the node's
  // position lifts it to (3, 1, 0). The rotation rounds, hence a distance with a tolerance instead
  // of equality.
  EXPECT_NEAR(glm::distance(pts[1], Vec3(3, 1, 0)), 0.0f, 1e-5f);
  // The flag takes effect on the next call. The stored point then comes back untouched, so exact
  // comparison works.
  line->useWorldSpace = true;
  EXPECT_EQ(line->WorldPoints()[1], Vec3(0, 0, 3));
}

TEST_F(RenderComponents, SkinnedPartsFollowTheirBonesAndCanBeRebound) {
  engine::Node* root = world->CreateNode("root");
  engine::Node* a = world->CreateNode("a", root);
  engine::Node* b = world->CreateNode("b", root);
  engine::Node* c = world->CreateNode("c", root);
  a->SetPosition({1, 0, 0});
  b->SetPosition({0, 2, 0});
  c->SetPosition({0, 0, 3});
  auto* skin = world->CreateNode("skin")->AddComponent<engine::SkinnedMeshRenderer>();
  // No mesh is set here, so the parts simply stand one per bone, in the order of the bone list.
  skin->SetBones(root, {a, b});
  auto parts = skin->Parts();
  ASSERT_EQ(parts.size(), 2u);
  // Column 3 of a glm matrix holds the translation, so this compares where the part is drawn with
  // where its bone stands.
  EXPECT_EQ(Vec3(parts[0].model[3]), Vec3(1, 0, 0));
  EXPECT_EQ(Vec3(parts[1].model[3]), Vec3(0, 2, 0));
  // Binding again replaces the whole list. Part 0 now follows c at (0, 0, 3), with nothing left
  // over from the first binding.
  skin->SetBones(root, {c, a});
  parts = skin->Parts();
  EXPECT_EQ(Vec3(parts[0].model[3]), Vec3(0, 0, 3));
  // The renderer still has the destroyed node in its bone list {c, a}. Parts() drops it and a
  // moves up to index 0, so a part's index equals its bone's index only while all the bones are
  // alive.
  world->DestroyImmediate(c);
  parts = skin->Parts();
  ASSERT_EQ(parts.size(), 1u) << "a destroyed bone is skipped, not drawn at the origin";
  EXPECT_EQ(Vec3(parts[0].model[3]), Vec3(1, 0, 0));
}

TEST_F(RenderComponents, SkinnedMeshFilesDrawEachGroupWithItsBone) {
  // The process id keeps test processes that run at the same time out of each other's folders.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vexa-skin-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "meshes");
  // Three groups share three vertices, one triangle each. The stream is a temporary, so the file
  // is flushed and closed at the end of this statement, before the mesh is loaded.
  std::ofstream(dir / "meshes/figure.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\ng body\nf 1 2 3\ng arm\nf 3 2 1\ng spare\nf 1 3 2\n";
  engine::SetContentDir(dir);
  engine::Node* body = world->CreateNode("body");
  engine::Node* arm = world->CreateNode("arm", body);
  arm->SetLocalPosition({0, 0, 1});
  auto* skin = world->CreateNode("skin")->AddComponent<engine::SkinnedMeshRenderer>();
  skin->mesh = "meshes/figure.obj";
  // Bones pair with groups by index: body with group 0, arm with group 1. Nothing is left for
  // group 2, so it yields no part.
  skin->SetBones(body, {body, arm});
  auto parts = skin->Parts();
  // Cleaning up before the first ASSERT means that a failure cannot leave the content folder
  // redirected. It also means that the mesh checks and the later Parts() call run with the file
  // gone, so the loaded mesh must outlive it.
  engine::SetContentDir({});
  std::filesystem::remove_all(dir);
  ASSERT_EQ(parts.size(), 2u) << "the third group has no bone";
  EXPECT_EQ(parts[0].group, 0);
  EXPECT_EQ(parts[1].group, 1);
  EXPECT_EQ(parts[1].mesh->groups[1].name, "arm");
  body->SetPosition({5, 0, 0});
  // The arm is a child at local (0, 0, 1), so moving the body to (5, 0, 0) carries it to (5, 0,
  // 1).
  EXPECT_EQ(Vec3(skin->Parts()[1].model[3]), Vec3(5, 0, 1)) << "parts follow their bones as they move";
}

TEST_F(RenderComponents, QualityLevelsClampAndSceneLightingSetsTheLook) {
  engine::Renderer& r = world->GetSystem<engine::Renderer>();
  // At least two levels are needed for the lowest and the highest to be different things to test.
  ASSERT_GE(r.QualityLevelCount(), 2);
  // A renderer starts at its highest level. Out-of-range requests are clamped, not refused: -3
  // gives 0 and 99 gives the last index.
  EXPECT_EQ(r.GetQualityLevel(), r.QualityLevelCount() - 1);
  r.SetQualityLevel(0);
  EXPECT_EQ(r.GetQualityLevel(), 0);
  EXPECT_EQ(r.Level(0).shadowMapSize, 0) << "the lowest level has no shadows";
  r.SetQualityLevel(-3);
  EXPECT_EQ(r.GetQualityLevel(), 0);
  r.SetQualityLevel(99);
  EXPECT_EQ(r.GetQualityLevel(), r.QualityLevelCount() - 1);
  ASSERT_EQ(world.LoadSceneText(R"({"name": "t", "nodes": [{"name": "look", "components": [
    {"type": "SceneLighting", "fog": true, "fogStart": 5, "fogEnd": 9, "ambient": "#102030"}]}]})"), "");
  // The component's values are looked for in the renderer's settings only after a frame has been
  // stepped.
  world.Step(1);
  EXPECT_TRUE(r.Settings().fog);
  EXPECT_FLOAT_EQ(r.Settings().fogEnd, 9.0f);
  EXPECT_NEAR(r.Settings().ambient.b, 0x30 / 255.0f, 1e-4f);
}

TEST_F(RenderComponents, ScreenshotWithoutAnyContextFailsLoudlyAndStillQuits) {
  engine::Renderer& r = world->GetSystem<engine::Renderer>();
  // This world has no presentation opened, so there is no GL context to draw with. The request
  // must still be settled within one step: no longer pending, one failure recorded and the quit
  // carried out, or a run waiting for its picture would never end.
  r.RequestScreenshot({"/tmp/never-written.png", 0, true});
  world.Step(1);
  EXPECT_FALSE(r.ScreenshotPending());
  ASSERT_EQ(r.ScreenshotFailures().size(), 1u);
  EXPECT_NE(r.ScreenshotFailures()[0].find("nothing was drawn"), std::string::npos);
  EXPECT_TRUE(world->QuitRequested());
}

TEST_F(RenderComponents, AViewIsLitByTheLampsReachingNearestItNotTheFirstOnesOfTheScene) {
  // The defaults describe an enabled point light, so a row spells out a kind or a switch only
  // where it differs.
  struct Lamp {
    const char* name;
    Vec3 at;
    float range;
    engine::LightKind kind = engine::LightKind::Point;
    bool enabled = true;
  };
  // Five far halls' lamps come first in the scene; the hall the camera stands in comes last.
  const std::vector<Lamp> lamps = {
      {"far0", {0, 3, 100}, 8},  {"far1", {0, 3, 140}, 8},  {"far2", {0, 3, 180}, 8},
      {"far3", {0, 3, 220}, 8},  {"far4", {0, 3, 260}, 8},  {"sun", {0, 3, 0}, 8, engine::LightKind::Directional},
      {"off", {0, 3, 1}, 8, engine::LightKind::Point, false}, {"wide", {0, 3, 60}, 70},
      {"here", {0, 3, 4}, 8},    {"spot", {2, 3, 6}, 8, engine::LightKind::Spot},
  };
  std::vector<engine::Light*> lights;
  // Lights are added in table order, which puts the far lamps first. Taking lights in scene order
  // would therefore give a visibly wrong answer.
  for (const Lamp& lamp : lamps) {
    engine::Node* n = world->CreateNode(lamp.name);
    n->SetPosition(lamp.at);
    auto* l = n->AddComponent<engine::Light>();
    l->kind = lamp.kind;
    l->range = lamp.range;
    l->SetEnabled(lamp.enabled);
    lights.push_back(l);
  }
  // Turns the chosen lights into node names, so that a failed comparison prints something
  // readable.
  auto names = [](const std::vector<const engine::Light*>& chosen) {
    std::vector<std::string> out;
    for (const engine::Light* l : chosen) out.push_back(l->GetNode().Name());
    return out;
  };
  // Those whose range takes the camera in first (nearest first), then by how short they fall.
  EXPECT_EQ(names(engine::PointLightsFor(lights, {0, 2, 0}, 4)), (std::vector<std::string>{"here", "spot", "wide", "far0"}));
  // Lamps out of reach are ordered by distance minus range, not by distance. From z = 262, wide is
  // 202 away but falls 132 short, while far0 is 162 away and falls 154 short, so wide comes first.
  // The directional sun and the disabled lamp are missing even though there is room.
  EXPECT_EQ(names(engine::PointLightsFor(lights, {0, 2, 262})),
            (std::vector<std::string>{"far4", "far3", "far2", "far1", "wide", "far0", "spot", "here"}));
  EXPECT_TRUE(engine::PointLightsFor(lights, {0, 2, 0}, 0).empty());
  // Without a count the limit is kMaxPointLights, which the eight eligible lamps fill exactly.
  EXPECT_EQ(engine::PointLightsFor(lights, {0, 2, 0}).size(), engine::kMaxPointLights);
}

TEST_F(RenderComponents, ACameraTakesTheLookOfTheSmallestBoxItStandsIn) {
  std::string error = world.LoadSceneText(R"({"name": "t", "nodes": [
    {"name": "hall", "position": [0, 0, 50], "components": [{"type": "LightingVolume", "size": [20, 20, 100],
      "ambient": [0.2, 0.2, 0.2, 1], "fogColor": "#FF0000", "fogStart": 5, "fogEnd": 30}]},
    {"name": "arena", "position": [0, 0, 90], "components": [{"type": "LightingVolume", "size": [10, 10, 10],
      "ambient": [0.1, 0.05, 0.05, 1], "fog": false}]},
    {"name": "off", "position": [0, 0, 10], "components": [{"type": "LightingVolume", "size": [4, 4, 4], "fogColor": "#00FF00"}]}
  ]})");
  ASSERT_EQ(error, "");
  // Switched off, this box must not count, although it is smaller than the hall and lies inside
  // it.
  world->FindNode("off")->GetComponent<engine::LightingVolume>()->SetEnabled(false);
  // The scene's fog is blue and the hall's is red, so the colour tells which look was returned.
  engine::RenderSettings scene;
  scene.fog = true;
  scene.fogColor = {0, 0, 1, 1};
  const auto volumes = world->FindComponents<engine::LightingVolume>();
  struct Case {
    const char* where;
    Vec3 eye;
    const char* volume;  // nullptr: the scene's look
    bool fog;
  };
  // The hall spans z 0 to 100 and 10 units either way in x and y, faces included: (0, 10, 100) is
  // inside and (0, 11, 50) is not. The arena spans z 85 to 95 within it, and the smaller box wins
  // there.
  const Case cases[] = {
      {"before the hall", {0, 0, -1}, nullptr, true},
      {"in the hall", {0, 0, 50}, "hall", true},
      {"on the hall's far corner", {0, 10, 100}, "hall", true},
      {"in the arena, inside the hall too", {0, 0, 90}, "arena", false},
      {"in a switched-off box", {0, 0, 10}, "hall", true},
      {"above the hall", {0, 11, 50}, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const engine::LightingVolume* v = nullptr;
    // LookAt returns the settings to draw with and reports the chosen box through the last
    // argument, which stays null when the eye is in none.
    const engine::RenderSettings look = engine::LookAt(volumes, c.eye, scene, &v);
    EXPECT_EQ(v == nullptr ? std::string() : v->GetNode().Name(), c.volume == nullptr ? "" : c.volume);
    EXPECT_EQ(look.fog, c.fog);
    // The null test has to come first, because building a std::string from a null pointer is
    // undefined.
    if (c.volume != nullptr && std::string(c.volume) == "hall") {
      EXPECT_FLOAT_EQ(look.fogColor.r, 1);
      EXPECT_FLOAT_EQ(look.fogStart, 5);
      EXPECT_FLOAT_EQ(look.ambient.r, 0.2f);
    }
    if (c.volume == nullptr) {
      EXPECT_FLOAT_EQ(look.fogColor.b, 1);
    }
  }
}

TEST_F(RenderComponents, ALightingBoxWithNoSizeOrFogEndingBeforeItStartsIsRefused) {
  struct Case {
    const char* fields;
    const char* says;
  };
  // Each row breaks one rule. The limits themselves are refused too: a size of 0 on one axis, and
  // a fog end equal to its start.
  const Case cases[] = {
      {R"("size": [10, 0, 10])", "must be above 0 on every axis"},
      {R"("fogStart": -1)", "must not be negative"},
      {R"("fogStart": 30, "fogEnd": 30)", "must be beyond fogStart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The row's fields are spliced into an otherwise valid scene, and the tail closes the
    // component, the node and the scene.
    const std::string error = world.LoadSceneText(std::string(R"({"name": "t", "nodes": [{"name": "hall", "components": [
      {"type": "LightingVolume", )") + c.fields + "}]}]}");
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The message also names the node, so that the faulty entry can be found in a large scene.
    EXPECT_NE(error.find("hall"), std::string::npos) << error;
  }
}

}  // namespace
