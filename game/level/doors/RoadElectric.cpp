// RoadElectric: the ride and the carry.
#include "game/level/doors/RoadElectric.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/util/Ez.h"
#include "game/hands/ControlHand.h"

namespace Lumo {

// Carries a platform from From to To and back once for each ride a charged hand starts. dMoving is
// 0 at rest, 1 on the way out and -1 on the way back, and timer runs within the current leg.
// OnStep places the platform, then shifts a player inside the trigger by the same movement.
void RoadElectric::OnStart() { lastPos = PlatformPosition(); }

engine::Vec3 RoadElectric::PlatformPosition() {
  engine::Rigidbody* body = Cached(rBody);
  return body != nullptr ? body->GetNode().Position() : GetNode().Position();
}

void RoadElectric::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  // A charge that arrives during a ride is ignored, so the timer does not restart and throw the
  // platform back to From.
  if (c.IsCharged() && dMoving == 0) {
    timer = 0;
    dMoving = 1;
    const engine::Node* from = From.Get();
    const engine::Node* to = To.Get();
    Range = from != nullptr && to != nullptr ? glm::distance(from->Position(), to->Position()) : 0.0f;
  }
  DoneInteractive();
}

void RoadElectric::OnStep() {
  const engine::Node* from = From.Get();
  const engine::Node* to = To.Get();
  if (dMoving != 0 && from != nullptr && to != nullptr) {
    // With 10 units between the ends and a moveSpeed of 5 a leg takes 2 s, and a timer of 1 puts
    // the platform halfway.
    const float leg = moveSpeed > 0 ? Range / moveSpeed : 0.0f;
    const float dt = Ez::FixedTimeMod();
    auto place = [this, leg](engine::Vec3 a, engine::Vec3 b) {
      // A leg of zero length counts as finished, which also avoids dividing by zero.
      const float f = leg > 0 ? std::clamp(timer / leg, 0.0f, 1.0f) : 1.0f;
      const engine::Vec3 p = a + (b - a) * f;
      if (engine::Rigidbody* body = Cached(rBody)) {
        body->MovePosition(p);
      } else {
        GetNode().SetPosition(p);
      }
    };
    if (dMoving == 1) {
      timer += dt;
      place(from->Position(), to->Position());
      if (timer >= leg) {
        timer = 0;
        dMoving = -1;
      }
    }
    // Not an else: the way back starts in the step that reaches the far end.
    if (dMoving == -1) {
      timer += dt;
      place(to->Position(), from->Position());
      if (timer >= leg) dMoving = 0;
    }
  }
  // Done at rest too, so lastPos stays current and a still platform gives the rider no shift.
  const engine::Vec3 now = PlatformPosition();
  vD = now - lastPos;
  if (engine::Rigidbody* rider = playerBody.Get()) rider->MovePosition(rider->GetNode().Position() + vD);
  lastPos = now;
}

void RoadElectric::OnTriggerBegin(engine::Collider& other) {
  if (playerInside.Enter(other)) playerBody = PlayerVolume::PlayerOf(other)->GetComponent<engine::Rigidbody>();
}

void RoadElectric::OnTriggerEnd(engine::Collider& other) {
  if (playerInside.Exit(other)) playerBody = {};
}

}  // namespace Lumo
