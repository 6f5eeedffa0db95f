// The traps' scene fields, with the checks that refuse bad values.
#include "game/level/traps/RegisterTrapComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RenderComponents.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/level/traps/ConveyorBelt.h"
#include "game/level/traps/GroundCollapse.h"
#include "game/level/traps/PushArea.h"
#include "game/level/traps/TrapBoxing.h"
#include "game/level/traps/TrapCollapse.h"
#include "game/level/traps/TrapTNT.h"
#include "game/level/traps/TrapThorn.h"
#include "game/level/traps/TriggerLight.h"
#include "game/level/traps/TubeShooterManager.h"

namespace Lumo {

namespace {

// Binds the traps' scene names to their component types and fields, and attaches the checks that
// run on field values. RegisterTrapComponents first registers the combat, render and physics
// components, then the traps. Traps with a stroke loop share the StrokeFields and TwoParts
// helpers, so their field names and limits stay the same. A check returns a message for a bad
// value and no text for a good one; this one names the first bad item, counting from 0.
std::string ShootModes(const std::vector<TubeShooterManager::ShootMode>& pattern) {
  if (pattern.empty()) return "must not be empty";
  for (size_t i = 0; i < pattern.size(); ++i) {
    // The enum can hold any int32 value, so a 3 is possible; ShootNext has no case for it and
    // would spend a turn without a shot.
    const auto v = static_cast<int32_t>(pattern[i]);
    if (v < 0 || v > 2) return "item " + std::to_string(i) + ": a shoot mode is 0 (Left), 1 (Right) or 2 (Both)";
  }
  return {};
}

// A template because each trap inherits these members from TrapTiming. Durations and pauses must
// not be negative, while targetValue is a local coordinate and may be.
template <class T>
void StrokeFields(engine::TypeBuilder<T> b) {
  b.Field("timeDelay", &T::timeDelay, engine::NotNegative())
      .Field("timeAttack", &T::timeAttack, engine::NotNegative())
      .Field("targetValue", &T::targetValue)
      .Field("moveDuration", &T::moveDuration, engine::NotNegative())
      .Field("returnDuration", &T::returnDuration, engine::NotNegative());
}

// Both parts are required because Attack builds no loop when either one is missing.
template <class T>
void TwoParts(engine::TypeBuilder<T> b) {
  StrokeFields(b);
  b.Field("leftPart", &T::leftPart).Field("rightPart", &T::rightPart).Required("leftPart", &T::leftPart).Required("rightPart", &T::rightPart);
}

}  // namespace

void RegisterTrapComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // The first name registered stands for the whole set: once it is found, a repeated call leaves
  // before registering anything twice.
  if (r.Find("TrapBoxing") != nullptr) return;
  RegisterCombatComponents();  // the bullet pool
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  TwoParts(r.Register<TrapBoxing>("TrapBoxing"));
  TwoParts(r.Register<TrapThorn>("TrapThorn"));
  StrokeFields(r.Register<TrapCollapse>("TrapCollapse"));
  r.Register<TrapSaw>("TrapSaw");
  r.Register<TrapTNT>("TrapTNT")
      .Field("psExplose", &TrapTNT::psExplose)
      .Field("warning", &TrapTNT::warning)
      .Field("visual", &TrapTNT::visual);
  r.Register<GroundCollapse>("GroundCollapse")
      .Field("rg", &GroundCollapse::rg)
      .Field("coll", &GroundCollapse::coll)
      .Required("rg", &GroundCollapse::rg)
      .Required("coll", &GroundCollapse::coll);
  // PushArea scales its direction to unit length, which a zero vector does not have, so zero is
  // refused here.
  r.Register<PushArea>("PushArea")
      .Field("pushDirection", &PushArea::pushDirection,
             [](const engine::Vec3& v) { return v == engine::Vec3(0.0f) ? std::string("must not be zero") : std::string(); })
      .Field("pushForce", &PushArea::pushForce);
  r.Register<ConveyorBelt>("ConveyorBelt")
      .Field("scrollSpeed", &ConveyorBelt::scrollSpeed)
      .Field("mat", &ConveyorBelt::mat)
      .Required("mat", &ConveyorBelt::mat);
  // The interval is the repeat period of the shot timer and must be above zero. modeIndex needs no
  // upper limit, since ShootNext wraps it into the pattern.
  r.Register<TubeShooterManager>("TubeShooterManager")
      .Field("leftTubes", &TubeShooterManager::leftTubes)
      .Field("rightTubes", &TubeShooterManager::rightTubes)
      .Field("interval", &TubeShooterManager::interval, engine::AboveZero())
      .Field("force", &TubeShooterManager::force)
      .Field("leftIndex", &TubeShooterManager::leftIndex)
      .Field("rightIndex", &TubeShooterManager::rightIndex)
      .Field("modeIndex", &TubeShooterManager::modeIndex, engine::NotNegative())
      .Field("pattern", &TubeShooterManager::pattern, ShootModes)
      .Field("timerShot", &TubeShooterManager::timerShot, engine::NotNegative())
      .Required("leftTubes", &TubeShooterManager::leftTubes)
      .Required("rightTubes", &TubeShooterManager::rightTubes);
  r.Register<TriggerLight>("TriggerLight").Field("listLight", &TriggerLight::listLight);
}

}  // namespace Lumo
