// LocalReviewService: the outcome names, the setting, and calls that end on worker threads.
#include "services/review/ReviewService.h"

#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/ads/detail/AdPanel.h"

namespace services {

std::string_view OutcomeName(ReviewOutcome outcome) {
  switch (outcome) {
    case ReviewOutcome::Ok: return "ok";
    case ReviewOutcome::RequestError: return "requestError";
    case ReviewOutcome::LaunchError: return "launchError";
  }
  return "ok";
}

// Searches by way of OutcomeName, so both directions share one spelling. The match is exact: "OK"
// gives nothing. An outcome added to the enum must also join this list, or its name will not be
// recognised.
std::optional<ReviewOutcome> ReviewOutcomeFromName(std::string_view name) {
  for (ReviewOutcome o : {ReviewOutcome::Ok, ReviewOutcome::RequestError, ReviewOutcome::LaunchError}) {
    if (OutcomeName(o) == name) return o;
  }
  return std::nullopt;
}

// A missing setting reads as "ok" through the default and passes silently; the warning is for a
// value that was set but matches no name.
ReviewOutcome ReadReviewOutcome(const engine::GameSettings& settings) {
  const std::string name = settings.GetString("services.review.outcome", "ok");
  if (auto o = ReviewOutcomeFromName(name)) return *o;
  engine::log::Warn("services", "setting services.review.outcome: '{}' is not ok, requestError or launchError; using ok", name);
  return ReviewOutcome::Ok;
}

LocalReviewService::~LocalReviewService() { WaitIdle(); }

// Takes the threads out under the lock but joins them after releasing it: a completion may call
// back into this service, which needs the lock, and joining while holding it would deadlock. A
// worker started during the join lands in the emptied list and waits for the next call. Must not
// be called from a completion, as that worker would be joining itself.
void LocalReviewService::WaitIdle() {
  std::vector<std::jthread> running;
  {
    std::lock_guard<std::mutex> guard(lock);
    running.swap(workers);
  }
  running.clear();  // joins
}

// A finished thread stays in the list until the next WaitIdle joins it.
void LocalReviewService::Run(std::function<void()> work) {
  std::lock_guard<std::mutex> guard(lock);
  workers.emplace_back([w = std::move(work)] { w(); });
}

void LocalReviewService::RequestReviewFlow(RequestDone done) {
  std::optional<ReviewFlow> flow;
  {
    std::lock_guard<std::mutex> guard(lock);
    ++requests;
    // An id is used up only when a flow is handed out: successful requests get 1, 2, 3 and so on,
    // while a request error leaves `flow` empty and the counter alone.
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
  // `outcome` and `sheetWorld` are const after construction, so they are read without the lock.
  const bool ok = outcome != ReviewOutcome::LaunchError;
  // A launch set to fail reports false through a worker and shows no sheet, even when there is a
  // world.
  if (ok && sheetWorld != nullptr) {
    ShowSheet(std::move(done));
    return;
  }
  Run([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void LocalReviewService::ShowSheet(LaunchDone done) {
  using services::detail::Label;
  using services::detail::Rect;
  engine::World& world = *sheetWorld;
  // Over the game and its banner, under nothing.
  engine::Node* root = services::detail::CanvasRoot(world, "ReviewSheet", services::detail::kPanelSortOrder);
  engine::UiRect* shade = Rect(world, "ReviewShade", root, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(0.0f));
  shade->Stretch();
  shade->GetNode().AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  engine::UiRect* sheet = Rect(world, "ReviewCard", &shade->GetNode(), {0.5f, 0}, {0, 330}, {1000, 620});
  sheet->GetNode().AddComponent<engine::Image>()->color = {0.97f, 0.97f, 0.98f, 1};
  engine::Node* card = &sheet->GetNode();
  const engine::Color ink{0.12f, 0.12f, 0.14f, 1};
  Label(Rect(world, "txtReviewTitle", card, {0.5f, 1}, {0, -80}, {900, 90})->GetNode(), "Rate Vexa", 64, ink);
  for (int i = 0; i < 5; ++i) {
    // Offsets run -240, -120, 0, 120, 240 from the card's middle; at 96 wide, neighbours are 24
    // apart.
    auto* star = Rect(world, "imgReviewStar", card, {0.5f, 0.5f}, {-240.0f + 120.0f * static_cast<float>(i), 40}, {96, 96});
    auto* img = star->GetNode().AddComponent<engine::Image>();
    img->sprite = "ui/star_done.png";
    // The stars are decoration and take no presses; only the buttons answer.
    img->raycastTarget = false;
  }
  // Either button ends the sheet with success; the first press wins.
  auto state = std::make_shared<LaunchDone>(std::move(done));
  // A handle rather than the raw pointer, so that a press can find out that the sheet is already
  // gone.
  engine::Handle<engine::Node> sheetRoot(root);
  // Each button stores its own copy of this lambda, and the shared `state` is what lets one press
  // disarm the other. It captures `this`, so the service must outlive the sheet.
  auto answer = [this, state, sheetRoot] {
    if (!*state) return;
    // A moved-from std::function is in an unspecified state, so it is also set to null explicitly;
    // the check above relies on that to ignore a second press.
    LaunchDone call = std::move(*state);
    *state = nullptr;
    if (engine::Node* r = sheetRoot.Get()) r->GetWorld().Destroy(r);
    // The press arrives on the main thread; going through Run makes the completion come from a
    // worker, like the other outcomes.
    Run([call = std::move(call)] { call(true); });
  };
  for (const auto& [name, text, x, colour] :
       {std::tuple{"btnReviewNotNow", "Not now", -220.0f, engine::Color{0.85f, 0.86f, 0.88f, 1}},
        std::tuple{"btnReviewSubmit", "Submit", 220.0f, engine::Color{0.10f, 0.45f, 0.90f, 1}}}) {
    // The centres lie 440 apart and each button is 360 wide, which leaves 80 between them.
    engine::UiRect* b = Rect(world, name, card, {0.5f, 0}, {x, 100}, {360, 110});
    b->GetNode().AddComponent<engine::Image>()->color = colour;
    b->GetNode().AddComponent<engine::Button>()->onClick.Add(answer);
    // The name is a const char*, so it is wrapped in a std::string to compare text rather than
    // addresses.
    Label(Rect(world, "txt", &b->GetNode(), engine::Vec2(0.5f), engine::Vec2(0.0f), {360, 110})->GetNode(), text, 44,
          std::string(name) == "btnReviewSubmit" ? engine::Color{1, 1, 1, 1} : ink);
  }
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
