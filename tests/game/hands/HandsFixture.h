// The grab hands in small levels of our own: a rig (a camera, the shipped HUD with its aim
// marker and hand buttons, and a node carrying both hands) or the shipped player. Hands are fired
// by pressing their buttons through the input queue; level objects are placed on the aim ray.
#pragma once

#include <string>

#include "engine/render/Camera.h"
#include "game/hands/ControlHand.h"
#include "game/hands/HandInteractive.h"
#include "tests/game/player/PlayerFixture.h"

namespace testing_support {

/// Records every hand that reaches it, whether that hand was charged, and sends it home.
class HandProbe : public Lumo::HandInteractive {
 public:
  int arrivals = 0;
  int chargedArrivals = 0;
  int lastFrame = -1;
  Lumo::ControlHand* lastHand = nullptr;
  void OnInteractive(Lumo::ControlHand& c) override;
};

class HandsFixture : public PlayerFixture {
 protected:
  void SetUp() override;

  /// A camera at the origin looking along +z, the HUD, the rig "Rig" at `rig` with both hands
  /// (unlocked) and `levelNodes` (a JSON list body, may be empty).
  void LoadRig(const std::string& levelNodes, engine::Vec3 rig = {0, -0.5f, 1});
  /// The shipped player at `spawn` with `status` hands unlocked, in a level of our own.
  void LoadPlayer(const std::string& levelNodes, int32_t status = 2, engine::Vec3 spawn = {0, 1, 0});

  /// The ray a hand fired now would take.
  engine::Ray Aim();
  /// Turns `node` to face back along the aim ray and puts it there so that a box of depth
  /// `depth` centred on it shows its front face `distance` along the ray from the camera.
  void PlaceOnAim(const std::string& node, float distance, float depth);
  /// The distance along the aim ray at which the point lies `fromHand` units from `hand`'s hand.
  float AimDistanceFromHand(Lumo::ControlHand& hand, float fromHand);

  /// Presses and lifts a hand button at its centre.
  void Fire(bool left);
  /// Steps until the hand is home and not firing; false after `seconds`.
  bool UntilHome(Lumo::ControlHand& hand, double seconds = 5);
  bool Home(Lumo::ControlHand& hand) const;

  /// A static HandTarget box with the given component JSON after the collider.
  static std::string Target(const std::string& name, engine::Vec3 size, const std::string& components = "",
                            const std::string& children = "");

  Lumo::ControlHand* left = nullptr;
  Lumo::ControlHandR* right = nullptr;
  int frame = 0;
};

}  // namespace testing_support
