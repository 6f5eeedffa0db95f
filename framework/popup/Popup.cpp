// The popup panels' common animation.
#include "framework/popup/Popup.h"

#include <any>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/UiTweens.h"
#include "framework/core/ManagerEvent.h"
#include "framework/sound/ClickButton.h"

namespace Lumo {

namespace {

// Shows and hides a panel by tweening its alpha and scale together. Init wires the close buttons
// once and grows the panel in; a close click leads to Hide, whose finished scale tween deactivates
// the node and raises the close event. Both first kill the tweens targeting the node, so the
// latest call wins.
constexpr float kAnimTime = 0.3f;

engine::AlphaGroup& GroupOf(engine::Node& node) {
  auto* group = node.GetComponent<engine::AlphaGroup>();
  return group != nullptr ? *group : *node.AddComponent<engine::AlphaGroup>();
}

}  // namespace

bool Popup::WireCloseButtons() {
  if (init) return false;
  init = true;
  // The click may outlive the panel, so it goes through a handle that is checked for null.
  engine::Handle<Popup> self = this;
  for (auto& button : btnClose) {
    if (auto* b = button.Get()) {
      b->onClick.Clear();
      b->onClick.Add([self] {
        PlayClick();
        if (Popup* p = self.Get()) p->Hide();
      });
    }
  }
  return true;
}

void Popup::Init() {
  WireCloseButtons();
  engine::Node& node = GetNode();
  node.SetActive(true);
  // Otherwise the completion of a Hide still running would deactivate the panel just reopened.
  node.GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(node));
  engine::AlphaGroup& group = GroupOf(node);
  group.SetAlpha(0);
  engine::tween::Fade(group, 1, kAnimTime);
  node.SetLocalScale(engine::Vec3(0));
  engine::tween::Scale(node, engine::Vec3(1), kAnimTime).SetEase(engine::Ease::OutBack);
}

void Popup::Hide() {
  engine::Node& node = GetNode();
  node.GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(node));
  engine::AlphaGroup& group = GroupOf(node);
  group.SetAlpha(1);
  engine::tween::Fade(group, 0, kAnimTime);
  node.SetLocalScale(engine::Vec3(1));
  engine::Handle<Popup> self = this;
  engine::tween::Scale(node, engine::Vec3(0), kAnimTime).SetEase(engine::Ease::InBack).OnComplete([self] {
    Popup* p = self.Get();
    if (p == nullptr) return;
    // Deactivated before the event, so a listener looking for active panels no longer counts this
    // one.
    p->GetNode().SetActive(false);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_CLOSE, std::any(p));
  });
}

}  // namespace Lumo
