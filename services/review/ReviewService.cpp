// LocalReviewService: the outcome names, the setting, and calls that end on worker threads.
#include "services/review/ReviewService.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/settings/GameSettings.h"

namespace services {

std::string_view OutcomeName(ReviewOutcome outcome) {
  switch (outcome) {
    case ReviewOutcome::Ok: return "ok";
    case ReviewOutcome::RequestError: return "requestError";
    case ReviewOutcome::LaunchError: return "launchError";
  }
  return "ok";
}

std::optional<ReviewOutcome> ReviewOutcomeFromName(std::string_view name) {
  for (ReviewOutcome o : {ReviewOutcome::Ok, ReviewOutcome::RequestError, ReviewOutcome::LaunchError}) {
    if (OutcomeName(o) == name) return o;
  }
  return std::nullopt;
}

ReviewOutcome ReadReviewOutcome(const engine::GameSettings& settings) {
  const std::string name = settings.GetString("services.review.outcome", "ok");
  if (auto o = ReviewOutcomeFromName(name)) return *o;
  engine::log::Warn("services", "setting services.review.outcome: '{}' is not ok, requestError or launchError; using ok", name);
  return ReviewOutcome::Ok;
}

LocalReviewService::~LocalReviewService() {
  std::vector<std::jthread> running;
  {
    std::lock_guard<std::mutex> guard(lock);
    running.swap(workers);
  }
  running.clear();  // joins
}

void LocalReviewService::Run(std::function<void()> work) {
  std::lock_guard<std::mutex> guard(lock);
  workers.emplace_back([w = std::move(work)] { w(); });
}

void LocalReviewService::RequestReviewFlow(RequestDone done) {
  std::optional<ReviewFlow> flow;
  {
    std::lock_guard<std::mutex> guard(lock);
    ++requests;
    if (outcome != ReviewOutcome::RequestError) flow = ReviewFlow{nextFlow++};
  }
  Run([done = std::move(done), flow] {
    if (done) done(flow);
  });
}

void LocalReviewService::LaunchReviewFlow(const ReviewFlow&, LaunchDone done) {
  {
    std::lock_guard<std::mutex> guard(lock);
    ++launches;
  }
  const bool ok = outcome != ReviewOutcome::LaunchError;
  Run([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

int LocalReviewService::Requests() const {
  std::lock_guard<std::mutex> guard(lock);
  return requests;
}

int LocalReviewService::Launches() const {
  std::lock_guard<std::mutex> guard(lock);
  return launches;
}

}  // namespace services
