// A set of physics layers used to filter queries, and how scene files write one (a list of names).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

struct LayerMask {
  uint32_t bits = 0;

  static LayerMask Everything() { return {0xFFFFFFFFu}; }
  static LayerMask Nothing() { return {0}; }
  static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  /// The layers named in the global layer table; an unknown name is reported and left out.
  static LayerMask FromNames(std::initializer_list<std::string_view> names);
  /// Index of a named layer in the global table, or -1 (and a warning) for an unknown name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0; }
  LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
  LayerMask operator~() const { return {~bits}; }
  bool operator==(const LayerMask&) const = default;
};

/// Scene files write a mask as a list of layer names (["Ground", "Ladder"]), as every layer but
/// some ({"except": ["Preview"]}) or as a whole number of bits.
template <>
struct FieldCodec<LayerMask> {
  static std::string Read(const nlohmann::json& j, LayerMask& out, FieldContext& ctx);
  static nlohmann::json Write(const LayerMask& v, FieldContext& ctx);
};

}  // namespace engine
