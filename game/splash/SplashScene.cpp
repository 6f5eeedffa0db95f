// SplashScene: the held-back load of the game scene, the count while the ads start, the limit.
#include "game/splash/SplashScene.h"

#include <algorithm>

#include "ads/network/NetworkController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tracking/Config.h"

namespace Lumo {

// A supplied adsReady function replaces the Config flag.
bool SplashScene::AdsReady() { return adsReady != nullptr ? adsReady() : Config::FIRST_LOAD_ADS_DONE; }

void SplashScene::OnStart() {
  count = 0;
  isOutOfLoading = false;
  NetworkController::CheckNetworkIfAny();
  // The two routines run side by side: TimeLimit only sets isOutOfLoading, and Loading acts on it.
  StartRoutine(Loading());
  StartRoutine(TimeLimit());
}

engine::Routine SplashScene::TimeLimit() {
  co_await engine::Seconds(kTimeLimit);
  isOutOfLoading = true;
}

engine::Routine SplashScene::Loading() {
  co_await engine::NextFrame();
  // The false holds the loaded scene back until HandOver allows activation; the loop below takes a
  // progress of 0.9 as loaded.
  asyncOperation = GetWorld().GetSystem<engine::SceneManager>().LoadSceneAsync(sceneName, false);
  if (asyncOperation == nullptr) co_return;
  bool lastWaitStarted = false;
  while (!asyncOperation->IsDone() && !handedOver) {
    if (asyncOperation->Progress() >= 0.9f) {
      // A negative loadedAt means not yet recorded, so only the first frame at 0.9 sets it.
      if (loadedAt < 0) loadedAt = sinceStart;
      if (isOutOfLoading) {
        HandOver("time limit");
        break;
      }
      if (handOverAtOnce) {
        HandOver(nullptr);
        break;
      }
      // Quick ads still wait for the full count, and slow ones keep it growing past kCountTo.
      if (!AdsReady() || count < kCountTo) {
        count += static_cast<float>(GetWorld().Time().deltaTime);
      } else if (!lastWaitStarted) {
        // The loop passes here every frame, so the flag keeps the last wait from starting again.
        lastWaitStarted = true;
        engine::Handle<SplashScene> self(this);
        // The handle is a parameter, not a capture: a coroutine keeps its parameters, while the
        // temporary lambda and its captures are gone by the time it resumes.
        StartRoutine([](engine::Handle<SplashScene> s) -> engine::Routine {
          co_await engine::Seconds(kLastWait);
          if (SplashScene* p = s.Get()) p->HandOver("ads ready");
        }(self));
      }
    }
    co_await engine::NextFrame();
  }
}

void SplashScene::HandOver(const char* why) {
  // The time limit and the last wait can both get here; the first one wins.
  if (handedOver || asyncOperation == nullptr) return;
  handedOver = true;
  handedOverAt = sinceStart;
  if (why != nullptr) {
    engine::log::Info("startup", "splash: game scene shown ({})", why);
  } else {
    engine::log::Info("startup", "splash: hands over to the scene the run asked for");
  }
  asyncOperation->SetAllowActivation(true);
}

void SplashScene::OnFrame() {
  sinceStart += GetWorld().Time().deltaTime;
  engine::Image* bar = imgLoadBar.Get();
  if (bar == nullptr) return;
  // Half for the load, half for the wait (the count, or the time limit if that comes first).
  const float load = asyncOperation != nullptr ? std::min(asyncOperation->Progress() / 0.9f, 1.0f) : 0.0f;
  // Takes whichever of count and time limit is further along, so the bar is full at either end.
  const float wait = handedOver ? 1.0f
                                : std::max(std::min(count / (kCountTo + static_cast<float>(kLastWait)), 1.0f),
                                           static_cast<float>(std::min(sinceStart / kTimeLimit, 1.0)));
  // The wait half stays at 0 until the load is complete: progress 0.45 gives 0.25, and a full load
  // with half the wait gives 0.75.
  bar->SetFillAmount(0.5f * load + 0.5f * (load >= 1.0f ? wait : 0.0f));
}

}  // namespace Lumo
