// Collider basics shared by every shape, and the small helpers of query and contact records.
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletScene.h"

namespace engine {

int Collider::EffectiveLayer() const { return layer >= 0 ? layer : GetNode().Layer(); }

Rigidbody* Collider::AttachedRigidbody() const {
  if (Shape().kind == ShapeKind::Mesh) return nullptr;
  // Walked each time rather than read from the simulation, so it is right before the first step too.
  Rigidbody* fallback = nullptr;
  for (const Node* n = &GetNode(); n != nullptr; n = n->Parent()) {
    for (Rigidbody* b : n->GetComponents<Rigidbody>()) {
      if (b->IsInSimulation()) return b;
      if (fallback == nullptr && b->Enabled()) fallback = b;
    }
  }
  return record != nullptr ? nullptr : fallback;
}

void Collider::OnActivate() { GetWorld().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDeactivate() {
  if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->Remove(*this);
}

Node& Collision::GetNode() const {
  if (rigidbody != nullptr) return rigidbody->GetNode();
  return collider->GetNode();
}

Rigidbody* RaycastHit::GetRigidbody() const {
  Collider* c = collider.Get();
  return c != nullptr ? c->AttachedRigidbody() : nullptr;
}

}  // namespace engine
