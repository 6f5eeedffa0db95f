// Powered doors: only a charged hand slides the panels apart, and they shut again after a while;
// one kind also lifts the guard in front of it while it is open.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/doors/Door.h"
#include "game/level/doors/Panels.h"

namespace Lumo {

class DoorElectric : public Door {
 public:
  static constexpr const char* DOING = "DOING";
  engine::Handle<engine::Node> nDoor2;
  float valueMove = 1;
  /// Seconds the door stays open.
  float closeTime = 3;
  /// The panels' closed positions, taken when the door starts.
  engine::Vec3 oldPosDoor1{0.0f};
  engine::Vec3 oldPosDoor2{0.0f};

  /// A charged hand slides the panels apart until `closeTime` has passed; any other goes home.
  void OpenDoor() override;
  void OnStart() override;

 protected:
  /// The door just opened, and the door begins to close.
  virtual void OnOpened() {}
  virtual void OnClosing() {}

 private:
  void Close();
  Panels panels;
};

class DoorElectricWithSpider : public DoorElectric {
 public:
  static constexpr float Rise = 3;
  /// The guard in front of the door: it rises while the door is open.
  engine::Handle<engine::Node> spider;
  engine::Vec3 localSpiderPos{0.0f};

  void OnStart() override;

 protected:
  void OnOpened() override;
  void OnClosing() override;

 private:
  engine::TweenHandle move;
};

}  // namespace Lumo
