// CatRoomFixture: the room's nodes around the rig.
#include "tests/game/minigames/CatRoomFixture.h"

#include <fmt/format.h>

#include "framework/util/Ez.h"
#include "game/minigames/RegisterMiniGameComponents.h"

namespace testing_support {

namespace {
// Builds the cat room as scene text, loads it with the hands' rig and turns the hole to face the
// shooter on the aim ray, so that a plain shot can reach a monster. The helpers then step the game
// frame by frame, watching the spawner's current monster to tell when one is out and when it is
// gone. LoadRoom must run before the others, because it sets the pointers and the starting floor
// height they and the tests use. The tally is read from the active flags of the marks under the
// bar.
std::string Icon(int i) {
  return fmt::format(R"({{"name": "I{0}", "components": [{{"type": "Monster", "nDone": "Bar/I{0}/Done", "nMiss": "Bar/I{0}/Miss"}}],
      "children": [{{"name": "Done", "active": false}}, {{"name": "Miss", "active": false}}]}})",
                     i);
}
}  // namespace

void CatRoomFixture::LoadRoom(const std::vector<int>& targets) {
  Lumo::RegisterMiniGameComponents();
  // A fixed seed makes the random choices repeat from one load to the next.
  Lumo::Ez::SeedRandom(7);
  std::string list;
  // Joins the targets for the JSON array: {2, 1, 1, 1} becomes "2, 1, 1, 1".
  for (size_t i = 0; i < targets.size(); ++i) list += (i ? ", " : "") + std::to_string(targets[i]);
  // Literal braces are doubled for fmt. The bare {} take, in order, the four icons, the target
  // list and the monster template; braces inside those arguments stay single, since fmt does not
  // parse them again.
  const std::string nodes = fmt::format(R"(
    {{"name": "Room", "position": [0, -40, 0], "components": [{{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}},
      {{"type": "MiniGameCheck", "listTrap": ["Trap"], "listTrapColl": ["TrapColl"], "vsual": "Start", "nGround": "Floor",
        "nDeadZone": "Kill", "nDoor": "Door"}}]}},
    {{"name": "Trap", "active": false}}, {{"name": "TrapColl", "active": false}}, {{"name": "Start"}},
    {{"name": "Floor", "position": [0, -30, 0], "components": [{{"type": "Rigidbody", "isKinematic": true}}]}},
    {{"name": "Kill", "active": false}}, {{"name": "Door", "position": [0, -30, 5]}},
    {{"name": "Title", "active": false}}, {{"name": "CountDown", "active": false, "children": [{{"name": "Timer", "components": [{{"type": "UiRect"}}, {{"type": "Text"}}]}}]}}, {{"name": "RoundBanner", "active": false}},
    {{"name": "RoundDone", "active": false}},
    {{"name": "Bar", "active": false, "children": [{}, {}, {}, {}]}},
    {{"name": "Manager", "components": [{{"type": "CatMiniGameManager", "spawner": "Spawner", "minigame": "Room", "nTitle": "Title",
      "nCountDown": "CountDown", "txtTimer": "CountDown/Timer", "nRound": "RoundBanner", "nRoundCompleted": "RoundDone", "nListMonster": "Bar",
      "countMonsters": [{}], "monsters": ["Bar/I0", "Bar/I1", "Bar/I2", "Bar/I3"]}}]}},
    {{"name": "Holes"}},
    {{"name": "Spawner", "components": [{{"type": "CatMiniGameSpawner", "listPositionSpawn": [[0.1, 0.25, 0]], "nParentCat": "Holes",
      "monsterTemplate": "Cat"}}]}},
    {})",
                                        Icon(0), Icon(1), Icon(2), Icon(3), list,
                                        Target("Cat", {0.8f, 0.8f, 0.8f}, R"({"type": "CatMiniGame", "coll": "Cat", "iconHand": "Cat/Hint"})",
                                               R"({"name": "Hint", "active": false})"));
  // The search text below keeps the closing quote after Cat and is 14 characters long, the count
  // replaced. If it were not found, replace would throw.
  std::string json = nodes;
  // The template waits inactive.
  json.replace(json.rfind(R"({"name": "Cat")"), 14, R"({"name": "Cat", "active": false)");
  LoadRig(json);
  const engine::Ray r = Aim();
  engine::Node* holes = NodeNamed("Holes");
  const engine::Vec3 at = r.GetPoint(5);
  holes->SetPosition(at);
  holes->LookAt(at - r.direction);  // its +z towards the player
  // Looked up again at each load, since a test may load the room twice and the old pointers belong
  // to the earlier scene.
  room = NodeNamed("Room")->GetComponent<Lumo::MiniGameCheck>();
  manager = NodeNamed("Manager")->GetComponent<Lumo::CatMiniGameManager>();
  spawner = NodeNamed("Spawner")->GetComponent<Lumo::CatMiniGameSpawner>();
  groundStart = GroundY();
}

int CatRoomFixture::UntilCat(double seconds) {
  // Fifty frames make a second, so the default 15 s is 750 frames. The check comes before the
  // step: a monster already out gives 0.
  for (int f = 0; f < static_cast<int>(seconds * 50); ++f) {
    if (spawner->currentCat.Get() != nullptr) return f;
    Frame();
  }
  return -1;
}

int CatRoomFixture::UntilNoCat(double seconds) {
  for (int f = 0; f < static_cast<int>(seconds * 50); ++f) {
    if (spawner->currentCat.Get() == nullptr) return f;
    Frame();
  }
  return -1;
}

// 'H' fires the left hand; another letter lets the monster time out. A failed ASSERT leaves this
// helper but not the test that called it.
void CatRoomFixture::Play(char move) {
  ASSERT_GE(UntilCat(), 0) << "no monster came";
  if (move == 'H') {
    Frames(30);  // out of its hole
    // The hand may still be on its way back from the last shot.
    ASSERT_TRUE(UntilHome(*left));
    Fire(true);
  }
  ASSERT_GE(UntilNoCat(), 0) << "the monster stayed";
  Frame();
}

std::string CatRoomFixture::Icons() {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    // A hit mark wins over a miss mark if both are on.
    const bool done = NodeNamed(fmt::format("Bar/I{}/Done", i))->ActiveSelf();
    const bool miss = NodeNamed(fmt::format("Bar/I{}/Miss", i))->ActiveSelf();
    out += done ? 'D' : miss ? 'M' : '.';
  }
  return out;
}

float CatRoomFixture::GroundY() { return NodeNamed("Floor")->Position().y; }

}  // namespace testing_support
