// The shipped level: floor or a kill volume under every step of the zones built here, the nine
// checkpoints in order, each hazard lethal to a player who ignores it, and the development panels
// driven as a developer drives them (the M key, clicks and typing).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/ui/AlphaGroup.h"
#include "framework/core/CoreGame.h"
#include "framework/data/GlobalData.h"
#include "framework/scene/ManagerScene.h"
#include "game/level/checkpoints/CheckPointObject.h"
#include "game/level/checkpoints/DevPanels.h"
#include "game/level/checkpoints/LosePanel.h"
#include "game/level/traps/GroundCollapse.h"
#include "game/level/traps/TrapTNT.h"
#include "game/player/Player.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using engine::Key;
using engine::Vec3;
using Lumo::ControlType;
using Lumo::GlobalData;

/// Where the checkpoints stand, by id: on the level's floor, but for checkpoint 7 at the foot of
/// the wheelchair's slope, behind its barrier.
constexpr float kCheckPointZ[] = {0, 42, 92, 142, 192, 252, 302, 332, 422, 466};
Vec3 CheckPointAt(int id) { return id == 7 ? Vec3(2.25f, -3, kCheckPointZ[7]) : Vec3(0, 1, kCheckPointZ[id]); }

/// Ground deliberately off the level's floor height, left out of the floor check: the cat room's
/// way out (down to its lowest floor and up a ramp) and the wheelchair's run, its foot and the way
/// up from it. The mini-game tests and the zone routes cross them.
struct Area {
  float minX, maxX, minZ, maxZ;
};
constexpr Area kLowerGround[] = {{3.0f, 7.0f, 274.0f, 283.7f}, {-2.5f, 7.5f, 330.0f, 360.0f}};
bool InLowerGround(float x, float z) {
  for (const Area& a : kLowerGround) {
    if (x >= a.minX && x <= a.maxX && z >= a.minZ && z <= a.maxZ) return true;
  }
  return false;
}

class LevelSceneTest : public testing_support::LevelFixture {
 protected:
  /// The shipped game scene with checkpoint `id` stored at `at` (by default where it stands).
  void LoadShipped(int id, std::optional<Vec3> at = std::nullopt) {
    Lumo::ManagerScene::PrepareSceneChange();
    GlobalData::Reset();
    // Every skin owned: no blind box opens over the level when the player is put in a checkpoint.
    for (int skin = 0; skin < 16; ++skin) GlobalData::AddSkin(skin);
    if (id > 0) GlobalData::SetCheckPoint({id, at.value_or(CheckPointAt(id)), {0, 0, 0}});
    LoadGameSceneAtStoredCheckPoint();
  }
  bool Dead() const { return center->GetControlType() == ControlType::DEAD; }
  void Type(const std::string& text) {
    In().Inject(engine::InputEvent::Text(text));
    Frame();
  }
  Lumo::ChoseMapPanel* Chooser() { return Node("DevPanels/ChoseMapPanel")->GetComponent<Lumo::ChoseMapPanel>(); }
};

TEST_F(LevelSceneTest, TheNineCheckpointsStandInOrderOnThePlayersTriggerLayer) {
  LoadShipped(0);
  const int trigger = engine::LayerTable::Global().IndexOf("PlayerTrigger");
  float last = 0;
  for (int id = 1; id <= 9; ++id) {
    SCOPED_TRACE(id);
    const std::string zone = "Z" + std::to_string(std::min(id, 8));
    engine::Node* n = Node(zone + "/CP" + std::to_string(id));
    ASSERT_NE(n, nullptr);
    auto* cp = n->GetComponent<Lumo::CheckPointObject>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->checkPointData.ID, id);
    EXPECT_EQ(n->Layer(), trigger);
    EXPECT_EQ(n->Position(), CheckPointAt(id));
    EXPECT_GT(n->Position().z, last);
    last = n->Position().z;
  }
  EXPECT_TRUE(Node("Z4/CP4")->GetComponent<Lumo::CheckPointObject>()->isShowRateUs);
  EXPECT_EQ(Chooser()->listCheckPoint.size(), 9u);
  EXPECT_EQ(Node("LosePanel")->GetComponent<Lumo::LosePanel>()->listCheckpoint.size(), 9u);
}

TEST_F(LevelSceneTest, EveryHandTargetCarriesTheHandIconAndEveryLadderIsYellow) {
  LoadShipped(0);
  const int handTarget = engine::LayerTable::Global().IndexOf("HandTarget");
  const int ladder = engine::LayerTable::Global().IndexOf("Ladder");
  auto carriesIcon = [](const engine::Node& n) {
    for (const auto& child : n.Children()) {
      if (child->FindChild("Palm") != nullptr && child->FindChild("Thumb") != nullptr) return true;
    }
    return false;
  };
  int targets = 0;
  int ladders = 0;
  for (engine::Collider* c : world->FindComponents<engine::Collider>(true)) {
    const engine::Node& n = c->GetNode();
    if (c->isTrigger || n.Position().z < -10 || n.Position().z > 470) continue;  // the level, not the menus' stages
    if (n.Layer() == handTarget) {
      ++targets;
      EXPECT_TRUE(carriesIcon(n)) << n.Path() << " is a hand target without the hand icon";
    }
    if (n.Layer() == ladder) {
      ++ladders;
      const auto* m = n.GetComponentInChildren<engine::Material>(true);
      ASSERT_NE(m, nullptr) << n.Path();
      EXPECT_TRUE(m->color.r > 0.7f && m->color.g > 0.5f && m->color.b < 0.3f) << n.Path() << " is a ladder that is not yellow";
    }
  }
  EXPECT_GE(targets, 18);
  EXPECT_GE(ladders, 5);
}

TEST_F(LevelSceneTest, EveryStepFromTheFirstCheckpointOnIsFloorOrFallsIntoAKillVolume) {
  LoadShipped(0);
  auto& physics = world->GetSystem<engine::PhysicsWorld>();
  Frame();
  engine::QueryFilter all;
  all.includeTriggers = true;
  int holes = 0;
  for (float z = 40.125f; z < 470; z += 0.25f) {
    for (float x : {-6.6f, -4.1f, -1.5f, 1.5f, 4.1f, 6.6f}) {
      const std::vector<engine::RaycastHit> hits = physics.RaycastAll({x, 1.05f, z}, {0, -1, 0}, 30, all);
      const auto floor = std::find_if(hits.begin(), hits.end(), [](const engine::RaycastHit& h) { return !h.GetCollider()->isTrigger; });
      // The boss's arena and its way out lie a step down from the rest of the level.
      const float level = z > 428 && z < 470 ? 0.0f : 1.0f;
      if (floor != hits.end() && std::abs(floor->point.y - level) < 1e-3f) continue;
      if (InLowerGround(x, z)) continue;
      // A hole: the first thing below must be a kill volume, close under the floor.
      ++holes;
      const auto kill = std::find_if(hits.begin(), hits.end(), [](const engine::RaycastHit& h) {
        return h.GetCollider()->isTrigger && h.GetCollider()->GetComponent<Lumo::DeadObject>() != nullptr;
      });
      ASSERT_NE(kill, hits.end()) << "nothing kills below (" << x << ", " << z << ")";
      EXPECT_GT(kill->point.y, -1.0f) << "a fall into the hole at (" << x << ", " << z << ") ends at once";
      EXPECT_TRUE(floor == hits.end() || floor->point.y < kill->point.y) << "a floor above the kill volume at (" << x << ", " << z << ")";
    }
  }
  EXPECT_GT(holes, 0) << "the pit and the gutter";
}

TEST_F(LevelSceneTest, EachHazardKillsAPlayerWhoIgnoresIt) {
  struct Case {
    const char* name;
    int checkPoint;
    Vec3 spawn;
    /// Holds W until the player is this far on (0: stands where placed).
    float walkTo;
    double within;
  };
  const Case cases[] = {
      {"standing in the boxing gate", 1, {0, 1, 64}, 0, 4},
      {"standing on the second row of spikes", 1, {0, 1, 76.5f}, 0, 4},
      {"walking onto the crumbling floor", 2, {0, 1, 110}, 117, 4},
      {"walking into the TNT", 2, {0, 1, 124}, 131, 3},
      {"standing in the line of fire", 6, {0, 1, 307.5f}, 311, 5},
      {"standing in the blower", 6, {-2, 1, 319}, 0, 8},
      {"standing under the press", 6, {0, 1, 327}, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadShipped(c.checkPoint, c.spawn);
    if (c.walkTo > 0) HoldUntil(Key::W, 3, [&] { return Pos().z >= c.walkTo || Dead(); });
    EXPECT_TRUE(RunUntil(c.within, [&] { return Dead(); })) << "at " << Pos().x << ", " << Pos().y << ", " << Pos().z;
  }
  // The way through is safe: between the spike rows and beside the TNT nothing happens.
  for (Vec3 at : {Vec3(0, 1, 74.5f), Vec3(2.6f, 1, 130)}) {
    LoadShipped(1, at);
    Seconds(8);
    EXPECT_FALSE(Dead()) << at.z;
  }
  // A jump over the crumbling floor leaves it behind, given way.
  LoadShipped(2, Vec3(0, 1, 108));
  KeyDown(Key::W);
  ASSERT_TRUE(RunUntil(3, [&] { return Pos().z > 114.5f; }));
  Tap(Key::Space);
  EXPECT_TRUE(RunUntil(2, [&] { return Pos().z > 121 && gravity->OnGround(); }));
  KeyUp(Key::W);
  EXPECT_FALSE(Dead());
  EXPECT_TRUE(Node("Z2/Collapse2")->GetComponent<Lumo::GroundCollapse>()->Fallen());
  EXPECT_FALSE(Node("Z2/Collapse1")->GetComponent<Lumo::GroundCollapse>()->Fallen());
  LoadShipped(2, Vec3(0, 1, 124));
  EXPECT_TRUE(HoldUntil(Key::W, 3, [&] { return Dead(); }));
  EXPECT_TRUE(Node("Z2/TNT")->GetComponent<Lumo::TrapTNT>()->isExpls);
  EXPECT_FALSE(Node("Z2/TNT/Crate")->ActiveSelf());
}

TEST_F(LevelSceneTest, TheLevelChooserTakesTheLevelTyped) {
  struct Case {
    const char* typed;
    int32_t lv;
    /// The checkpoint the player is moved to, or 0 for none (the panel stays up).
    int to;
  };
  const Case cases[] = {{"abc", 0, 0}, {"1", 1, 0}, {"2", 2, 1}, {"10", 10, 9}, {"11", 11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LoadShipped(0);
    EXPECT_FALSE(Node("DevPanels/ChoseMapPanel/nPanel")->ActiveSelf());
    Tap(Key::M);
    ASSERT_TRUE(Node("DevPanels/ChoseMapPanel/nPanel")->ActiveSelf()) << "M opens it";
    EXPECT_TRUE(GlobalData::isShowPopUp) << "the player stands still meanwhile";
    Click("inputLevel");
    Type(c.typed);
    EXPECT_EQ(Chooser()->lv, c.lv);
    Click("btnConfirm");
    Frames(2);
    if (c.to > 0) {
      EXPECT_NEAR(glm::length(Pos() - CheckPointAt(c.to)), 0.0f, 0.1f);
      EXPECT_FALSE(Node("DevPanels/ChoseMapPanel/nPanel")->ActiveSelf());
      EXPECT_FALSE(GlobalData::isShowPopUp);
    } else {
      EXPECT_NEAR(glm::length(Pos() - Vec3(0, 1, -4)), 0.0f, 0.1f);
      EXPECT_TRUE(Node("DevPanels/ChoseMapPanel/nPanel")->ActiveSelf());
      Click("btnCloseChooser");
      EXPECT_FALSE(Node("DevPanels/ChoseMapPanel/nPanel")->ActiveSelf());
      EXPECT_FALSE(GlobalData::isShowPopUp);
    }
  }
}

TEST_F(LevelSceneTest, TheCheatPanelWrapsAroundAndItsRecordStartsTheNextScene) {
  LoadShipped(1);
  Click("btnPrev");
  EXPECT_NEAR(glm::length(Pos() - Vec3(0, 1, 466)), 0.0f, 0.1f) << "previous at the first wraps to the last";
  EXPECT_EQ(GlobalData::Store()->GetRecord("CHECK_POINT", {})["ID"], 9) << "stored at once";
  Click("btnNext");
  EXPECT_NEAR(glm::length(Pos() - Vec3(0, 1, 42)), 0.0f, 0.1f) << "next at the last wraps to the first";

  LoadShipped(5);
  Click("btnPrev");
  EXPECT_NEAR(glm::length(Pos() - Vec3(0, 1, 192)), 0.0f, 0.1f);
  EXPECT_EQ(GlobalData::Store()->GetRecord("CHECK_POINT", {})["ID"], 4) << "stored at once, though it goes back";
  EXPECT_EQ(GlobalData::CheckPoint().ID, 5) << "this scene keeps its copy";
  // The scene change, then the same scene again: it starts at the record the panel stored,
  // lower than the one this run had reached.
  Lumo::ManagerScene::PrepareSceneChange();
  LoadGameSceneAtStoredCheckPoint();
  EXPECT_EQ(GlobalData::CheckPoint().ID, 4);
  EXPECT_NEAR(glm::length(Pos() - Vec3(0, 1, 192)), 0.0f, 0.1f);
  EXPECT_FALSE(Node("Z4/CP4")->ActiveSelf());
  EXPECT_TRUE(Node("Z5/CP5")->ActiveSelf()) << "checkpoint 5 can be reached again";
}

TEST_F(LevelSceneTest, TheCheatPanelUnlocksEverySkinAndHidesTheInterface) {
  LoadShipped(0);
  Click("btnUnlockAllSkin");
  std::vector<int32_t> owned = GlobalData::ListSkin();
  std::sort(owned.begin(), owned.end());
  std::vector<int32_t> every(16);
  for (int32_t i = 0; i < 16; ++i) every[static_cast<size_t>(i)] = i;
  EXPECT_EQ(owned, every);
  auto* hud = Node("Hud")->GetComponent<engine::AlphaGroup>();
  ASSERT_NE(hud, nullptr);
  Click("btnHide");
  EXPECT_EQ(hud->Alpha(), 0.0f);
  Click("btnHide");
  EXPECT_EQ(hud->Alpha(), 1.0f);
}

TEST_F(LevelSceneTest, WithoutDevelopmentBuildsThePanelsAreGone) {
  Lumo::CoreGame::DEV = false;
  LoadShipped(0);
  EXPECT_FALSE(Node("DevPanels/ChoseMapPanel")->ActiveSelf());
  EXPECT_FALSE(Node("DevPanels/CheatPanel")->ActiveSelf());
  Tap(Key::M);
  EXPECT_FALSE(Node("DevPanels/ChoseMapPanel/nPanel")->ActiveInHierarchy());
  EXPECT_FALSE(GlobalData::isShowPopUp);
}

TEST_F(LevelSceneTest, AnEmptyCheatListMovesNothingAndAMissingInterfaceGroupIsSkipped) {
  LoadAt(3, {0, 1, 0}, R"({"name": "Cheat", "components": [{"type": "Canvas"}, {"type": "CheatPanel", "unit": "Player",
      "btnUnlockAllSkin": "Cheat/B0", "btnPrev": "Cheat/B1", "btnNext": "Cheat/B2", "btnHide": "Cheat/B3"}],
      "children": [
        {"name": "B0", "components": [{"type": "UiRect", "anchoredPosition": [-300, 0], "sizeDelta": [100, 60]}, {"type": "Image"}, {"type": "EasyButton"}]},
        {"name": "B1", "components": [{"type": "UiRect", "anchoredPosition": [-150, 0], "sizeDelta": [100, 60]}, {"type": "Image"}, {"type": "EasyButton"}]},
        {"name": "B2", "components": [{"type": "UiRect", "anchoredPosition": [0, 0], "sizeDelta": [100, 60]}, {"type": "Image"}, {"type": "EasyButton"}]},
        {"name": "B3", "components": [{"type": "UiRect", "anchoredPosition": [150, 0], "sizeDelta": [100, 60]}, {"type": "Image"}, {"type": "EasyButton"}]}]})");
  const Vec3 at = Pos();
  Click("B1");
  Click("B2");
  Click("B3");
  EXPECT_NEAR(glm::length(Pos() - at), 0.0f, 1e-3f);
  EXPECT_EQ(GlobalData::Store()->GetRecord("CHECK_POINT", {})["ID"], 3);
  EXPECT_EQ(Node("Cheat")->GetComponent<Lumo::CheatPanel>()->currentCheckPoint, -1);
}

}  // namespace
