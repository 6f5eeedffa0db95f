// The action scheduler and its decorators, on a clock the test moves.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "norvo/NorvoApp.h"
#include "norvo/action/ChainAction.h"
#include "norvo/action/EndAction.h"
#include "norvo/action/NThreadService.h"
#include "norvo/action/UnitAction.h"
#include "norvo/core/NorvoMain.h"
#include "norvo/util/NThreadId.h"
#include "tests/norvo/TestHost.h"

namespace {

using namespace std::chrono_literals;
using norvo::NAction;

// Drives scheduled actions with a clock that moves only when a test or an action's own callback
// moves it. Schedule puts an action in the shared ActionQueue, a frame takes one from its front,
// and that action either runs on a worker or goes back to the end when it is not ready. The
// assertions read results straight after Frames, so they rely on the work started in those frames
// being finished by then. SetUp sets the time to 0 before it runs the load phase.
class ActionTest : public norvo_test::SdkTest {
 protected:
  void SetUp() override {
    host->SetNow(0);
    norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  }
  /// Steps one frame per simulated second up to `untilMs`.
  void RunSeconds(int64_t untilMs) {
    // The bound is inclusive and the frame comes before the step: from 0 with untilMs 2000, frames
    // run at 0, 1000 and 2000, and the clock is left at 3000. A callback that advances the clock
    // uses up part of the same span.
    while (host->NowMillis() <= untilMs) {
      Frames(1);
      host->Advance(1000);
    }
  }
};

TEST_F(ActionTest, HooksLogTheirStart) {
  EXPECT_EQ(host->Count("NAction init complete", norvo::NLogLevel::Info), 1u);
  EXPECT_EQ(host->Count("NThreadService init complete", norvo::NLogLevel::Info), 1u);
  EXPECT_EQ(host->Count("<color=#ecbd77> NAction init complete </color>"), 1u);
  EXPECT_GE(NAction::Pool().Workers(), 4);
}

TEST_F(ActionTest, DelayActionRunsInTheFirstPassAfterItsDelay) {
  std::atomic<int64_t> ranAt{-1};
  auto delay = std::make_shared<norvo::DelayAction<>>([&] { ranAt = host->NowMillis(); }, 2000ms);
  delay->Schedule();
  // Twenty frames, at 0 to 1900 ms, find the action not yet due.
  for (int64_t t = 0; t < 2000; t += 100) {
    host->SetNow(t);
    Frames(1);
  }
  EXPECT_EQ(ranAt.load(), -1);
  // Exactly 2000 ms already counts as elapsed, so this one frame is enough.
  host->SetNow(2000);
  Frames(1);
  EXPECT_EQ(ranAt.load(), 2000);
  EXPECT_TRUE(delay->Done());
  EXPECT_TRUE(NAction::ActionQueue().IsEmpty());
}

TEST_F(ActionTest, RepeatCountsItsPeriodFromTheEndOfARunAndScheduleFromTheStart) {
  struct Case {
    const char* name;
    bool fromStart;
    std::vector<int64_t> starts;
  };
  // Each run takes 5 s and the period is 15 s. Counted from the end, the next start is 0 + 5000 +
  // 15000 = 20000, then 40000. Counted from the start, it is 15000, 30000 and 45000. In both cases
  // the following start would be 60000, beyond the 49000 that is simulated.
  for (const Case& c : {Case{"RepeatAction", false, {0, 20000, 40000}}, Case{"ScheduleAction", true, {0, 15000, 30000, 45000}}}) {
    SCOPED_TRACE(c.name);
    host->SetNow(0);
    std::mutex startsLock;
    std::vector<int64_t> starts;
    auto run = [&] {
      {
        // The callback runs on a worker thread, so the vector is guarded; the lock is dropped
        // before the clock moves.
        std::lock_guard guard(startsLock);
        starts.push_back(host->NowMillis());
      }
      host->Advance(5000);  // the run takes five seconds
    };
    std::shared_ptr<norvo::RepeatAction> action;
    if (c.fromStart) {
      action = std::make_shared<norvo::ScheduleAction>(run, 15000ms);
    } else {
      action = std::make_shared<norvo::RepeatAction>(run, 15000ms);
    }
    action->Schedule();
    RunSeconds(49000);
    // The callback refers to locals of this loop pass, so the action must be cancelled before they
    // go out of scope. It also leaves the shared queue empty for the next case.
    action->Cancel();
    EXPECT_EQ(starts, c.starts);
    EXPECT_TRUE(NAction::ActionQueue().IsEmpty());
  }
}

TEST_F(ActionTest, AtMostOneActionStartsPerFrame) {
  std::atomic<int> ran{0};
  // The temporary pointer is gone at the end of the statement, so the scheduled action has to be
  // kept alive by the queue until it runs.
  for (int i = 0; i < 3; ++i) std::make_shared<norvo::UnitAction<>>([&] { ++ran; })->Schedule();
  Frames(1);
  EXPECT_EQ(ran.load(), 1);
  Frames(2);
  EXPECT_EQ(ran.load(), 3);
}

TEST_F(ActionTest, NotReadyActionsGoBackToTheEndOfTheQueue) {
  std::vector<int> order;
  std::mutex orderLock;
  auto later = std::make_shared<norvo::DelayAction<>>([&] { std::lock_guard g(orderLock); order.push_back(1); }, 1000ms);
  auto now = std::make_shared<norvo::UnitAction<>>([&] { std::lock_guard g(orderLock); order.push_back(2); });
  later->Schedule();
  now->Schedule();
  Frames(2);  // frame 1 looks at `later` (not ready), frame 2 runs `now`
  EXPECT_EQ(order, (std::vector<int>{2}));
  host->SetNow(1000);
  // After `now` has run, `later` is the only entry left, so a single frame reaches it.
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(ActionTest, UnitActionKeepsItsFailureAndRepeatGoesOn) {
  std::atomic<int> runs{0};
  auto failing = std::make_shared<norvo::UnitAction<>>([&] {
    ++runs;
    throw std::runtime_error("flush failed");
  });
  auto repeat = std::make_shared<norvo::RepeatAction>(failing, 1000ms);
  repeat->Schedule();
  RunSeconds(2000);
  // Frames at 0, 1000 and 2000 ms each start a run; the throw in one run does not stop the next.
  EXPECT_EQ(runs.load(), 3);
  EXPECT_FALSE(repeat->Done());
  // The exception thrown inside the wrapped UnitAction is kept and handed out by the repeat around
  // it, instead of escaping on the worker.
  ASSERT_TRUE(repeat->Exception());
  EXPECT_THROW(std::rethrow_exception(repeat->Exception()), std::runtime_error);
  repeat->Cancel();
}

TEST_F(ActionTest, CancelledRepeatNeverRunsAgain) {
  std::atomic<int> runs{0};
  auto repeat = std::make_shared<norvo::RepeatAction>([&] { ++runs; }, 1000ms);
  repeat->Schedule();
  // The first run comes at once, without waiting for a period, so the count is already 1 when the
  // repeat is cancelled.
  Frames(1);
  repeat->Cancel();
  RunSeconds(5000);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(NAction::ActionQueue().IsEmpty());
}

TEST_F(ActionTest, WaitInitRunsOnlyAfterInitialisationSucceeded) {
  std::atomic<bool> ran{false};
  std::make_shared<norvo::WaitInit<>>([&] { ran = true; })->Schedule();
  // Without a call to NorvoMain::Init the action is put back in each frame and never becomes
  // ready.
  Frames(5);
  EXPECT_FALSE(ran.load());
  norvo::NorvoMain::Init({});  // no steps: succeeds within its first step
  ASSERT_EQ(norvo::NorvoMain::InitState(), norvo::ExecState::Succeed);
  Frames(1);
  EXPECT_TRUE(ran.load());
}

class FailingStep : public norvo::INInit {
 public:
  std::string Name() const override { return "FailingStep"; }
  norvo::NRoutine Init() override {
    // Yielding once first makes the failure come from a resumed routine and not from its very
    // first step.
    co_yield nullptr;
    throw std::runtime_error("step broke");
  }
};

TEST_F(ActionTest, WaitInitNeverRunsAfterInitialisationFailed) {
  std::atomic<bool> ran{false};
  std::make_shared<norvo::WaitInit<>>([&] { ran = true; })->Schedule();
  norvo::NorvoMain::Init({std::make_shared<FailingStep>()});
  Frames(10);
  EXPECT_EQ(norvo::NorvoMain::InitState(), norvo::ExecState::Failed);
  EXPECT_FALSE(ran.load());
  EXPECT_EQ(NAction::ActionQueue().Count(), 1u);  // still waiting, never run
}

TEST_F(ActionTest, MainThreadActionFromAWorkerRunsOnTheMainThreadInALaterFrame) {
  // The test body itself runs on the main thread, so its id is the one the callback must report.
  const int32_t mainId = norvo::NThreadId::Current();
  std::atomic<int32_t> ranOn{0};
  auto hop = std::make_shared<norvo::MainThreadAction<>>([&] { ranOn = norvo::NThreadId::Current(); });
  hop->Schedule();
  Frames(1);  // a worker invokes it: it is queued for the main thread
  EXPECT_EQ(ranOn.load(), 0);
  EXPECT_EQ(norvo::NThreadService::MainThreadActions().Count(), 1u);
  Frames(1);
  EXPECT_EQ(ranOn.load(), mainId);
  EXPECT_TRUE(hop->Done());
}

TEST_F(ActionTest, MainThreadActionInvokedOnTheMainThreadRunsAtOnce) {
  bool ran = false;
  auto hop = std::make_shared<norvo::MainThreadAction<>>([&] { ran = true; });
  // No frame is stepped: on the main thread Invoke calls the callback directly, so a plain bool is
  // enough here.
  hop->Invoke();
  EXPECT_TRUE(ran);
  int result = 0;
  auto typed = std::make_shared<norvo::MainThreadAction<int>>([] { return 42; });
  EXPECT_TRUE(typed->TryInvoke(result));
  EXPECT_EQ(result, 42);
}

TEST_F(ActionTest, TypedDecoratorsGiveTheirResultWhenTheyMayRun) {
  int result = -1;
  auto delay = std::make_shared<norvo::DelayAction<int>>([] { return 7; }, 1000ms);
  // TryInvoke asks without scheduling anything. A refusal still writes the result, replacing -1
  // with the default 0, so callers must look at the returned bool and not at the value.
  EXPECT_FALSE(delay->TryInvoke(result));
  EXPECT_EQ(result, 0);
  host->SetNow(1000);
  EXPECT_TRUE(delay->TryInvoke(result));
  EXPECT_EQ(result, 7);
  auto wait = std::make_shared<norvo::WaitInit<int>>([] { return 9; });
  // Initialisation has not been started in this test, so the typed WaitInit refuses as well.
  EXPECT_FALSE(wait->TryInvoke(result));
}

TEST(MainThreadActionTest, TryInvokeWithoutAKnownMainThreadGivesFalse) {
  // This test has no fixture, and the reset leaves no main thread known to compare with. The call
  // is then refused even on the thread that would otherwise qualify, and the result goes from 5 to
  // 0.
  norvo::NThreadService::Reset();
  int result = 5;
  auto typed = std::make_shared<norvo::MainThreadAction<int>>([] { return 42; });
  EXPECT_FALSE(typed->TryInvoke(result));
  EXPECT_EQ(result, 0);
}

}  // namespace
