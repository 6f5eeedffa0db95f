// The boot object and its pump: order, re-entrancy, Clear, failures.
#include <gtest/gtest.h>

#include "framework/core/CoreGame.h"
#include "framework/core/ManagerGame.h"
#include "framework/timer/ManagerTimer.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/LogCapture.h"

using namespace Lumo;

namespace {

// Queues actions, deferred events and timers on the framework's static lists, steps frames and
// compares the order in which callbacks append to calls. One frame's pump walks the actions first,
// then the events, then the timer groups. The tests change those lists in the middle of a walk by
// adding, clearing, throwing and destroying, since callbacks in the game can do the same.
class PumpTest : public testing_support::FrameworkFixture {
 protected:
  std::vector<std::string> calls;
};

TEST_F(PumpTest, BootObjectBootsOnceAndSurvivesSceneChanges) {
  EXPECT_EQ(world->TargetFrameRate(), 144);
  CoreGame* first = CoreGame::Instance();
  ASSERT_NE(first, nullptr);
  engine::Node* copy = world->CreateNode("copy");
  copy->AddComponent<CoreGame>();
  // A second boot object switches its own node off and leaves the first one in charge.
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(CoreGame::Instance(), first);
  world->ReplaceActiveScene(world->NewScene("next"));
  EXPECT_EQ(CoreGame::Instance(), first);
  EXPECT_TRUE(ManagerGame::IsInitialized());
}

TEST_F(PumpTest, DeferredEventArrivesAfterActionsBeforeTimers) {
  ManagerTimer timers;
  // The work is queued in the reverse of the expected order, so the result comes from the pump and
  // not from the order of the calls.
  timers.Set("T", 0, [this] { calls.push_back("timer"); });
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, [this](const EventArg&) { calls.push_back("event"); });
  ManagerEvent::RaiseEventNextFrame(EventCMD::EVENT_CHECK_POINT);
  CoreGame::RunOnMainThread([this] { calls.push_back("action"); });
  EXPECT_TRUE(calls.empty());
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"action", "event", "timer"}));
}

TEST_F(PumpTest, WorkQueuedDuringTheWalkRunsInTheSameFrame) {
  CoreGame::RunOnMainThread([this] {
    calls.push_back("a1");
    CoreGame::RunOnMainThread([this] { calls.push_back("a2"); });
    ManagerEvent::RaiseEventNextFrame(EventCMD::EVENT_END_GAME);
  });
  ManagerEvent::RegEvent(EventCMD::EVENT_END_GAME, [this](const EventArg&) {
    calls.push_back("e1");
    // The list holds a1, a2 and e1 at the first event, so its size is 3 and it raises again; at 4
    // it does so once more, and at 5 it stops. That gives three events in one frame.
    if (calls.size() < 5) ManagerEvent::RaiseEventNextFrame(EventCMD::EVENT_END_GAME);
  });
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "e1", "e1", "e1"}));
  EXPECT_TRUE(ManagerGame::ListAction().empty());
  EXPECT_TRUE(ManagerGame::ListEvent().empty());
}

TEST_F(PumpTest, ClearDropsPendingWorkWithoutRunningIt) {
  ManagerTimer timers;
  timers.Set("T", 0, [this] { calls.push_back("timer"); });
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, [this](const EventArg&) { calls.push_back("event"); });
  ManagerEvent::RaiseEventNextFrame(EventCMD::EVENT_CHECK_POINT);
  CoreGame::RunOnMainThread([this] { calls.push_back("action"); });
  ManagerGame::TIME_SCALE = 3;
  // Clear drops the queued action, the deferred event and the group's registration, and puts the
  // time scale back to 1.
  ManagerGame::Clear();
  Frame();
  Frame();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ManagerGame::TIME_SCALE, 1.0f);
  // The group keeps its timers; using it again registers it anew.
  timers.Get("T");
  Frame();
  // The timer did not run while its group was unregistered, so it is still due and completes in
  // the first frame after that.
  EXPECT_EQ(calls, (std::vector<std::string>{"timer"}));
}

TEST_F(PumpTest, ClearDuringThePumpEndsTheWalks) {
  ManagerTimer timers;
  timers.Set("T", 0, [this] { calls.push_back("timer"); });
  CoreGame::RunOnMainThread([] { ManagerGame::Clear(); });
  // Queued behind the clearing action, so it is dropped while the walk over its own list is under
  // way.
  CoreGame::RunOnMainThread([this] { calls.push_back("dropped"); });
  Frame();
  EXPECT_TRUE(calls.empty());
}

TEST_F(PumpTest, FailingCallbackIsLoggedAndTheWalkGoesOn) {
  testing_support::LogCapture log(engine::log::Level::Error);
  // In both lists the throwing entry stands before a good one, so the good one running shows that
  // the walk went on.
  CoreGame::RunOnMainThread([] { throw std::runtime_error("bad action"); });
  CoreGame::RunOnMainThread([this] { calls.push_back("next"); });
  ManagerTimer timers;
  timers.Set("A", 0, [] { throw std::runtime_error("bad timer"); });
  timers.Set("B", 0, [this] { calls.push_back("B"); });
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"next", "B"}));
  EXPECT_TRUE(log.Contains("bad action"));
  EXPECT_TRUE(log.Contains("bad timer"));
  EXPECT_TRUE(ManagerGame::ListAction().empty());
}

TEST_F(PumpTest, GroupDestroyedDuringThePumpIsSkipped) {
  auto doomed = std::make_unique<ManagerTimer>();
  ManagerTimer survivor;
  survivor.Set("S", 0, [&] { doomed.reset(); });  // runs before the doomed group's turn
  doomed->Set("D", 0, [this] { calls.push_back("doomed"); });
  ManagerTimer later;
  later.Set("L", 0, [this] { calls.push_back("later"); });
  Frame();
  EXPECT_EQ(doomed, nullptr);
  // The entry after the destroyed group must still get its turn, so removing one during the walk
  // may not skip the next.
  EXPECT_EQ(calls, (std::vector<std::string>{"later"}));
  EXPECT_EQ(ManagerGame::ListTimer().size(), 2u);
}

}  // namespace
