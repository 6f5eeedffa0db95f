// What the interface needs to know about the screen: its size in pixels and the safe area.
#pragma once

namespace engine {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Screen {
  int width = 1280;
  int height = 720;
  /// The part of the screen clear of notches and rounded corners, origin at the bottom left.
  ScreenRect safeArea{0, 0, 1280, 720};
  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine
