// spdlog behind the engine's logger, with a listener list for the console and tests.
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

std::shared_ptr<spdlog::logger> MakeLogger(std::string name, spdlog::sink_ptr sink) {
  auto logger = std::make_shared<spdlog::logger>(std::move(name), std::move(sink));
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->set_level(spdlog::level::trace);
  logger->flush_on(spdlog::level::trace);
  return logger;
}

struct State {
  std::mutex listenersLock;  // guards listeners
  std::vector<Listener*> listeners;
  std::atomic<Level> level{Level::Info};
  /// Information to standard output, warnings and errors to standard error.
  std::shared_ptr<spdlog::logger> out = MakeLogger("vexa", std::make_shared<spdlog::sinks::stdout_sink_mt>());
  std::shared_ptr<spdlog::logger> err = MakeLogger("vexa-err", TerminalErrorSink());

  // A handle of its own on standard error, so that Quietly() can take fd 2 away from libraries
  // while the log still reaches the terminal.
  static spdlog::sink_ptr TerminalErrorSink() {
    const int fd = ::dup(STDERR_FILENO);
    FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (file == nullptr) return std::make_shared<spdlog::sinks::stderr_sink_mt>();
    return std::make_shared<spdlog::sinks::stdout_sink_base<spdlog::details::console_mutex>>(file);
  }
};

// The rich-text tags the interface draws (colour, size, links, bold, italic, underline).
bool IsMarkupTag(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  for (std::string_view plain : {"b", "i", "u", "color", "size", "link"}) {
    if (tag == plain) return true;
  }
  for (std::string_view valued : {"color=", "size=", "link="}) {
    if (tag.size() > valued.size() && tag.substr(0, valued.size()) == valued) return true;
  }
  return false;
}

State& GetState() {
  static State state;
  return state;
}

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Trace: return spdlog::level::trace;
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

std::string StripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && IsMarkupTag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  // Markup often pads the words inside it ("<color=#fff> text </color>").
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void Write(Level level, std::string_view category, std::string_view message) {
  State& state = GetState();
  if (level < state.level.load()) return;
  // The terminal gets plain words; listeners (the console draws colours) get the markup.
  (level >= Level::Warn ? state.err : state.out)->log(ToSpd(level), "[{}] {}", category, StripMarkup(message));
  std::lock_guard lock(state.listenersLock);
  for (Listener* listener : state.listeners) listener->OnLog(level, category, message);
}

std::string Quietly(const std::function<void()>& call) {
  GetState();  // the log's own handle exists before fd 2 moves
  std::fflush(stderr);
  FILE* buffer = std::tmpfile();
  const int saved = buffer != nullptr ? ::dup(STDERR_FILENO) : -1;
  if (saved < 0 || ::dup2(::fileno(buffer), STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    if (buffer != nullptr) std::fclose(buffer);
    call();
    return {};
  }
  call();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string printed;
  std::rewind(buffer);
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), buffer)) > 0;) printed.append(chunk, n);
  std::fclose(buffer);
  return printed;
}

std::string LastLine(std::string_view printed) {
  const size_t end = printed.find_last_not_of("\r\n \t");
  if (end == std::string_view::npos) return {};
  const size_t newline = printed.find_last_of('\n', end);
  const size_t start = newline == std::string_view::npos ? 0 : newline + 1;
  return std::string(printed.substr(start, end - start + 1));
}

void SetLevel(Level level) { GetState().level = level; }
Level GetLevel() { return GetState().level.load(); }

void AddListener(Listener* listener) {
  State& state = GetState();
  std::lock_guard lock(state.listenersLock);
  state.listeners.push_back(listener);
}

void RemoveListener(Listener* listener) {
  State& state = GetState();
  std::lock_guard lock(state.listenersLock);
  // Drops every entry of a listener that was added twice.
  std::erase(state.listeners, listener);
}

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Trace: return "trace";
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warn";
    case Level::Error: return "error";
  }
  return "info";
}

}  // namespace engine::log
