// Scene files with the doors: each bad value is refused at load with one message naming the
// file, the node, the component and the field; optional references may stay empty.
#include <gtest/gtest.h>

#include "engine/core/SceneFile.h"
#include "game/level/doors/RegisterDoorComponents.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Loads small JSON scenes in a headless world and compares the loader's error text word for word,
// where an empty text means the scene was accepted. Load puts the nodes of a case behind a shared
// set of target nodes, so a case spells out just the component it is about. It also checks that a
// missing scene and a non-empty error go together, which lets the tests look at the string alone.
// One test runs a table of refused values, the other loads components with their optional fields
// left out.
std::string Load(const std::string& nodes) {
  Lumo::RegisterDoorComponents();
  testing_support::HeadlessWorld world;
  // What the cases refer to: plain nodes, a button, a stair and two claw animations.
  const std::string targets = R"([{"name": "A"}, {"name": "B"},
      {"name": "Btn", "components": [{"type": "UiRect"}, {"type": "EasyButton"}]},
      {"name": "Stair", "components": [{"type": "IronStair", "canMove": false}]},
      {"name": "Claw", "components": [{"type": "Animator", "graph": "anim/Claw"}]},
      {"name": "Hinge", "components": [{"type": "Animator", "graph": "anim/Door"}]}, )";
  std::string error;
  // The shared text opens the array and ends with a comma, so nodes must hold at least one node
  // object and no trailing comma; an empty string would give broken JSON.
  auto scene = engine::LoadSceneText(*world, R"({"name": "s", "nodes": )" + targets + nodes + "]}", "bad.json", error);
  EXPECT_EQ(scene == nullptr, !error.empty());
  return error;
}

// The whole message is compared, so a new case should contain a single fault; with two, the result
// would depend on which one the loader meets first.
TEST(DoorFilesTest, BadValuesAreRefusedNamingFileNodeComponentAndField) {
  struct Case {
    const char* name;
    const char* nodes;
    const char* error;
  };
  // Numbers fall under two rules: electricTime refuses both 0 and -15 because it must be above 0,
  // while timeOpen and closeTime are refused for being negative. References fail in three ways:
  // left empty, naming a path with no node, or naming a node without the needed component, as with
  // 'A', which has no EasyButton. The claw goes one step further: 'Hinge' does have an Animator,
  // but its graph lacks the event that the claw waits for.
  const Case cases[] = {
      {"a platform that never moves", R"({"name": "R", "components": [{"type": "RoadElectric", "From": "A", "To": "B", "moveSpeed": 0}]})",
       "bad.json: node 'R', component 'RoadElectric', field 'moveSpeed': must be above 0"},
      {"a platform without its far end", R"({"name": "R", "components": [{"type": "RoadElectric", "From": "A"}]})",
       "bad.json: node 'R', component 'RoadElectric', field 'To': is required: name a node"},
      {"a charge of no time", R"({"name": "P", "components": [{"type": "ElectricPoint", "electricTime": 0}]})",
       "bad.json: node 'P', component 'ElectricPoint', field 'electricTime': must be above 0"},
      {"a negative charge", R"({"name": "P", "components": [{"type": "ElectricPoint", "electricTime": -15}]})",
       "bad.json: node 'P', component 'ElectricPoint', field 'electricTime': must be above 0"},
      {"a negative opening", R"({"name": "D", "components": [{"type": "DoorScan", "nDoor": "A", "timeOpen": -1}]})",
       "bad.json: node 'D', component 'DoorScan', field 'timeOpen': must not be negative"},
      {"a negative closing delay", R"({"name": "D", "components": [{"type": "DoorElectric", "nDoor": "A", "closeTime": -3}]})",
       "bad.json: node 'D', component 'DoorElectric', field 'closeTime': must not be negative"},
      {"an electric door without its panel", R"({"name": "D", "components": [{"type": "DoorElectric", "nDoor2": "B"}]})",
       "bad.json: node 'D', component 'DoorElectric', field 'nDoor': is required: name a node"},
      {"a panel naming no node", R"({"name": "D", "components": [{"type": "DoorElectric", "nDoor": "Nowhere"}]})",
       "bad.json: node 'D', component 'DoorElectric', field 'nDoor': no node at path 'Nowhere'"},
      {"a guarded door without its guard", R"({"name": "D", "components": [{"type": "DoorElectricWithSpider", "nDoor": "A"}]})",
       "bad.json: node 'D', component 'DoorElectricWithSpider', field 'spider': is required: name a node"},
      {"a claw whose clip never says the box is in place", R"({"name": "D", "components": [{"type": "ClawElectric", "nDoor": "A",
          "anim": "Hinge", "doorCol": "Stair", "box": "A", "point": "B"}]})",
       "bad.json: node 'D', component 'ClawElectric', field 'anim': the claw's animation 'anim/Door' has no event 'DoneGap'"},
      {"a claw without its stair", R"({"name": "D", "components": [{"type": "ClawElectric", "nDoor": "A", "anim": "Claw", "box": "A", "point": "B"}]})",
       "bad.json: node 'D', component 'ClawElectric', field 'doorCol': is required: name a node"},
      {"a button door without its button", R"({"name": "D", "components": [{"type": "DoorControl", "door": "A"}]})",
       "bad.json: node 'D', component 'DoorControl', field 'btnOpenDoor': is required: name a node"},
      {"a button door whose button is no button", R"({"name": "D", "components": [{"type": "DoorControl", "btnOpenDoor": "A", "door": "B"}]})",
       "bad.json: node 'D', component 'DoorControl', field 'btnOpenDoor': node 'A' is not a button (no EasyButton)"},
      {"a push door without its door", R"({"name": "D", "components": [{"type": "DoorPush", "btnRed": "A"}]})",
       "bad.json: node 'D', component 'DoorPush', field 'nDoor': is required: name a node"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all of them are compared on the same line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.nodes), c.error);
  }
}

// The five components share one scene, so the empty result holds for them all at once; if one were
// refused, the message would tell which by its node name. Among the fields left out are nDoor2,
// colDoor, matScan, nTut and the claw's two icons.
TEST(DoorFilesTest, OptionalReferencesMayStayEmpty) {
  EXPECT_EQ(Load(R"({"name": "S", "components": [{"type": "DoorScan", "nDoor": "A"}]},
      {"name": "E", "components": [{"type": "DoorElectric", "nDoor": "A"}]},
      {"name": "P", "components": [{"type": "ElectricPoint"}]},
      {"name": "C", "components": [{"type": "ClawElectric", "nDoor": "A", "anim": "Claw", "doorCol": "Stair", "box": "A", "point": "B"}]},
      {"name": "K", "components": [{"type": "DoorControl", "btnOpenDoor": "Btn", "door": "A"}]})"),
            "");
}

}  // namespace
