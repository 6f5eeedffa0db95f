// Scene files with the cat room and the wheelchair: a room or a chair that could not play is
// refused at load with one message naming the file, node, component and field; optional
// references may stay empty.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneFile.h"
#include "game/minigames/RegisterMiniGameComponents.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Loads small scene texts and compares the loader's whole error message with the expected one.
// Load puts a set of valid nodes in front of the node under test, so that its references have
// something to name and an error points to the case itself. Manager and kGood supply the parts
// that the manager cases share. The table at the end holds both refused files and files that must
// load, the latter with an empty message.
std::string Load(const std::string& nodes) {
  // Runs again for each case, so registering the components must bear repetition.
  Lumo::RegisterMiniGameComponents();
  // A new world per call keeps one case's nodes out of the next.
  testing_support::HeadlessWorld world;
  // Node A has no components: it serves where a plain node is wanted and gives the wrong-type
  // error where a component is. The text opens the array and ends in a comma, so the caller must
  // add at least one node.
  const std::string targets = R"([{"name": "A"}, {"name": "Body", "components": [{"type": "Rigidbody"}]},
      {"name": "Room", "components": [{"type": "MiniGameCheck", "nGround": "A", "nDeadZone": "A", "nDoor": "A"}]},
      {"name": "Cat", "components": [{"type": "CatMiniGame"}]},
      {"name": "Spawner", "components": [{"type": "CatMiniGameSpawner", "listPositionSpawn": [[0, 0, 0]], "nParentCat": "A", "monsterTemplate": "Cat"}]},
      {"name": "I0", "components": [{"type": "Monster", "nDone": "A", "nMiss": "A"}]},
      {"name": "I1", "components": [{"type": "Monster", "nDone": "A", "nMiss": "A"}]}, )";
  std::string error;
  // "bad.json" is the name the messages carry; the scene comes from the text itself.
  auto scene = engine::LoadSceneText(*world, R"({"name": "s", "nodes": )" + targets + nodes + "]}", "bad.json", error);
  // A missing scene and a message must go together: no silent refusal, and no message beside a
  // loaded scene.
  EXPECT_EQ(scene == nullptr, !error.empty());
  return error;
}

// The fields are pasted in as raw JSON after a comma, so they must not be empty or end in a comma.
// The node's name M is the one the expected messages give.
std::string Manager(const std::string& fields) {
  return R"({"name": "M", "components": [{"type": "CatMiniGameManager", )" + fields + "}]}";
}
// The smallest manager that loads. Its four icons repeat two nodes, which is accepted, and the
// targets are left to their defaults. There is no comma at the end, so a case that adds a field
// starts with one.
const std::string kGood = R"("spawner": "Spawner", "minigame": "Room", "monsters": ["I0", "I1", "I0", "I1"])";

TEST(MiniGameFilesTest, BadRoomsAndChairsAreRefusedNamingFileNodeComponentAndField) {
  struct Case {
    const char* name;
    std::string nodes;
    std::string error;  // "" when the file loads
  };
  // Each prefix stops just before the quoted field name. The names R, M and S must match the nodes
  // in the table, or the comparison fails.
  const std::string room = "bad.json: node 'R', component 'MiniGameCheck', field ";
  const std::string manager = "bad.json: node 'M', component 'CatMiniGameManager', field ";
  const std::string spawner = "bad.json: node 'S', component 'CatMiniGameSpawner', field ";
  // Item numbers in messages start at 0: in [1, 2, 5, 3] the 5 is item 2. An empty list of holes
  // and one left out give different messages, as do a reference left out and one to a node of the
  // wrong kind. A time of exactly 0 is refused too.
  const std::vector<Case> cases = {
      {"a good manager with the default targets", Manager(kGood), ""},
      {"no spawner", Manager(R"("minigame": "Room", "monsters": ["I0", "I1", "I0", "I1"])"), manager + "'spawner': is required: name a node"},
      {"no room", Manager(R"("spawner": "Spawner", "monsters": ["I0", "I1", "I0", "I1"])"), manager + "'minigame': is required: name a node"},
      {"three targets", Manager(kGood + R"(, "countMonsters": [1, 2, 3])"), manager + "'countMonsters': must hold 4 round targets, not 3"},
      {"a target of 5", Manager(kGood + R"(, "countMonsters": [1, 2, 5, 3])"), manager + "'countMonsters': item 2: a round's target is 0 to 4"},
      {"a target below 0", Manager(kGood + R"(, "countMonsters": [-1, 2, 2, 3])"), manager + "'countMonsters': item 0: a round's target is 0 to 4"},
      {"three icons", Manager(R"("spawner": "Spawner", "minigame": "Room", "monsters": ["I0", "I1", "I0"])"), manager + "'monsters': must name 4 tally icons, not 3"},
      {"an icon that is not one", Manager(R"("spawner": "Spawner", "minigame": "Room", "monsters": ["I0", "I1", "I0", "A"])"),
       manager + "'monsters': node 'A' has no component of the field's type"},
      {"an icon without its miss mark", R"({"name": "I", "components": [{"type": "Monster", "nDone": "A"}]})",
       "bad.json: node 'I', component 'Monster', field 'nMiss': is required: name a node"},
      {"a room without its floor", R"({"name": "R", "components": [{"type": "MiniGameCheck", "nDeadZone": "A", "nDoor": "A"}]})", room + "'nGround': is required: name a node"},
      {"a room without its kill zone", R"({"name": "R", "components": [{"type": "MiniGameCheck", "nGround": "A", "nDoor": "A"}]})", room + "'nDeadZone': is required: name a node"},
      {"a room without its door", R"({"name": "R", "components": [{"type": "MiniGameCheck", "nGround": "A", "nDeadZone": "A"}]})", room + "'nDoor': is required: name a node"},
      {"a room with traps and no start marker", R"({"name": "R", "components": [{"type": "MiniGameCheck", "nGround": "A", "nDeadZone": "A", "nDoor": "A", "listTrap": ["A"]}]})", ""},
      {"no holes", R"({"name": "S", "components": [{"type": "CatMiniGameSpawner", "listPositionSpawn": [], "nParentCat": "A", "monsterTemplate": "Cat"}]})",
       spawner + "'listPositionSpawn': must not be empty"},
      {"holes left out", R"({"name": "S", "components": [{"type": "CatMiniGameSpawner", "nParentCat": "A", "monsterTemplate": "Cat"}]})",
       spawner + "'listPositionSpawn': must name at least one hole"},
      {"a template that is no monster", R"({"name": "S", "components": [{"type": "CatMiniGameSpawner", "listPositionSpawn": [[0, 0, 0]], "nParentCat": "A", "monsterTemplate": "A"}]})",
       spawner + "'monsterTemplate': node 'A' has no component of the field's type"},
      {"no template", R"({"name": "S", "components": [{"type": "CatMiniGameSpawner", "listPositionSpawn": [[0, 0, 0]], "nParentCat": "A"}]})",
       spawner + "'monsterTemplate': is required: name a node"},
      {"no parent for the monsters", R"({"name": "S", "components": [{"type": "CatMiniGameSpawner", "listPositionSpawn": [[0, 0, 0]], "monsterTemplate": "Cat"}]})",
       spawner + "'nParentCat': is required: name a node"},
      {"a time out of 0", R"({"name": "S", "components": [{"type": "CatMiniGameSpawner", "listPositionSpawn": [[0, 0, 0]], "nParentCat": "A", "monsterTemplate": "Cat", "timeDisappear": 0}]})",
       spawner + "'timeDisappear': must be above 0"},
      {"a chair without its body", R"({"name": "W", "components": [{"type": "WheelChair"}]})",
       "bad.json: node 'W', component 'WheelChair', field 'rb': is required: name a node"},
      {"a chair with only its body", R"({"name": "W", "components": [{"type": "WheelChair", "rb": "Body"}]})", ""},
      {"a chair body that is none", R"({"name": "W", "components": [{"type": "WheelChair", "rb": "A"}]})",
       "bad.json: node 'W', component 'WheelChair', field 'rb': node 'A' has no component of the field's type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Equality of the whole text also catches a second message or a wrong node name, which a
    // search for the field would let through.
    EXPECT_EQ(Load(c.nodes), c.error);
  }
}

}  // namespace
