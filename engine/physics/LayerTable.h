// The game's physics layers: names to indices and which layers collide, from content/config/layers.json.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LayerTable {
 public:
  static constexpr int kCount = 32;

  /// A table with only "Default" (layer 0) where every layer collides with every other.
  LayerTable();

  /// The table every physics world uses; loaded from content/config/layers.json on first use.
  /// A missing or broken file is reported once and leaves the default table. Main thread only.
  static const LayerTable& Global();
  /// Replaces the global table (tests, tools). Main thread only.
  static void SetGlobal(const LayerTable& table);
  /// Loads the global table from `path` now; returns "" or what was wrong (naming the file,
  /// and the line and column of broken JSON), leaving the default table. Main thread only.
  static std::string LoadGlobal(const std::filesystem::path& path);

  /// Reads a table from JSON text; returns "" or what was wrong, leaving `out` unchanged on failure.
  static std::string Parse(const std::string& text, LayerTable& out);


  /// Index of a named layer, or -1.
  int IndexOf(std::string_view name) const;
  /// Name of a layer, or "" for an unnamed one.
  const std::string& NameOf(int layer) const;
  bool Collide(int a, int b) const;
  /// Bits of the layers that `layer` collides with.
  uint32_t CollisionMask(int layer) const;
  void SetCollide(int a, int b, bool collide);

 private:
  static std::string ParseDocument(const nlohmann::json& j, LayerTable& out);
  std::array<std::string, kCount> names;
  std::array<uint32_t, kCount> matrix;
};

}  // namespace engine
