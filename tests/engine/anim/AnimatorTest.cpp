// Animators: transitions, events on the right frames, cross-fades, key-frame poses, time modes and
// graph errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::Animator;
using engine::AnimatorGraph;

namespace {

// Steps animators through a headless world and then reads state names, normalised times and node
// transforms. The fixture hangs the graph below on a "Door" node with a "Lid" child. Eight frames
// fill a one-second state, so a test picks the moment it looks at by the number of frames it
// steps. Events reach the tests through a spy component that notes name and frame. The tests
// outside the fixture give broken, missing and shipped graphs to the parser, the loader or a
// scene, and mostly check the error text.
constexpr double kDt = 0.125;  // exact in binary, so frames land on state times exactly

// A holds x = 0 for 1 s and then moves on to B by exit time; B holds x = 10 and loops; C sits
// behind the parameters.
const char* kGraph = R"({
  "parameters": [
    {"name": "Open", "type": "trigger"},
    {"name": "IsMoving", "type": "bool"},
    {"name": "Attack", "type": "int"},
    {"name": "Speed", "type": "float", "default": 0.5}
  ],
  "defaultState": "A",
  "states": [
    {"name": "A", "length": 1, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "B", "length": 1, "loop": true,
     "events": [{"time": 0, "name": "Step"}, {"time": 0.5, "name": "Half"}],
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [10, 0, 0]}]}]},
    {"name": "C", "length": 2, "tracks": [{"node": "Lid", "property": "rotation",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]}]},
    {"name": "Idle", "length": 1, "loop": true}
  ],
  "transitions": [
    {"from": "A", "to": "B", "exitTime": 1},
    {"from": "any", "to": "C", "conditions": [{"parameter": "Open"}]},
    {"from": "Idle", "to": "A", "conditions": [{"parameter": "IsMoving", "mode": "true"}]},
    {"from": "Idle", "to": "B", "conditions": [{"parameter": "Attack", "mode": "equals", "value": 2}]},
    {"from": "Idle", "to": "C", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 1}]}
  ]
})";

// Parses anew on each call, so no two animators share a graph object. The check on the error makes
// a mistake in the graph text show up here rather than as a puzzling state later on.
std::shared_ptr<const AnimatorGraph> TestGraph(const char* text = kGraph) {
  std::string error;
  auto g = AnimatorGraph::Parse(nlohmann::json::parse(text), "test-graph", error);
  EXPECT_EQ(error, "");
  return g;
}

class EventSpy : public engine::Component {
 public:
  std::vector<std::pair<std::string, uint64_t>> calls;
  void OnCreate() override {
    for (const char* name : {"Step", "Half"}) {
      // Passing the spy itself ties the handler to the component's life, which the test with the
      // destroyed spy relies on. The captured name points to a string literal, so it stays valid
      // after the loop.
      engine::AnimationEvents::On(GetNode()).Register(name, *this, [this, name] {
        calls.emplace_back(name, GetWorld().Time().frameCount);
      });
    }
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterAnimComponents();
    node = world->CreateNode("Door");
    // The name and the place under the door matter: state C's track looks for a node called "Lid".
    world->CreateNode("Lid", node);
    animator = node->AddComponent<Animator>();
    animator->SetGraph(TestGraph());
  }
  testing_support::HeadlessWorld world;
  engine::Node* node = nullptr;
  Animator* animator = nullptr;
};

// Seven frames make 0.875 s, still inside A. The eighth reaches 1.0 s, the exit time, and the same
// step must already apply B's pose, hence x = 10.
TEST_F(AnimatorTest, ExitTimeTransitionTakesPlaceOnTheFrameTheStateEnds) {
  world.Step(7, kDt);
  EXPECT_TRUE(animator->IsInState("A"));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.875f);
  world.Step(1, kDt);
  EXPECT_TRUE(animator->IsInState("B"));
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 10.0f);
}

TEST_F(AnimatorTest, ConditionsOfEachParameterTypeTakeTheirTransition) {
  struct Case {
    const char* name;
    void (*set)(Animator&);
    const char* expected;
  };
  const Case cases[] = {
      {"nothing set stays", [](Animator&) {}, "Idle"},
      {"bool true", [](Animator& a) { a.SetBool("IsMoving", true); }, "A"},
      {"int equals", [](Animator& a) { a.SetInt("Attack", 2); }, "B"},
      {"int not equal stays", [](Animator& a) { a.SetInt("Attack", 1); }, "Idle"},
      {"float greater", [](Animator& a) { a.SetFloat("Speed", 1.5f); }, "C"},
      {"trigger from any state", [](Animator& a) { a.SetTrigger("Open"); }, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh graph has to clear the parameters of the case before. If IsMoving stayed true after
    // "bool true", the later "int not equal stays" would leave Idle for A.
    animator->SetGraph(TestGraph());
    animator->Play("Idle");
    c.set(*animator);
    world.Step(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), c.expected);
  }
}

// Sets the trigger by its id, while the condition table does so by name. Were it still set after
// the move to C, the transition from any state would pull the animator out of B again within the
// two steps.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  animator->SetTrigger(Animator::NameToId("Open"));
  world.Step(1, kDt);
  EXPECT_TRUE(animator->IsInState("C"));
  EXPECT_FALSE(animator->GetBool("Open"));
  animator->Play("B");
  world.Step(2, kDt);
  EXPECT_TRUE(animator->IsInState("B")) << "a consumed trigger must not fire again";
}

TEST_F(AnimatorTest, EventsCallTheHandlersOfTheNodeOnTheRightFrames) {
  auto* spy = node->AddComponent<EventSpy>();
  animator->Play("B");
  // Twelve frames are 1.5 s, which ends exactly on the second Half, so an event at the very end of
  // a step belongs to that step. The event at 0 s comes with the first frame.
  world.Step(12, kDt);
  // Step at 0 s and 1 s, Half at 0.5 s and 1.5 s: the frames whose step reaches those times.
  const std::vector<std::pair<std::string, uint64_t>> expected = {{"Step", 1}, {"Half", 4}, {"Step", 8}, {"Half", 12}};
  EXPECT_EQ(spy->calls, expected);
}

TEST_F(AnimatorTest, EventOfAGoneComponentIsNotCalledAndAnUnhandledEventIsReportedOnce) {
  auto* spy = node->AddComponent<EventSpy>();
  world->DestroyImmediate(spy);
  testing_support::LogCapture log;
  animator->Play("B");
  // Two seconds of B reach Step three times, at 0, 1 and 2 s, yet a single report is expected. The
  // spy's handler must have gone with it, as it would otherwise write into a destroyed object.
  world.Step(16, kDt);
  EXPECT_EQ(log.Count("animation event 'Step' of state 'B' on 'Door' has no handler"), 1u);
}

// The fade lasts two frames. After one the weight is 0.125 / 0.25 = 0.5 and x lies half way
// between 0 and 10, while A still counts as the current state. B's clock runs from the start of
// the fade, so it stands at 0.25 when B takes over.
TEST_F(AnimatorTest, CrossFadeInFixedTimeBlendsThePoseAndEndsOnTime) {
  animator->CrossFadeInFixedTime("B", 0.25f);
  EXPECT_TRUE(animator->IsInTransition());
  world.Step(1, kDt);
  EXPECT_TRUE(animator->IsInState("A"));
  EXPECT_EQ(animator->NextStateName(), "B");
  EXPECT_FLOAT_EQ(animator->TransitionWeight(), 0.5f);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 5.0f);
  world.Step(1, kDt);
  EXPECT_TRUE(animator->IsInState("B"));
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, CrossFadeInNormalisedTimeUsesTheSourceLengthAndTheOffset) {
  animator->Play("C");  // 2 s long: a quarter of it is 0.5 s, four frames
  animator->CrossFade("B", 0.25f, 0.5f);
  // Tells the two lengths apart: a quarter of B's one second would be over after two frames, a
  // quarter of C's two seconds is still going on after three.
  world.Step(3, kDt);
  EXPECT_TRUE(animator->IsInTransition());
  world.Step(1, kDt);
  EXPECT_TRUE(animator->IsInState("B"));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);  // started half way, then 0.5 s
}

// Eight frames are 1 s of C's 2 s, so the lid is half way to 90 degrees. Sixteen more go to 3 s,
// well past the last key, and no transition leads out of C.
TEST_F(AnimatorTest, KeyFramesDriveAChildNode) {
  animator->Play("C");
  world.Step(8, kDt);
  engine::Node* lid = node->FindChild("Lid");
  EXPECT_NEAR(lid->LocalEulerAngles().y, 45.0f, 0.01f);
  world.Step(16, kDt);
  EXPECT_NEAR(lid->LocalEulerAngles().y, 90.0f, 0.01f) << "a state that does not loop holds its last key";
}

TEST_F(AnimatorTest, UnscaledAnimatorGoesOnAtTimeScaleZeroAndADisabledOneStops) {
  engine::Node* other = world->CreateNode("Other");
  auto* scaled = other->AddComponent<Animator>();
  scaled->SetGraph(TestGraph());
  animator->unscaledTime = true;
  world->SetTimeScale(0.0);
  world.Step(4, kDt);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(scaled->NormalizedTime(), 0.0f);
  // Half a second of A is left at this point. If the disabled animator went on, the next four
  // frames would take it to B.
  animator->SetEnabled(false);
  world.Step(4, kDt);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
}

// The texts are all valid JSON, so the parser of the graph, not of the JSON, has to find the
// fault. The "g" passed as the graph's name opens each message, and parameters, transitions,
// conditions, events and keys are counted from 0.
TEST(AnimatorGraphTest, BrokenGraphsNameThePlaceOfTheFault) {
  struct Case {
    const char* name;
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {"no states", R"({"states": []})", "g: needs at least one state"},
      {"bad parameter type", R"({"parameters": [{"name": "X", "type": "colour"}], "states": [{"name": "A"}]})",
       "g: parameter 0: unknown type 'colour'"},
      {"unknown target state", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}]})",
       "g: transition 0: 'to' state 'Nowhere' is not a state"},
      {"undefined parameter", R"({"states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Ghost"}]}]})",
       "g: transition 0: condition 0: parameter 'Ghost' is not defined"},
      {"event outside the state", R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "name": "E"}]}]})",
       "g: state 'A': event 0: 'time' must lie within"},
      {"keys out of order", R"({"states": [{"name": "A", "tracks": [{"property": "scale",
         "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0, "value": [0, 0, 0]}]}]}]})",
       "g: state 'A': track 0: key 1: keys must be in time order"},
      {"transition that can never fire", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
       "g: transition 0: needs an exit time or at least one condition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(AnimatorGraph::Parse(nlohmann::json::parse(c.json), "g", error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(AnimatorGraphTest, GraphFileWithANumberNoDoubleHoldsIsRefusedNamingTheFile) {
  // Found by fuzzing: the parser's range error escaped the file reader as an exception.
  testing_support::TempFolder content;
  std::filesystem::create_directories(content / "anim");
  // 1e999 is well-formed JSON but lies beyond the largest double, about 1.8e308, so it is reading
  // the number that fails. The key given to Load leaves out the ".json".
  testing_support::TempFolder::Write(content / "anim/Huge.json", R"({"states": [{"name": "A", "length": 1e999}]})");
  // The content folder is a setting shared by the whole process. The old one is kept and put back
  // before the checks, so tests that load shipped graphs afterwards still find them.
  const std::filesystem::path shipped = engine::ContentDir();
  engine::SetContentDir(content.path);
  std::string error;
  const auto graph = AnimatorGraph::Load("anim/Huge", error);
  engine::SetContentDir(shipped);
  EXPECT_EQ(graph, nullptr);
  EXPECT_NE(error.find("Huge.json: broken JSON"), std::string::npos) << error;
}

// The same missing file has two outcomes. A scene that names it fails to load, with an error
// giving node, component and field; an animator built in code gets false from SetGraph, reports
// that it has no graph and can still be stepped, with an empty state name.
TEST(AnimatorGraphTest, MissingGraphFailsTheSceneLoadAndLeavesACodeBuiltAnimatorInert) {
  // Without the fixture nothing else here registers the component types, and the scene names
  // "Animator" only as text.
  engine::RegisterAnimComponents();
  testing_support::HeadlessWorld world;
  const std::string error = world.LoadSceneText(
      R"({"name": "S", "nodes": [{"name": "N", "components": [{"type": "Animator", "graph": "anim/NoSuchGraph"}]}]})", "s.json");
  EXPECT_NE(error.find("s.json: node 'N', component 'Animator', field 'graph': cannot open"), std::string::npos) << error;
  EXPECT_NE(error.find("NoSuchGraph.json"), std::string::npos) << error;

  testing_support::LogCapture log;
  engine::Node* n = world->CreateNode("Coded");
  auto* animator = n->AddComponent<Animator>();
  EXPECT_FALSE(animator->SetGraph(std::string("anim/NoSuchGraph")));
  world.Step(3, kDt);
  EXPECT_TRUE(log.Contains("animator on 'Coded' has no graph"));
  EXPECT_EQ(animator->CurrentStateName(), "");
}

TEST_F(AnimatorTest, CopyOfAnAnimatorKeepsTheGraphItWasGivenByName) {
  // Replaces the fixture's graph with a shipped one. "Closed" is not a state of the test graph, so
  // finding it in the copy shows that the copy got the door's graph.
  ASSERT_TRUE(animator->SetGraph(std::string("anim/Door")));
  engine::Node* coded = world->CreateNode("Coded");
  coded->AddComponent<Animator>()->SetGraph(TestGraph());
  engine::Node* copy = world->Instantiate(*node);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Animator>()->CurrentStateName(), "Closed");
  engine::Node* codedCopy = world->Instantiate(*coded);
  ASSERT_NE(codedCopy, nullptr) << "a graph set up in code has no key to copy, and that must not break the copy";
}

TEST(AnimatorGraphTest, ShippedGraphsLoad) {
  // Keys are listed by hand, so a new shipped graph is covered only once its key is added here.
  for (const char* key : {"anim/Door"}) {
    SCOPED_TRACE(key);
    std::string error;
    EXPECT_NE(AnimatorGraph::Load(key, error), nullptr) << error;
  }
}

}  // namespace
