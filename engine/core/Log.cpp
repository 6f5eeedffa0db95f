// spdlog behind the engine's logger, with a listener list for the console and tests.
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

// Sends each line that passes the level filter to stdout through spdlog and then to the listeners,
// on the calling thread. Both steps share one process-wide state: an atomic level read without a
// lock, and a listener list guarded by a mutex. The list holds plain pointers and owns none of
// them, so a listener must be removed before it is destroyed.
struct State {
  std::mutex listenersLock;  // guards listeners
  std::vector<Listener*> listeners;
  std::atomic<Level> level{Level::Info};
  std::shared_ptr<spdlog::logger> logger;

  State() {
    logger = std::make_shared<spdlog::logger>("vexa", std::make_shared<spdlog::sinks::stdout_sink_mt>());
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // Left fully open, because Write has already filtered by State's own level.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
  }
};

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

void Write(Level level, std::string_view category, std::string_view message) {
  State& state = GetState();
  // The enum order is the severity order: at the default Info (2), Debug (1) stops here.
  if (level < state.level.load()) return;
  state.logger->log(ToSpd(level), "[{}] {}", category, message);
  std::lock_guard lock(state.listenersLock);
  // Runs with the non-recursive lock held, so OnLog must not write a passing line or change the
  // list. In return, no call is still running once RemoveListener returns.
  for (Listener* listener : state.listeners) listener->OnLog(level, category, message);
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
