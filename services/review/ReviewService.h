// The store's in-app review as the game sees it: ask for a review flow, then launch it. Each call
// completes exactly once, with success or an error, on a thread of the service's own.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
class GameSettings;
class World;
}

namespace services {

/// A review flow handed out by RequestReviewFlow, to be passed to LaunchReviewFlow.
struct ReviewFlow {
  int64_t id = 0;
};

class ReviewService {
 public:
  /// The flow, or nothing on an error.
  using RequestDone = std::function<void(std::optional<ReviewFlow>)>;
  /// True when the flow ran (the store never says whether the player rated).
  using LaunchDone = std::function<void(bool)>;

  virtual ~ReviewService() = default;
  /// Any thread; `done` runs once on the service's thread.
  virtual void RequestReviewFlow(RequestDone done) = 0;
  virtual void LaunchReviewFlow(const ReviewFlow& flow, LaunchDone done) = 0;
};

/// How the local stand-in's calls end: both succeed, the request fails, or the launch fails.
enum class ReviewOutcome { Ok, RequestError, LaunchError };

/// "ok", "requestError", "launchError".
std::string_view OutcomeName(ReviewOutcome outcome);
std::optional<ReviewOutcome> ReviewOutcomeFromName(std::string_view name);
/// From `services.review.outcome`; a value that is not one of the names is reported and gives Ok.
ReviewOutcome ReadReviewOutcome(const engine::GameSettings& settings);

/// The local stand-in: each call completes on a worker thread of its own, as the store's client
/// does, with the outcome it was given. Given a world (a windowed run), a launch shows the review
/// sheet over the game ("Rate Vexa", five stars, "Submit", "Not now"), and either button ends it
/// with success, as the store's sheet does whatever the player picks.
class LocalReviewService : public ReviewService {
 public:
  explicit LocalReviewService(ReviewOutcome outcome, engine::World* sheetWorld = nullptr)
      : outcome(outcome), sheetWorld(sheetWorld) {}
  /// Waits for the calls still running.
  ~LocalReviewService() override;

  void RequestReviewFlow(RequestDone done) override;
  /// With a world, main thread only.
  void LaunchReviewFlow(const ReviewFlow& flow, LaunchDone done) override;

  /// Waits until every call made so far has completed (tests: what it hands on is then queued).
  void WaitIdle();

  /// Calls made so far (tests).
  int Requests() const;
  int Launches() const;

 private:
  void Run(std::function<void()> work);

  void ShowSheet(LaunchDone done);

  const ReviewOutcome outcome;
  engine::World* const sheetWorld;
  mutable std::mutex lock;  // guards workers, nextFlow, requests, launches
  std::vector<std::jthread> workers;
  int64_t nextFlow = 1;
  int requests = 0;
  int launches = 0;
};

}  // namespace services
