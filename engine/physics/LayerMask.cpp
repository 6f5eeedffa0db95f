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
  if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
    if (j.get<uint64_t>() > 0xFFFFFFFFull) return "a layer mask has 32 bits";
    out.bits = static_cast<uint32_t>(j.get<uint64_t>());
    return {};
  }
  // {"except": [names]}: every layer but those, so a layer added later is drawn or hit too.
  const bool except = j.is_object() && j.size() == 1 && j.contains("except");
  const nlohmann::json& names = except ? j["except"] : j;
  if (!names.is_array()) return "expected a list of layer names, or {\"except\": [names]}";
  LayerMask mask;
  for (const auto& item : names) {
    if (!item.is_string()) return "expected a list of layer names";
    const int layer = LayerTable::Global().IndexOf(item.get<std::string>());
    if (layer < 0) return "unknown layer '" + item.get<std::string>() + "'";
    mask.bits |= 1u << layer;
  }
  out = except ? ~mask : mask;
  return {};
}

namespace {
/// The names of the layers in `v`, or null when one of them has no name.
nlohmann::json NamesOf(const LayerMask& v) {
  nlohmann::json names = nlohmann::json::array();
  const LayerTable& table = LayerTable::Global();
  for (int i = 0; i < LayerTable::kCount; ++i) {
    if (!v.Contains(i)) continue;
    if (table.NameOf(i).empty()) return nullptr;
    names.push_back(table.NameOf(i));
  }
  return names;
}
}  // namespace

nlohmann::json FieldCodec<LayerMask>::Write(const LayerMask& v, FieldContext&) {
  if (nlohmann::json names = NamesOf(v); !names.is_null()) return names;
  if (nlohmann::json left = NamesOf(~v); !left.is_null() && v != LayerMask::Everything()) return {{"except", left}};
  // A bit without a name cannot be written by name: fall back to the number.
  return v.bits;
}

}  // namespace engine
