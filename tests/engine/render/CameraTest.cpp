// Screen points, rays and world points agree for both projections, any aspect and pose.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/window/WindowSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::Camera;
using engine::Projection;
using engine::Vec2;
using engine::Vec3;

// Checks the camera's mapping between screen pixels and the world. The parameterised tests run
// each pose through a round trip, from pixel to ray to world point and back, so an error in one
// direction shows up against the other. The plain tests then pin down absolute values, which a
// round trip alone would miss: which way the axes run, what orthographicSize means and which size
// sets the aspect. The last test follows the choice of main camera as cameras are tagged, disabled
// and destroyed.
struct Pose {
  const char* name;
  Projection projection;
  Vec3 position;
  Vec3 euler;
  int width;
  int height;
};

class CameraRoundTrip : public ::testing::TestWithParam<Pose> {
 protected:
  // Builds the camera for the current pose. Both the field of view and the orthographic size are
  // set whatever the projection is, so each pose needs to name only its projection. The screen
  // size comes from the pose too, because the camera takes its aspect from the screen.
  Camera* Make() {
    const Pose& s = GetParam();
    world->GetSystem<engine::WindowSystem>().SetScreenSize(s.width, s.height);
    engine::Node* n = world->CreateNode("cam");
    n->SetPosition(s.position);
    n->SetEulerAngles(s.euler);
    Camera* c = n->AddComponent<Camera>();
    c->projection = s.projection;
    c->fieldOfView = 50;
    c->orthographicSize = 4;
    return c;
  }
  testing_support::HeadlessWorld world;
};

TEST_P(CameraRoundTrip, ScreenPointRayAndWorldPointAgree) {
  Camera* cam = Make();
  // The origin, a point off both axes, the centre and the last pixel of the far corner, so a fault
  // that cancels out at the centre still shows.
  const Vec2 points[] = {{0, 0}, {100, 40}, {GetParam().width * 0.5f, GetParam().height * 0.5f},
                         {static_cast<float>(GetParam().width - 1), static_cast<float>(GetParam().height - 1)}};
  for (Vec2 p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    engine::Ray ray = cam->ScreenPointToRay(p);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
    for (float along : {1.0f, 7.5f, 40.0f}) {
      // This local hides the fixture's `world` for the rest of the loop body.
      Vec3 world = ray.GetPoint(along);
      Vec3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.x, p.x, 0.05f);
      EXPECT_NEAR(screen.y, p.y, 0.05f);
      // The z of the screen point holds its depth, which is what lets a pixel be turned back into
      // one world point and not a whole ray.
      Vec3 back = cam->ScreenToWorldPoint(screen);
      // Float error grows with distance, so the tolerance does as well: 0.002 at 1 unit, 0.015 at
      // 7.5 and 0.08 at 40.
      EXPECT_NEAR(glm::distance(back, world), 0.0f, 2e-3f * std::max(1.0f, along));
    }
  }
}

TEST_P(CameraRoundTrip, CentreRayLooksAlongTheCameraForward) {
  Camera* cam = Make();
  engine::Ray ray = cam->ScreenPointToRay({GetParam().width * 0.5f, GetParam().height * 0.5f});
  EXPECT_NEAR(glm::dot(ray.direction, cam->GetNode().Forward()), 1.0f, 1e-4f);
  Vec3 ahead = cam->GetNode().Position() + cam->GetNode().Forward() * 10.0f;
  // Depth is measured in world units along the forward direction, so a point 10 units ahead reads
  // 10 and not a value scaled to 0..1.
  EXPECT_NEAR(cam->WorldToScreenPoint(ahead).z, 10.0f, 1e-3f);
}

// The pose's name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Setups, CameraRoundTrip,
    ::testing::Values(Pose{"PerspectiveLevel", Projection::Perspective, {0, 1, -5}, {0, 0, 0}, 1280, 720},
                      Pose{"PerspectiveTurnedPortrait", Projection::Perspective, {3, 6, 2}, {35, 120, 0}, 720, 1280},
                      Pose{"OrthographicTilted", Projection::Orthographic, {-2, 10, 0}, {60, -45, 10}, 800, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraProjection, PointsRightAndAboveLandRightAndAboveCentre) {
  testing_support::HeadlessWorld world;
  world->GetSystem<engine::WindowSystem>().SetScreenSize(1000, 500);
  Camera* cam = world->CreateNode("cam")->AddComponent<Camera>();
  // The camera is left at its default pose, at the origin looking along +z. The centre of a 1000 x
  // 500 screen is (500, 250), and screen y grows upwards.
  Vec3 right = cam->WorldToScreenPoint({1, 0, 10});
  Vec3 up = cam->WorldToScreenPoint({0, 1, 10});
  EXPECT_GT(right.x, 500);
  EXPECT_NEAR(right.y, 250, 1e-3);
  EXPECT_GT(up.y, 250);
  EXPECT_NEAR(up.x, 500, 1e-3);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0) << "behind the camera has negative depth";
}

TEST(CameraProjection, OrthographicSizeIsHalfTheViewHeight) {
  testing_support::HeadlessWorld world;
  world->GetSystem<engine::WindowSystem>().SetScreenSize(800, 400);
  Camera* cam = world->CreateNode("cam")->AddComponent<Camera>();
  cam->projection = Projection::Orthographic;
  cam->orthographicSize = 5;
  // A size of 5 shows y from -5 to 5, so y = 5 lands on the top edge at 400. With aspect 2 the
  // half width is 10, which puts x = 10 on the right edge at 800.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 3}).y, 400, 1e-3);
  EXPECT_NEAR(cam->WorldToScreenPoint({10, 0, 3}).x, 800, 1e-3);  // aspect 2 from the screen
  // An aspect set by hand replaces the screen's. The half width drops to 5, so x = 5 now reaches
  // the right edge, while pixels are still counted over the full 800.
  cam->aspect = 1;
  EXPECT_NEAR(cam->WorldToScreenPoint({5, 0, 3}).x, 800, 1e-3);
}

TEST(CameraProjection, TextureCamerasUseTheirTextureSize) {
  testing_support::HeadlessWorld world;
  world->GetSystem<engine::WindowSystem>().SetScreenSize(1280, 720);
  Camera* cam = world->CreateNode("preview")->AddComponent<Camera>();
  cam->renderToTexture = true;
  cam->textureWidth = 256;
  cam->textureHeight = 128;
  EXPECT_FLOAT_EQ(cam->EffectiveAspect(), 2.0f);
  // A point straight ahead lands at half the texture's width, 128; measured on the screen it would
  // be 640.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 4}).x, 128, 1e-3);
}

TEST(CameraMain, TaggedCameraWinsElseTheFirstScreenCamera) {
  testing_support::HeadlessWorld world;
  EXPECT_EQ(Camera::Main(*world), nullptr);
  Camera* preview = world->CreateNode("preview")->AddComponent<Camera>();
  // Created first but drawing to a texture, so it must be passed over when the first screen camera
  // is looked for.
  preview->renderToTexture = true;
  Camera* plain = world->CreateNode("plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(*world), plain);
  engine::Node* tagged = world->CreateNode("main");
  tagged->SetTag("MainCamera");
  Camera* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(*world), main);
  // An inactive node loses the choice even with the tag, and so does a disabled component further
  // down.
  tagged->SetActive(false);
  EXPECT_EQ(Camera::Main(*world), plain);
  // Asked every frame, it follows what changes between two asks.
  tagged->SetActive(true);
  EXPECT_EQ(Camera::Main(*world), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(*world), plain);
  main->SetEnabled(true);
  // Without the tag both cameras are ordinary screen cameras, and plain wins because it was
  // created earlier.
  tagged->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(*world), plain);
  // Frees the camera as well, so `plain` must not be used after this. The untagged main is then
  // the first screen camera left.
  world->DestroyImmediate(&plain->GetNode());
  EXPECT_EQ(Camera::Main(*world), main) << "the first screen camera left";
}

}  // namespace
