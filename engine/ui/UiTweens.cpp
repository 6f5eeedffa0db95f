// Tween properties of interface components.
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine::tween {
namespace {

// Wraps values of interface components as tween properties and starts tweens on them. Property
// bundles a getter, a setter and a liveness check around a handle to the component; the shorthands
// further down pass such a bundle to Start, which hands it to the world's TweenSystem. The getter
// and setter use the handle without checking it, so alive must be asked before either is called.
template <class T, class C, class Get, class Set>
TweenProperty<T> Property(C& component, Get get, Set set) {
  Handle<C> h(&component);
  TweenProperty<T> p;
  p.get = [h, get]() { return get(*h.Get()); };
  p.set = [h, set](const T& v) { set(*h.Get(), v); };
  p.alive = [h]() { return h.Get() != nullptr; };
  return p;
}

template <class T>
TweenHandle Start(Component& c, TweenProperty<T> property, const T& to, float duration) {
  TweenHandle h = c.GetWorld().GetSystem<TweenSystem>().To<T>(std::move(property), to, duration);
  // The target is the node, not the component, so tweens on different components of one node share
  // it.
  h.SetTarget(TweenTarget(c.GetNode()));
  return h;
}

}  // namespace

Vec2Property AnchoredPositionProperty(UiRect& rect) {
  return Property<Vec2>(rect, [](UiRect& r) { return r.AnchoredPosition(); },
                        [](UiRect& r, const Vec2& v) { r.SetAnchoredPosition(v); });
}

FloatProperty AlphaProperty(AlphaGroup& group) {
  return Property<float>(group, [](AlphaGroup& g) { return g.Alpha(); }, [](AlphaGroup& g, const float& v) { g.SetAlpha(v); });
}

// Writes only the alpha and leaves red, green and blue alone. GraphicColorProperty writes all
// four, so running both on one graphic makes them compete for the alpha.
FloatProperty GraphicAlphaProperty(UiGraphic& graphic) {
  return Property<float>(graphic, [](UiGraphic& g) { return g.Alpha(); }, [](UiGraphic& g, const float& v) { g.SetAlpha(v); });
}

ColorProperty GraphicColorProperty(UiGraphic& graphic) {
  return Property<Color>(graphic, [](UiGraphic& g) { return g.GetColor(); },
                         [](UiGraphic& g, const Color& v) { g.SetColor(v); });
}

FloatProperty FillAmountProperty(Image& image) {
  return Property<float>(image, [](Image& i) { return i.FillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); });
}

TweenHandle AnchorPos(UiRect& rect, Vec2 to, float duration) {
  return Start<Vec2>(rect, AnchoredPositionProperty(rect), to, duration);
}

// Touches x alone, so it can run beside AnchorPosY with another duration; AnchorPos writes both
// axes and would overwrite either.
TweenHandle AnchorPosX(UiRect& rect, float to, float duration) {
  auto p = Property<float>(rect, [](UiRect& r) { return r.anchoredPosition.x; },
                           [](UiRect& r, const float& v) { r.anchoredPosition.x = v; });
  return Start<float>(rect, std::move(p), to, duration);
}

TweenHandle AnchorPosY(UiRect& rect, float to, float duration) {
  auto p = Property<float>(rect, [](UiRect& r) { return r.anchoredPosition.y; },
                           [](UiRect& r, const float& v) { r.anchoredPosition.y = v; });
  return Start<float>(rect, std::move(p), to, duration);
}

TweenHandle Fade(AlphaGroup& group, float to, float duration) { return Start<float>(group, AlphaProperty(group), to, duration); }

// Fades this graphic's own colour only, while the AlphaGroup overload changes a factor that
// applies to the graphics under the group.
TweenHandle Fade(UiGraphic& graphic, float to, float duration) {
  return Start<float>(graphic, GraphicAlphaProperty(graphic), to, duration);
}

TweenHandle ColorTo(UiGraphic& graphic, Color to, float duration) {
  return Start<Color>(graphic, GraphicColorProperty(graphic), to, duration);
}

TweenHandle FillTo(Image& image, float to, float duration) { return Start<float>(image, FillAmountProperty(image), to, duration); }

}  // namespace engine::tween
