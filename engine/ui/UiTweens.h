// Interface values as tween properties: anchored positions, alpha groups, graphic colours and
// fills. Each tween's target is the node, so KillTarget(TweenTarget(node)) stops them, and a
// destroyed component ends its tweens quietly.
#pragma once

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenProperty.h"

namespace engine {

class AlphaGroup;
class Image;
class UiGraphic;
class UiRect;

namespace tween {

Vec2Property AnchoredPositionProperty(UiRect& rect);
FloatProperty AlphaProperty(AlphaGroup& group);
FloatProperty GraphicAlphaProperty(UiGraphic& graphic);
ColorProperty GraphicColorProperty(UiGraphic& graphic);
FloatProperty FillAmountProperty(Image& image);

TweenHandle AnchorPos(UiRect& rect, Vec2 to, float duration);
/// Moves only x of the anchored position (y keeps whatever it is each frame).
TweenHandle AnchorPosX(UiRect& rect, float to, float duration);
TweenHandle AnchorPosY(UiRect& rect, float to, float duration);
TweenHandle Fade(AlphaGroup& group, float to, float duration);
TweenHandle Fade(UiGraphic& graphic, float to, float duration);
TweenHandle ColorTo(UiGraphic& graphic, Color to, float duration);
TweenHandle FillTo(Image& image, float to, float duration);

}  // namespace tween
}  // namespace engine
