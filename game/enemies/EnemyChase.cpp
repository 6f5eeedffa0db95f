// EnemyChase: waking, the chase and the way home, and the kill on touch.
#include "game/enemies/EnemyChase.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "framework/sound/ManagerSound.h"
#include "game/combat/UnitGetHit.h"
#include "game/enemies/EnemyReach.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

namespace {
// A chaser re-asks for its path when the point it runs to has moved this far.
constexpr float kRepath = 0.1f;
}  // namespace

engine::NavAgent* EnemyChase::Agent() {
  if (agent.Get() == nullptr) agent = GetComponent<engine::NavAgent>();
  return agent.Get();
}

engine::Node* EnemyChase::AnimObject() const {
  if (UnitAnimation* a = UnitAnim()) return &a->GetNode();
  return nVisual.Get();
}

void EnemyChase::OnInitialized() {
  Unit::OnInitialized();
  localPos = Position();
  if (engine::Node* n = AnimObject()) n->SetActive(false);
}

void EnemyChase::OnTriggerBegin(engine::Collider& other) {
  if (isCheck) return;
  engine::Node* parent = other.GetNode().Parent();
  if (parent == nullptr || !parent->CompareTag("Player")) return;
  isCheck = true;
  if (engine::Node* n = AnimObject()) n->SetActive(true);
  isChase = true;
  Target = parent->GetComponent<Lumo::Unit>();
  ManagerSound::SetChasing(*this, true);
}

void EnemyChase::OnDeactivate() {
  Unit::OnDeactivate();
  ManagerSound::SetChasing(*this, false);
}

void EnemyChase::OnContactBegin(const engine::Collision& contact) {
  engine::Node& other = contact.GetNode();
  if (!other.CompareTag("Player")) return;
  if (auto* hit = other.GetComponent<UnitGetHit>()) hit->SetDead();
}

// Still touching when a shield runs out kills too.
void EnemyChase::OnContactStay(const engine::Collision& contact) { OnContactBegin(contact); }

void EnemyChase::OnFrame() {
  if (isChase) {
    Chase();
  } else if (Target.Get() != nullptr) {
    GoTo(localPos);
  }
  if (engine::NavAgent* a = Agent(); a != nullptr && UnitAnim() != nullptr) {
    UnitAnim()->SetMoving(a->RemainingDistance() > a->stoppingDistance);
  }
}

void EnemyChase::Chase() {
  Lumo::Unit* player = Target.Get();
  const std::optional<engine::Vec3> to =
      player != nullptr ? ReachablePoint(GetWorld(), Position(), player->Position()) : std::nullopt;
  if (!to) {
    isChase = false;
    ManagerSound::SetChasing(*this, false);
    return;
  }
  GoTo(*to);
}

void EnemyChase::GoTo(const engine::Vec3& point) {
  engine::NavAgent* a = Agent();
  if (a == nullptr) return;
  // Asking again for the same point would plan the same path every frame (or, once there, an
  // empty one); a refused request is tried again.
  if (asked && glm::distance(askedFor, point) < kRepath) return;
  asked = a->SetDestination(point);
  askedFor = point;
}

}  // namespace Lumo
