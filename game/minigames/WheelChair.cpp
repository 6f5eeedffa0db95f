// WheelChair: the ride, the push along the slope and the crash.
#include "game/minigames/WheelChair.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hands/ControlHand.h"

namespace Lumo {

// Turns a grab into a ride that keeps going. The grab hangs the hand on the grip, sets the timer
// that sends it home and frees the body with a first shove. It also sets isConnect, which lets
// OnStep push on every step and is not cleared here, so the push outlasts the hand's ride and the
// crash. A "Finish" volume starts the crash routine beside it.
void WheelChair::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  engine::Node* hand = c.Hand.Get();
  if (engine::Node* grip = InteractivePoint.Get(); grip != nullptr && hand != nullptr) {
    hand->SetParent(grip, true);
    test = grip;
  }
  if (!isConnect) engine::log::Info("minigame", "wheelchair: rolling");
  isConnect = true;
  // Each hand has its own way home, so a second hand does not take the first one's.
  engine::Handle<ControlHand> rider(&c);
  managerTimer->Set("move" + std::to_string(c.Id()), HandRideTime, [rider] {
    if (ControlHand* h = rider.Get()) h->HandReturn();
  });
  AddForceChair();
}

void WheelChair::AddForceChair() {
  engine::Rigidbody* body = rb.Get();
  if (body == nullptr) return;
  // Forces do not move a kinematic body, so it turns dynamic before the shove.
  body->isKinematic = false;
  body->WakeUp();
  body->AddForce({0.0f, 0.0f, -initForce});
}

engine::Vec3 WheelChair::PushFor(const engine::Vec3* normal, float strength) {
  const engine::Vec3 forward(0.0f, 0.0f, 1.0f);
  if (normal == nullptr) return -forward * strength;
  // Takes the part of +z that lies along the ground, then reverses it. With normal (0, 0.8, -0.6)
  // and strength 10, d is (0, 0.48, 0.64) and the push is (0, -6, -8), down the slope at full
  // strength.
  engine::Vec3 d = forward - *normal * glm::dot(*normal, forward);
  // Ground facing straight along z leaves nothing to follow: push along -z as in the air.
  if (glm::length(d) < 1e-5f) return -forward * strength;
  return -glm::normalize(d) * strength;
}

void WheelChair::OnStep() {
  if (!isConnect) return;
  engine::Rigidbody* body = rb.Get();
  if (body == nullptr) return;
  engine::QueryFilter filter;
  // The ray starts at the chair's own position, so its body is left out to keep it from counting
  // as ground.
  filter.skipBody = body;
  engine::RaycastHit hit;
  const bool grounded = GetWorld().GetSystem<engine::PhysicsWorld>().Raycast(GetNode().Position(), {0.0f, -1.0f, 0.0f},
                                                                             GroundProbe, hit, filter);
  lastPush = PushFor(grounded ? &hit.normal : nullptr, initForce);
  body->AddForce(lastPush);
}

void WheelChair::OnTriggerBegin(engine::Collider& other) {
  if (!other.GetNode().CompareTag("Finish") || isTrigger) return;
  Crash();
}

void WheelChair::Crash() {
  engine::log::Info("minigame", "wheelchair: crashed");
  if (engine::ParticleSystem* ps = smoke.Get()) {
    ps->GetNode().SetActive(true);
    ps->Play(true);
  }
  StartRoutine(Break(), "crash");
}

engine::Routine WheelChair::Break() {
  for (const auto& h : listWoodenBar) {
    if (engine::Node* n = h.Get()) n->SetActive(false);
  }
  co_await engine::Seconds(BrokenDelay);
  for (const auto& h : listBroken) {
    if (engine::Node* n = h.Get()) n->SetActive(true);
  }
}

}  // namespace Lumo
