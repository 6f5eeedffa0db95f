// GroundCollapse: the fall and its end.
#include "game/level/traps/GroundCollapse.h"

#include "engine/core/Log.h"
#include "framework/util/Ez.h"

namespace Lumo {

void GroundCollapse::OnTriggerBegin(engine::Collider& other) {
  if (!volume.Enter(other) || fallen) return;
  engine::Rigidbody* body = rg.Get();
  if (body == nullptr) return;
  fallen = true;
  engine::log::Info("level", "{} gave way", GetNode().Path());
  // A kinematic piece holds still whatever gravity says: it becomes a falling body.
  body->isKinematic = false;
  body->useGravity = true;
  body->WakeUp();
  if (engine::Collider* c = coll.Get()) c->SetEnabled(false);
}

void GroundCollapse::OnTriggerEnd(engine::Collider& other) { volume.Exit(other); }

void GroundCollapse::OnStep() {
  engine::Rigidbody* body = rg.Get();
  if (body == nullptr || !body->useGravity || !body->GetNode().ActiveInHierarchy()) return;
  // A plain force, so a heavier piece falls slower than a light one.
  body->AddForce(engine::Vec3(0, -1, 0) * kPull * Ez::FixedTimeMod(), engine::ForceMode::Force);
  if (body->GetNode().Position().y < kGoneBelow) body->GetNode().SetActive(false);
}

}  // namespace Lumo
