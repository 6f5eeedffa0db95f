// BlindBox, its preview models and the listener of its opening.
#include "game/meta/BlindBox.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/meta/MetaButtons.h"

namespace Lumo {

// Shows one skin model by id and runs the box around it through closed, opening and reset states.
// The opening animation's event reaches BlindBoxListener, which passes it to BlindBox::OpenBox;
// that hides the box and grows the skin. ResetBlindBox undoes both for the next use.
void BlindBoxPreview::SetInfo(int id) {
  for (auto& h : listSkins) SetShown(h, false);
  if (listSkins.empty()) return;
  SetShown(listSkins[static_cast<size_t>(WrapIndex(id, static_cast<int>(listSkins.size())))], true);
}

// Looks at each model's own active flag, so a chosen model is found even while a parent is hidden.
int BlindBoxPreview::Shown() const {
  for (size_t i = 0; i < listSkins.size(); ++i) {
    if (const engine::Node* n = listSkins[i].Get(); n != nullptr && n->ActiveSelf()) return static_cast<int>(i);
  }
  return -1;
}

void BlindBox::PlayAnim(const std::string& animName) {
  if (engine::Animator* a = anim.Get()) a->CrossFadeInFixedTime(animName, kFade);
}

void BlindBox::SetSkin(int id) {
  if (BlindBoxPreview* p = preview.Get()) p->SetInfo(id);
}

void BlindBox::OpenBox() {
  if (engine::ParticleSystem* ps = psSpawn.Get()) {
    ps->GetNode().SetActive(true);
    ps->Play();
  }
  SetShown(anim, false);
  if (engine::Node* s = skin.Get()) {
    // Drops a scale tween still running on the skin, so that two tweens do not set the same scale.
    // The growth starts from the 0 that ResetBlindBox left.
    GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*s));
    engine::tween::Scale(*s, engine::Vec3(1), kGrow).SetEase(engine::Ease::OutBack);
  }
}

void BlindBox::ResetBlindBox() {
  SetShown(anim, true);
  if (engine::Node* s = skin.Get()) {
    // A growth still running would scale the skin up again after it is set to 0.
    GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*s));
    s->SetLocalScale(engine::Vec3(0));
  }
  if (engine::Animator* a = anim.Get()) a->Play(kLoop, 0);
}

void BlindBoxListener::OnCreate() {
  // The callback holds a handle, so an event that comes after the listener is gone does nothing.
  engine::Handle<BlindBoxListener> self(this);
  engine::AnimationEvents::On(GetNode()).Register(kEvent, *this, [self] {
    if (BlindBoxListener* l = self.Get()) l->OpenBox();
  });
}

void BlindBoxListener::OpenBox() {
  if (BlindBox* b = blindBox.Get()) b->OpenBox();
}

}  // namespace Lumo
