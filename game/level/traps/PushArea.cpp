// PushArea: remembering the player and the pushes.
#include "game/level/traps/PushArea.h"

#include "engine/physics/Collider.h"

namespace Lumo {

// Remembers the first player body that enters and accelerates it on each stay call. Leaving
// updates only the volume, so a collider still inside keeps pushing the remembered body.
void PushArea::OnTriggerBegin(engine::Collider& other) {
  if (!volume.Enter(other) || rg.Get() != nullptr) return;
  if (engine::Rigidbody* body = other.AttachedRigidbody()) rg = body;
}

void PushArea::OnTriggerStay(engine::Collider& /*other*/) {
  engine::Rigidbody* body = rg.Get();
  if (body == nullptr) return;
  // Dividing by the length leaves the strength to pushForce alone; a zero direction has no unit
  // vector and is skipped.
  const float length = glm::length(pushDirection);
  if (length <= 0) return;
  body->AddForce(pushDirection / length * pushForce, engine::ForceMode::Acceleration);
}

void PushArea::OnTriggerEnd(engine::Collider& other) { volume.Exit(other); }

}  // namespace Lumo
