// Loads another scene by name once its node starts: a boot scene hands over to the game with it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class LoadSceneOnStart : public Component {
 public:
  /// Scene name under content/scenes/.
  std::string scene;

  void OnStart() override;
};

/// Registers the scene components for scene files.
void RegisterSceneComponents();

}  // namespace engine
