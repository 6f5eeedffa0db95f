// Log lines kept for the overlay, and the console's own commands.
#include "engine/ui/ConsoleOverlay.h"

#include <cstdlib>

#include "engine/core/World.h"

namespace engine {
namespace {

// The name must match LevelName exactly; `out` is left untouched when nothing matches.
bool LevelFromName(const std::string& name, log::Level& out) {
  for (log::Level l : {log::Level::Trace, log::Level::Debug, log::Level::Info, log::Level::Warn, log::Level::Error}) {
    if (name == log::LevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

}  // namespace

// A limit of 0 becomes 1, so the newest line is always kept.
ConsoleOverlay::ConsoleOverlay(World& world, size_t maxLines) : world(world), maxLines(maxLines == 0 ? 1 : maxLines) {
  // Lines may arrive from other threads from here on; the members OnLog uses are already
  // constructed.
  log::AddListener(this);
  AddCommand("clear", "empties the console", [this](const std::vector<std::string>&) {
    Clear();
    return std::string("cleared");
  });
  AddCommand("level", "level trace|debug|info|warn|error: the lowest level shown", [this](const std::vector<std::string>& args) {
    log::Level l;
    if (args.size() != 1 || !LevelFromName(args[0], l)) return std::string("usage: level trace|debug|info|warn|error");
    SetShownLevel(l);
    return "showing " + std::string(log::LevelName(l)) + " and above";
  });
  AddCommand("timescale", "timescale X: sets the game's time scale (0 pauses)", [this](const std::vector<std::string>& args) {
    if (args.size() != 1) return std::string("usage: timescale X");
    char* end = nullptr;
    double v = std::strtod(args[0].c_str(), &end);
    // Rejects text with no number, trailing characters ("2x" stops at the x), negatives and values
    // above 100, infinity included. Writing !(v >= 0) instead of v < 0 also catches NaN.
    if (end == args[0].c_str() || *end != '\0' || !(v >= 0) || v > 100) return std::string("time scale must be a number from 0 to 100");
    // Needs this-> because the plain name would mean the constructor's parameter, which the lambda
    // does not capture.
    this->world.SetTimeScale(v);
    return "time scale " + args[0];
  });
  AddCommand("lines", "how many lines the console keeps", [this](const std::vector<std::string>&) {
    std::lock_guard lock(linesLock);
    return std::to_string(lines.size()) + " of " + std::to_string(this->maxLines);
  });
}

// Unregisters before the members go, so that no log call reaches a destroyed lock or deque.
ConsoleOverlay::~ConsoleOverlay() { log::RemoveListener(this); }

void ConsoleOverlay::Start() {
  if (started) return;
  started = true;
  log::Info("console", "debug console started (toggle with the ` key)");
}

// The views are copied into strings because they need not outlive the call. Every level is stored,
// whatever level is shown; past the limit the oldest lines drop out.
void ConsoleOverlay::OnLog(log::Level level, std::string_view category, std::string_view message) {
  std::lock_guard lock(linesLock);
  lines.push_back({level, std::string(category), std::string(message)});
  while (lines.size() > maxLines) lines.pop_front();
}

// Returns copies, so the caller can draw without holding the lock. Filtering happens on reading,
// so lowering the shown level brings back earlier lines that are still kept.
std::vector<ConsoleOverlay::Line> ConsoleOverlay::Lines() const {
  std::lock_guard lock(linesLock);
  std::vector<Line> out;
  for (const Line& l : lines) {
    if (l.level >= shown) out.push_back(l);
  }
  return out;
}

void ConsoleOverlay::Clear() {
  std::lock_guard lock(linesLock);
  lines.clear();
}

log::Level ConsoleOverlay::ShownLevel() const {
  std::lock_guard lock(linesLock);
  return shown;
}

void ConsoleOverlay::SetShownLevel(log::Level level) {
  std::lock_guard lock(linesLock);
  shown = level;
}

// The input is emptied before the command runs, so text a command puts there is not wiped
// afterwards. The clear() is needed because a moved-from string has no specified content.
std::string ConsoleOverlay::SubmitInput() {
  std::string line = std::move(input);
  input.clear();
  return Execute(line);
}

}  // namespace engine
