// The local in-app review: each call completes once, on a thread of its own, as its outcome says.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "services/review/ReviewService.h"

namespace {

using services::LocalReviewService;
using services::ReviewFlow;
using services::ReviewOutcome;

/// Records each completion and the thread it came on.
struct Answers {
  std::mutex lock;  // guards everything below
  std::condition_variable changed;
  int requests = 0;
  int launches = 0;
  // This and launched keep the latest result of their kind; the counters above show whether there
  // was more than one.
  bool gotFlow = false;
  bool launched = false;
  bool onCallerThread = false;
  std::thread::id caller = std::this_thread::get_id();

  void Note(bool isRequest, bool ok) {
    std::lock_guard<std::mutex> guard(lock);
    (isRequest ? requests : launches) += 1;
    (isRequest ? gotFlow : launched) = ok;
    // Once true it stays true, so a single completion on the caller's thread is enough to fail the
    // test.
    onCallerThread = onCallerThread || std::this_thread::get_id() == caller;
    changed.notify_all();
  }
  /// Blocks on the completions, not on time.
  void WaitFor(int r, int l) {
    std::unique_lock<std::mutex> guard(lock);
    // The condition is checked before sleeping, so completions that came earlier are not missed.
    // An extra completion passes here and is caught by the exact counts at the end of the test.
    changed.wait(guard, [&] { return requests >= r && launches >= l; });
  }
};

TEST(LocalReviewService, EachCallCompletesOnceOnAWorkerAsTheOutcomeSays) {
  struct Case {
    ReviewOutcome outcome;
    bool flow;
    bool launched;
  };
  for (const Case& c : {Case{ReviewOutcome::Ok, true, true}, Case{ReviewOutcome::RequestError, false, true},
                        Case{ReviewOutcome::LaunchError, true, false}}) {
    SCOPED_TRACE(std::string(services::OutcomeName(c.outcome)));
    Answers answers;
    {
      LocalReviewService review(c.outcome);
      std::optional<ReviewFlow> flow;
      review.RequestReviewFlow([&](std::optional<ReviewFlow> f) {
        // Written on the worker before Note takes the lock; WaitFor takes the same lock, so the
        // test thread reads a finished flow.
        flow = f;
        answers.Note(true, f.has_value());
      });
      answers.WaitFor(1, 0);
      // RequestError delivers no flow, yet its launch is expected to succeed, so an empty
      // ReviewFlow stands in.
      review.LaunchReviewFlow(flow.value_or(ReviewFlow{}), [&](bool ok) { answers.Note(false, ok); });
      answers.WaitFor(1, 1);
      EXPECT_EQ(review.Requests(), 1);
      EXPECT_EQ(review.Launches(), 1);
    }  // the service waits for its workers as it goes
    // Read without the lock, which works because the service and its workers are gone by now; a
    // late second completion would already be counted.
    EXPECT_EQ(answers.requests, 1);
    EXPECT_EQ(answers.launches, 1);
    EXPECT_EQ(answers.gotFlow, c.flow);
    EXPECT_EQ(answers.launched, c.launched);
    EXPECT_FALSE(answers.onCallerThread);
  }
}

TEST(LocalReviewService, TheOutcomeNamesReadBackAndOthersAreRefused) {
  for (ReviewOutcome o : {ReviewOutcome::Ok, ReviewOutcome::RequestError, ReviewOutcome::LaunchError}) {
    EXPECT_EQ(services::ReviewOutcomeFromName(services::OutcomeName(o)), o);
  }
  // Names must match in exact case.
  EXPECT_FALSE(services::ReviewOutcomeFromName("OK").has_value());
  EXPECT_FALSE(services::ReviewOutcomeFromName("").has_value());
}

}  // namespace
