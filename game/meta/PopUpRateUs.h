// The rating prompt: five stars, all lit at first. Three or fewer thank the player and close a
// second later; four or five go to the store's in-app review, or to the store page when it fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/core/ManagerEvent.h"
#include "framework/input/EasyTouch.h"
#include "framework/timer/ManagerTimer.h"
#include "services/review/ReviewService.h"

namespace Lumo {

class PopUpRateUs : public engine::Component {
 public:
  static constexpr int kStars = 5;
  static constexpr double kThanksFor = 1.0;
  static constexpr const char* kThanksKey = "delayThanks";
  static constexpr const char* kStorePrefix = "market://details?id=";

  std::vector<engine::Handle<EasyButton>> starButton;
  /// Picture keys of a lit and an unlit star.
  std::string starDone;
  std::string starBase;
  bool isShowRate = false;
  int32_t indexStat = 4;
  engine::Handle<engine::Node> objThankYou;
  engine::Handle<EasyButton> btnLater;
  engine::Handle<EasyButton> btnConfirm;
  engine::Handle<engine::Node> nVisual;

  /// The review client every prompt uses; made from the settings on first use when none is set.
  static inline std::shared_ptr<services::ReviewService> review;
  static services::ReviewService& Review();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  /// On EVENT_SHOW_RATE_US.
  void Show();
  void StarOnClick(int index);
  void Rate();
  void Back();
  bool IsShown() const;

  /// The store page of this game.
  static std::string StoreAddress();

 private:
  void StartReview();
  void OnFlow(std::optional<services::ReviewFlow> flow);
  void OnLaunched(bool ok);
  static void OpenStorePage();
  std::unique_ptr<ManagerTimer> timers;
};

}  // namespace Lumo
