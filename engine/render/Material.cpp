// Named material properties.
#include "engine/render/Material.h"

namespace engine {

// Looks up properties by name, with a fallback for numbers never set. SetTexture and GetTexture
// must treat the empty name and kMainTexture alike, as both mean the `texture` field rather than a
// map entry.
float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

int Material::GetInt(std::string_view name, int fallback) const {
  auto it = ints.find(name);
  return it == ints.end() ? fallback : it->second;
}

void Material::SetTexture(std::string_view name, std::string key) {
  if (name.empty() || name == kMainTexture) {
    texture = std::move(key);
  } else {
    textures.insert_or_assign(std::string(name), std::move(key));
  }
}

const std::string& Material::GetTexture(std::string_view name) const {
  // Static because a reference to it is returned.
  static const std::string kNone;
  if (name.empty() || name == kMainTexture) return texture;
  auto it = textures.find(name);
  return it == textures.end() ? kNone : it->second;
}

}  // namespace engine
