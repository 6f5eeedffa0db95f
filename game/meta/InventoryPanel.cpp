// The wardrobe's panel and cells, and the menu model.
#include "game/meta/InventoryPanel.h"

#include <algorithm>
#include <any>

#include "engine/core/World.h"
#include "framework/data/GlobalData.h"
#include "framework/util/Ez.h"
#include "game/meta/MetaButtons.h"

namespace Lumo {

namespace {

bool Owned(int id) {
  const std::vector<int32_t>& owned = GlobalData::ListSkin();
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// The pointer form of any_cast gives null instead of throwing, so an event with no payload, or
// with one that is not exactly an int32_t, becomes nullopt. That is why the raisers below cast ID
// to int32_t explicitly.
std::optional<int32_t> SkinOf(const EventArg& e) {
  if (const auto* id = std::any_cast<int32_t>(&e)) return *id;
  return std::nullopt;
}

}  // namespace

// The cells.

void SkinItem::OnCreate() {
  ManagerEvent::RegEvent(EventCMD::EVENT_CHANGE_SKIN, EventCallback::Of(this, &SkinItem::OnChange));
  ManagerEvent::RegEvent(EventCMD::EVENT_CHANGE_PREVIEW_SKIN, EventCallback::Of(this, &SkinItem::OnChangePreview));
  Wire();
}

// Takes back each registration made in OnCreate with the same event and method; a listener added
// there needs its removal here.
void SkinItem::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_CHANGE_SKIN, EventCallback::Of(this, &SkinItem::OnChange));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_CHANGE_PREVIEW_SKIN, EventCallback::Of(this, &SkinItem::OnChangePreview));
}

void SkinItem::Wire() {
  if (wired) return;
  wired = true;
  WireButton(btnUse, this, &SkinItem::UseSkin);
  WireButton(btnPreview, this, &SkinItem::Preview);
}

// Fills a pooled cell, which may still show its previous skin's state, so the preview and lock
// markers are cleared first. Then one of three looks is chosen: worn (using marker), locked (lock,
// no use button), or owned but not worn (use button).
void SkinItem::SetInfo(int id, bool isUnlock) {
  ID = id;
  if (engine::Image* img = imgSkin.Get(); img != nullptr && !listSkinSpr.empty()) {
    // Ids past the icon list wrap round: id 17 with 16 icons takes icon 1. The emptiness test
    // above is still needed, because WrapIndex answers 0 for an empty list and index 0 would not
    // exist.
    img->SetSprite(listSkinSpr[static_cast<size_t>(WrapIndex(id, static_cast<int>(listSkinSpr.size())))]);
  }
  SetShown(nPreview, false);
  SetShown(nLock, false);
  if (id == GlobalData::SkinSelected()) {
    SetShown(btnUse, false);
    SetShown(nUsing, true);
  } else {
    SetShown(nUsing, false);
    if (!isUnlock) {
      SetShown(btnUse, false);
      SetShown(nLock, true);
      return;
    }
    SetShown(btnUse, true);
  }
  // Each unlocked cell jumps to the front, so the last one filled stands first. The caller has to
  // fill them in reverse of the order it wants.
  if (isUnlock) GetNode().SetSiblingIndex(0);
}

// Wears this skin. The first event makes the other cells drop their using marker, and the second
// clears their preview markers. Both handlers leave the cell with the matching id alone, so this
// one updates its own widgets here.
void SkinItem::UseSkin() {
  SetShown(nUsing, true);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHANGE_SKIN, EventArg(static_cast<int32_t>(ID)));
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHANGE_PREVIEW_SKIN, EventArg(static_cast<int32_t>(ID)));
  SetShown(btnUse, false);
  SetShown(nPreview, false);
}

void SkinItem::Preview() {
  // The marker is already on, so this skin is the one being previewed and the event need not be
  // raised again.
  if (const engine::Node* p = nPreview.Get(); p != nullptr && p->ActiveSelf()) return;
  SetShown(nPreview, true);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHANGE_PREVIEW_SKIN, EventArg(static_cast<int32_t>(ID)));
}

// Another skin was put on, or the event carried no id: this cell is no longer the worn one.
// Ownership is looked up afresh rather than remembered from SetInfo.
void SkinItem::OnChange(const EventArg& e) {
  const auto id = SkinOf(e);
  if (id && *id == ID) return;
  SetShown(nUsing, false);
  if (Owned(ID)) {
    SetShown(btnUse, true);
  } else {
    SetShown(btnUse, false);
    SetShown(nLock, true);
  }
}

void SkinItem::OnChangePreview(const EventArg& e) {
  const auto id = SkinOf(e);
  // An event without an id clears the marker in every listening cell.
  if (!id || *id != ID) SetShown(nPreview, false);
}

// The panel.

void InventoryPanel::OnStart() { WireButton(btnBack, this, &InventoryPanel::Back); }

void InventoryPanel::OnActivate() {
  SetUpInven();
  SetShown(camPreview, true);
  // Nothing in the level may reach a player who cannot move.
  engine::World& world = GetWorld();
  // The scale is saved only on the first activation; a second one without a deactivation between
  // would otherwise save the 0 set below, and closing would leave the game frozen.
  if (!frozen) {
    timeScaleBefore = world.TimeScale();
    frozen = true;
  }
  world.SetTimeScale(0);
}

void InventoryPanel::OnDeactivate() {
  if (!frozen) return;
  frozen = false;
  GetWorld().SetTimeScale(timeScaleBefore);
}

void InventoryPanel::SetUpInven() {
  Ez::Refresh(listItem);
  GlobalData::isShowPopUp = true;
  engine::Node* papa = parent.Get();
  // Owned skins go from the highest id down, because SetInfo puts each at the front: owned 0, 2
  // and 5 are filled as 5, 2, 0 and end up as 0, 2, 5.
  for (int id = SkinItem::kSkins - 1; id >= 0; --id) {
    if (!Owned(id)) continue;
    if (SkinItem* cell = Ez::GetClone(listItem, 0, papa)) {
      cell->SetInfo(id, true);
      cell->GetNode().SetActive(true);
    }
  }
  // Locked cells are not moved by SetInfo, so this pass runs in plain ascending order.
  for (int id = 0; id < SkinItem::kSkins; ++id) {
    if (Owned(id)) continue;
    if (SkinItem* cell = Ez::GetClone(listItem, 0, papa)) {
      cell->SetInfo(id, false);
      cell->GetNode().SetActive(true);
    }
  }
}

// Leaves the time scale alone: OnDeactivate restores it when the node goes off.
void InventoryPanel::Back() {
  GlobalData::isShowPopUp = false;
  SetShown(camPreview, false);
  GetNode().SetActive(false);
}

bool InventoryPanel::IsShown() const { return GetNode().ActiveInHierarchy(); }

void InventoryPanel::Show() { GetNode().SetActive(true); }

// Follows the parent's child order, which is the order SetSiblingIndex arranges, not the order of
// the pool.
std::vector<SkinItem*> InventoryPanel::ShownCells() const {
  std::vector<SkinItem*> out;
  const engine::Node* papa = parent.Get();
  if (papa == nullptr) return out;
  for (const auto& child : papa->Children()) {
    if (!child->ActiveSelf()) continue;
    if (auto* cell = child->GetComponent<SkinItem>()) out.push_back(cell);
  }
  return out;
}

// The menu model.

void PlayerPreview::OnCreate() {
  ManagerEvent::RegEvent(EventCMD::EVENT_CHANGE_SKIN, EventCallback::Of(this, &PlayerPreview::OnChangeSkin));
  ManagerEvent::RegEvent(EventCMD::EVENT_CHANGE_PREVIEW_SKIN, EventCallback::Of(this, &PlayerPreview::OnChangeSkin));
}

void PlayerPreview::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_CHANGE_SKIN, EventCallback::Of(this, &PlayerPreview::OnChangeSkin));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_CHANGE_PREVIEW_SKIN, EventCallback::Of(this, &PlayerPreview::OnChangeSkin));
}

// Goes through the event instead of setting the model directly, so cells listening at that moment
// also drop a preview marker for any other skin.
void PlayerPreview::OnStart() {
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHANGE_PREVIEW_SKIN, EventArg(GlobalData::SkinSelected()));
}

void PlayerPreview::OnChangeSkin(const EventArg& e) {
  const auto id = SkinOf(e);
  // Without an id or any models, the current model stays as it is.
  if (!id || listSkins.empty()) return;
  for (auto& h : listSkins) SetShown(h, false);
  SetShown(listSkins[static_cast<size_t>(WrapIndex(*id, static_cast<int>(listSkins.size())))], true);
}

// Index of the first active model, or -1 when none is on.
int PlayerPreview::Shown() const {
  for (size_t i = 0; i < listSkins.size(); ++i) {
    if (const engine::Node* n = listSkins[i].Get(); n != nullptr && n->ActiveSelf()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace Lumo
