// Ez: scaled times, development logging and clock text.
#include "framework/util/Ez.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerGame.h"

namespace Lumo {

float Ez::TimeMod() {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return 0;
  return static_cast<float>(world->Time().deltaTime) * ManagerGame::TIME_SCALE;
}

float Ez::FixedTimeMod() {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return 0;
  const double stepTime = world->Time().timeScale > 0 ? world->Time().fixedDeltaTime : 0.0;
  return static_cast<float>(stepTime) * ManagerGame::TIME_SCALE;
}

void Ez::Log(std::string_view message) {
  if (CoreGame::DEV) engine::log::Info("game", "{}", message);
}

void Ez::LogError(std::string_view message) {
  if (CoreGame::DEV) engine::log::Error("game", "{}", message);
}

std::string Ez::ConvertTime(long long value, bool h, bool d) {
  if (value < 0) value = 0;
  const long long seconds = value % 60;
  if (d) {
    return fmt::format("{}D {:02}:{:02}:{:02}", value / 86400, (value / 3600) % 24, (value / 60) % 60, seconds);
  }
  if (h) return fmt::format("{:02}:{:02}:{:02}", value / 3600, (value / 60) % 60, seconds);
  return fmt::format("{:02}:{:02}", value / 60, seconds);
}

}  // namespace Lumo
