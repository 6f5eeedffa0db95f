// OpenPanel: the menus by name.
#include "game/meta/OpenPanel.h"

#include <array>

#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "ads/AdsController.h"
#include "game/meta/BlindBoxPanel.h"
#include "game/meta/LogicUI.h"
#include "game/meta/PopUpRateUs.h"

namespace Lumo {

namespace {
constexpr std::array<std::string_view, 4> kNames{"pause", "wardrobe", "blindbox", "rate"};
}

bool IsPanelName(std::string_view name) {
  for (std::string_view n : kNames) {
    if (n == name) return true;
  }
  return false;
}

std::string PanelNames() {
  std::string out;
  // The separator is left out while the result is empty, giving "pause|wardrobe|blindbox|rate".
  for (std::string_view n : kNames) out += (out.empty() ? "" : "|") + std::string(n);
  return out;
}

// Expects a name that IsPanelName accepts. True means the HUD was ready and the request was passed
// on, not that a panel is now visible. The pause button's action serves as the readiness sign,
// since LogicUI sets it in OnStart.
bool OpenPanel(engine::World& world, std::string_view name) {
  auto all = world.FindComponents<LogicUI>();
  if (all.empty()) return false;
  LogicUI* ui = all.front();
  EasyButton* pause = ui->btnPause.Get();
  // The buttons are wired when the controller starts.
  if (pause == nullptr || !pause->act) return false;
  if (name == "pause") {
    pause->Click();
  } else if (name == "wardrobe") {
    if (EasyButton* b = ui->btnInventory.Get()) b->Click();
  } else if (name == "blindbox") {
    ManagerEvent::RaiseEvent(EventCMD::EVENT_CHECK_POINT);
  } else if (name == "rate") {
    ManagerEvent::RaiseEvent(EventCMD::EVENT_SHOW_RATE_US);
  }
  return true;
}

namespace {

template <class T>
T* First(engine::World& world) {
  auto all = world.FindComponents<T>();
  return all.empty() ? nullptr : all.front();
}

/// A button shown, at full size, that a press reaches.
template <class T>
bool Pressable(const engine::Handle<T>& h) {
  // A button still growing in does not count: a scale of 0.99 is refused, 1.0 passes. It also
  // needs an action, so one not wired yet is not offered.
  const T* b = h.Get();
  if (b == nullptr || !b->GetNode().ActiveInHierarchy() || b->GetNode().LocalScale().x < 1.0f) return false;
  return b->act != nullptr;
}

template <class T>
std::string NameOf(const engine::Handle<T>& h) {
  return h.Get() != nullptr ? h.Get()->GetNode().Name() : std::string();
}

}  // namespace

// Asks each menu by its own notion of being open; the box counts by its flag, so it holds the
// screen even while none of its buttons can be pressed yet.
bool MenuHoldsScreen(engine::World& world) {
  if (const PopUpRateUs* rate = First<PopUpRateUs>(world); rate != nullptr && rate->IsShown()) return true;
  if (const BlindBoxPanel* box = First<BlindBoxPanel>(world); box != nullptr && box->IsOpen()) return true;
  if (const LogicUI* ui = First<LogicUI>(world)) {
    const InventoryPanel* w = ui->inven.Get();
    const SettingPanel* s = ui->setting.Get();
    return (w != nullptr && w->IsShown()) || (s != nullptr && s->IsShown());
  }
  return false;
}

// Goes from the topmost menu down. An open rating prompt or box ends the search even with nothing
// to press, so a menu beneath it is not answered by mistake. While an ad shows, the answer is
// empty.
std::string MenuAnswer(engine::World& world) {
  if (AdsController::interAdShowing.load() || AdsController::rewardAdShowing.load()) return {};
  // The rating prompt draws above everything else.
  if (PopUpRateUs* rate = First<PopUpRateUs>(world); rate != nullptr && rate->IsShown()) {
    return Pressable(rate->btnLater) ? NameOf(rate->btnLater) : std::string();
  }
  if (BlindBoxPanel* box = First<BlindBoxPanel>(world); box != nullptr && box->IsOpen()) {
    // The order decides when several buttons are up: continuing after the unlock comes before
    // taking the skin, and that before continuing from the progress view.
    for (const auto* b : {&box->btnContinueUnlock, &box->btnGetSkin, &box->btnContinueProgress}) {
      if (Pressable(*b)) return NameOf(*b);
    }
    return {};
  }
  if (LogicUI* ui = First<LogicUI>(world)) {
    if (InventoryPanel* w = ui->inven.Get(); w != nullptr && w->IsShown() && Pressable(w->btnBack)) return NameOf(w->btnBack);
    if (SettingPanel* s = ui->setting.Get(); s != nullptr && s->IsShown() && Pressable(s->btnResume)) {
      return NameOf(s->btnResume);
    }
  }
  return {};
}

}  // namespace Lumo
