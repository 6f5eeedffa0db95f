// The sandbox scene's wiring: the button changes the label and raises a banner, the slider sets
// the music's volume, and dragging the pad (or the keys) moves the capsule.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AlphaGroup;
class AudioSource;
class Button;
class DragArea;
class Slider;
class Text;
}  // namespace engine

namespace vexa {

class SandboxDemo : public engine::Component {
 public:
  engine::Handle<engine::Button> button;
  engine::Handle<engine::Text> label;
  engine::Handle<engine::Slider> slider;
  engine::Handle<engine::Text> sliderLabel;
  engine::Handle<engine::AlphaGroup> banner;
  engine::Handle<engine::Text> bannerText;
  engine::Handle<engine::DragArea> dragPad;
  engine::Handle<engine::Node> capsule;
  engine::Handle<engine::AudioSource> music;
  /// World units the capsule moves per pixel dragged.
  float dragSpeed = 0.01f;
  /// Seconds the banner stays fully shown.
  float bannerTime = 1.5f;

  int Clicks() const { return clicks; }
  void OnStart() override;

 private:
  void OnClick();
  void ShowBanner(const std::string& message);
  int clicks = 0;
};

void RegisterSandboxComponents();

}  // namespace vexa
