// The enemies' components and their scene fields, with the checks that refuse bad values.
#include "game/enemies/RegisterEnemyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/nav/NavComponents.h"
#include "game/enemies/BotJumpScare.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyAttackAuto.h"
#include "game/enemies/EnemyChase.h"
#include "game/enemies/EnemyMove.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyPatrolAttack.h"
#include "game/enemies/QuaiDiLungTung.h"
#include "game/enemies/UnitBoss.h"
#include "game/player/RegisterPlayerComponents.h"

namespace Lumo {

namespace {
/// Walking enemies keep the navigation agent beside them.
std::string NeedsAgent(const engine::Component& c) {
  // An empty string means the check passes; any other text is the complaint. The same convention
  // holds for the other checks below.
  return c.GetComponent<engine::NavAgent>() != nullptr ? std::string() : std::string("needs a NavAgent on its node");
}
}  // namespace

void RegisterEnemyComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // "Enemy" is the first name registered below, so finding it means that an earlier call has been
  // here. A repeated call then returns before it registers anything twice.
  if (r.Find("Enemy") != nullptr) return;
  RegisterPlayerComponents();
  engine::RegisterNavComponents();
  r.Register<Enemy>("Enemy").Field("ID", &Enemy::ID).Field("nFace", &Enemy::nFace);
  r.Register<EnemyAI>("EnemyAI").Field("tree", &EnemyAI::tree).Field("restartWhenDone", &EnemyAI::restartWhenDone);
  // A vision range of zero is accepted, a negative one is refused.
  r.Register<EnemyAttackAuto>("EnemyAttackAuto")
      .Field("LayerAttack", &EnemyAttackAuto::LayerAttack)
      .Field("VisionRange", &EnemyAttackAuto::VisionRange, engine::NotNegative())
      .Check("agent", [](const EnemyAttackAuto& c) { return NeedsAgent(c); });
  // Only the scene's own settings are listed; home, lastTarget and isMoving are worked out while
  // the enemy runs.
  r.Register<EnemyMove>("EnemyMove")
      .Field("radius", &EnemyMove::radius, engine::NotNegative())
      .Field("aChasePlayer", &EnemyMove::aChasePlayer)
      .Check("navMeshAgent", [](const EnemyMove& c) { return NeedsAgent(c); })
      .Check("unitAttackAuto", [](const EnemyMove& c) {
        // MoveToTarget takes its target from this component; without one it would return each time
        // without walking.
        return c.GetComponent<UnitAttackAuto>() != nullptr ? std::string()
                                                           : std::string("needs an attacking property that finds targets on its node");
      });
  // GoTo returns at once when there is no agent, so a chaser without one would wake and show
  // itself but never run. Hence the check.
  r.Register<EnemyChase>("EnemyChase")
      .Field("ID", &EnemyChase::ID)
      .Field("nFace", &EnemyChase::nFace)
      .Field("vs", &EnemyChase::vs)
      .Check("agent", [](const EnemyChase& c) { return NeedsAgent(c); });
  // durationPatrol must be above zero because the walk divides the elapsed time by it: 1.5 s into
  // a 3 s leg is halfway.
  r.Register<EnemyPatrol>("EnemyPatrol")
      .Field("ID", &EnemyPatrol::ID)
      .Field("nFace", &EnemyPatrol::nFace)
      .Field("from", &EnemyPatrol::from)
      .Field("to", &EnemyPatrol::to)
      .Field("durationPatrol", &EnemyPatrol::durationPatrol, engine::AboveZero())
      .Field("Target", &EnemyPatrol::Target);
  r.Register<EnemyPatrolAttack>("EnemyPatrolAttack")
      .Field("LayerAttack", &EnemyPatrolAttack::LayerAttack)
      .Field("VisionRange", &EnemyPatrolAttack::VisionRange, engine::NotNegative())
      .Field("psAttack", &EnemyPatrolAttack::psAttack)
      .Check("enemy", [](const EnemyPatrolAttack& c) {
        // The attack pauses and resumes this patrol. Both calls are skipped when it is null, so
        // without the check a missing patrol would go unnoticed.
        return c.GetComponent<EnemyPatrol>() != nullptr ? std::string() : std::string("needs an EnemyPatrol on its node");
      });
  r.Register<QuaiDiLungTung>("QuaiDiLungTung")
      .Field("nFace", &QuaiDiLungTung::nFace)
      .Field("Speed", &QuaiDiLungTung::Speed)
      .Field("v", &QuaiDiLungTung::v)
      .Check("nFace", [](const QuaiDiLungTung& c) {
        // Accepts the same two sources that Face() uses, the set handle or the named child.
        // OnFrame could fall back to the wanderer's own position, but a scene is still held to
        // having a face point.
        return c.nFace.Get() != nullptr || c.GetNode().FindChild("nFace") != nullptr
                   ? std::string()
                   : std::string("needs a face point: set nFace or give it a child named \"nFace\"");
      });
  r.Register<BotJumpScare>("BotJumpScare")
      .Field("from", &BotJumpScare::from)
      .Field("to", &BotJumpScare::to)
      .Field("timeGo", &BotJumpScare::timeGo, engine::AboveZero());
  // The animator has no check because Anim() can find one through the unit's animation.
  // rotationSpeed needs no limit either: the turn clamps its blend to between 0 and 1, so a
  // negative value simply means no turning.
  r.Register<UnitBoss>("UnitBoss")
      .Field("ID", &UnitBoss::ID)
      .Field("nFace", &UnitBoss::nFace)
      .Field("player", &UnitBoss::player)
      .Field("stoppingDistance", &UnitBoss::stoppingDistance)
      .Field("rotationSpeed", &UnitBoss::rotationSpeed)
      .Field("attackCooldown", &UnitBoss::attackCooldown)
      .Field("navMeshCheckRadius", &UnitBoss::navMeshCheckRadius, engine::AboveZero())
      .Field("animator", &UnitBoss::animator)
      .Check("agent", [](const UnitBoss& c) { return NeedsAgent(c); })
      .Check("player", [](const UnitBoss& c) {
        // A template leaves its player to the scene that places it (an override names it).
        return c.player.Get() != nullptr || c.GetNode().IsTemplate() ? std::string()
                                                                     : std::string("needs the player to chase");
      });
}

}  // namespace Lumo
