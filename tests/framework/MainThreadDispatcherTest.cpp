// The dispatcher: hand-over from other threads, the two-frame and game-time waits, registration.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/core/MainThreadDispatcher.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Work is queued from other threads or from the test itself, and Frame then lets the dispatcher
// drain the queue on the main thread. A plain action waits two more frames after the drain, a
// timed one waits for game time, and a routine starts in the drain itself. The dispatcher
// registers itself globally, so the fixture creates one for each test and the last test checks who
// may clear that registration.
class MainThreadDispatcherTest : public testing_support::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    dispatcher = world->CreateNode("dispatcher")->AddComponent<MainThreadDispatcher>();
  }
  MainThreadDispatcher* dispatcher = nullptr;
};

TEST_F(MainThreadDispatcherTest, ActionsFromManyThreadsRunOnTheMainThreadTwoFramesAfterTheDrain) {
  constexpr int kThreads = 8;
  constexpr int kEach = 50;
  // This counter is atomic because other threads would write it if the hand-over failed, while ran
  // is plain because the actions are expected on the main thread alone.
  std::atomic<int> offMain{0};
  int ran = 0;
  const auto mainId = std::this_thread::get_id();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        MainThreadDispatcher::Enqueue([&] {
          if (std::this_thread::get_id() != mainId) offMain++;
          ++ran;
        });
      }
    });
  }
  // Joining before any frame makes the pending count exact, 8 * 50 = 400, and shows that nothing
  // runs until the dispatcher is stepped.
  for (auto& t : threads) t.join();
  EXPECT_EQ(MainThreadDispatcher::Pending(), static_cast<size_t>(kThreads * kEach));
  Frame();  // the drain starts the routines
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, kThreads * kEach);
  EXPECT_EQ(offMain.load(), 0);
}

TEST_F(MainThreadDispatcherTest, ProducersRacingTheDrainLoseNothing) {
  constexpr int kItems = 5000;
  // The main thread reads sent while the producer writes it, so it must be atomic; ran is touched
  // only by the drained actions.
  std::atomic<int> sent{0};
  int ran = 0;
  std::thread producer([&] {
    for (int i = 0; i < kItems; ++i) {
      MainThreadDispatcher::Enqueue([&ran] { ++ran; });
      sent++;
    }
  });
  // Drain while the producer is still adding; bounded by frames, not by time.
  for (int frame = 0; frame < 10000 && (sent.load() < kItems || ran < kItems); ++frame) Frame(0.01);
  producer.join();
  // Items queued last still need one frame for the drain and two for the wait; the fourth frame is
  // spare.
  for (int i = 0; i < 4; ++i) Frame(0.01);
  EXPECT_EQ(ran, kItems);
}

TEST_F(MainThreadDispatcherTest, GameTimeWaitsAndValueForms) {
  bool flag = false;
  std::string text;
  int timed = 0;
  MainThreadDispatcher::Enqueue([&](bool v) { flag = v; }, true);
  MainThreadDispatcher::Enqueue([&](std::string v) { text = std::move(v); }, std::string("ok"));
  MainThreadDispatcher::EnqueueTime1([&] { ++timed; });
  Frame(0.25);  // drained here
  Frame(0.25);
  Frame(0.25);
  EXPECT_TRUE(flag);
  EXPECT_EQ(text, "ok");
  Frame(0.25);
  // Four frames have run, but only three since the drain, so 0.75 seconds have passed and the
  // timed action must still wait.
  EXPECT_EQ(timed, 0);
  Frame(0.25);  // one second of game time after the drain
  EXPECT_EQ(timed, 1);
}

TEST_F(MainThreadDispatcherTest, EnqueueFromInsideTheDrainRunsInThatDrain) {
  int inner = 0;
  MainThreadDispatcher::EnqueueRoutine([&]() -> engine::Routine {
    // The inner routine is queued while the drain is running the outer one. It must run in the
    // same frame, so a drain that held a non-recursive lock while starting routines would block
    // here.
    MainThreadDispatcher::EnqueueRoutine([&]() -> engine::Routine {
      ++inner;
      co_return;
    });
    co_return;
  });
  Frame();
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
}

TEST_F(MainThreadDispatcherTest, OnlyTheRegisteredDispatcherClearsTheRegistration) {
  engine::Node* second = world->CreateNode("second");
  // A second dispatcher does not take over: the first stays registered, and destroying the second
  // must leave that unchanged.
  second->AddComponent<MainThreadDispatcher>();
  EXPECT_EQ(&MainThreadDispatcher::Instance(), dispatcher);
  world->DestroyImmediate(second);
  EXPECT_TRUE(MainThreadDispatcher::Exists());
  EXPECT_EQ(&MainThreadDispatcher::Instance(), dispatcher);
  // From here on the dispatcher pointer is stale. Instance returns a reference, so with nothing
  // registered it throws instead of answering null.
  world->DestroyImmediate(&dispatcher->GetNode());
  EXPECT_FALSE(MainThreadDispatcher::Exists());
  EXPECT_THROW(MainThreadDispatcher::Instance(), std::runtime_error);
}

}  // namespace
