// The popup manager: reuse of inactive panels, template loads and the backdrop's upkeep.
#include "framework/popup/ManagerPopup.h"

#include <any>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/ManagerAsset.h"

namespace Lumo {

// Keeps popup panels for reuse and hands callers one that is ready but inactive. A show raises the
// backdrop, looks in listPopup for an inactive panel of the wanted type and otherwise instantiates
// a template, loading it first when the world has none. The caller then activates the panel
// through its Init. When a panel has finished hiding, its close event leads to CheckPopup, which
// lowers the backdrop.
void ManagerPopup::OnCreate() {
  Instance = this;
  if (engine::Node* shadow = nShadow.Get()) shadow->SetActive(false);
  ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Of(this, &ManagerPopup::CheckPopup));
}

void ManagerPopup::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Of(this, &ManagerPopup::CheckPopup));
  // A later manager may have taken over Instance, and its entry must survive this one's end.
  if (Instance.Get() == this) Instance = nullptr;
}

bool ManagerPopup::IsShowing() const {
  for (const auto& popup : listPopup) {
    if (const Popup* p = popup.Get(); p != nullptr && p->GetNode().ActiveSelf()) return true;
  }
  return false;
}

void ManagerPopup::CheckPopup() {
  engine::Node* shadow = nShadow.Get();
  if (shadow == nullptr) return;
  shadow->SetSiblingIndex(0);
  // Popup::Hide deactivates its panel before raising the event, so the panel that just closed no
  // longer counts.
  shadow->SetActive(IsShowing());
}

engine::Task<Popup*> ManagerPopup::ShowPopupByName(std::string typeName, bool (*isType)(Popup*)) {
  // The manager can be destroyed while this coroutine waits for an asset; the handle tells
  // afterwards whether members may still be touched.
  engine::Handle<ManagerPopup> self = this;
  if (engine::Node* shadow = nShadow.Get()) {
    shadow->SetActive(true);
    shadow->SetSiblingIndex(static_cast<int>(shadow->Parent() != nullptr ? shadow->Parent()->ChildCount() : 0) - 1);
  }
  ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_SHOW, std::any(typeName));
  Popup* found = nullptr;
  for (const auto& popup : listPopup) {
    Popup* p = popup.Get();
    // A panel still fading out is active until its Hide completes, so it is passed over and a
    // second one of the same type can be created.
    if (p != nullptr && !p->GetNode().ActiveSelf() && isType(p)) {
      found = p;
      break;
    }
  }
  if (found == nullptr) {
    // A template built by an earlier scene's manager is reused from the world's store.
    const std::string key = "popup/" + typeName;
    engine::Node* tmpl = GetWorld().GetTemplates().Find(key);
    if (tmpl == nullptr) {
      engine::Task<std::optional<Asset>> load = ManagerAsset::LoadAssetAsync(typeName);
      std::optional<Asset> asset = co_await load;
      if (self.Get() == nullptr) co_return nullptr;  // the scene went while the template loaded
      if (asset) {
        engine::Templates& templates = GetWorld().GetTemplates();
        // Another show may have built it while this one waited for the asset.
        tmpl = templates.Find(key);
        if (tmpl == nullptr) {
          const std::string error = templates.Add(key, asset->text, asset->file.string());
          if (error.empty()) {
            tmpl = templates.Find(key);
          } else {
            engine::log::Error("popup", "template {}: {}", typeName, error);
          }
        }
      }
    }
    if (tmpl != nullptr) {
      engine::World& world = GetWorld();
      engine::Node* made = world.Instantiate(*tmpl, &GetNode());
      Popup* p = made != nullptr ? made->GetComponent<Popup>() : nullptr;
      // The template is found by name only, so the panel has to pass the type test before it is
      // listed; a mismatch is destroyed instead of staying under the manager.
      if (p != nullptr && isType(p)) {
        listPopup.push_back(p);
        found = p;
      } else if (made != nullptr) {
        world.Destroy(made);
      }
    }
  }
  engine::Node* shadow = nShadow.Get();
  if (found == nullptr) {
    if (shadow != nullptr) shadow->SetActive(false);
    co_return nullptr;
  }
  engine::Node& panel = found->GetNode();
  // Whatever active state the template gave the panel, the caller receives it inactive.
  panel.SetActive(false);
  const int last = static_cast<int>(GetNode().ChildCount()) - 1;
  // The backdrop moves to the end first and the panel after it, which leaves the backdrop directly
  // below. With 4 children both are given index 3, and the backdrop ends at 2.
  if (shadow != nullptr && shadow->Parent() == panel.Parent()) shadow->SetSiblingIndex(last);
  panel.SetSiblingIndex(last);
  co_return found;
}

}  // namespace Lumo
