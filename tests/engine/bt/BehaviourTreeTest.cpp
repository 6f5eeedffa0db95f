// Behaviour trees: node semantics, actions ended by game code, restarts, and load errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bt/BehaviourAgent.h"
#include "engine/bt/BtComponents.h"
#include "engine/core/Content.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::BehaviourAgent;
using engine::BehaviourTree;
using engine::BtStatus;
using engine::BtTask;

namespace {

// Steps behaviour trees through a headless world and compares the root's status per frame, and the
// order of action starts and aborts, with fixed expectations. The fixture puts a BehaviourAgent
// and a Brain on one node: the agent ticks the tree and calls the Brain's lambdas, which log the
// call and end their task at once, after the frame, or not at all. Run() collects the statuses,
// and the tests then read the Brain's log. The load tests need no Brain: they give JSON text,
// files or scenes to the loaders and check the error or the loaded tree.
constexpr double kDt = 0.125;

// Answers the queries Yes and No and performs Quick (succeeds at once), Fails (fails at once),
// Slow (succeeds on the next frame) and Never (runs until cut short), writing what happens to `log`.
class Brain : public engine::Component {
 public:
  std::vector<std::string> log;
  std::vector<BtTask> slow;
  BtTask kept;

  // The agent is used with no null check, so the BehaviourAgent must be on the node before the
  // Brain is added, as in SetUp().
  void OnCreate() override {
    auto* agent = GetComponent<BehaviourAgent>();
    agent->RegisterQuery("Yes", *this, [] { return true; });
    agent->RegisterQuery("No", *this, [] { return false; });
    Action(*agent, "Quick", [](const BtTask& t) { t.Succeed(); });
    Action(*agent, "Fails", [](const BtTask& t) { t.Fail(); });
    Action(*agent, "Slow", [this](const BtTask& t) { slow.push_back(t); });
    Action(*agent, "Never", [this](const BtTask& t) { kept = t; });
  }
  // After the agent's tick: the Slow tasks of this frame end, so the tree sees them next frame.
  void OnAfterFrame() override {
    for (const BtTask& t : slow) t.Succeed();
    // Without this the next frame would end the same tasks a second time.
    slow.clear();
  }

 private:
  // Logs the start before the body runs, so the entry comes first even when the body ends the task
  // at once. `name` and `body` are captured by value because the agent calls these lambdas after
  // Action() has returned.
  void Action(BehaviourAgent& agent, const std::string& name, std::function<void(const BtTask&)> body) {
    agent.RegisterAction(name, *this,
                         {[this, name, body](const BtTask& t) {
                            log.push_back("start:" + name);
                            body(t);
                          },
                          [this, name](const BtTask&) { log.push_back("abort:" + name); }});
  }
};

// A parse error is a non-fatal failure here: the test is marked as failed but goes on with
// whatever Parse() returned.
std::shared_ptr<const BehaviourTree> Tree(const std::string& rootJson) {
  std::string error;
  auto tree = BehaviourTree::Parse(nlohmann::json::parse("{\"root\": " + rootJson + "}"), "test-tree", error);
  EXPECT_EQ(error, "");
  return tree;
}

char Letter(BtStatus s) { return s == BtStatus::Running ? 'R' : (s == BtStatus::Success ? 'S' : 'F'); }

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

class BehaviourTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterBtComponents();
    engine::Node* n = world->CreateNode("Enemy");
    agent = n->AddComponent<BehaviourAgent>();
    // A finished tree then stays finished, so its last status and Done() can still be read. Tests
    // about starting again switch this on.
    agent->restartWhenDone = false;
    brain = n->AddComponent<Brain>();
  }
  /// The root's status after each of `frames` frames, as letters.
  std::string Run(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      // One frame at a time, so that no status in between is lost: a Slow child gives "RS" and not
      // just "S".
      world.Step(1, kDt);
      out += Letter(agent->LastStatus());
    }
    return out;
  }
  testing_support::HeadlessWorld world;
  BehaviourAgent* agent = nullptr;
  Brain* brain = nullptr;
};

TEST_F(BehaviourTreeTest, NodeSemantics) {
  struct Case {
    const char* name;
    const char* root;
    int frames;
    // One letter per frame, so its length must equal `frames`: 3 frames need a text such as "RRS".
    const char* statuses;
    const char* log;
  };
  // Policy "one" shows the timing. In frame 1 Never and Slow start and the root is R;
  // OnAfterFrame() then ends Slow; in frame 2 the tree sees that success, aborts Never and reports
  // S. The wait of 0.25 s takes two frames of 0.125 s, both exact in binary, so rounding cannot
  // add a third. Where all children must succeed, Quick is logged once over two frames: a finished
  // child is not started again.
  const Case cases[] = {
      {"sequence of successes succeeds", R"({"type": "sequence", "children": [{"type": "condition", "query": "Yes"}, {"type": "action", "action": "Quick"}]})",
       1, "S", "start:Quick"},
      {"sequence stops at the first failure",
       R"({"type": "sequence", "children": [{"type": "action", "action": "Quick"}, {"type": "condition", "query": "No"}, {"type": "action", "action": "Quick"}]})",
       1, "F", "start:Quick"},
      {"sequence waits for a running child",
       R"({"type": "sequence", "children": [{"type": "action", "action": "Slow"}, {"type": "action", "action": "Quick"}]})", 2,
       "RS", "start:Slow start:Quick"},
      {"selector stops at the first success",
       R"({"type": "selector", "children": [{"type": "condition", "query": "No"}, {"type": "action", "action": "Quick"}, {"type": "action", "action": "Slow"}]})",
       1, "S", "start:Quick"},
      {"selector fails when every child fails",
       R"({"type": "selector", "children": [{"type": "condition", "query": "No"}, {"type": "action", "action": "Fails"}]})", 1, "F",
       "start:Fails"},
      {"parallel succeeds when all have",
       R"({"type": "parallel", "children": [{"type": "action", "action": "Slow"}, {"type": "action", "action": "Quick"}]})", 2, "RS",
       "start:Slow start:Quick"},
      {"parallel fails on one failure and cuts the rest short",
       R"({"type": "parallel", "children": [{"type": "action", "action": "Never"}, {"type": "action", "action": "Fails"}]})", 1, "F",
       "start:Never start:Fails abort:Never"},
      {"parallel of policy one succeeds with the first success",
       R"({"type": "parallel", "policy": "one", "children": [{"type": "action", "action": "Never"}, {"type": "action", "action": "Slow"}]})",
       2, "RS", "start:Never start:Slow abort:Never"},
      {"repeat runs its child count times, one run a frame",
       R"({"type": "repeat", "count": 3, "child": {"type": "action", "action": "Quick"}})", 3, "RRS",
       "start:Quick start:Quick start:Quick"},
      {"repeat without a count runs forever", R"({"type": "repeat", "child": {"type": "action", "action": "Fails"}})", 3, "RRR",
       "start:Fails start:Fails start:Fails"},
      {"repeat until failure ends on the failure",
       R"({"type": "repeat", "untilFailure": true, "child": {"type": "condition", "query": "No"}})", 1, "F", ""},
      {"inverter turns success into failure", R"({"type": "inverter", "child": {"type": "condition", "query": "Yes"}})", 1, "F", ""},
      {"inverter turns failure into success", R"({"type": "inverter", "child": {"type": "action", "action": "Fails"}})", 1, "S",
       "start:Fails"},
      {"inverter passes running through", R"({"type": "inverter", "child": {"type": "action", "action": "Slow"}})", 2, "RF",
       "start:Slow"},
      {"wait runs for its seconds of game time", R"({"type": "wait", "seconds": 0.25})", 2, "RS", ""},
      {"a query nobody answers fails", R"({"type": "condition", "query": "Nobody"})", 1, "F", ""},
      {"an action nobody performs fails", R"({"type": "action", "action": "Nobody"})", 1, "F", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one agent and one log. Swapping trees aborts a running action, and that
    // happens after this clear, so a case that left an action running would put its abort into the
    // next case's log. None of these does.
    brain->log.clear();
    agent->SetTree(Tree(c.root));
    EXPECT_EQ(Run(c.frames), c.statuses);
    EXPECT_EQ(Join(brain->log), c.log);
  }
}

TEST_F(BehaviourTreeTest, ActionRunsUntilGameCodeEndsItAndGetsItsParams) {
  agent->SetTree(Tree(R"({"type": "action", "action": "Never", "params": {"time": 2.5}})"));
  EXPECT_EQ(Run(5), "RRRRR");
  ASSERT_TRUE(brain->kept.IsRunning());
  EXPECT_FLOAT_EQ(brain->kept.Param("time"), 2.5f);
  // The task stops running at once, but the root's status follows only when the tree is ticked in
  // the next frame.
  brain->kept.Fail();
  EXPECT_FALSE(brain->kept.IsRunning());
  EXPECT_EQ(Run(1), "F");
  brain->kept.Succeed();  // a late second ending changes nothing
  EXPECT_EQ(agent->LastStatus(), BtStatus::Failure);
  EXPECT_TRUE(agent->Done());
}

TEST_F(BehaviourTreeTest, FinishedTreeStartsAgainAndRestartCutsTheRunningActionShort) {
  agent->restartWhenDone = true;
  agent->SetTree(Tree(R"({"type": "sequence", "children": [{"type": "action", "action": "Quick"}, {"type": "action", "action": "Never"}]})"));
  // Quick succeeds at once, so Never starts in the same first frame. Frames 2 and 3 log nothing,
  // because a running action is not started again.
  Run(3);
  EXPECT_EQ(Join(brain->log), "start:Quick start:Never");
  // The abort is logged inside Restart(), with no frame stepped; the sequence begins again at its
  // first child in the next frame.
  agent->Restart();
  EXPECT_EQ(Join(brain->log), "start:Quick start:Never abort:Never");
  Run(1);
  EXPECT_EQ(Join(brain->log), "start:Quick start:Never abort:Never start:Quick start:Never");

  // Never is running again after the frame above, so SetTree() has an action to abort.
  agent->SetTree(Tree(R"({"type": "action", "action": "Quick"})"));
  EXPECT_EQ(brain->log.back(), "abort:Never") << "swapping trees cuts the old one short";
  brain->log.clear();
  Run(3);
  EXPECT_EQ(Join(brain->log), "start:Quick start:Quick start:Quick");
}

TEST_F(BehaviourTreeTest, DeactivatingTheNodeAbortsTheRunningAction) {
  agent->SetTree(Tree(R"({"type": "action", "action": "Never"})"));
  Run(1);
  // No frame follows, so the abort has to come from the deactivation itself.
  agent->GetNode().SetActive(false);
  EXPECT_EQ(Join(brain->log), "start:Never abort:Never");
}

TEST_F(BehaviourTreeTest, UnboundQueryIsReportedOnceWithTheTreeAndTheNode) {
  testing_support::LogCapture log;
  agent->restartWhenDone = true;
  // The selector passes over the failed query to the succeed node, so the tree finishes and, with
  // restartWhenDone on, asks again in the next frame. Four frames ask four times, yet one message
  // is expected.
  agent->SetTree(Tree(R"({"type": "selector", "name": "Root", "children": [{"type": "condition", "query": "Nobody"}, {"type": "succeed"}]})"));
  Run(4);
  EXPECT_EQ(log.Count("test-tree: node 'Root/0:condition Nobody' on 'Enemy': no component answers the query 'Nobody'"), 1u);
}

TEST(BehaviourTreeLoadTest, BrokenTreesNameTheFileAndTheNode) {
  struct Case {
    const char* name;
    const char* json;
    const char* expected;
  };
  // In these paths a node's name replaces its type, and a child from a list carries its index from
  // 0, as in 'selector/1:Attack/0:action'. A single child has no index, as in 'inverter/wait'. The
  // count 1e10 is whole but too large for a 32-bit int, so it gets the same message as 1.5.
  const Case cases[] = {
      {"no root", R"({"tree": {}})", "t: a behaviour tree needs a 'root' node"},
      {"unknown type", R"({"root": {"type": "sequence", "name": "Main", "children": [{"type": "dance"}]}})",
       "t: node 'Main/0:dance': unknown type 'dance'"},
      {"action without a name",
       R"({"root": {"type": "selector", "children": [{"type": "succeed"}, {"type": "sequence", "name": "Attack", "children": [{"type": "action"}]}]}})",
       "t: node 'selector/1:Attack/0:action': needs a 'action' name"},
      {"repeat count not whole", R"({"root": {"type": "repeat", "count": 1.5, "child": {"type": "succeed"}}})",
       "t: node 'repeat': 'count' must be a whole number"},
      {"repeat count beyond int", R"({"root": {"type": "repeat", "count": 1e10, "child": {"type": "succeed"}}})",
       "t: node 'repeat': 'count' must be a whole number"},
      {"policy that is no text", R"({"root": {"type": "parallel", "policy": 1, "children": [{"type": "succeed"}]}})",
       "t: node 'parallel': 'policy' must be"},
      {"composite without children", R"({"root": {"type": "parallel", "children": []}})", "t: node 'parallel': needs a list of 'children'"},
      {"leaf with children", R"({"root": {"type": "wait", "seconds": 1, "child": {"type": "succeed"}}})",
       "t: node 'wait': a wait node takes no children"},
      {"negative wait", R"({"root": {"type": "inverter", "child": {"type": "wait", "seconds": -1}}})",
       "t: node 'inverter/wait': 'seconds' must not be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // The JSON library reads the text before Parse() does, so each case must be valid JSON; a
    // syntax error would throw here and not fill `error`.
    EXPECT_EQ(BehaviourTree::Parse(nlohmann::json::parse(c.json), "t", error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(BehaviourTreeLoadTest, TreeFileWithANumberNoDoubleHoldsIsRefusedNamingTheFile) {
  // Found by fuzzing: the parser's range error escaped the file reader as an exception.
  testing_support::TempFolder content;
  std::filesystem::create_directories(content / "bt");
  testing_support::TempFolder::Write(content / "bt/Huge.json", R"({"root": {"type": "wait", "seconds": 1e999}})");
  // The content folder is shared by the whole process. Later tests such as ShippedTreesLoad read
  // the shipped one, so it is put back right after the load.
  const std::filesystem::path shipped = engine::ContentDir();
  engine::SetContentDir(content.path);
  std::string error;
  const auto tree = BehaviourTree::Load("bt/Huge", error);
  engine::SetContentDir(shipped);
  EXPECT_EQ(tree, nullptr);
  EXPECT_NE(error.find("Huge.json: broken JSON"), std::string::npos) << error;
}

TEST(BehaviourTreeLoadTest, MissingTreeFailsTheSceneLoad) {
  engine::RegisterBtComponents();
  testing_support::HeadlessWorld world;
  const std::string error = world.LoadSceneText(
      R"({"name": "S", "nodes": [{"name": "Enemy", "components": [{"type": "BehaviourAgent", "tree": "bt/NoSuchTree"}]}]})", "s.json");
  EXPECT_NE(error.find("s.json: node 'Enemy', component 'BehaviourAgent', field 'tree': cannot open"), std::string::npos) << error;
}

TEST(BehaviourTreeLoadTest, SceneAgentRunsTheTreeItNames) {
  engine::RegisterBtComponents();
  testing_support::HeadlessWorld world;
  // A failed load must stop the test here, since the lines below follow the node and component
  // pointers unchecked.
  ASSERT_EQ(world.LoadSceneText(R"({"name": "S", "nodes": [{"name": "Guard", "components": [{"type": "BehaviourAgent", "tree": "bt/Guard"}]}]})"),
            "");
  auto* agent = world->FindNode("Guard")->GetComponent<BehaviourAgent>();
  ASSERT_NE(agent->Tree(), nullptr);
  EXPECT_EQ(agent->Tree()->root.path, "Guard");
}

TEST(BehaviourTreeLoadTest, ShippedTreesLoad) {
  // The keys are listed by hand, so a new shipped tree is covered only once it is added here.
  for (const char* key : {"bt/Guard"}) {
    SCOPED_TRACE(key);
    std::string error;
    EXPECT_NE(BehaviourTree::Load(key, error), nullptr) << error;
  }
}

}  // namespace
