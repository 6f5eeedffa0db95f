// The behaviour-tree bridge: how long a "UnitTask" runs, what ActionDone ends, its info text,
// trees with wrong params, and an agent without a unit.
#include <gtest/gtest.h>

#include "engine/bt/BehaviourTree.h"
#include "game/unit/UnitAI.h"
#include "tests/game/GameFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Wraps the node in the object the parser expects. The name "bt/Test" is the one that log messages
// about the tree begin with. A parse error shows up as a failed expectation with its text, and
// null is returned.
std::shared_ptr<const engine::BehaviourTree> Tree(const std::string& rootJson) {
  std::string error;
  auto t = engine::BehaviourTree::Parse(nlohmann::json::parse(R"({"root": )" + rootJson + "}"), "bt/Test", error);
  EXPECT_NE(t, nullptr) << error;
  return t;
}

// The action is put in quotes here, but time is inserted as raw JSON, so a caller can pass a
// number such as 0.5 or, with its own quotes, a text of the wrong type.
std::string Task(const char* action, const std::string& time) {
  return std::string(R"({"type": "action", "action": "UnitTask", "params": {"action": ")") + action +
         R"(", "time": )" + time + "}}";
}

class UnitTaskTest : public testing_support::GameFixture {
 protected:
  Lumo::UnitAI* MakeAgent(double dt) {
    // With restartWhenDone off a finished tree is not begun again, so LastStatus still holds its
    // result when a test reads it.
    LoadNodes("[" + UnitJson("U", 10, "[0, 0, 0]", 10, R"({"type": "UnitAI", "restartWhenDone": false})") + "]", dt);
    return NodeNamed("U")->GetComponent<Lumo::UnitAI>();
  }
};

TEST_F(UnitTaskTest, ATimedTaskCountsFromTheFrameAfterItStarts) {
  struct Case {
    const char* name;
    const char* time;
    double dt;
    int endsAfter;  // frames after the starting frame; 0: in it
  };
  // The starting frame does not count. With 0.2 s frames the time passed is 0.2, 0.4 and 0.6, so
  // 0.5 s is over in the third frame after the start; 1 s at 0.25 s takes exactly four.
  const Case cases[] = {
      {"time 0 ends at once", "0", 0.25, 0},
      {"1 s at 0.25 s frames", "1", 0.25, 4},
      {"0.5 s at 0.2 s frames", "0.5", 0.2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lumo::UnitAI* ai = MakeAgent(c.dt);
    ai->SetTree(Tree(Task("GoRandom", c.time)));
    Frame(c.dt);  // the tree starts the task
    ASSERT_NE(ai->unitTask, nullptr);
    auto task = ai->unitTask;
    for (int f = 1; f <= c.endsAfter; ++f) {
      // Checked before each frame, so a task that ends too early fails here and one that ends too
      // late fails after the loop.
      EXPECT_TRUE(task->IsRunning()) << "before frame " << f;
      Frame(c.dt);
    }
    EXPECT_FALSE(task->IsRunning());
    EXPECT_EQ(task->Timer(), -1);
  }
}

TEST_F(UnitTaskTest, AnOpenEndedTaskEndsOnlyThroughActionDoneAndAnEndedOneNeverTwice) {
  Lumo::UnitAI* ai = MakeAgent(0.1);
  // A time of -1 makes both tasks open-ended, so the sequence can only get on through ActionDone.
  ai->SetTree(Tree(R"({"type": "sequence", "children": [)" + Task("Attack", "-1") + ", " + Task("FindTarget", "-1") + "]}"));
  Frame(0.1);
  auto first = ai->unitTask;
  ASSERT_NE(first, nullptr);
  // Ten seconds of frames, in which a task with an ordinary short time would have ended.
  Frames(100, 0.1);
  EXPECT_TRUE(first->IsRunning()) << "no unit action ends it";
  Lumo::Unit* u = UnitNamed("U");
  // Copied once and called for both tasks, which shows that the callback is not tied to the task
  // that was current when it was taken.
  auto done = u->ActionDone;
  done();
  EXPECT_FALSE(first->IsRunning());
  Frame(0.1);  // the sequence moves on to the second task
  auto second = ai->unitTask;
  ASSERT_NE(second, first);
  done();  // the callback ends whichever task is current
  EXPECT_FALSE(second->IsRunning());
  // The sequence notices the end of its last task in the next frame and only then reports Success.
  Frame(0.1);
  EXPECT_EQ(ai->LastStatus(), engine::BtStatus::Success);
}

TEST_F(UnitTaskTest, InfoNamesTheSignalAndATimeBetweenZeroAndNinetyNine) {
  struct Case {
    float time;
    const char* info;
  };
  // Both bounds are exclusive: 0 and 99 leave the time out, as a negative time does. Whole seconds
  // are shown without decimals.
  const Case cases[] = {{2, "Do Attack in 2s"}, {0.5f, "Do Attack in 0.5s"}, {0, "Do Attack"}, {-1, "Do Attack"}, {99, "Do Attack"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    EXPECT_EQ(Lumo::UnitTask(Lumo::UnitSignal::Attack, c.time, {}).Info(), c.info);
  }
}

TEST_F(UnitTaskTest, WrongParamsAreReportedOnceWithFileNodeAndParamAndTheNodeFails) {
  struct Case {
    const char* name;
    std::string task;
    const char* param;
  };
  const Case cases[] = {
      {"no such signal", Task("Dance", "1"), "param 'action'"},
      {"time is text", Task("Attack", "\"soon\""), "param 'time'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lumo::UnitAI* ai = MakeAgent(0.1);
    // Must exist before SetTree, because the params are checked when the agent gets the tree and
    // not when the node first runs.
    testing_support::LogCapture log;
    ai->SetTree(Tree(R"({"type": "sequence", "name": "Root", "children": [)" + c.task + "]}"));
    EXPECT_EQ(log.Count(c.param, engine::log::Level::Error), 1u);
    // The path is made of the root's name, the child's index and the node's type and action.
    EXPECT_EQ(log.Count("bt/Test: node 'Root/0:action UnitTask' on 'U'", engine::log::Level::Error), 1u);
    Frame(0.1);
    EXPECT_EQ(ai->LastStatus(), engine::BtStatus::Failure);
    // Counted after a frame has run the failing node, so a second report made at run time would
    // show up here.
    EXPECT_EQ(log.Count("", engine::log::Level::Error), 1u) << "reported once, when the agent got the tree";
  }
}

TEST_F(UnitTaskTest, AnAgentWithoutAUnitLogsAndItsTaskStillEndsByTime) {
  LoadNodes(R"([{"name": "Lonely", "components": [{"type": "UnitAI", "restartWhenDone": false}]}])", 0.25);
  auto* ai = NodeNamed("Lonely")->GetComponent<Lumo::UnitAI>();
  testing_support::LogCapture log;
  ai->SetTree(Tree(Task("FindTarget", "0.5")));
  Frame(0.25);
  EXPECT_EQ(log.Count("Unit Lonely is null!!!"), 1u);
  // Two frames of 0.25 s use up the 0.5 s, but the tree still reports Running then. Success comes
  // in the frame after.
  Frames(2, 0.25);
  EXPECT_EQ(ai->LastStatus(), engine::BtStatus::Running);
  Frame(0.25);
  EXPECT_EQ(ai->LastStatus(), engine::BtStatus::Success);
}

}  // namespace
