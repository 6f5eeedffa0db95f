// OpenPanel: the menus by name.
#include "game/meta/OpenPanel.h"

#include <array>

#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "game/meta/LogicUI.h"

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
  for (std::string_view n : kNames) out += (out.empty() ? "" : "|") + std::string(n);
  return out;
}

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

}  // namespace Lumo
