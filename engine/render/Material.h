// How a renderer on the same node looks: colour, emissive glow, texture with offset and scale,
// and float and int properties the game sets by name.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

/// A table of named numbers in scene files: {"_Glow": 0.5}.
template <class T>
struct FieldCodec<std::map<std::string, T, std::less<>>, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static std::string Read(const nlohmann::json& j, std::map<std::string, T, std::less<>>& out, FieldContext& ctx) {
    if (!j.is_object()) return "expected an object of named numbers";
    std::map<std::string, T, std::less<>> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string err = FieldCodec<T>::Read(it.value(), values[it.key()], ctx);
      if (!err.empty()) return "'" + it.key() + "': " + err;
    }
    out = std::move(values);
    return {};
  }
  static nlohmann::json Write(const std::map<std::string, T, std::less<>>& v, FieldContext&) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [k, x] : v) o[k] = x;
    return o;
  }
};

class Material : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Added to the lit colour, unaffected by light and fog.
  Color emissive{0, 0, 0, 1};
  /// Picture key of the texture drawn ("textures/floor.png", or one made at run time); "" for none.
  std::string texture;
  Vec2 textureOffset{0};
  Vec2 textureScale{1};
  /// Drawn without lighting (screens, signs).
  bool unlit = false;
  /// Blended by the colour's alpha, after the opaque objects.
  bool transparent = false;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, std::string, std::less<>> textures;

  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  /// The property, or `fallback` when it was never set.
  float GetFloat(std::string_view name, float fallback = 0) const;
  void SetInt(const std::string& name, int value) { ints[name] = value; }
  int GetInt(std::string_view name, int fallback = 0) const;
  /// The texture property `name`: kMainTexture (or "") is `texture`, the one drawn; other
  /// names are kept for the game to read back. `key` is any picture key.
  void SetTexture(std::string_view name, std::string key);
  /// The picture key of property `name`, or "" when it was never set.
  const std::string& GetTexture(std::string_view name) const;
  static constexpr std::string_view kMainTexture = "_MainTex";

  bool HasFloat(std::string_view name) const { return floats.find(name) != floats.end(); }
  bool HasInt(std::string_view name) const { return ints.find(name) != ints.end(); }
};

}  // namespace engine
