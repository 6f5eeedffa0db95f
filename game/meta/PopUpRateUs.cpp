// PopUpRateUs: the stars, the thanks, and the review flow whose answers come back on the main thread.
#include "game/meta/PopUpRateUs.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Image.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/data/GlobalData.h"
#include "game/meta/MetaButtons.h"
#include "tracking/Config.h"

namespace Lumo {

// One service is shared by all prompts and created on first use, when the configured outcome is
// read. A service assigned to `review` earlier is kept, so a replacement belongs there before the
// first request.
services::ReviewService& PopUpRateUs::Review() {
  if (!review) {
    // A window shows the review sheet over the game; headless, the outcome alone answers.
    engine::World* sheet = engine::Device::Headless() ? nullptr : engine::World::Current();
    review = std::make_shared<services::LocalReviewService>(services::ReadReviewOutcome(engine::GameSettings::Global()), sheet);
  }
  return *review;
}

std::string PopUpRateUs::StoreAddress() { return std::string(kStorePrefix) + engine::Device::Facts().packageId; }

void PopUpRateUs::OnCreate() {
  ManagerEvent::RegEvent(EventCMD::EVENT_SHOW_RATE_US, EventCallback::Of(this, &PopUpRateUs::Show));
}

void PopUpRateUs::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_SHOW_RATE_US, EventCallback::Of(this, &PopUpRateUs::Show));
}

void PopUpRateUs::OnStart() {
  // The prompt hides by zero scale, not by switching its node off; Show and Back only change this
  // scale, and IsShown has to test it along with the active state.
  if (engine::Node* v = nVisual.Get()) v->SetLocalScale(engine::Vec3(0));
  engine::Handle<PopUpRateUs> self(this);
  for (size_t i = 0; i < starButton.size(); ++i) {
    if (EasyButton* b = starButton[i].Get()) {
      const int index = static_cast<int>(i);
      // The action holds a handle, not `this`, so a press after the prompt is destroyed finds null
      // and only plays the click.
      b->act = [self, index] {
        PlayClick();
        if (PopUpRateUs* p = self.Get()) p->StarOnClick(index);
      };
    }
  }
  WireButton(btnLater, this, &PopUpRateUs::Back);
  WireButton(btnConfirm, this, &PopUpRateUs::Rate);
  StarOnClick(kStars - 1);
}

void PopUpRateUs::Show() {
  if (engine::Node* v = nVisual.Get()) v->SetLocalScale(engine::Vec3(1));
}

bool PopUpRateUs::IsShown() const {
  const engine::Node* v = nVisual.Get();
  return v != nullptr && v->ActiveInHierarchy() && v->LocalScale().x > 0;
}

void PopUpRateUs::StarOnClick(int index) {
  for (size_t i = 0; i < starButton.size(); ++i) {
    EasyButton* b = starButton[i].Get();
    if (b == nullptr) continue;
    if (auto* img = b->GetNode().GetComponent<engine::Image>()) {
      // The index counts from zero: 2 lights stars 0, 1 and 2, which is a rating of three.
      img->SetSprite(static_cast<int>(i) <= index ? starDone : starBase);
    }
  }
  indexStat = index;
}

void PopUpRateUs::Rate() {
  GlobalData::SetIsRate(true);
  // Zero-based again: 0 to 2 are one to three stars and get the thanks; 3 and 4 are four and five
  // stars and go on to the review.
  if (indexStat < 3) {
    if (engine::Node* t = objThankYou.Get()) t->SetActive(true);
    Config::SetRate();
    Config::ActiveShowPopupRate();
    if (!timers) timers = std::make_unique<ManagerTimer>();
    engine::Handle<PopUpRateUs> self(this);
    timers->Set(kThanksKey, kThanksFor, [self] {
      if (PopUpRateUs* p = self.Get()) p->Back();
    });
    return;
  }
  // While a review is under way, another confirm only closes the prompt; the flag is cleared when
  // a launch succeeds.
  if (!isShowRate) {
    isShowRate = true;
    StartReview();
  }
  Back();
}

void PopUpRateUs::StartReview() {
  Config::showInterOnPause = false;
  Config::SetRate();
  engine::Handle<PopUpRateUs> self(this);
  Review().RequestReviewFlow([self](std::optional<services::ReviewFlow> flow) {
    // The answer is handed to the main thread before it touches the prompt. If the prompt is gone
    // by then, a refusal still opens the store page, while a granted flow is dropped.
    MainThreadDispatcher::Enqueue([self, flow] {
      if (PopUpRateUs* p = self.Get()) {
        p->OnFlow(flow);
      } else if (!flow) {
        OpenStorePage();
      }
    });
  });
}

// Second step of the review: a granted flow is launched and its result goes to OnLaunched by the
// same main-thread hop; an empty one means refusal and leads to the store page.
void PopUpRateUs::OnFlow(std::optional<services::ReviewFlow> flow) {
  if (!flow) {
    engine::log::Info("meta", "review flow refused: opening the store page");
    OpenStorePage();
    return;
  }
  engine::Handle<PopUpRateUs> self(this);
  Review().LaunchReviewFlow(*flow, [self](bool ok) {
    MainThreadDispatcher::Enqueue([self, ok] {
      if (PopUpRateUs* p = self.Get()) {
        p->OnLaunched(ok);
      } else if (!ok) {
        OpenStorePage();
      }
    });
  });
}

void PopUpRateUs::OnLaunched(bool ok) {
  if (!ok) {
    engine::log::Info("meta", "review flow failed: opening the store page");
    OpenStorePage();
    return;
  }
  Config::SetRate();
  Config::ActiveShowPopupRate();
  isShowRate = false;
}

// Static, so the queued callbacks can still call it after the prompt is destroyed. The rating is
// recorded before the page opens.
void PopUpRateUs::OpenStorePage() {
  Config::SetRate();
  Config::ActiveShowPopupRate();
  engine::Device::OpenUrl(StoreAddress());
}

void PopUpRateUs::Back() {
  if (engine::Node* v = nVisual.Get()) v->SetLocalScale(engine::Vec3(1) * 0.0f);
}

}  // namespace Lumo
