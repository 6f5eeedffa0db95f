// Sandbox wiring between widgets, the capsule and the music.
#include "app/SandboxDemo.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace vexa {

// Connects the sandbox's widgets to what they control by adding callbacks at start, and registers
// the component with its fields by name. Handles are looked up at the moment of use, inside the
// callbacks too, so a null one drops just its own part. A click raises the counter, rewrites the
// label and restarts the banner's fade.
void SandboxDemo::OnStart() {
  if (engine::Button* b = button.Get()) b->onClick.Add([this] { OnClick(); });
  if (engine::Slider* s = slider.Get()) {
    auto apply = [this](float v) {
      // Rounded, not cut, so 0.996 shows as 100% and not 99%.
      if (engine::Text* t = sliderLabel.Get()) t->text = "Music " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
      if (engine::AudioSource* m = music.Get()) m->volume = v;
    };
    s->onValueChanged.Add(apply);
    // Run once by hand so the label and the volume match the slider before it is first moved.
    apply(s->Value());
  }
  if (engine::DragArea* pad = dragPad.Get()) {
    pad->onDrag.Add([this](engine::Vec2 delta, engine::Vec2) {
      // The drag's y goes to z, leaving height alone. At a dragSpeed of 0.01, a drag of (50, 20)
      // moves the capsule by (0.5, 0, 0.2).
      if (engine::Node* c = capsule.Get()) c->Translate(engine::Vec3(delta.x, 0, delta.y) * dragSpeed);
    });
  }
  if (engine::AlphaGroup* g = banner.Get()) {
    g->alpha = 0;
    // Stays false while the banner is shown as well, so it doesn't take input from the widgets.
    g->blocksInput = false;
  }
}

void SandboxDemo::OnClick() {
  ++clicks;
  if (engine::Text* t = label.Get()) {
    t->text = "<color=#FFD24A>Clicked</color> " + std::to_string(clicks) + (clicks == 1 ? " time" : " times");
  }
  ShowBanner("Button pressed <color=#7FE0FF>" + std::to_string(clicks) + "</color>");
}

void SandboxDemo::ShowBanner(const std::string& message) {
  engine::AlphaGroup* g = banner.Get();
  if (g == nullptr) return;
  if (engine::Text* t = bannerText.Get()) t->text = message;
  auto& tweens = GetWorld().GetSystem<engine::TweenSystem>();
  // Ends a fade left from an earlier click, so two sequences don't drive the same alpha. It finds
  // that fade by the target set at the end of the chain below.
  tweens.KillTarget(engine::TweenTarget(g->GetNode()));
  // In, hold, out: like the game's toasts, on real time so a paused game still shows it.
  engine::TweenHandle seq = tweens.NewSequence();
  // With the default bannerTime this lasts 0.25 + 1.5 + 0.25 = 2 seconds.
  seq.Append(engine::tween::Fade(*g, 1, 0.25f).SetEase(engine::Ease::Linear))
      .AppendInterval(bannerTime)
      .Append(engine::tween::Fade(*g, 0, 0.25f).SetEase(engine::Ease::Linear))
      .SetRealTime()
      .SetTarget(engine::TweenTarget(g->GetNode()));
}

void RegisterSandboxComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // Makes a repeated call harmless: the name is registered once.
  if (r.Find("SandboxDemo") != nullptr) return;
  r.Register<SandboxDemo>("SandboxDemo")
      .Field("button", &SandboxDemo::button)
      .Field("label", &SandboxDemo::label)
      .Field("slider", &SandboxDemo::slider)
      .Field("sliderLabel", &SandboxDemo::sliderLabel)
      .Field("banner", &SandboxDemo::banner)
      .Field("bannerText", &SandboxDemo::bannerText)
      .Field("dragPad", &SandboxDemo::dragPad)
      .Field("capsule", &SandboxDemo::capsule)
      .Field("music", &SandboxDemo::music)
      .Field("dragSpeed", &SandboxDemo::dragSpeed)
      .Field("bannerTime", &SandboxDemo::bannerTime);
}

}  // namespace vexa
