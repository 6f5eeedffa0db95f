// CatMiniGame: a hit, a time out and the sink.
#include "game/minigames/CatMiniGame.h"

#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/hands/ControlHand.h"
#include "game/minigames/CatMiniGameSpawner.h"

namespace Lumo {

namespace {
// Runs one monster from its appearance to its report to the spawner. Init starts a named timer; a
// hit cancels it and reports at once, while a time out sinks the monster and reports when the
// tween completes. The flags `taken` and `ended` mark which path was chosen, so a late hand or
// timer can't start the other.
constexpr const char* kEndIfNotHit = "EndIfNotHit";
}  // namespace

void CatMiniGame::Init(CatMiniGameSpawner& owner, bool isFirst) {
  spawner = &owner;
  if (engine::Node* icon = iconHand.Get()) icon->SetActive(isFirst);
  engine::Handle<CatMiniGame> self(this);
  Invoke(kEndIfNotHit, owner.timeDisappear, [self] {
    if (CatMiniGame* cat = self.Get()) cat->EndIfNotHit();
  });
}

void CatMiniGame::OnInteractive(ControlHand& c) {
  // Sinking, or hit already in this frame (it goes at the frame's end): this hand counts nothing.
  if (ended || taken) {
    c.HandReturn();
    return;
  }
  HandInteractive::OnInteractive(c);
  taken = true;
  DoneInteractive();
  CancelInvoke(kEndIfNotHit);
  // A hit reports true outright; the sinking path reports the isHit field instead.
  if (CatMiniGameSpawner* s = spawner.Get()) s->EndAppear(true, GetNode().Position());
  GetNode().Destroy();
}

void CatMiniGame::EndIfNotHit() {
  if (ended || taken) return;
  ended = true;
  // With the collider off, the sinking monster no longer takes part in collisions.
  if (engine::Collider* c = coll.Get()) c->SetEnabled(false);
  EndNow();
}

void CatMiniGame::EndNow() {
  CancelInvoke(kEndIfNotHit);
  engine::Node& n = GetNode();
  engine::Handle<CatMiniGame> self(this);
  // The target is one unit down the local z axis from wherever the monster is now, even if it is
  // still popping out.
  engine::tween::LocalMove(n, n.LocalPosition() - engine::Vec3(0.0f, 0.0f, 1.0f), SinkTime)
      .SetEase(engine::Ease::InQuad)
      .OnComplete([self] {
        CatMiniGame* cat = self.Get();
        // The monster may have been destroyed while the tween ran; it must not report then.
        if (cat == nullptr || cat->IsDestroyPending()) return;
        if (CatMiniGameSpawner* s = cat->spawner.Get()) s->EndAppear(cat->isHit, cat->GetNode().Position());
        cat->GetNode().Destroy();
      });
}

}  // namespace Lumo
