// Records log lines while it lives, for tests that check what was reported.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture : public engine::log::Listener {
 public:
  struct Line {
    engine::log::Level level;
    std::string category;
    std::string message;
  };

  /// Lowers the log level to `level` while capturing, and restores it after.
  explicit LogCapture(engine::log::Level level = engine::log::Level::Info);
  ~LogCapture() override;
  void OnLog(engine::log::Level level, std::string_view category, std::string_view message) override;

  std::vector<Line> Lines() const;
  /// Lines at `level` or above whose message contains `text`.
  size_t Count(const std::string& text, engine::log::Level level = engine::log::Level::Trace) const;
  bool Contains(const std::string& text) const { return Count(text) > 0; }

 private:
  mutable std::mutex linesLock;  // guards lines
  std::vector<Line> lines;
  engine::log::Level previous;
};

}  // namespace testing_support
