// TriggerJetFly: the offer on the way in.
#include "game/offers/TriggerJetFly.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "game/offers/PopupJetpack.h"
#include "game/unit/UnitSeams.h"

namespace Lumo {

void TriggerJetFly::OnTriggerBegin(engine::Collider& other) {
  engine::Node* parent = other.GetNode().Parent();
  if (parent == nullptr || !parent->CompareTag("Player")) return;
  // Colliders that went without leaving (a player switched off inside) no longer count.
  std::erase_if(inside, [](const engine::Handle<engine::Collider>& c) {
    return c.Get() == nullptr || !c->IsActiveAndEnabled();
  });
  const bool walkingIn = inside.empty();
  inside.push_back(engine::Handle<engine::Collider>(&other));
  if (!walkingIn) return;
  const auto* flight = parent->GetComponent<FlightSeam>();
  if (flight != nullptr && flight->IsFlying()) return;
  PopupJetpack::Show();
}

void TriggerJetFly::OnTriggerEnd(engine::Collider& other) {
  std::erase_if(inside, [&other](const engine::Handle<engine::Collider>& c) { return c.Get() == nullptr || c.Get() == &other; });
}

}  // namespace Lumo
