// HandsFixture: the rig, the player with hands, and aiming helpers.
#include "tests/game/hands/HandsFixture.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/data/GlobalData.h"
#include "game/level/doors/RegisterDoorComponents.h"

namespace testing_support {

// Assembles test worlds from JSON text, finds the ray through the HUD's aim marker, sets targets
// on it and fires hands by pressing their buttons. LoadRig or LoadPlayer has to come first, since
// they fill `left` and `right`. Placing and checking share one ray from Aim, so a box placed on it
// is what a hand meets if camera and marker stay put. The probe counts arrivals and ends each
// interaction at once, which lets the waiting helpers see the hand return.
void HandProbe::OnInteractive(Lumo::ControlHand& c) {
  HandInteractive::OnInteractive(c);
  ++arrivals;
  if (c.IsCharged()) ++chargedArrivals;
  lastFrame = static_cast<int>(GetWorld().Time().frameCount);
  lastHand = &c;
  // Comes last, so the counts and the charge are recorded before the hand is let go.
  DoneInteractive();
}

void HandsFixture::SetUp() {
  PlayerFixture::SetUp();
  Lumo::RegisterDoorComponents();
  auto& registry = engine::ComponentRegistry::Global();
  // The registry is global and outlives a single test, so the type is registered by the first
  // SetUp only.
  if (registry.Find("TestHandProbe") == nullptr) {
    registry.Register<HandProbe>("TestHandProbe").Field("InteractivePoint", &HandProbe::InteractivePoint);
  }
}

std::string HandsFixture::Target(const std::string& name, engine::Vec3 size, const std::string& components,
                                 const std::string& children) {
  // Commas and the children key appear only when there is something to add, which keeps the JSON
  // valid. The component and children texts are passed as arguments, so their braces are not
  // doubled.
  return fmt::format(
      R"({{"name": "{}", "layer": 13, "components": [{{"type": "BoxCollider", "size": [{}, {}, {}]}}{}{}]{}}})", name, size.x,
      size.y, size.z, components.empty() ? "" : ", ", components, children.empty() ? "" : R"(, "children": [)" + children + "]");
}

void HandsFixture::LoadRig(const std::string& levelNodes, engine::Vec3 rig) {
  Lumo::GlobalData::SetStatusHand(2);
  // The node paths here must match the names that `arm` builds: "L" gives Rig/ArmL/HandL/PointL.
  auto hand = [](const char* side) {
    return fmt::format(R"({{"type": "ControlHand{0}", "Arm": "Rig/Arm{0}", "Hand": "Rig/Arm{0}/Hand{0}",
        "HandPoint": "Rig/Arm{0}/Hand{0}/Point{0}", "target": "/Hud/target", "layerCheck": ["Ground", "HandTarget"]}})",
                       side);
  };
  auto arm = [](const char* side, float x) {
    return fmt::format(R"({{"name": "Arm{0}", "position": [{1}, 0, 0], "children": [{{"name": "Hand{0}", "children": [{{"name": "Point{0}", "position": [0, 0, 0.2]}}]}}]}})",
                       side, x);
  };
  const std::string nodes = fmt::format(
      R"([{{"name": "MainCamera", "tag": "MainCamera", "components": [{{"type": "Camera"}}]}},
      {{"template": "Hud", "name": "Hud"}},
      {{"name": "Rig", "position": [{}, {}, {}], "components": [{}, {}], "children": [{}, {}]}}{}{}])",
      rig.x, rig.y, rig.z, hand("L"), hand("R"), arm("L", -0.3f), arm("R", 0.3f), levelNodes.empty() ? "" : ", ",
      levelNodes);
  LoadNodes(nodes);
  engine::Node* r = world->FindNode("Rig");
  ASSERT_NE(r, nullptr);
  left = r->GetComponent<Lumo::ControlHandL>();
  right = r->GetComponent<Lumo::ControlHandR>();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  Frame();
}

void HandsFixture::LoadPlayer(const std::string& levelNodes, int32_t status, engine::Vec3 spawn) {
  // Stored progress only rises: start it over for each level.
  Lumo::GlobalData::Reset();
  // Has to follow the reset, which would wipe it, and precede the load, so that the level starts
  // with this progress.
  Lumo::GlobalData::SetStatusHand(status);
  LoadLevel(levelNodes, spawn);
  // The game scene's orbit: a little above the middle ring, looking at the player's chest.
  if (engine::FreeLookCamera* orbit = Lumo::SceneOrbitCamera(*world)) {
    orbit->lookAt = NodeNamed("Player/nTarget");
    orbit->yAxis = 0.55f;
    orbit->middleHeight = 2.2f;
    orbit->middleRadius = 4.5f;
    orbit->topHeight = 4.5f;
    orbit->topRadius = 3;
    orbit->bottomHeight = 0.6f;
    orbit->bottomRadius = 2.5f;
  }
  // Fetched anew after each load, because a test may load several levels and the old pointers
  // belong to the previous one.
  left = player->GetComponent<Lumo::ControlHandL>();
  right = player->GetComponent<Lumo::ControlHandR>();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
}

engine::Ray HandsFixture::Aim() {
  // Brings the marker's rectangle up to date, so the ray is right even if no frame has run since a
  // change.
  engine::UiSystem::Of(*world).Layout();
  engine::Camera* cam = engine::Camera::Main(*world);
  engine::Node* marker = NodeNamed("Hud/target");
  EXPECT_NE(cam, nullptr);
  EXPECT_NE(marker, nullptr);
  // The expectations above do not stop the function, so it returns an empty ray here instead of
  // using a null pointer.
  if (cam == nullptr || marker == nullptr) return {};
  return cam->ScreenPointToRay(marker->GetComponent<engine::UiRect>()->ScreenRect().Center());
}

void HandsFixture::PlaceOnAim(const std::string& name, float distance, float depth) {
  engine::Node* n = NodeNamed(name);
  ASSERT_NE(n, nullptr) << name;
  const engine::Ray r = Aim();
  // The box is centred half its depth behind the wanted face: distance 8 and depth 0.2 put the
  // centre at 8.1.
  const engine::Vec3 centre = r.GetPoint(distance + depth / 2);
  n->SetPosition(centre);
  // Turns the box's z axis along the ray, so its depth is measured along the aim.
  n->LookAt(centre + r.direction);
}

float HandsFixture::AimDistanceFromHand(Lumo::ControlHand& hand, float fromHand) {
  // |O + s·d − H| = r, the root beyond the hand.
  const engine::Ray r = Aim();
  const engine::Vec3 oh = r.origin - hand.Hand->Position();
  // The direction has length 1, so the equation is s² + 2bs + c = 0 with b as half the middle
  // term.
  const float b = glm::dot(oh, r.direction);
  const float c = glm::dot(oh, oh) - fromHand * fromHand;
  // With the hand nearer to the camera than `fromHand`, c is negative, so the root is real and
  // this solution lies ahead of the camera.
  return -b + std::sqrt(b * b - c);
}

// Takes two frames, one with the button down and one after the lift. The hand leaves in the
// second, so callers can test isFiring straight away.
void HandsFixture::Fire(bool isLeft) {
  const engine::Vec2 at = CentreOf(isLeft ? "BtnHandL" : "BtnHandR");
  PointerDown(at, 7);
  Frame();
  PointerUp(at, 7);
  Frame();
}

bool HandsFixture::Home(Lumo::ControlHand& hand) const {
  // The flag alone is not enough: the hand must also hang under its resting parent again.
  return !hand.isFiring && hand.Hand->Parent() == hand.parentHand.Get();
}

bool HandsFixture::UntilHome(Lumo::ControlHand& hand, double seconds) {
  // Counts 50 frames to the second, so the default of 5 s is 250 frames. A hand already home costs
  // no frame.
  for (int f = 0; f < static_cast<int>(seconds * 50); ++f) {
    if (Home(hand)) return true;
    Frame();
  }
  // One more look, since the loop checks before it steps and would miss a return in the last
  // frame.
  return Home(hand);
}

}  // namespace testing_support
