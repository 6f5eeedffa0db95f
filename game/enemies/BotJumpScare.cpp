// BotJumpScare: the dart, the scream and the vanishing.
#include "game/enemies/BotJumpScare.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"

namespace Lumo {

void BotJumpScare::OnTriggerBegin(engine::Collider& /*other*/) { Scare(); }

void BotJumpScare::Scare() {
  if (isScared) return;
  isScared = true;
  // The figure hides in its model until the scare.
  if (engine::Node* model = GetNode().FindChild("nVisual")) model->SetActive(true);
  GetNode().SetPosition(from);
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aJumpScare.empty()) ManagerSound::PlaySound(s->aJumpScare);
  StartRoutine(Dart(this), "dart");
}

engine::Routine BotJumpScare::Dart(BotJumpScare* self) {
  float elapsed = 0;
  while (elapsed < self->timeGo) {
    co_await engine::NextFrame();
    elapsed += Ez::TimeMod();
    self->GetNode().SetPosition(self->from + (self->to - self->from) * std::min(1.0f, elapsed / self->timeGo));
  }
  self->GetNode().SetActive(false);
}

}  // namespace Lumo
