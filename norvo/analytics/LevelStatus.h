// How a level attempt ended (or that it started), written by name in level logs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace norvo {

enum class LevelStatus : int32_t { Fail = 0, Pass = 1, ReplayPass = 2, ReplayFail = 3, Skip = 4, Start = 5 };

constexpr std::string_view LevelStatusName(LevelStatus status) {
  switch (status) {
    case LevelStatus::Fail: return "Fail";
    case LevelStatus::Pass: return "Pass";
    case LevelStatus::ReplayPass: return "ReplayPass";
    case LevelStatus::ReplayFail: return "ReplayFail";
    case LevelStatus::Skip: return "Skip";
    case LevelStatus::Start: return "Start";
  }
  return "Unknown";
}

constexpr std::optional<LevelStatus> LevelStatusFromName(std::string_view name) {
  for (int32_t v = 0; v <= 5; ++v) {
    if (LevelStatusName(static_cast<LevelStatus>(v)) == name) return static_cast<LevelStatus>(v);
  }
  return std::nullopt;
}

}  // namespace norvo
