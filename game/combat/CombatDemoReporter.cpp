// CombatDemoReporter: the hit and death lines and the closing count.
#include "game/combat/CombatDemoReporter.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/util/Ez.h"
#include "game/combat/Attack.h"
#include "game/combat/UnitGetHit.h"
#include "game/unit/Unit.h"

namespace Lumo {

// Seeds the random numbers, hooks the hit and death callbacks of the units found at start, and
// logs who is left when one side has fallen. OnFrame counts both layers until the closing report,
// which goes out once, there or at quit.
void CombatDemoReporter::OnCreate() { Ez::SeedRandom(static_cast<uint32_t>(seed)); }

void CombatDemoReporter::OnStart() {
  engine::Handle<CombatDemoReporter> self(this);
  for (Unit* u : GetWorld().FindComponents<Unit>()) {
    // Listed before the UnitGetHit test, so a unit without that component still counts as
    // standing.
    units.emplace_back(u);
    auto* hit = u->GetComponent<UnitGetHit>();
    if (hit == nullptr) continue;
    hit->actOnHit = [self](UnitGetHit& h, const Attack& a, int32_t damage, float before, float after) {
      // The count needs a living reporter; the log line below does not.
      if (CombatDemoReporter* r = self.Get()) ++r->hitsByWeapon[a.attackInfo.dataEventAttack.ID];
      engine::log::Info("demo", "{} took {}, HP {} -> {}", h.GetNode().Name(), damage, before, after);
    };
    hit->actOnDead = [](UnitGetHit& h) { engine::log::Info("demo", "{} died", h.GetNode().Name()); };
  }
}

int CombatDemoReporter::Standing(int layer) const {
  int count = 0;
  for (const auto& h : units) {
    const Unit* u = h.Get();
    // A unit stands only while it exists, is active in the scene and has HP left.
    if (u != nullptr && u->GetNode().Layer() == layer && u->GetNode().ActiveInHierarchy() && u->Stats != nullptr &&
        u->Stats->HP() > 0) {
      ++count;
    }
  }
  return count;
}

void CombatDemoReporter::OnFrame() {
  if (reported) return;
  const int red = Standing(redLayer);
  const int blue = Standing(blueLayer);
  // Both sides must have stood at once before an empty one ends the fight; otherwise a side that
  // is not there yet would trigger the report on the first frame.
  if (red > 0 && blue > 0) sawBothSides = true;
  if (sawBothSides && (red == 0 || blue == 0)) Report();
}

void CombatDemoReporter::OnQuit() {
  // A fight cut short still gets its closing lines.
  if (!reported) Report();
}

void CombatDemoReporter::Report() {
  reported = true;
  for (const auto& [weapon, count] : hitsByWeapon) engine::log::Info("demo", "weapon {}: {} hits", weapon, count);
  engine::log::Info("demo", "CombatDemo: Red {} standing, Blue {} standing", Standing(redLayer), Standing(blueLayer));
}

}  // namespace Lumo
