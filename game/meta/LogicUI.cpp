// LogicUI: the HUD's buttons and keys, and the end of a life.
#include "game/meta/LogicUI.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/core/CoreGame.h"
#include "framework/data/GlobalData.h"
#include "game/meta/MetaButtons.h"
#include "game/player/DesktopControls.h"

namespace Lumo {

void LogicUI::OnCreate() {
  GlobalData::lastTime = std::chrono::system_clock::now();
  ManagerEvent::RegEvent(EventCMD::EVENT_END_GAME, EventCallback::Of(this, &LogicUI::EndGame));
}

void LogicUI::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_END_GAME, EventCallback::Of(this, &LogicUI::EndGame));
}

void LogicUI::OnStart() {
  WireButton(btnPause, this, &LogicUI::BtnPause_OnClick);
  WireButton(btnInventory, this, &LogicUI::BtnInven_OnClick);
  WireButton(btnOffUI, this, &LogicUI::OffUI);
  // Outside DEV the map button is hidden and left without an action; ChoseMap checks DEV again for
  // other callers.
  if (CoreGame::DEV) {
    WireButton(btnMap, this, &LogicUI::ChoseMap);
  } else {
    SetShown(btnMap, false);
  }
  // The stored sensitivity holds from the first frame, not only once the slider moves.
  if (SettingPanel* s = setting.Get()) {
    if (ControlAim* a = s->aim.Get()) SettingPanel::ApplySensitivity(*a, GlobalData::Sensitivity());
  }
}

void LogicUI::OnFrame() {
  engine::World& world = GetWorld();
  if (!KeyboardFree(world)) return;
  engine::Input& in = engine::Input::Of(world);
  InventoryPanel* wardrobe = inven.Get();
  SettingPanel* pause = setting.Get();
  if (in.GetKeyDown(engine::Key::Escape)) {
    if (wardrobe != nullptr && wardrobe->IsShown()) {
      wardrobe->Back();
    } else if (pause != nullptr && pause->IsShown()) {
      pause->Resume();
    } else if (!GlobalData::isShowPopUp) {
      BtnPause_OnClick();
    }
    return;
  }
  if (in.GetKeyDown(engine::Key::I) && !GlobalData::isShowPopUp) BtnInven_OnClick();
}

// Compares registered type names, so no lose-panel class has to be included here. It walks the
// world's components and takes the first match, which is affordable at the end of a life but not
// in each frame.
engine::Component* LogicUI::LosePanel() const {
  for (engine::Component* c : GetWorld().FindComponents<engine::Component>(true)) {
    if (c->TypeName() == kLosePanelType) return c;
  }
  return nullptr;
}

void LogicUI::EndGame() {
  engine::Component* lose = LosePanel();
  if (lose == nullptr) return;
  engine::Node& node = lose->GetNode();
  // A repeated end-game event finds the panel already on and changes nothing, the mouse capture
  // included.
  if (node.ActiveSelf()) return;
  // The panel is clicked, so the mouse no longer turns the camera.
  engine::Input& in = engine::Input::Of(GetWorld());
  if (in.MouseCaptured()) in.SetMouseCaptured(false);
  node.SetActive(true);
}

void LogicUI::BtnPause_OnClick() {
  if (SettingPanel* s = setting.Get()) s->Show();
}

void LogicUI::BtnInven_OnClick() {
  if (InventoryPanel* w = inven.Get()) w->Show();
}

void LogicUI::ChoseMap() {
  if (!CoreGame::DEV) return;
  if (ChoseMapPanel* m = map.Get()) m->Show();
}

void LogicUI::OffUI() {
  engine::AlphaGroup* group = cvGroup.Get();
  if (group == nullptr) return;
  // Only an alpha of exactly 1 turns to 0; any other value, such as 0 or 0.5, goes to 1, so a
  // half-faded HUD is first brought back in full.
  group->SetAlpha(group->Alpha() == 1.0f ? 0.0f : 1.0f);
}

}  // namespace Lumo
