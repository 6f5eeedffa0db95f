// The player's control mode: where movement and jumps go, and what each mode switches on entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumo {

enum class ControlType : int32_t { RUN = 0, CLIMB_LADDER = 1, CLIMB = 2, DOING = 3, DEAD = 4 };

/// "RUN", "CLIMB_LADDER", "CLIMB", "DOING", "DEAD"; "" for a value outside the enumeration.
std::string_view ControlTypeName(ControlType type);
/// The mode of a name, or nothing.
std::optional<ControlType> ControlTypeFromName(std::string_view name);

}  // namespace Lumo
