// The scaler match by aspect.
#include "framework/scene/ResolutionFixer.h"

#include "engine/core/World.h"
#include "engine/window/WindowSystem.h"

namespace Lumo {

// Chooses whether the canvas scales by width or height, comparing the screen's aspect with the
// standard one. The no-argument call reads the window's size and passes it on.
void ResolutionFixer::Fix() {
  const engine::Screen& screen = GetWorld().GetSystem<engine::WindowSystem>().GetScreen();
  Fix(screen.width, screen.height);
}

void ResolutionFixer::Fix(int width, int height) {
  engine::Canvas* canvas = canvasScaler.Get();
  if (canvas == nullptr) canvas = GetComponent<engine::Canvas>();
  if (canvas != nullptr && height > 0 && screenHeightStandard > 0) {
    // Cross-multiplied: width / height <= standard width / standard height.
    const bool asWideOrNarrower = static_cast<long long>(width) * screenHeightStandard <=
                                  static_cast<long long>(screenWithStandard) * height;
    // With 1920x1080 as standard, 1024x768 gives 1105920 <= 1474560 and matches 0, while 2560x1080
    // gives 2764800 > 2073600 and matches 1.
    canvas->SetMatchWidthOrHeight(asWideOrNarrower ? 0.0f : 1.0f);
  }
  // Listeners are told even when no canvas was found.
  if (OnChangeSize) OnChangeSize();
}

}  // namespace Lumo
