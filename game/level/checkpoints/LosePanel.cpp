// LosePanel: its buttons, its reports and the two ways out.
#include "game/level/checkpoints/LosePanel.h"

#include "ads/AdsController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/data/GlobalData.h"
#include "framework/scene/ManagerScene.h"
#include "game/player/DesktopControls.h"
#include "norvo/analytics/NAdLog.h"
#include "services/analytics/AnalyticsService.h"
#include "tracking/TrackingManager.h"

namespace Lumo {

void LosePanel::OnCreate() {
  // The button actions hold a handle and look the panel up on each click, so a click after the
  // panel is gone does nothing.
  engine::Handle<LosePanel> self(this);
  if (EasyButton* b = btnTryAgain.Get()) {
    b->act = [self] {
      if (LosePanel* p = self.Get()) p->TryAgain();
    };
  }
  if (EasyButton* b = btnSkip.Get()) {
    b->act = [self] {
      if (LosePanel* p = self.Get()) p->Skip();
    };
    // Past the last checkpoint there is nothing to pay an ad for.
    b->GetNode().SetActive(NextCheckPoint() != nullptr);
  }
  const int32_t id = GlobalData::CheckPoint().ID;
  // Straight to the analytics service: this one is sent even before the tracker started it.
  services::AnalyticsOf(GetWorld()).LogEvent(TrackingManager::DeadCheckpointEvent(id));
  TrackingManager::instance().LogLevelLose(id, 0);
}

void LosePanel::OnFrame() {
  engine::World& world = GetWorld();
  // Enter is ignored while an interstitial or rewarded ad is showing, so it cannot reload the
  // scene behind the ad.
  if (leaving || !KeyboardFree(world) || AdsController::interAdShowing || AdsController::rewardAdShowing) return;
  if (!engine::Input::Of(world).GetKeyDown(engine::Key::Enter)) return;
  // Goes through the button rather than calling TryAgain directly, and only while the button is
  // visible in the hierarchy.
  if (EasyButton* b = btnTryAgain.Get(); b != nullptr && b->GetNode().ActiveInHierarchy()) b->Click();
}

void LosePanel::TryAgain() {
  if (leaving) return;
  // Set before anything is reported or requested, so a second press cannot send the replay report
  // or ask for the ad again.
  leaving = true;
  TrackingManager::instance().LogLevelReplay(GlobalData::CheckPoint().ID, 0);
  if (AdsController* ads = AdsController::instance.Get()) {
    // The answer may come after the reload, so it takes nothing from this scene.
    ads->ShowInterAd(
        [](bool) { norvo::NAdLog(norvo::AdType::Interstitial, kPlacement, GlobalData::CheckPoint().ID).Send(); }, kPlacement,
        false);
  }
  ReloadScene();
}

// Does not set `leaving`: if the video fails or is closed without a reward, both buttons still
// work. The scene changes only in CheckSkip.
void LosePanel::Skip() {
  if (leaving) return;
  if (NextCheckPoint() == nullptr) return;
  AdsController* ads = AdsController::instance.Get();
  if (ads == nullptr) {
    engine::log::Warn("level", "no ad controller: the skip cannot be paid for");
    return;
  }
  engine::Handle<LosePanel> self(this);
  ads->ShowRewardedVideo(
      [self](bool ok) {
        // The panel may be gone by the time the video ends, hence the lookup through the handle.
        if (LosePanel* p = self.Get()) p->CheckSkip(ok);
      },
      {}, kPlacement);
}

void LosePanel::CheckSkip(bool success) {
  // `leaving` is tested again because TryAgain may have been taken between the request and the
  // answer.
  if (!success || leaving) return;
  // Sent before SetCheckPoint, so the log carries the checkpoint the player died after and not the
  // one skipped to.
  norvo::NAdLog(norvo::AdType::Reward, kSkipAdWhere, GlobalData::CheckPoint().ID).Send();
  CheckPointObject* next = NextCheckPoint();
  if (next == nullptr) return;
  leaving = true;
  // The record's position is normally filled in when the checkpoint is reached; this one was never
  // walked into, so it is filled in here before storing.
  next->checkPointData.Position = next->GetNode().Position();
  GlobalData::SetCheckPoint(next->checkPointData);
  ReloadScene();
}

CheckPointObject* LosePanel::NextCheckPoint() const {
  const int32_t stored = GlobalData::CheckPoint().ID;
  // The first higher ID is the nearest one only because the list rises by ID, which the check at
  // registration enforces. With 3 stored and a list of 2, 3, 5, 6 this returns 5; with 6 stored it
  // returns null.
  for (const auto& handle : listCheckpoint) {
    CheckPointObject* cp = handle.Get();
    if (cp != nullptr && cp->checkPointData.ID > stored) return cp;
  }
  return nullptr;
}

void LosePanel::ReloadScene() { ManagerScene::LoadScene(ManagerScene::nextScene); }

}  // namespace Lumo
