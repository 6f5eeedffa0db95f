// The development aids on the game screen: the level chooser (the key M opens it) and the cheat
// panel. Both switch their nodes off when the scene starts in a build without CoreGame::DEV.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/TextInput.h"
#include "framework/data/GlobalData.h"
#include "framework/input/EasyTouch.h"
#include "game/level/checkpoints/CheckPointObject.h"
#include "game/unit/Unit.h"

namespace Lumo {

/// The level chooser: level 1 is the start of the game, level n the listed checkpoint n - 1.
class ChoseMapPanel : public engine::Component {
 public:
  engine::Handle<EasyButton> btnClose;
  engine::Handle<EasyButton> btnConfirm;
  engine::Handle<engine::TextInput> inputLevel;
  /// The player's object.
  engine::Handle<engine::Node> player;
  /// The scene's checkpoints, in level order.
  std::vector<engine::Handle<CheckPointObject>> listCheckPoint;
  /// The level number typed.
  int32_t lv = 0;
  /// The window that is shown and hidden; the node of this component stays on to hear the key.
  engine::Handle<engine::Node> nPanel;

  void OnStart() override;
  void OnFrame() override;

  void Show();
  void Hide();
  bool IsShown() const;
  /// Each edit of the field: a decimal number becomes `lv`; other text leaves it as it was.
  void OnEditLevel(const std::string& text);
  /// Moves the player to level `lv` and hides the panel; a level out of range does nothing.
  void Confirm();

  /// The whole text as a decimal integer (spaces around it allowed), or nothing.
  static std::optional<int32_t> ParseLevel(const std::string& text);
};

/// The cheat panel: steps the stored checkpoint back and forth (the player is moved there and the
/// next scene starts there), unlocks every skin, hides the game interface.
class CheatPanel : public engine::Component {
 public:
  static constexpr int32_t kSkins = GlobalData::kSkins;

  /// The player.
  engine::Handle<Unit> unit;
  engine::Handle<EasyButton> btnUnlockAllSkin;
  engine::Handle<EasyButton> btnPrev;
  engine::Handle<EasyButton> btnNext;
  engine::Handle<EasyButton> btnHide;
  /// The game interface's group, hidden and shown by btnHide.
  engine::Handle<engine::AlphaGroup> canvasGroup;
  std::vector<engine::Handle<CheckPointObject>> listCheckPoint;
  /// Index into the list; -1 until first used.
  int32_t currentCheckPoint = -1;

  void OnCreate() override;
  void OnStart() override;

  void UnlockAllSkins();
  void Next() { Step(+1); }
  void Prev() { Step(-1); }
  void ToggleInterface();

 private:
  void Step(int32_t by);
};

/// Switches `panel`'s node off unless the build is a development one; true when it stays.
bool KeepInDevelopment(engine::Component& panel);

}  // namespace Lumo
