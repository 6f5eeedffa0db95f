// Drawing with a real GL context and no display (EGL surfaceless): what the pixels show for
// shadows, camera depth order, texture cameras, textures with offsets, fog, lines, particles
// and labels.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <stb_image_write.h>

#include <filesystem>

#include "tests/support/PixelProbe.h"
#include "engine/core/Content.h"
#include "engine/render/Camera.h"
#include "engine/fx/Light.h"
#include "engine/picture/Picture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/TextLabel.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::Color;
using engine::Vec3;
using testing_support::PixelProbe;
using testing_support::Rgb;

// Gives each test its own world and a 160x120 offscreen presentation, so pixel (80, 60) in the
// tests is the middle of the picture. Tests build a small scene with AddCamera and AddMesh, take a
// picture with Shot, and judge a few pixels of it.
class Offscreen : public ::testing::Test {
 protected:
  // Opens a surface without a window. If that fails, the ASSERT ends SetUp and gtest skips the
  // test body, but TearDown still runs.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("vexa-offscreen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::PresentationSettings s;
    s.headless = true;
    s.offscreen = true;
    s.width = 160;
    s.height = 120;
    std::string error;
    ASSERT_TRUE(presentation.Open(*world, s, error)) << error;
  }
  // Runs after failed tests too. The content folder is reset because some tests point it at the
  // folder deleted here, and the setting would otherwise reach the next test.
  void TearDown() override {
    engine::SetContentDir({});
    presentation.Close();
    std::filesystem::remove_all(dir);
  }

  // The background is what the camera clears to, so pixels that no mesh covers show it. Black by
  // default, it keeps stray colour out of the checks.
  engine::Camera* AddCamera(Vec3 position, Vec3 euler, Color background = {0, 0, 0, 1}) {
    engine::Node* n = world->CreateNode("camera");
    n->SetPosition(position);
    n->SetEulerAngles(euler);
    auto* c = n->AddComponent<engine::Camera>();
    c->background = background;
    return c;
  }
  // The node is named after its mesh. Unlit meshes show their plain colour, which lets a test
  // compare pixels without working out any lighting.
  engine::Node* AddMesh(const char* mesh, Vec3 position, Color color, bool unlit = false) {
    engine::Node* n = world->CreateNode(mesh);
    n->SetPosition(position);
    n->AddComponent<engine::MeshRenderer>()->mesh = mesh;
    auto* m = n->AddComponent<engine::Material>();
    m->color = color;
    m->unlit = unlit;
    return n;
  }
  // Asks for a picture and steps one frame, during which it is drawn and saved, then reads the
  // file back. Every call therefore advances the world by a frame, and changes made to the scene
  // before it appear in it.
  PixelProbe Shot() {
    std::string path = (dir / ("shot" + std::to_string(shots++) + ".png")).string();
    presentation.Screenshot(path);
    world.Step(1);
    PixelProbe p;
    EXPECT_TRUE(p.Load(path)) << path;
    return p;
  }

  // Declared before the presentation, so it is destroyed after it: members go in reverse order,
  // and the presentation was opened on this world.
  testing_support::HeadlessWorld world;
  engine::Presentation presentation;
  std::filesystem::path dir;
  // Numbers the files, so a later picture cannot be mistaken for an earlier one left on disk.
  int shots = 0;
};

// The sum of the three channels, from 0 for black to 765 for white.
int Brightness(const Rgb& c) { return c.r + c.g + c.b; }

TEST_F(Offscreen, SunShadowsDarkenTheFloorOnlyWhenSwitchedOnAndAllowed) {
  engine::Camera* cam = AddCamera({0, 20, 0}, {90, 0, 0});
  cam->projection = engine::Projection::Orthographic;
  cam->orthographicSize = 6;
  AddMesh("plane", {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1});
  // A thin slab 3 units above the floor. With the sun at 45 degrees its shadow is shifted by its
  // height, to around (0, 0, 3), clear of the slab itself when seen from above.
  AddMesh("box", {0, 3, 0}, {0.8f, 0.8f, 0.8f, 1})->SetLocalScale({2, 0.2f, 2});
  engine::Node* sunNode = world->CreateNode("sun");
  sunNode->SetEulerAngles({45, 0, 0});  // down and towards +z: the shadow falls 3 units along +z
  auto* sun = sunNode->AddComponent<engine::Light>();
  sun->kind = engine::LightKind::Directional;
  sun->shadows = true;
  // The camera stays put, so these two screen points serve all three pictures.
  Vec3 shadowSpot = cam->WorldToScreenPoint({0, 0, 3});
  Vec3 litSpot = cam->WorldToScreenPoint({4, 0, -3});

  PixelProbe on = Shot();
  // The shadowed floor must be darker by more than 120 of the 765 steps, far beyond rounding
  // noise.
  EXPECT_LT(Brightness(on.Around(shadowSpot, 1)) + 120, Brightness(on.Around(litSpot, 1)));

  auto& renderer = world->GetSystem<engine::Renderer>();
  // The lowest level has no shadow map, so both spots should match even though the light still
  // asks for shadows.
  renderer.SetQualityLevel(0);
  PixelProbe lowQuality = Shot();
  EXPECT_NEAR(Brightness(lowQuality.Around(shadowSpot, 1)), Brightness(lowQuality.Around(litSpot, 1)), 6);

  // Back to the highest level first, so that only the light's own switch can explain the missing
  // shadow in the next picture.
  renderer.SetQualityLevel(renderer.QualityLevelCount() - 1);
  sun->shadows = false;
  PixelProbe off = Shot();
  EXPECT_NEAR(Brightness(off.Around(shadowSpot, 1)), Brightness(off.Around(litSpot, 1)), 6);
}

TEST_F(Offscreen, HigherDepthCamerasDrawOverLowerOnes) {
  engine::Camera* back = AddCamera({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
  engine::Camera* front = AddCamera({0, 0, -5}, {0, 0, 0});
  // Clears depth but keeps the colour already drawn, so the red of the back camera stays visible
  // around the box.
  front->clear = engine::ClearMode::DepthOnly;
  front->depth = 1;
  // The masks do not overlap, and the box is on layer 3. Only the front camera draws it, so a
  // green pixel proves that this camera's picture ended up on top.
  front->cullingMask = engine::LayerMask::Of(3);
  back->cullingMask = engine::LayerMask::Of(0);
  AddMesh("box", {0, 0, 0}, {0, 1, 0, 1}, true)->SetLayer(3);
  PixelProbe p = Shot();
  EXPECT_TRUE(testing_support::Dominant(p.At(80, 60), 'g')) << "the front camera's box";
  EXPECT_TRUE(testing_support::Dominant(p.At(2, 2), 'r')) << "the back camera's clear colour";
  // With the lower depth it now draws first, and the other camera's full clear to red wipes out
  // its box.
  front->depth = -1;  // now the back camera clears over it
  PixelProbe swapped = Shot();
  EXPECT_TRUE(testing_support::Dominant(swapped.At(80, 60), 'r'));
}

TEST_F(Offscreen, UnlitColourTextureAndOffsetReachThePixelsExactly) {
  engine::SetContentDir(dir);
  std::filesystem::create_directories(dir / "textures");
  const uint8_t twoTexels[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
  // Two texels of four bytes make a row of 8 bytes. stb returns 0 when it cannot write.
  ASSERT_NE(stbi_write_png((dir / "textures/split.png").string().c_str(), 2, 1, 4, twoTexels, 8), 0);
  AddCamera({0, 0, -1}, {0, 0, 0});
  engine::Node* quad = AddMesh("quad", {0, 0, 0}, {1, 1, 1, 1}, true);
  quad->SetLocalScale({4, 4, 1});
  auto* m = quad->GetComponent<engine::Material>();
  m->texture = "textures/split.png";
  PixelProbe plain = Shot();
  Rgb left = plain.At(40, 60);
  Rgb right = plain.At(120, 60);
  EXPECT_TRUE(testing_support::Dominant(left, 'r')) << left.r << "," << left.g << "," << left.b;
  EXPECT_TRUE(testing_support::Dominant(right, 'b'));
  // Half the texture's width is exactly one of its two texels, so the colours trade places, with
  // the texture wrapping round at its edge.
  m->textureOffset = {0.5f, 0};
  PixelProbe shifted = Shot();
  EXPECT_TRUE(testing_support::Dominant(shifted.At(40, 60), 'b'));
  EXPECT_TRUE(testing_support::Dominant(shifted.At(120, 60), 'r'));
  // Without a texture the material's colour stands alone, and an unlit one must reach the picture
  // within one step per channel: 0x40 stays 64.
  m->texture.clear();
  m->color = {0x40 / 255.0f, 0x80 / 255.0f, 0xC0 / 255.0f, 1};
  Rgb exact = Shot().At(80, 60);
  EXPECT_NEAR(exact.r, 0x40, 1);
  EXPECT_NEAR(exact.g, 0x80, 1);
  EXPECT_NEAR(exact.b, 0xC0, 1);
}

TEST_F(Offscreen, APictureMadeAtRunTimeIsDrawnThroughTheMainTextureProperty) {
  AddCamera({0, 0, -1}, {0, 0, 0});
  engine::Node* quad = AddMesh("quad", {0, 0, 0}, {1, 1, 1, 1}, true);
  quad->SetLocalScale({4, 4, 1});
  auto* m = quad->GetComponent<engine::Material>();
  // Any property name can hold a texture, but only the main one fills the `texture` field that is
  // drawn. This file is never created, and the test does not need it.
  m->SetTexture("_Detail", "textures/unused.png");
  EXPECT_TRUE(m->texture.empty()) << "only the main texture property is drawn";
  // AddPicture returns a name that goes where a file path would. The bytes are one green texel and
  // one red one, RGBA.
  m->SetTexture(engine::Material::kMainTexture, engine::AddPicture({2, 1, {0, 255, 0, 255, 255, 0, 0, 255}}));
  PixelProbe shot = Shot();
  EXPECT_TRUE(testing_support::Dominant(shot.At(40, 60), 'g'));
  EXPECT_TRUE(testing_support::Dominant(shot.At(120, 60), 'r'));
  // Setting the main texture leaves the other property as it was.
  EXPECT_EQ(m->GetTexture("_Detail"), "textures/unused.png");
}

TEST_F(Offscreen, FogFadesDistantThingsToTheFogColour) {
  AddCamera({0, 0, -1}, {0, 0, 0});
  AddMesh("quad", {0, 0, 60}, {1, 1, 1, 1}, true)->SetLocalScale({200, 200, 1});
  // The reference matters: changes to a copy would never reach the renderer.
  auto& settings = world->GetSystem<engine::Renderer>().Settings();
  settings.fog = true;
  settings.fogColor = {0, 0, 1, 1};
  settings.fogStart = 10;
  settings.fogEnd = 30;
  // The quad is 61 units from the camera, beyond the fog end of 30, so nothing of its white
  // remains.
  Rgb fogged = Shot().At(80, 60);
  EXPECT_LT(fogged.r, 5);
  EXPECT_GT(fogged.b, 250);
  // Now 61 lies between 10 and 200. A linear ramp gives (61 - 10) / 190, about 27% fog, which
  // leaves red near 187, well above the 100 asked for.
  settings.fogEnd = 200;
  Rgb partly = Shot().At(80, 60);
  EXPECT_GT(partly.r, 100);
}

TEST_F(Offscreen, TheLampNearTheCameraLightsItsHallAfterManyFarOnes) {
  AddCamera({0, 0, -1}, {0, 0, 0});
  AddMesh("quad", {0, 0, 4}, {1, 1, 1, 1})->SetLocalScale({20, 20, 1});
  // Weak ambient light, about 13 of 255, so that a bright wall can only come from a lamp.
  world->GetSystem<engine::Renderer>().Settings().ambient = {0.05f, 0.05f, 0.05f, 1};
  // Lamps of halls far down the level, first in the scene, light nothing here.
  for (int i = 0; i < 9; ++i) {
    // Nine red lamps at z = 100 to 420 are more than a view can take. Picked in scene order they
    // would use up every slot and leave none for the green lamp added last.
    engine::Node* n = world->CreateNode("far lamp");
    n->SetPosition({0, 0, 100.0f + 40.0f * static_cast<float>(i)});
    n->AddComponent<engine::Light>()->color = {1, 0, 0, 1};
  }
  engine::Node* n = world->CreateNode("hall lamp");
  n->SetPosition({0, 0, 2});
  auto* lamp = n->AddComponent<engine::Light>();
  lamp->color = {0, 1, 0, 1};
  lamp->range = 6;
  const Rgb lit = Shot().At(80, 60);
  EXPECT_GT(lit.g, 100);
  EXPECT_TRUE(testing_support::Dominant(lit, 'g')) << lit.r << " " << lit.g << " " << lit.b;
  // The counter-check: with the lamp off the green must fall back, so it was the lamp that lit the
  // wall.
  lamp->SetEnabled(false);
  EXPECT_LT(Shot().At(80, 60).g, 40);
}

TEST_F(Offscreen, ACameraInsideALightingBoxDrawsWithItsFogAndClearsWithItsColour) {
  engine::Camera* camera = AddCamera({0, 0, -1}, {0, 0, 0});
  AddMesh("quad", {0, 0, 60}, {1, 1, 1, 1}, true)->SetLocalScale({20, 20, 1});
  engine::Node* hall = world->CreateNode("hall");
  hall->SetPosition({0, 0, 30});
  auto* volume = hall->AddComponent<engine::LightingVolume>();
  // Centred on z = 30, the box reaches from z = 10 to 50, so the camera starts outside it at -1
  // and is later moved inside, to 12.
  volume->size = {40, 40, 40};
  volume->fogColor = {1, 0, 0, 1};
  volume->fogStart = 1;
  volume->fogEnd = 10;
  // Outside the box: the scene has no fog; the quad is white, the black clear colour round it.
  const PixelProbe outside = Shot();
  EXPECT_GT(outside.At(80, 60).g, 250);
  EXPECT_LT(outside.At(2, 2).r, 5);
  camera->GetNode().SetPosition({0, 0, 12});
  const PixelProbe inside = Shot();
  // The quad at z = 60 lies outside the box and still turns red. The camera's position decides the
  // look, and at 48 units the quad is past the fog end of 10.
  EXPECT_GT(inside.At(80, 60).r, 250);
  EXPECT_LT(inside.At(80, 60).g, 5);
  EXPECT_GT(inside.At(2, 2).r, 250) << "the clear colour is the box's fog";
}

// The smallest possible particle source: one green particle at the origin. It is also a component,
// so it can sit on the same node as the ParticleRenderer that draws it.
struct OneParticle : engine::Component, engine::ParticleSource {
  size_t ParticleCount() const override { return 1; }
  engine::ParticleView Particle(size_t) const override { return {{0, 0, 0}, 1.0f, {0, 1, 0, 1}, 0}; }
};

TEST_F(Offscreen, LinesParticlesAndLabelsAreDrawn) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  engine::Node* cable = world->CreateNode("cable");
  auto* line = cable->AddComponent<engine::LineRenderer>();
  // Line, particle and label stand at heights 1, 0 and -1.2, so each probe meets only its own
  // colour.
  line->points = {{-3, 1, 0}, {3, 1, 0}};
  line->width = 0.4f;
  line->color = {1, 0, 0, 1};
  engine::Node* sparks = world->CreateNode("sparks");
  sparks->AddComponent<OneParticle>();
  sparks->AddComponent<engine::ParticleRenderer>();
  engine::Node* tag = world->CreateNode("tag");
  tag->SetPosition({0, -1.2f, 0});
  auto* label = tag->AddComponent<engine::TextLabel>();
  label->text = "HHHH";
  label->size = 1.0f;
  label->color = {0, 0, 1, 1};
  engine::Camera* cam = engine::Camera::Main(*world);
  PixelProbe p = Shot();
  EXPECT_TRUE(testing_support::Dominant(p.At(cam->WorldToScreenPoint({2, 1, 0})), 'r')) << "line";
  EXPECT_TRUE(testing_support::Dominant(p.At(cam->WorldToScreenPoint({0, 0, 0})), 'g')) << "particle";
  // Glyph strokes leave gaps, so no single pixel is sure to be blue. The 51x21 window around the
  // label is counted instead, and more than 40 hits will do.
  int bluePixels = 0;
  Vec3 labelAt = cam->WorldToScreenPoint(tag->Position());
  for (int y = -10; y <= 10; ++y) {
    for (int x = -25; x <= 25; ++x) {
      if (testing_support::Dominant(p.At(static_cast<int>(labelAt.x) + x, static_cast<int>(labelAt.y) + y), 'b')) ++bluePixels;
    }
  }
  EXPECT_GT(bluePixels, 40) << "label glyphs";
  EXPECT_GE(world->GetSystem<engine::Renderer>().LastStats().objects, 3);
}

TEST_F(Offscreen, TextureCamerasDrawIntoATextureAndNotOnTheScreen) {
  engine::Camera* screen = AddCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  // This camera sees layer 0 only, where nothing stands. Anything bright on the screen would have
  // leaked from the preview, either its box or its yellow background.
  screen->cullingMask = engine::LayerMask::Of(0);
  engine::Camera* preview = AddCamera({0, 0, -5}, {0, 0, 0}, {1, 1, 0, 1});
  preview->renderToTexture = true;
  preview->textureWidth = 64;
  preview->textureHeight = 32;
  preview->cullingMask = engine::LayerMask::Of(4);
  AddMesh("box", {0, 0, 0}, {0, 0, 1, 1}, true)->SetLayer(4);
  PixelProbe p = Shot();
  EXPECT_LT(Brightness(p.At(80, 60)), 10) << "the box is on the preview's layer only";
  // Asked for after the shot, once the preview camera has drawn.
  engine::CameraTexture t = world->GetSystem<engine::Renderer>().TextureOf(*preview);
  EXPECT_NE(t.texture, 0u);
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.height, 32);
  std::vector<uint8_t> texels(64 * 32 * 4);
  // Reads the texture straight from GL, which needs the context that the presentation opened. The
  // buffer holds 64 * 32 * 4 = 8192 bytes.
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // Four bytes per texel, row after row: (32, 16) starts at byte (16 * 64 + 32) * 4 = 4224.
  auto texel = [&](int x, int y) {
    const uint8_t* p = &texels[static_cast<size_t>((y * 64 + x) * 4)];
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(testing_support::Dominant(texel(32, 16), 'b')) << "the box, seen by the preview camera";
  Rgb corner = texel(1, 1);
  EXPECT_GT(corner.r, 250);
  EXPECT_GT(corner.g, 250);
  EXPECT_LT(corner.b, 5) << "the preview's own background";
  // A camera that draws to the screen has no texture, which is reported as 0.
  EXPECT_EQ(world->GetSystem<engine::Renderer>().TextureOf(*screen).texture, 0u);
}

}  // namespace
