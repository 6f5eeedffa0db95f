// Named material properties.
#include "engine/render/Material.h"

namespace engine {

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

int Material::GetInt(std::string_view name, int fallback) const {
  auto it = ints.find(name);
  return it == ints.end() ? fallback : it->second;
}

}  // namespace engine
