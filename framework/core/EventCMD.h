// The commands of the event bus. The numbers are fixed: they are the bus's wire.
#pragma once

#include <any>
#include <cstdint>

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

/// The one object a command carries; empty when it carries none.
using EventArg = std::any;

}  // namespace Lumo
