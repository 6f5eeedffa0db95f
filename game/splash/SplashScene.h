// The splash: the game scene loads behind it with its activation held back, and appears once
// the ads' start-up reports its first load done and two more seconds have been counted (then a
// further 1.5 s), or at the latest when the ten-second limit has passed.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
class SceneLoad;
}

namespace Lumo {

/// Main thread only.
class SplashScene : public engine::Component {
 public:
  static constexpr const char* kGameScene = "SceneGameVexa";
  /// Game seconds after which the game scene is shown whatever the ads say.
  static constexpr double kTimeLimit = 10;
  /// Seconds counted after the load (while the ads are not ready) before the last wait.
  static constexpr float kCountTo = 2;
  static constexpr double kLastWait = 1.5;

  /// Tests set their own: whether the ads' first load is done.
  static inline bool (*adsReady)() = nullptr;
  /// The run asked for a scene of its own: the splash hands over as soon as it has loaded.
  static inline bool handOverAtOnce = false;

  /// The load bar: its fill follows the load and the wait.
  engine::Handle<engine::Image> imgLoadBar;
  /// The scene it loads.
  std::string sceneName = kGameScene;

  float count = 0;
  std::shared_ptr<engine::SceneLoad> asyncOperation;
  bool isOutOfLoading = false;

  void OnStart() override;
  void OnFrame() override;
  /// Activation was allowed (the scene is on its way in).
  bool HandedOver() const { return handedOver; }
  /// Game seconds since the splash started at which the load reached 0.9, and at which
  /// activation was allowed (<0: not yet).
  double LoadedAt() const { return loadedAt; }
  double HandedOverAt() const { return handedOverAt; }

 private:
  engine::Routine Loading();
  engine::Routine TimeLimit();
  /// `why`: "ads ready" or "time limit"; none when the run asked for its own scene.
  void HandOver(const char* why);
  static bool AdsReady();

  bool handedOver = false;
  double sinceStart = 0;
  double loadedAt = -1;
  double handedOverAt = -1;
};

}  // namespace Lumo
