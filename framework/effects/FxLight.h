// A light that an effect switches on at full intensity and fades out over `time` seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/Light.h"

namespace Lumo {

class FxLight : public engine::Component {
 public:
  /// Starts the fade as soon as the object becomes active.
  bool autoHide = false;
  /// Fade seconds.
  float time = 0.3f;
  engine::Handle<engine::Light> nLight;
  /// The light's full intensity, taken the first time.
  float value = 0;
  bool IsInit = false;
  /// Seconds left of the fade; -1 when none runs.
  float timer = -1;

  /// The first time finds the light and remembers its intensity; later calls restore it. Both
  /// stop a running fade.
  void InitLight();
  void HideLight() { timer = time; }

  void OnActivate() override;
  void OnFrame() override;
};

/// Starts and fades light effects; both do nothing without a light.
struct EzFx {
  /// Full intensity; a light that hides by itself then starts its fade at once, as on activation
  /// (which would otherwise be undone when an effect activates first and starts the light next).
  static void Init(FxLight* fxLight) {
    if (fxLight == nullptr) return;
    fxLight->InitLight();
    if (fxLight->autoHide) fxLight->HideLight();
  }
  static void Hide(FxLight* fxLight) {
    if (fxLight != nullptr) fxLight->HideLight();
  }
};

}  // namespace Lumo
