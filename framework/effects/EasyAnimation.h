// Starts an animation at a random point of its state, so copies of one animation move apart.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Lumo {

class EasyAnimation : public engine::Component {
 public:
  /// The animator state to play.
  std::string clip;
  /// Cross-fade seconds.
  float mixTime = 0;

  void OnStart() override;
};

}  // namespace Lumo
