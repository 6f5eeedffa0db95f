// The pulse the cat room's texts and banners share: up to a scale and back, then a call.
#pragma once

#include <functional>

#include "engine/core/Node.h"
#include "engine/tween/TweenHandle.h"

namespace Lumo {

/// Scales `node` to `scale` over 0.5 s and back to 1 over 0.5 s, then calls `then` (if any).
engine::TweenHandle ActionScale(engine::Node& node, float scale, std::function<void()> then = {});

}  // namespace Lumo
