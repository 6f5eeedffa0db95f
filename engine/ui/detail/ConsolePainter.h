// Draws the debug console overlay with Dear ImGui: the kept log lines coloured by level and the
// command being typed. Only UiRenderer uses it. Main thread, context current.
#pragma once

#include <string>

struct ImGuiContext;

namespace engine {
class ConsoleOverlay;
}

namespace engine::detail {

class ConsolePainter {
 public:
  ConsolePainter();
  ~ConsolePainter();
  const std::string& Error() const { return error; }
  void Draw(const ConsoleOverlay& console, int width, int height, float deltaTime);

 private:
  std::string error;
  ImGuiContext* context = nullptr;
  bool backend = false;
};

}  // namespace engine::detail
