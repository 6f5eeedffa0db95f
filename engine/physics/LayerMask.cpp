// Layer masks by name, through the global layer table.
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"

namespace engine {

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Layer 3 adds 0x8. An unknown name gives -1, which must not reach the shift.
    if (layer >= 0) mask.bits |= 1u << layer;
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
  const int layer = LayerTable::Global().IndexOf(name);
  if (layer < 0) log::Warn("physics", "no layer is named '{}'", name);
  return layer;
}

const std::string& LayerMask::LayerToName(int layer) { return LayerTable::Global().NameOf(layer); }

std::string FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, FieldContext&) {
  // Both checks are needed because a non-negative number may be held as signed or unsigned. A
  // negative one falls through to the list error below.
  if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
    if (j.get<uint64_t>() > 0xFFFFFFFFull) return "a layer mask has 32 bits";
    out.bits = static_cast<uint32_t>(j.get<uint64_t>());
    return {};
  }
  if (!j.is_array()) return "expected a list of layer names";
  // Filled separately so that a bad entry leaves the caller's mask unchanged.
  LayerMask mask;
  for (const auto& item : j) {
    if (!item.is_string()) return "expected a list of layer names";
    // Looked up directly instead of through NameToLayer, since the returned text already reports
    // the problem.
    const int layer = LayerTable::Global().IndexOf(item.get<std::string>());
    if (layer < 0) return "unknown layer '" + item.get<std::string>() + "'";
    mask.bits |= 1u << layer;
  }
  out = mask;
  return {};
}

// With layers 0 and 3 named, bits 0x9 become a list of those two names; if layer 3 has no name,
// the number 9 is written instead. An empty mask gives an empty list.
nlohmann::json FieldCodec<LayerMask>::Write(const LayerMask& v, FieldContext&) {
  nlohmann::json names = nlohmann::json::array();
  const LayerTable& table = LayerTable::Global();
  for (int i = 0; i < LayerTable::kCount; ++i) {
    if (!v.Contains(i)) continue;
    // A bit without a name cannot be written by name: fall back to the number.
    if (table.NameOf(i).empty()) return v.bits;
    names.push_back(table.NameOf(i));
  }
  return names;
}

}  // namespace engine
