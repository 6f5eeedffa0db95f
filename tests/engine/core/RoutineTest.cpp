// Routines and tasks: each awaitable resumes at its point of the frame, under time scale 0 and 1.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

struct Host : Component {};

class RoutineFixture : public testing::Test {
 protected:
  HeadlessWorld world;
  Host* host = nullptr;
  // Routines belong to a component, so each test gets one on an active node.
  void SetUp() override { host = world->CreateNode("host")->AddComponent<Host>(); }
};

TEST_F(RoutineFixture, AwaitablesResumeAfterTheRightAmountOfFramesAndTime) {
  struct Case {
    const char* name;
    double timeScale;
    std::function<Routine(int&)> routine;
    // One second takes 4 such frames. At scale 0 neither game time nor fixed steps advance, so the
    // waits on them never end, while frames and real time go on.
    int framesUntilDone;  // frames of 0.25 s; -1: never within 20 frames
  };
  const std::vector<Case> cases = {
      {"next frame", 1, [](int& d) -> Routine { co_await NextFrame(); ++d; }, 1},
      {"three frames", 1, [](int& d) -> Routine { co_await Frames(3); ++d; }, 3},
      {"one second", 1, [](int& d) -> Routine { co_await Seconds(1.0); ++d; }, 4},
      {"one second at scale 0", 0, [](int& d) -> Routine { co_await Seconds(1.0); ++d; }, -1},
      {"real second at scale 0", 0, [](int& d) -> Routine { co_await RealSeconds(1.0); ++d; }, 4},
      {"frames at scale 0", 0, [](int& d) -> Routine { co_await Frames(2); ++d; }, 2},
      {"fixed step at scale 0", 0, [](int& d) -> Routine { co_await NextStep(); ++d; }, -1},
      {"fixed step", 1, [](int& d) -> Routine { co_await NextStep(); ++d; }, 1},
      {"end of frame", 1, [](int& d) -> Routine { co_await EndOfFrame(); ++d; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessWorld w;
    auto* h = w->CreateNode("h")->AddComponent<Host>();
    w->SetTimeScale(c.timeScale);
    int done = 0;
    h->StartRoutine(c.routine(done));
    // The routine has run up to its first wait, which comes before the increment in every case.
    EXPECT_EQ(done, 0);
    int frames = 0;
    // The limit ends the loop for the cases that never finish.
    while (done == 0 && frames < 20) {
      w.Step(1, 0.25);
      ++frames;
    }
    if (c.framesUntilDone < 0) {
      EXPECT_EQ(done, 0);
    } else {
      EXPECT_EQ(done, 1);
      EXPECT_EQ(frames, c.framesUntilDone);
    }
  }
}

TEST_F(RoutineFixture, RoutineRunsAtOnceUpToItsFirstWait) {
  int before = 0;
  int after = 0;
  // The lambda captures nothing and takes its state as parameters. A suspended coroutine keeps its
  // parameters, but captures live in the lambda object, which is gone at the end of this
  // statement.
  host->StartRoutine([](int& b, int& a) -> Routine {
    ++b;
    co_await NextFrame();
    ++a;
  }(before, after));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  world.Step();
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineFixture, UntilAndWhileFollowTheirConditions) {
  bool open = false;
  int passed = 0;
  host->StartRoutine([](bool& o, int& p) -> Routine {
    co_await Until([&o] { return o; });
    ++p;
    co_await While([&o] { return o; });
    ++p;
  }(open, passed));
  world.Step(3);
  EXPECT_EQ(passed, 0);
  open = true;
  world.Step();
  // Passing the first wait leads straight into the second, whose condition is still true, so the
  // count stays at 1 until the flag drops.
  EXPECT_EQ(passed, 1);
  world.Step(2);
  EXPECT_EQ(passed, 1);
  open = false;
  world.Step();
  EXPECT_EQ(passed, 2);
}

Task<int> Add(int a, int b) {
  // The wait makes each call cost one frame, which lets the caller's timing be checked.
  co_await NextFrame();
  co_return a + b;
}

TEST_F(RoutineFixture, NestedTasksReturnValuesAndResumeTheCaller) {
  int result = 0;
  host->StartRoutine([](int& r) -> Routine {
    int x = co_await Add(1, 2);
    int y = co_await Add(x, 4);
    r = y;
  }(result));
  world.Step();
  // After one frame x is 3 and the second Add is waiting; the frame after that gives 3 + 4 = 7.
  EXPECT_EQ(result, 0);
  world.Step();
  EXPECT_EQ(result, 7);
}

TEST_F(RoutineFixture, RoutineStopsWhenItsNodeIsDeactivatedOrDestroyedOrOnRequest) {
  auto ticker = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  int a = 0, b = 0, c = 0;
  Node* na = world->CreateNode("a");
  Node* nb = world->CreateNode("b");
  auto* ha = na->AddComponent<Host>();
  auto* hb = nb->AddComponent<Host>();
  ha->StartRoutine(ticker(a));
  hb->StartRoutine(ticker(b));
  RoutineId id = host->StartRoutine(ticker(c));
  world.Step(2);
  // Once at the start and once in each of the two frames.
  EXPECT_EQ(a, 3);
  na->SetActive(false);
  nb->Destroy();
  host->StopRoutine(id);
  EXPECT_FALSE(host->IsRoutineRunning(id));
  world.Step(3);
  // Switching the node on again does not bring its routine back, so the count stays at 3.
  na->SetActive(true);
  world.Step(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);  // a deferred destroy lets the node finish that frame
  EXPECT_EQ(c, 3);
}

TEST_F(RoutineFixture, RoutineThatDestroysItsOwnNodeStopsSafely) {
  int after = 0;
  host->StartRoutine([](Host* h, int& a) -> Routine {
    co_await NextFrame();
    // The routine destroys its own host while it is still running. The wait after this must never
    // resume, and no entry may be left in the list of routines.
    h->GetWorld().DestroyImmediate(&h->GetNode());
    co_await NextFrame();
    ++a;
  }(host, after));
  world.Step(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutineFixture, DelayedCallsByKeyInGameOrRealTime) {
  int game = 0, real = 0, cancelled = 0;
  host->Invoke("GAME", 0.5, [&] { ++game; });
  // The last argument selects real time, so this call comes even while the game stands still.
  host->Invoke("REAL", 0.5, [&] { ++real; }, true);
  host->Invoke("CANCEL", 0.5, [&] { ++cancelled; });
  EXPECT_TRUE(host->IsInvoking("CANCEL"));
  host->CancelInvoke("CANCEL");
  EXPECT_FALSE(host->IsInvoking("CANCEL"));
  world->SetTimeScale(0);
  world.Step(3, 0.25);
  EXPECT_EQ(game, 0);
  // Three frames of 0.25 s pass the 0.5 s mark in real time, while the game call has not used up
  // any of its delay.
  EXPECT_EQ(real, 1);
  world->SetTimeScale(1);
  world.Step(2, 0.25);
  // Two frames of 0.25 s at scale 1 are just enough for the full 0.5 s.
  EXPECT_EQ(game, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(RoutineFixture, RepeatingCallsKeepTheirBeatWhateverTheFrames) {
  std::vector<double> at;
  host->InvokeRepeating("BEAT", 1, 2, [&] { at.push_back(world->Time().time); });
  // Frames of 0.03 s do not divide the beat: each call comes in the first frame at or after it.
  world.Step(240, 0.03);
  // 240 frames of 0.03 s make 7.2 s, so the beats at 1, 3, 5 and 7 s are due.
  ASSERT_GE(at.size(), 4u);
  for (size_t i = 0; i < at.size(); ++i) {
    SCOPED_TRACE(i);
    // Due times follow from the schedule and not from the previous call, so a beat that drifted a
    // little later each time would fail.
    const double due = 1.0 + 2.0 * static_cast<double>(i);
    // The small allowance covers the rounding from adding up 0.03 many times.
    EXPECT_GE(at[i], due - 1e-9);
    EXPECT_LT(at[i], due + 0.03);
  }
  const size_t calls = at.size();
  world->SetTimeScale(0);
  world.Step(100, 0.03);
  EXPECT_EQ(at.size(), calls) << "standing time calls nothing";
  world->SetTimeScale(1);
  host->CancelInvoke("BEAT");
  world.Step(100, 0.03);
  EXPECT_EQ(at.size(), calls);
}

TEST_F(RoutineFixture, CompletionFromAnotherThreadResumesOnTheMainThread) {
  Completion<int> done;
  int value = 0;
  std::thread::id resumedOn;
  host->StartRoutine([](Completion<int> d, int& v, std::thread::id& t) -> Routine {
    v = co_await d;
    t = std::this_thread::get_id();
  }(done, value, resumedOn));
  // The worker and the routine each hold a copy of the completion, and a result set on one reaches
  // the other.
  std::thread worker([done] { done.SetResult(42); });
  // Joining first puts the result in place before the frame, yet the routine continues only in the
  // Step below, on this thread.
  worker.join();
  world.Step();
  EXPECT_EQ(value, 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(RoutineFixture, FailingRoutineIsLoggedAndEnds) {
  host->StartRoutine([]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("broken");
  }());
  world.Step(2);
  // The exception ends the routine and takes it off the list without escaping from Step.
  EXPECT_EQ(world->Routines().Count(), 0u);
}

}  // namespace

namespace {

Completion<int> pendingCompletion;

// Returns by value, so the routine awaits a temporary that owns a share of the state.
Completion<int> PendingCompletion() { return pendingCompletion; }

TEST_F(RoutineFixture, AwaitablesThatOwnStateAreDestroyedOnce) {
  auto shared = std::make_shared<int>(3);
  int seen = 0;
  // A fresh completion, since the variable outlives the test and could still hold an earlier
  // result.
  pendingCompletion = Completion<int>();
  host->StartRoutine([](std::shared_ptr<int> p, int& s) -> Routine {
    // Conditions that own state are named first: g++ 12 destroys a lambda temporary inside a
    // co_await expression twice.
    auto isThree = [p] { return *p == 3; };
    co_await Until(isThree);
    auto isFour = [p] { return *p == 4; };
    co_await While(isFour);
    s = co_await PendingCompletion();
  }(shared, seen));
  // Both conditions let the routine through (3 is 3, and 3 is not 4), so it is waiting on the
  // completion when the result is set.
  world.Step(2);
  pendingCompletion.SetResult(5);
  world.Step(2);
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(shared.use_count(), 1);  // every copy the awaiters held is gone, and only once
}

}  // namespace
