// Scene changes through the loading curtain and the small intermediate scene, with a failed load
// retried before the curtain offers the player a Retry.
#pragma once

#include <functional>
#include <string>

namespace Lumo {

/// Main thread only.
class ManagerScene {
 public:
  static inline std::string nextScene = "SceneGameVexa";
  static constexpr const char* SceneLoadScene = "SceneLoadScene";
  /// Automatic retries of a failed load, waiting 1, 2 and 4 s of real time.
  static constexpr int kRetries = 3;
  static inline const char* kErrorText = "NETWORK ERROR!";

  /// Changes to `name` through the curtain and "SceneLoadScene"; the framework's global state is
  /// cleared, the music stopped and the effects cleared on the way.
  static void LoadScene(const std::string& name);
  /// Loads `name` in place of the current scene, from the build when CoreGame::Local is set and
  /// through the asset manager otherwise; retries as above, then shows the error with Retry.
  /// Every retry (automatic or the player's) first runs PrepareSceneChange, behind the curtain;
  /// `started`, when given, runs after each attempt has begun (the intermediate scene passes the
  /// resume of the sound channels, which the preparation of a retry stops again).
  static void LoadSceneByMode(const std::string& name, std::function<void()> started = {});
  /// What comes before every scene load: the framework's global state cleared, a checkpoint
  /// written directly taken as the stored one, the music stopped, the effects cleared and every
  /// running value animation killed.
  static void PrepareSceneChange();
};

}  // namespace Lumo
