// The light effect's fade.
#include "framework/effects/FxLight.h"

#include "framework/util/Ez.h"

namespace Lumo {

// Fades a light by counting `timer` down each frame, with -1 meaning no fade. The first InitLight
// stores the light's intensity in `value` and later calls restore it, so a reused effect starts at
// full brightness.
void FxLight::InitLight() {
  if (!IsInit) {
    IsInit = true;
    if (nLight.Get() == nullptr) nLight = GetComponent<engine::Light>();
    if (engine::Light* light = nLight.Get()) value = light->intensity;
  } else if (engine::Light* light = nLight.Get()) {
    light->intensity = value;
  }
  timer = -1;
}

void FxLight::OnActivate() {
  if (!autoHide) return;
  InitLight();
  HideLight();
}

void FxLight::OnFrame() {
  engine::Light* light = nLight.Get();
  if (timer < 0 || light == nullptr) return;
  timer -= Ez::TimeMod();
  if (timer >= 0) {
    // Falls linearly with the time left: value 2, time 4 and timer 1 give 0.5. A `time` of 0 gives
    // 0 instead of a division by zero.
    light->intensity = time > 0 ? value * timer / time : 0;
  } else {
    timer = -1;
  }
}

}  // namespace Lumo
