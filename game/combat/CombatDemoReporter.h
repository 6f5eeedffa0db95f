// The combat demo's referee: seeds the random numbers so one seed gives one fight, reports every
// hit and death, and the standing units of both sides at the end.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class Unit;

class CombatDemoReporter : public engine::Component {
 public:
  // Scene fields.
  int32_t seed = 7;
  /// The layers of the two sides.
  int redLayer = 10;
  int blueLayer = 11;

  int Standing(int layer) const;
  /// Hits that counted, by the weapon id of the attack.
  const std::map<int32_t, int>& HitsByWeapon() const { return hitsByWeapon; }
  /// True once the closing line is out.
  bool Reported() const { return reported; }

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnQuit() override;

 private:
  void Report();
  std::vector<engine::Handle<Unit>> units;
  std::map<int32_t, int> hitsByWeapon;
  bool reported = false;
  bool sawBothSides = false;
};

}  // namespace Lumo
