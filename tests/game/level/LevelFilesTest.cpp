// Scene files with the level's components: each bad value is refused at load with one message
// naming the file, the node, the component and the field; optional references may stay empty.
#include <gtest/gtest.h>

#include "engine/core/SceneFile.h"
#include "game/level/checkpoints/RegisterCheckpointComponents.h"
#include "game/level/traps/RegisterTrapComponents.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Feeds small scene texts to the loader and compares the whole error string that comes back. Each
// case supplies only the nodes it is about; Load puts them behind a shared set of target nodes,
// loads the result into a world of its own and returns the error, so no case sees another's nodes.
// One test walks a table of faulty components with the exact message expected for each, and the
// other loads one larger scene whose optional fields are left out and expects no error.
struct Case {
  // Shown through SCOPED_TRACE when a row fails, so it should tell the rows apart.
  const char* name;
  const char* nodes;  // the JSON list after the shared targets
  std::string error;  // "" when the file loads
};

// `nodes` is one or more JSON objects separated by commas, without brackets of its own: the
// targets open the list and end in a comma, so an empty string would leave a trailing comma, which
// JSON does not allow.
std::string Load(const std::string& nodes) {
  // Both sets are registered before the text is loaded, since the scene refers to components by
  // type name. This runs on every call, so registration has to bear being repeated within one
  // process.
  Lumo::RegisterTrapComponents();
  Lumo::RegisterCheckpointComponents();
  // Declared before the scene, so it is destroyed after it: locals go in reverse order.
  testing_support::HeadlessWorld world;
  // Targets the cases refer to: two plain nodes, a body, a material, buttons, a field, checkpoints.
  const std::string targets = R"([{"name": "A"}, {"name": "B"},
      {"name": "Body", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Material"}]},
      {"name": "Btn", "components": [{"type": "UiRect"}, {"type": "EasyButton"}]},
      {"name": "Field", "components": [{"type": "UiRect"}, {"type": "TextInput"}]},
      {"name": "Runner", "components": [{"type": "Unit", "ID": 1}]},
      {"name": "CP1", "components": [{"type": "CheckPointObject", "checkPointData": {"ID": 1}}]},
      {"name": "CP2", "components": [{"type": "CheckPointObject", "checkPointData": {"ID": 2}}]}, )";
  std::string error;
  // The text is handed over directly and no file is opened; "bad.json" is just the name the
  // messages start with. The closing brackets end the list that the targets opened and the object
  // around it.
  auto scene = engine::LoadSceneText(*world, R"({"name": "s", "nodes": )" + targets + nodes + "]}", "bad.json", error);
  // Checks both directions: a refused scene must come with a message, and a message must mean that
  // no scene was returned. It is an EXPECT because gtest's fatal assertions cannot be used in a
  // function that returns a value.
  EXPECT_EQ(scene == nullptr, !error.empty());
  return error;
}

TEST(LevelFilesTest, BadValuesAreRefusedNamingFileNodeComponentAndField) {
  // The required references a row is not about are filled in from the shared targets, so the
  // message concerns the intended field. Items count from 0: in the pattern [0, 3] the bad mode is
  // item 1. 4294967296 is 2 to the power 32, which would become 0, a valid mode, if it were cut to
  // 32 bits before the range check. The repeated ID 2 clashes with the shared CP2, and its node is
  // nested to show that the message gives the full path, Zone/X.
  const std::vector<Case> cases = {
      {"a negative stroke", R"({"name": "T", "components": [{"type": "TrapBoxing", "leftPart": "A", "rightPart": "B", "moveDuration": -1}]})",
       "bad.json: node 'T', component 'TrapBoxing', field 'moveDuration': must not be negative"},
      {"a negative pause", R"({"name": "T", "components": [{"type": "TrapThorn", "leftPart": "A", "rightPart": "B", "timeDelay": -0.1}]})",
       "bad.json: node 'T', component 'TrapThorn', field 'timeDelay': must not be negative"},
      {"a negative return", R"({"name": "T", "components": [{"type": "TrapCollapse", "returnDuration": -2}]})",
       "bad.json: node 'T', component 'TrapCollapse', field 'returnDuration': must not be negative"},
      {"a part left out", R"({"name": "T", "components": [{"type": "TrapBoxing", "rightPart": "B"}]})",
       "bad.json: node 'T', component 'TrapBoxing', field 'leftPart': is required: name a node"},
      {"a part naming no node", R"({"name": "T", "components": [{"type": "TrapThorn", "leftPart": "Nowhere", "rightPart": "B"}]})",
       "bad.json: node 'T', component 'TrapThorn', field 'leftPart': no node at path 'Nowhere'"},
      {"a shot interval of 0", R"({"name": "S", "components": [{"type": "TubeShooterManager", "leftTubes": "A", "rightTubes": "B", "interval": 0}]})",
       "bad.json: node 'S', component 'TubeShooterManager', field 'interval': must be above 0"},
      {"an empty pattern", R"({"name": "S", "components": [{"type": "TubeShooterManager", "leftTubes": "A", "rightTubes": "B", "pattern": []}]})",
       "bad.json: node 'S', component 'TubeShooterManager', field 'pattern': must not be empty"},
      {"a shoot mode of 3", R"({"name": "S", "components": [{"type": "TubeShooterManager", "leftTubes": "A", "rightTubes": "B", "pattern": [0, 3]}]})",
       "bad.json: node 'S', component 'TubeShooterManager', field 'pattern': item 1: a shoot mode is 0 (Left), 1 (Right) or 2 (Both)"},
      {"a shoot mode beyond 32 bits", R"({"name": "S", "components": [{"type": "TubeShooterManager", "leftTubes": "A", "rightTubes": "B", "pattern": [4294967296]}]})",
       "bad.json: node 'S', component 'TubeShooterManager', field 'pattern': item 0: expected a whole number within range"},
      {"a negative first shot", R"({"name": "S", "components": [{"type": "TubeShooterManager", "leftTubes": "A", "rightTubes": "B", "timerShot": -1}]})",
       "bad.json: node 'S', component 'TubeShooterManager', field 'timerShot': must not be negative"},
      {"a tube left out", R"({"name": "S", "components": [{"type": "TubeShooterManager", "leftTubes": "A"}]})",
       "bad.json: node 'S', component 'TubeShooterManager', field 'rightTubes': is required: name a node"},
      {"no push direction", R"({"name": "P", "components": [{"type": "PushArea", "pushDirection": [0, 0, 0]}]})",
       "bad.json: node 'P', component 'PushArea', field 'pushDirection': must not be zero"},
      {"a floor piece without its body", R"({"name": "G", "components": [{"type": "GroundCollapse", "coll": "Body"}]})",
       "bad.json: node 'G', component 'GroundCollapse', field 'rg': is required: name a node"},
      {"a belt without its material", R"({"name": "C", "components": [{"type": "ConveyorBelt"}]})",
       "bad.json: node 'C', component 'ConveyorBelt', field 'mat': is required: name a node"},
      {"checkpoint 0", R"({"name": "X", "components": [{"type": "CheckPointObject", "checkPointData": {"ID": 0}}]})",
       "bad.json: node 'X', component 'CheckPointObject', field 'checkPointData': ID must be above 0"},
      {"a negative checkpoint", R"({"name": "X", "components": [{"type": "CheckPointObject", "checkPointData": {"ID": -3}}]})",
       "bad.json: node 'X', component 'CheckPointObject', field 'checkPointData': ID must be above 0"},
      {"a misspelt record", R"({"name": "X", "components": [{"type": "CheckPointObject", "checkPointData": {"Id": 3}}]})",
       "bad.json: node 'X', component 'CheckPointObject', field 'checkPointData': Id: unknown member (ID, Position, Direction)"},
      {"a checkpoint id twice", R"({"name": "Zone", "children": [{"name": "X", "components": [{"type": "CheckPointObject", "checkPointData": {"ID": 2}}]}]})",
       "bad.json: node 'Zone/X', component 'CheckPointObject', field 'checkPointData': checkpoint ID 2 is used by 'CP2' too"},
      {"the chooser's list out of order", R"({"name": "M", "components": [{"type": "ChoseMapPanel", "btnClose": "Btn", "btnConfirm": "Btn",
          "inputLevel": "Field", "player": "A", "nPanel": "B", "listCheckPoint": ["CP2", "CP1"]}]})",
       "bad.json: node 'M', component 'ChoseMapPanel', field 'listCheckPoint': item 1 (checkpoint 1) comes after checkpoint 2: list them in level order"},
      {"the chooser without its field", R"({"name": "M", "components": [{"type": "ChoseMapPanel", "btnClose": "Btn", "btnConfirm": "Btn",
          "player": "A", "nPanel": "B"}]})",
       "bad.json: node 'M', component 'ChoseMapPanel', field 'inputLevel': is required: name a node"},
      {"the lose panel's list out of order", R"({"name": "L", "components": [{"type": "LosePanel", "btnTryAgain": "Btn", "btnSkip": "Btn",
          "listCheckpoint": ["CP1", "CP2", "CP1"]}]})",
       "bad.json: node 'L', component 'LosePanel', field 'listCheckpoint': item 2 (checkpoint 1) comes after checkpoint 2: list them in level order"},
      {"the lose panel without its skip", R"({"name": "L", "components": [{"type": "LosePanel", "btnTryAgain": "Btn"}]})",
       "bad.json: node 'L', component 'LosePanel', field 'btnSkip': is required: name a node"},
      {"the cheat panel without its next button", R"({"name": "C", "components": [{"type": "CheatPanel", "unit": "Runner",
          "btnUnlockAllSkin": "Btn", "btnPrev": "Btn", "btnHide": "Btn"}]})",
       "bad.json: node 'C', component 'CheatPanel', field 'btnNext': is required: name a node"},
  };
  // A mismatch does not stop the loop, so one run shows every row that fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole string must match, so rewording a loader message, or adding a second one to it,
    // means changing the rows here.
    EXPECT_EQ(Load(c.nodes), c.error);
  }
}

// The counterpart of the table above: it guards against a check becoming too strict. The trap and
// the light name no fields at all, the cheat panel has no checkpoint list, and CP3 gives a
// direction but no position.
TEST(LevelFilesTest, OptionalReferencesMayStayEmpty) {
  // All the nodes go into one load, so a single refusal fails the test and its message shows which
  // node caused it. CP3 takes ID 3 because the shared targets already use 1 and 2, and the chooser
  // lists 1, 2, 3 in rising order, as the loader demands.
  EXPECT_EQ(Load(R"({"name": "TNT", "components": [{"type": "TrapTNT"}]},
      {"name": "CP3", "components": [{"type": "CheckPointObject", "checkPointData": {"ID": 3, "Direction": [0, 90, 0]}}]},
      {"name": "Lights", "components": [{"type": "TriggerLight"}]},
      {"name": "C", "components": [{"type": "CheatPanel", "unit": "Runner", "btnUnlockAllSkin": "Btn", "btnPrev": "Btn",
          "btnNext": "Btn", "btnHide": "Btn"}]},
      {"name": "M", "components": [{"type": "ChoseMapPanel", "btnClose": "Btn", "btnConfirm": "Btn", "inputLevel": "Field",
          "player": "A", "nPanel": "B", "listCheckPoint": ["CP1", "CP2", "CP3"]}]})"),
            "");
}

}  // namespace
