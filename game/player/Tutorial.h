// The tutorial panel (movement hint once per run, two picture pages, the grab-hand hint) and the
// pointing hand that moves on a figure eight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"
#include "framework/input/EasyTouch.h"

namespace Lumo {

class LogicTutorial : public engine::Component {
 public:
  engine::Handle<EasyButton> btnClose;
  engine::Handle<EasyButton> btnLeft;
  engine::Handle<EasyButton> btnRight;
  engine::Handle<engine::Node> nHandTut;
  engine::Handle<engine::Node> nLTut;
  engine::Handle<engine::Node> nRTut;
  engine::Handle<engine::Node> nMoveTut;
  engine::Handle<engine::Node> nBG;
  engine::Handle<engine::Node> img_1;
  engine::Handle<engine::Node> img_2;

  /// Opens the grab-hand hint: the panel, its background and the picture of that hand.
  void ShowHandTut(bool isLeft);
  void LeftImage();
  void RightImage();
  void Close();
  void OnStart() override;
};

class HandTutorial : public engine::Component {
 public:
  engine::Handle<engine::UiRect> imageRect;
  float width = 200;
  float height = 100;
  float speed = 1;
  engine::Vec2 centerPosition{0.0f};

  /// Where the hand is `t` seconds in.
  engine::Vec2 PositionAt(float t) const;
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace Lumo
