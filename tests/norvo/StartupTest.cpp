// Start-up through the load phases, the initialisation sequence, and game stop and continue.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>

#include "norvo/NorvoApp.h"
#include "norvo/NorvoSettings.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NSdkException.h"
#include "norvo/core/NorvoMain.h"
#include "tests/norvo/TestHost.h"

namespace {

using norvo::ExecState;
using norvo::NGameObj;
using norvo::NLogLevel;
using norvo::NorvoApp;
using norvo::NorvoMain;

// Follows the SDK from its load phases to quit, observing it through event subscriptions, the
// initialisation state and the recorded console lines. Start begins initialisation, Frames moves
// its steps forward, and Pause, Focus and Quit drive game stop and continue. Two small steps
// defined here, one that throws and one that counts, are passed to Init to test failure. Handlers
// are subscribed before the event they watch.
class StartupTest : public norvo_test::SdkTest {};

TEST_F(StartupTest, StartsThroughItsHooksAndSavesAtQuit) {
  int completions = 0;
  NorvoMain::OnInitComplete().Subscribe([&] { ++completions; });
  Start();
  Frames(5);
  NorvoApp::Quit();
  for (const char* line : {"NFile init complete", "NDeviceInfoRepo init complete", "Sdk Initialize Started",
                           "NorvoAdvertisingId initializing", "NorvoAdvertisingId init complete",
                           "NorvoSDKInit initializing", "NorvoSDKInit init complete", "Initialize complete",
                           "NAction init complete", "NThreadService init complete", "On Game Stop",
                           "Save Data finished"}) {
    SCOPED_TRACE(line);
    // The search includes the colour tags on both sides, so a longer message that merely contains
    // the words is not counted.
    EXPECT_EQ(host->Count(std::string("<color=#ecbd77> ") + line + " </color>", NLogLevel::Info), 1u) << host->Dump();
  }
  EXPECT_EQ(NorvoMain::InitState(), ExecState::Succeed);
  EXPECT_TRUE(NorvoMain::InitComplete());
  EXPECT_EQ(completions, 1);
  // The data file is written as part of the stop that Quit brings about.
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "Sdk" / "Data.txt"));
  EXPECT_FALSE(NGameObj::ApplicationRunning());
}

TEST_F(StartupTest, InitRunsOnlyOnce) {
  Start();
  // Start has already begun initialisation, so this call must leave it alone.
  NorvoMain::Init();
  Frames(5);
  EXPECT_EQ(host->Count("Sdk Initialize Started"), 1u);
}

class ThrowingStep : public norvo::INInit {
 public:
  // The counter belongs to the test and is only borrowed, so it must outlive the step.
  explicit ThrowingStep(int* runs) : runs(runs) {}
  std::string Name() const override { return "ThrowingStep"; }
  norvo::NRoutine Init() override {
    ++*runs;
    throw norvo::NSdkException("advertising id broke");
    // Never reached, but it makes Init a coroutine. The exception then goes through the routine's
    // promise, as a failure inside a real step would, instead of straight out of a plain function
    // call.
    co_return;
  }
  int* runs;
};

class CountingStep : public norvo::INInit {
 public:
  explicit CountingStep(int* runs) : runs(runs) {}
  std::string Name() const override { return "CountingStep"; }
  norvo::NRoutine Init() override {
    ++*runs;
    // Makes Init a coroutine. The count rises before this point, so even a step that was begun and
    // not finished would be noticed.
    co_yield nullptr;
  }
  int* runs;
};

TEST_F(StartupTest, FailingStepGivesFailedSkipsTheRestAndNeverCompletes) {
  int throwingRuns = 0, laterRuns = 0, completions = 0;
  NorvoMain::OnInitComplete().Subscribe([&] { ++completions; });
  // Passing the steps directly replaces Start here. The throwing one comes first, so a nonzero
  // laterRuns would mean that the sequence went on after the failure.
  NorvoMain::Init({std::make_shared<ThrowingStep>(&throwingRuns), std::make_shared<CountingStep>(&laterRuns)});
  Frames(5);
  EXPECT_EQ(NorvoMain::InitState(), ExecState::Failed);
  EXPECT_EQ(throwingRuns, 1);
  EXPECT_EQ(laterRuns, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(host->Count("advertising id broke", NLogLevel::Error), 1u);
  EXPECT_EQ(host->Count("ThrowingStep init complete"), 0u);
  // A failed run counts as used up too: the call writes no second start line.
  NorvoMain::Init();  // never restarted in a process
  EXPECT_EQ(host->Count("Sdk Initialize Started"), 1u);
}

TEST_F(StartupTest, PauseThenQuitStopsOnceAndContinueRunsBetween) {
  Start();
  int stops = 0, continues = 0;
  NGameObj::OnGameStop().Subscribe([&] { ++stops; });
  NGameObj::OnGameContinue().Subscribe([&] { ++continues; });
  // Losing focus and pausing arrive together on many platforms and must count as one stop, just as
  // resuming and regaining focus count as one continue.
  NorvoApp::Focus(false);
  NorvoApp::Pause(true);
  EXPECT_EQ(stops, 1);
  NorvoApp::Pause(false);
  NorvoApp::Focus(true);
  EXPECT_EQ(continues, 1);
  NorvoApp::Pause(true);
  // The game is already stopped by the pause above, so quitting adds no third stop and no further
  // save.
  NorvoApp::Quit();
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(host->Count("On Game Stop"), 2u);
  EXPECT_EQ(host->Count("On Game Continue"), 1u);
  EXPECT_EQ(host->Count("Save Data finished"), 2u);
  NorvoApp::Pause(false);  // after quit nothing stops again
  NorvoApp::Pause(true);
  EXPECT_EQ(stops, 2);
}

TEST_F(StartupTest, StopHandlerFailureIsLoggedAndTheDataFileIsStillWritten) {
  Start();
  NGameObj::OnGameStop().Subscribe([] { throw std::runtime_error("queue save broke"); });
  NorvoApp::Pause(true);
  EXPECT_EQ(host->Count("queue save broke", NLogLevel::Error), 1u);
  // The save does not depend on the subscribers, so one that throws cannot cost the player's data.
  EXPECT_EQ(host->Count("Save Data finished"), 1u);
}

TEST_F(StartupTest, FrameHandlerFailureEndsOnlyThatFramesRaise) {
  Start();
  int calls = 0;
  NGameObj::OnUpdate().Subscribe([&] {
    ++calls;
    // Only the first call throws. A second call in the next frame shows that the handler stayed
    // subscribed.
    if (calls == 1) throw std::runtime_error("frame broke");
  });
  Frames(2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(host->Count("frame broke", NLogLevel::Error), 1u);
}

TEST_F(StartupTest, QuitJoinsTheThreadsStartedAtGameStop) {
  Start();
  std::atomic<bool> finished{false};
  // The flag is atomic because the stop thread sets it while the test thread reads it. The
  // lambda's references stay valid only because Quit joins that thread.
  NGameObj::OnGameStop().Subscribe([&] { NGameObj::Instance().StartStopThread([&] { finished = true; }); });
  NorvoApp::Quit();
  EXPECT_TRUE(finished.load());  // joined before Quit returned
  EXPECT_EQ(host->Count("still running at quit"), 0u);
}

TEST_F(StartupTest, QuitGivesUpOnAStuckStopThreadAfterItsLimit) {
  // A limit of zero makes Quit give up without a real wait, so the test stays fast.
  host->SetSetting(norvo::settings::kQuitJoinMs.key, "0");
  Start();
  // Shared with the thread, which outlives the wait.
  auto release = std::make_shared<std::latch>(1);
  auto exited = std::make_shared<std::latch>(1);
  NGameObj::OnGameStop().Subscribe([release, exited] {
    // The latches are captured by value, so the thread holds its own shares of them.
    NGameObj::Instance().StartStopThread([release, exited] {
      release->wait();
      exited->count_down();
    });
  });
  NorvoApp::Quit();
  EXPECT_EQ(host->Count("1 thread(s) started at game stop still running at quit", NLogLevel::Warning), 1u);
  // Released only after the warning is checked, since the thread has to be stuck while Quit runs.
  // Waiting for exited then keeps the test from ending with the thread still blocked.
  release->count_down();
  exited->wait();
}

}  // namespace
