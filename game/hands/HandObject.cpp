// HandObject: the unlock of a hand by walking into it.
#include "game/hands/HandObject.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ManagerSound.h"
#include "game/hands/ControlHand.h"
#include "game/player/Tutorial.h"

namespace Lumo {

// When a collider enters whose parent node carries at least one ControlHand, stores the new hand
// status, has those hands read it again, plays a sound and, if tutHand is set, opens the hint,
// then switches its own node off.
void HandObject::OnTriggerBegin(engine::Collider& other) {
  if (isCollect) return;
  engine::Node* player = other.GetNode().Parent();
  if (player == nullptr) return;
  const std::vector<ControlHand*> hands = player->GetComponents<ControlHand>();
  if (hands.empty()) return;
  // Stored before the SetUpHand calls because they compare it with UnlockedFrom: 1 meets only the
  // left hand's threshold of 1, while 2 meets both.
  GlobalData::SetStatusHand(isLeft ? 1 : 2);
  for (ControlHand* h : hands) h->SetUpHand();
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aCheckPoint.empty()) ManagerSound::PlaySound(s->aCheckPoint);
  if (engine::Node* tut = tutHand.Get()) {
    if (logic.Get() == nullptr) {
      const auto panels = GetWorld().FindComponents<LogicTutorial>(true);
      if (!panels.empty()) logic = panels.front();
    }
    if (LogicTutorial* t = logic.Get()) t->ShowHandTut(isLeft);
    tut->SetActive(true);
  }
  GetNode().SetActive(false);
}

}  // namespace Lumo
