// The game screen's HUD: the pause, wardrobe, map and hide-HUD buttons with their keys, the
// lose panel at the end of a life, and the stored camera sensitivity put on the aim at start.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/AlphaGroup.h"
#include "framework/core/ManagerEvent.h"
#include "framework/input/EasyTouch.h"
#include "game/level/checkpoints/DevPanels.h"
#include "game/meta/InventoryPanel.h"
#include "game/meta/SettingPanel.h"

namespace Lumo {

class LogicUI : public engine::Component {
 public:
  /// The registered type of the lose panel, found in the scene when it is there.
  static constexpr const char* kLosePanelType = "LosePanel";

  engine::Handle<EasyButton> btnPause;
  engine::Handle<EasyButton> btnInventory;
  engine::Handle<EasyButton> btnMap;
  engine::Handle<EasyButton> btnOffUI;
  engine::Handle<SettingPanel> setting;
  engine::Handle<InventoryPanel> inven;
  engine::Handle<ChoseMapPanel> map;
  engine::Handle<engine::AlphaGroup> cvGroup;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  /// On EVENT_END_GAME: shows the lose panel, when the scene has one.
  void EndGame();
  void BtnPause_OnClick();
  void BtnInven_OnClick();
  void ChoseMap();
  void OffUI();

  /// The scene's lose panel (any node's component of that type), or null.
  engine::Component* LosePanel() const;
};

}  // namespace Lumo
