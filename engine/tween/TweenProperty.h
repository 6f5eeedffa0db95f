// What a tween changes: a value with a getter and a setter (a float, a vector or a colour), so that
// transforms, interface rectangles, alpha groups and materials all tween the same way.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct TweenProperty {
  std::function<T()> get;
  std::function<void(const T&)> set;
  /// Optional: false once the owner is gone; the tween then ends quietly without touching it.
  std::function<bool()> alive;
};

using FloatProperty = TweenProperty<float>;
using Vec2Property = TweenProperty<Vec2>;
using Vec3Property = TweenProperty<Vec3>;
using ColorProperty = TweenProperty<Color>;

}  // namespace engine
