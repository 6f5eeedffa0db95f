// The shipped player and HUD in a small level of our own, at 1920 x 1080, driven through the
// engine's input queue as a person drives them: keys, and pointer presses, moves and lifts.
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "game/player/ControlCenter.h"
#include "game/player/ControlGravity.h"
#include "game/player/Controls.h"
#include "game/player/Player.h"
#include "tests/game/GameFixture.h"

namespace testing_support {

class PlayerFixture : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Loads the player at `spawn` (the stored checkpoint), the HUD and `levelNodes` (a JSON list
  /// body, may be empty), then runs until the player's unit is up.
  void LoadLevel(const std::string& levelNodes, engine::Vec3 spawn = {0, 1, -4});
  /// The same at the checkpoint stored now.
  void LoadLevelAtStoredCheckPoint(const std::string& levelNodes);

  /// Loads the shipped game scene (its player at the stored checkpoint `spawn`) and runs until the
  /// player's unit is up.
  void LoadGameScene(engine::Vec3 spawn = {0, 1, -4});
  /// The same at the checkpoint stored now.
  void LoadGameSceneAtStoredCheckPoint();

  engine::Input& In() { return engine::Input::Of(*world); }
  void KeyDown(engine::Key k) { In().Inject(engine::InputEvent::KeyDown(k)); }
  void KeyUp(engine::Key k) { In().Inject(engine::InputEvent::KeyUp(k)); }
  /// Presses, holds for `frames` and lets go.
  void Tap(engine::Key k, int frames = 1);
  void PointerDown(engine::Vec2 p, int id = 1) { In().Inject(engine::InputEvent::PointerDown(id, p)); }
  void PointerMove(engine::Vec2 p, int id = 1) { In().Inject(engine::InputEvent::PointerMove(id, p)); }
  void PointerUp(engine::Vec2 p, int id = 1) { In().Inject(engine::InputEvent::PointerUp(id, p)); }
  /// The centre of a HUD widget on the screen.
  engine::Vec2 CentreOf(const std::string& widget);
  /// A press and a lift at the widget's centre, as a finger would, a frame each.
  void Click(const std::string& widget);
  /// Seconds of frames at 50 per second.
  void Seconds(double s) { Frames(static_cast<int>(s * 50.0 + 0.5)); }

  void FindPlayer();
  /// Stores a checkpoint further on, at `spawn`.
  void PlaceCheckPoint(engine::Vec3 spawn);

  Lumo::Player* player = nullptr;
  Lumo::ControlCenter* center = nullptr;
  Lumo::PlayerGravity* gravity = nullptr;
  Lumo::LogicControl* controls = nullptr;

  /// A static box as JSON: name, layer, centre and size.
  static std::string Box(const std::string& name, int layer, engine::Vec3 centre, engine::Vec3 size,
                         const std::string& extra = "");
  /// The scene node that the menus' template names by path besides the player, the HUD and the
  /// box stage: a bare "DevPanels/ChoseMapPanel".
  static std::string MenuAnchors();
  /// A sound manager node "Sound" with one effect source; `clips` names its clips
  /// (R"("aClick": "button")").
  static std::string SoundNode(const std::string& clips);
  /// The sound manager has started `clip` on one of its effect sources (it may have ended since).
  static bool Started(const std::string& clip);
  /// ... and it still plays.
  static bool Playing(const std::string& clip);
};

}  // namespace testing_support
