// The engine's logger: levels, a category per line, and listeners (the debug console, tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine::log {

// Formats a message from a format string and arguments, then passes the finished text to Write
// under the level of the helper that was called. The declaration order of the levels matters,
// since Write compares them with < to drop lines below the current one.
enum class Level { Trace, Debug, Info, Warn, Error };

/// Receives every line at or above the current level, from any thread.
class Listener {
 public:
  virtual ~Listener() = default;
  // Both views may point at temporaries of the caller, so a listener that keeps the text must copy
  // it.
  virtual void OnLog(Level level, std::string_view category, std::string_view message) = 0;
};

/// Information and below go to standard output, warnings and errors to standard error, both with
/// rich-text markup stripped; listeners get the message as it was written.
void Write(Level level, std::string_view category, std::string_view message);
/// `text` without its rich-text tags (colour, size, link, bold, italic, underline) and the
/// spaces around it.
std::string StripMarkup(std::string_view text);
/// Runs `call` with the process's standard error sent to a buffer instead of the terminal, for
/// libraries that print as they probe devices (sound, windows); gives what they printed. The
/// log keeps its own line to the terminal meanwhile. Main thread only.
std::string Quietly(const std::function<void()>& call);
/// The last line of what a library printed that is not empty, for a failure's reason.
std::string LastLine(std::string_view printed);
void SetLevel(Level level);
Level GetLevel();
void AddListener(Listener* listener);
void RemoveListener(Listener* listener);
std::string_view LevelName(Level level);

// Formatting happens before Write checks the level, so a dropped line still costs its formatting.
template <class... A>
void Trace(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Write(Level::Trace, category, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Debug(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Write(Level::Debug, category, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Info(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Write(Level::Info, category, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Warn(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Write(Level::Warn, category, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Error(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Write(Level::Error, category, fmt::format(f, std::forward<A>(args)...));
}

}  // namespace engine::log
