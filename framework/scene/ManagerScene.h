// Scene changes through the loading curtain and the small intermediate scene, with a failed load
// retried before the curtain offers the player a Retry.
#pragma once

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
  static void LoadSceneByMode(const std::string& name);
};

}  // namespace Lumo
