// The development console as an overlay: keeps the log with levels, takes commands typed into
// its input line. What to draw is here; the renderer's ImGui pass draws it.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/DebugConsole.h"
#include "engine/core/Log.h"

namespace engine {

class World;

class ConsoleOverlay : public DebugConsole, public log::Listener {
 public:
  struct Line {
    log::Level level;
    std::string category;
    std::string message;
  };

  /// Listens to the log from construction; adds clear, level, timescale and lines commands.
  explicit ConsoleOverlay(World& world, size_t maxLines = 500);
  ~ConsoleOverlay() override;

  void Start() override;
  void OnLog(log::Level level, std::string_view category, std::string_view message) override;  // any thread

  /// The kept lines at or above the shown level, oldest first.
  std::vector<Line> Lines() const;
  void Clear();
  log::Level ShownLevel() const;
  void SetShownLevel(log::Level level);

  bool Visible() const { return visible; }
  void SetVisible(bool value) { visible = value; }
  void ToggleVisible() { visible = !visible; }
  /// The command being typed.
  std::string input;
  /// Runs the input line and clears it.
  std::string SubmitInput();

 private:
  World& world;
  size_t maxLines;
  mutable std::mutex linesLock;  // guards lines and shown
  std::deque<Line> lines;
  log::Level shown = log::Level::Debug;
  bool visible = false;
};

}  // namespace engine
