// A door whose scanner holds the hand for a while, then opens for good; its glow shows the scan.
#pragma once

#include "engine/core/Object.h"
#include "game/level/doors/Door.h"
#include "game/level/doors/Panels.h"

namespace engine {
class Material;
}  // namespace engine

namespace Lumo {

class DoorScan : public Door {
 public:
  static constexpr const char* DOING = "DOING";
  static constexpr const char* CLOSE = "CLOSE";
  static constexpr float GlowTime = 5;
  engine::Handle<engine::Node> nDoor2;
  float valueMove = 1;
  /// The scanner's look; its "_Scan" runs from 1 to 0 during the scan.
  engine::Handle<engine::Material> matScan;

  /// The scan holds the hand for `timeOpen` seconds, then the panels slide apart for good.
  void OpenDoor() override;
  void OnStart() override;

 private:
  Panels panels;
};

}  // namespace Lumo
