// The shapes an area can have.
#pragma once

#include <cstdint>

namespace Lumo {

enum class AreaType : int32_t { Cylinder = 0, Cube = 1 };

}  // namespace Lumo
