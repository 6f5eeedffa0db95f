// The commands of the event bus. The numbers are fixed: they are the bus's wire.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Lumo {

enum class EventCMD : int32_t {
  EVENT_NONE = 0,
  EVENT_POPUP_SHOW = 1,
  EVENT_POPUP_CLOSE = 2,
  EVENT_CHANGE_WEAPON = 3,
  EVENT_SPACE = 4,
  EVENT_STOP = 5,
  EVENT_SPAWN = 6,
  EVENT_ATTACK = 7,
  EVENT_DAMAGE = 8,
  EVENT_ON_INTERACT = 9,
  EVENT_OFF_INTERACT = 10,
  EVENT_END_GAME = 11,
  EVENT_CHECK_POINT = 12,
  EVENT_CHECK_REVIVE = 13,
  EVENT_JET_PACK = 14,
  EVENT_SHIELD_UP = 15,
  EVENT_CHANGE_SKIN = 16,
  EVENT_CHANGE_PREVIEW_SKIN = 17,
  EVENT_FIRST_USE_ITEM = 18,
  EVENT_SHOW_RATE_US = 19,
  EVENT_FIRST_OPEN_DOOR = 20,
  EVENT_FIRST_SCAN = 21,
  EVENT_DONE_TUTORIAL = 22,
};

/// The commands by their names, for files that name them (routes, tools).
inline constexpr std::array<std::pair<std::string_view, EventCMD>, 23> kEventCMDNames{{
    {"EVENT_NONE", EventCMD::EVENT_NONE},
    {"EVENT_POPUP_SHOW", EventCMD::EVENT_POPUP_SHOW},
    {"EVENT_POPUP_CLOSE", EventCMD::EVENT_POPUP_CLOSE},
    {"EVENT_CHANGE_WEAPON", EventCMD::EVENT_CHANGE_WEAPON},
    {"EVENT_SPACE", EventCMD::EVENT_SPACE},
    {"EVENT_STOP", EventCMD::EVENT_STOP},
    {"EVENT_SPAWN", EventCMD::EVENT_SPAWN},
    {"EVENT_ATTACK", EventCMD::EVENT_ATTACK},
    {"EVENT_DAMAGE", EventCMD::EVENT_DAMAGE},
    {"EVENT_ON_INTERACT", EventCMD::EVENT_ON_INTERACT},
    {"EVENT_OFF_INTERACT", EventCMD::EVENT_OFF_INTERACT},
    {"EVENT_END_GAME", EventCMD::EVENT_END_GAME},
    {"EVENT_CHECK_POINT", EventCMD::EVENT_CHECK_POINT},
    {"EVENT_CHECK_REVIVE", EventCMD::EVENT_CHECK_REVIVE},
    {"EVENT_JET_PACK", EventCMD::EVENT_JET_PACK},
    {"EVENT_SHIELD_UP", EventCMD::EVENT_SHIELD_UP},
    {"EVENT_CHANGE_SKIN", EventCMD::EVENT_CHANGE_SKIN},
    {"EVENT_CHANGE_PREVIEW_SKIN", EventCMD::EVENT_CHANGE_PREVIEW_SKIN},
    {"EVENT_FIRST_USE_ITEM", EventCMD::EVENT_FIRST_USE_ITEM},
    {"EVENT_SHOW_RATE_US", EventCMD::EVENT_SHOW_RATE_US},
    {"EVENT_FIRST_OPEN_DOOR", EventCMD::EVENT_FIRST_OPEN_DOOR},
    {"EVENT_FIRST_SCAN", EventCMD::EVENT_FIRST_SCAN},
    {"EVENT_DONE_TUTORIAL", EventCMD::EVENT_DONE_TUTORIAL},
}};

/// The command named `name` exactly ("EVENT_END_GAME"), or nothing.
inline std::optional<EventCMD> EventCMDFromName(std::string_view name) {
  for (const auto& [n, cmd] : kEventCMDNames) {
    if (n == name) return cmd;
  }
  return std::nullopt;
}

/// The one object a command carries; empty when it carries none.
using EventArg = std::any;

}  // namespace Lumo
