// Transform tweens: node properties for the generic tween.
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

namespace {

// The closures hold a handle instead of the node, since a tween can outlive it. `get` and `set`
// dereference that handle unchecked, so `alive` has to be asked first, as ValueTween::Apply()
// does.
template <class Get, class Set>
Vec3Property NodeProperty(Node& node, Get get, Set set) {
  Handle<Node> h = node.GetHandle();
  Vec3Property p;
  p.get = [h, get]() { return get(*h.Get()); };
  p.set = [h, set](const Vec3& v) { set(*h.Get(), v); };
  p.alive = [h]() { return h.Get() != nullptr; };
  return p;
}

TweenHandle Start(Node& node, Vec3Property property, const Vec3& to, float duration,
                  ValueTween<Vec3>::Shape shape = {}) {
  TweenSystem& system = node.GetWorld().GetSystem<TweenSystem>();
  // An empty shape converts to false and selects the plain overload, which blends straight from
  // start to end.
  TweenHandle h = shape ? system.To<Vec3>(std::move(property), to, duration, std::move(shape))
                        : system.To<Vec3>(std::move(property), to, duration);
  h.SetTarget(TweenTarget(node));
  return h;
}

}  // namespace

// `to` is a world position, not an offset. The start is read when the delay is over, so movement
// before then is taken into account.
TweenHandle Move(Node& node, const Vec3& to, float duration) {
  return Start(node, NodeProperty(node, [](Node& n) { return n.Position(); }, [](Node& n, const Vec3& v) { n.SetPosition(v); }),
               to, duration);
}

TweenHandle LocalMove(Node& node, const Vec3& to, float duration) {
  return Start(node,
               NodeProperty(node, [](Node& n) { return n.LocalPosition(); }, [](Node& n, const Vec3& v) { n.SetLocalPosition(v); }),
               to, duration);
}

// The angles are not wrapped to the shorter way: from 350 to 10 a component runs down through 180,
// turning 340 degrees instead of 20.
TweenHandle Rotate(Node& node, const Vec3& toDegrees, float duration) {
  return Start(node,
               NodeProperty(node, [](Node& n) { return n.EulerAngles(); }, [](Node& n, const Vec3& v) { n.SetEulerAngles(v); }),
               toDegrees, duration);
}

TweenHandle LocalRotate(Node& node, const Vec3& toDegrees, float duration) {
  return Start(
      node, NodeProperty(node, [](Node& n) { return n.LocalEulerAngles(); }, [](Node& n, const Vec3& v) { n.SetLocalEulerAngles(v); }),
      toDegrees, duration);
}

TweenHandle Scale(Node& node, const Vec3& to, float duration) {
  return Start(node,
               NodeProperty(node, [](Node& n) { return n.LocalScale(); }, [](Node& n, const Vec3& v) { n.SetLocalScale(v); }),
               to, duration);
}

TweenHandle Jump(Node& node, const Vec3& to, float power, int jumps, float duration) {
  // At least one hop, so 0 or a negative count still gives an arc.
  const int hops = jumps < 1 ? 1 : jumps;
  // Captures by value because the shape runs long after Jump() has returned.
  auto shape = [power, hops](const Vec3& from, const Vec3& end, float eased, float raw) {
    // The ease shapes the ground track; each hop is a parabola over an equal share of the time.
    const float hop = raw * static_cast<float>(hops);
    const float f = hop - std::floor(hop);
    // The parabola is 0 at both ends of a hop and `power` in its middle. With 2 hops, raw 0.25
    // gives f 0.5 and the full lift, while raw 0.5 gives f 0, a landing.
    const float lift = raw >= 1.0f ? 0.0f : 4.0f * power * f * (1.0f - f);
    Vec3 p = from + (end - from) * eased;
    p.y += lift;
    return p;
  };
  return Start(node, NodeProperty(node, [](Node& n) { return n.Position(); }, [](Node& n, const Vec3& v) { n.SetPosition(v); }), to,
               duration, shape);
}

}  // namespace engine::tween
