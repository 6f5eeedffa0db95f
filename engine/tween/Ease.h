// Easing curves: progress 0..1 in, eased progress out (Back curves overshoot).
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

float EaseValue(Ease ease, float t);
/// "InOutQuad" and the like; false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
