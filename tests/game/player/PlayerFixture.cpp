// PlayerFixture: the shipped player and HUD in a level of the test's own.
#include "tests/game/player/PlayerFixture.h"

#include <fmt/format.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiProbe.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/WindowSystem.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/GlobalData.h"
#include "framework/data/ManagerAsset.h"
#include "framework/sound/ManagerSound.h"
#include "game/bots/RegisterBotComponents.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "game/level/doors/RegisterDoorComponents.h"
#include "game/level/checkpoints/RegisterCheckpointComponents.h"
#include "game/level/traps/RegisterTrapComponents.h"
#include "game/minigames/RegisterMiniGameComponents.h"
#include "game/meta/RegisterMetaComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "tests/support/StepUntil.h"

namespace testing_support {

// Builds a world for player tests, loads the shipped player into it and drives it with injected
// input. Set-up registers the component types that the scenes name, then resets static tables and
// flags so that an earlier test cannot colour this one. The loaders put a checkpoint in place or
// keep the stored one, build the scene and end in FindPlayer, which steps until the unit is up and
// fills the pointers the tests read. Input helpers only queue events, so Tap and Click also step
// frames to have them handled.
void PlayerFixture::SetUp() {
  GameFixture::SetUp();
  engine::RegisterUiComponents();
  engine::RegisterCameraComponents();
  Lumo::RegisterPlayerComponents();
  Lumo::RegisterDoorComponents();  // the player carries the hands; the game scene has doors
  // The shipped game scene holds the level's checkpoints and traps too.
  Lumo::RegisterCheckpointComponents();
  Lumo::RegisterTrapComponents();
  Lumo::RegisterMiniGameComponents();  // the cat room and the wheelchair
  // ...and its enemies and bots.
  Lumo::RegisterEnemyComponents();
  Lumo::RegisterBotComponents();
  Lumo::RegisterMetaComponents();
  // The shipped tables: the player is unit 1.
  Lumo::DataUnit::Unload();
  Lumo::DataWeapon::Unload();
  Lumo::ManagerAsset::ClearCaches();
  // The flags that follow are assigned after the reset, so they hold whatever values the reset
  // leaves.
  Lumo::GlobalData::Reset();
  Lumo::GlobalData::SetFirstShoes(false);
  Lumo::GlobalData::SetFirstShield(false);
  Lumo::GlobalData::SetSkinSelected(0);
  Lumo::GlobalData::isShowPopUp = false;
  Lumo::GlobalData::MoveTut = true;
  engine::ConnectUi(*world, false);
  // The interface takes its screen from the window's, headless too.
  world->GetSystem<engine::WindowSystem>().SetScreenSize(1920, 1080);
  // Window and interface get the same numbers, so the points that CentreOf returns lie on a 1920
  // by 1080 screen.
  engine::UiSystem::Of(*world).SetScreenSize(1920, 1080);
}

void PlayerFixture::TearDown() {
  // GlobalData is static and outlives the world, so the checkpoint and flags of this test are
  // dropped here for tests that use another fixture.
  Lumo::GlobalData::Reset();
  Lumo::GlobalData::isShowPopUp = false;
  GameFixture::TearDown();
}

// The doubled braces are fmt's escape for literal ones. `extra` goes into the components array
// after the collider, so it must be one or more component objects; the comma is added only when
// there is something to separate.
std::string PlayerFixture::Box(const std::string& name, int layer, engine::Vec3 c, engine::Vec3 s, const std::string& extra) {
  return fmt::format(R"({{"name": "{}", "layer": {}, "position": [{}, {}, {}], "components": [{{"type": "BoxCollider", "size": [{}, {}, {}]}}{}]}})",
                     name, layer, c.x, c.y, c.z, s.x, s.y, s.z, extra.empty() ? "" : ", ", extra);
}

// The node names must spell out the very paths given in the panel's fields. One button serves as
// both close and confirm.
std::string PlayerFixture::MenuAnchors() {
  return R"({"name": "DevPanels", "children": [{"name": "ChoseMapPanel", "components": [{"type": "ChoseMapPanel",
        "btnClose": "DevPanels/ChoseMapPanel/nPanel/btnChooserDone", "btnConfirm": "DevPanels/ChoseMapPanel/nPanel/btnChooserDone",
        "inputLevel": "DevPanels/ChoseMapPanel/nPanel/inputLevel", "player": "Player", "nPanel": "DevPanels/ChoseMapPanel/nPanel"}],
        "children": [{"name": "nPanel", "children": [
          {"name": "btnChooserDone", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "EasyButton"}]},
          {"name": "inputLevel", "components": [{"type": "UiRect"}, {"type": "TextInput"}]}]}]}]})";
}

// `clips` is pasted in after a comma, so it must hold at least one key and value. Both music
// fields share one source, while effects have their own.
std::string PlayerFixture::SoundNode(const std::string& clips) {
  return R"({"name": "Sound", "components": [{"type": "ManagerSound", "music1": "Sound/Music", "music2": "Sound/Music",
        "listAudioSource": ["Sound/Fx"], )" + clips + R"(}],
       "children": [{"name": "Music", "components": [{"type": "AudioSource"}]}, {"name": "Fx", "components": [{"type": "AudioSource"}]}]})";
}

namespace {
// Without `playing`, a source matches as long as it still holds the clip, even when the sound has
// ended; a source that was given another clip since no longer matches. With no manager the answer
// is false.
bool AnySource(const std::string& clip, bool playing) {
  const Lumo::ManagerSound* manager = Lumo::ManagerSound::Instance.Get();
  if (manager == nullptr) return false;
  for (const auto& source : manager->listAudioSource) {
    if (source.Get() != nullptr && source->clip == clip && (!playing || source->IsPlaying())) return true;
  }
  return false;
}
}  // namespace

void PlayerFixture::Click(const std::string& widget) {
  // Taken once, so the lift lands where the press did even if the widget moves in the frame
  // between.
  const engine::Vec2 at = CentreOf(widget);
  PointerDown(at);
  Frame();
  PointerUp(at);
  Frame();
}

bool PlayerFixture::Started(const std::string& clip) { return AnySource(clip, false); }
bool PlayerFixture::Playing(const std::string& clip) { return AnySource(clip, true); }

void PlayerFixture::PlaceCheckPoint(engine::Vec3 spawn) {
  // Stored checkpoints only move on.
  Lumo::CheckPointData cp = Lumo::GlobalData::CheckPoint();
  // With ID 4 stored this writes 5, and the next call 6, so one test can place several
  // checkpoints.
  cp.ID += 1;
  cp.Position = spawn;
  Lumo::GlobalData::SetCheckPoint(cp);
}

void PlayerFixture::LoadLevel(const std::string& levelNodes, engine::Vec3 spawn) {
  // This must come before the scene loads, because the player starts at the stored checkpoint.
  PlaceCheckPoint(spawn);
  LoadLevelAtStoredCheckPoint(levelNodes);
}

void PlayerFixture::LoadLevelAtStoredCheckPoint(const std::string& levelNodes) {
  // The result is one JSON array. The comma before `levelNodes` is added only when there are any,
  // so an empty string leaves the four nodes written here.
  const std::string nodes = R"([{"name": "MainCamera", "tag": "MainCamera", "position": [0, 3, -10], "components": [{"type": "Camera"}]},
      {"name": "OrbitCamera", "components": [{"type": "FreeLookCamera", "follow": "Player"}, {"type": "CameraObstacles", "layers": ["Ground"]}]},
      {"template": "Hud", "name": "Hud", "components": [{"type": "AlphaGroup"}]},
      {"template": "Player", "name": "Player"})" +
                            (levelNodes.empty() ? std::string() : ", " + levelNodes) + "]";
  LoadNodes(nodes);
  FindPlayer();
}

void PlayerFixture::LoadGameScene(engine::Vec3 spawn) {
  PlaceCheckPoint(spawn);
  LoadGameSceneAtStoredCheckPoint();
}

void PlayerFixture::LoadGameSceneAtStoredCheckPoint() {
  std::string error;
  auto scene = engine::LoadSceneFile(*world, engine::ResolveScenePath("SceneGameVexa"), error);
  ASSERT_NE(scene, nullptr) << error;
  world->ReplaceActiveScene(std::move(scene));
  Frame();
  FindPlayer();
}

void PlayerFixture::FindPlayer() {
  player = dynamic_cast<Lumo::Player*>(UnitNamed("Player"));
  ASSERT_NE(player, nullptr);
  // InitDone also turns true when the start failed, so success is asserted separately on the next
  // line.
  StepUntil(world, [&] { return player->InitDone(); });
  ASSERT_TRUE(player->InitSucceeded());
  center = player->GetComponent<Lumo::ControlCenter>();
  gravity = player->GetComponent<Lumo::PlayerGravity>();
  controls = Lumo::LogicControl::Instance(*world);
  ASSERT_NE(center, nullptr);
  ASSERT_NE(gravity, nullptr);
  ASSERT_NE(controls, nullptr);
}

void PlayerFixture::Tap(engine::Key k, int frames) {
  KeyDown(k);
  Frames(frames);
  KeyUp(k);
  // One more frame, so the release has been handled when Tap returns.
  Frame();
}

engine::Vec2 PlayerFixture::CentreOf(const std::string& widget) {
  // Laid out now, so the centre reflects changes made since the last frame.
  engine::UiSystem::Of(*world).Layout();
  engine::Vec2 c(0.0f);
  // A function that returns a value cannot use gtest's fatal ASSERT, so a missing widget is
  // recorded as a failure and the test goes on.
  EXPECT_TRUE(engine::UiProbe(*world).CenterOf(widget, c)) << widget;
  return c;
}

}  // namespace testing_support
