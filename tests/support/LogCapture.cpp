// LogCapture: a log listener that keeps the lines.
#include "tests/support/LogCapture.h"

namespace testing_support {

// Hooks into the engine's log for its lifetime: the constructor saves the old level before setting
// its own and registering, and the destructor unregisters and then restores it.
LogCapture::LogCapture(engine::log::Level level) : previous(engine::log::GetLevel()) {
  engine::log::SetLevel(level);
  engine::log::AddListener(this);
}

LogCapture::~LogCapture() {
  engine::log::RemoveListener(this);
  engine::log::SetLevel(previous);
}

void LogCapture::OnLog(engine::log::Level level, std::string_view category, std::string_view message) {
  std::lock_guard lock(linesLock);
  // The views are copied into strings, so kept lines do not depend on the caller's buffers.
  lines.push_back({level, std::string(category), std::string(message)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(linesLock);
  return lines;
}

size_t LogCapture::Count(const std::string& text, engine::log::Level level) const {
  std::lock_guard lock(linesLock);
  size_t n = 0;
  for (const Line& l : lines) {
    if (l.level >= level && l.message.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace testing_support
