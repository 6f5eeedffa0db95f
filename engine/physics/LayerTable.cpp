// Reading the layer table and answering which layers collide.
#include "engine/physics/LayerTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Keeps one process-wide table of layer names and a 32 by 32 bit matrix of which layers collide.
// JSON text or a file goes through ParseDocument, which builds a fresh table and hands it over
// only once the whole document has passed. The global copy is filled lazily by the first Global()
// call, or earlier by LoadGlobal or SetGlobal; all three share globalLoaded, so the lazy load
// happens at most once. Lookups by name or index tolerate bad input and answer -1, an empty name,
// false or 0.
LayerTable& GlobalTable() {
  static LayerTable table;
  return table;
}
bool globalLoaded = false;
}  // namespace

LayerTable::LayerTable() {
  names[0] = "Default";
  matrix.fill(0xFFFFFFFFu);
}

const LayerTable& LayerTable::Global() {
  if (!globalLoaded) {
    if (std::string problem = LoadGlobal(ContentPath("config/layers.json")); !problem.empty()) {
      log::Error("physics", "{}; only the Default layer exists", problem);
    }
  }
  return GlobalTable();
}

std::string LayerTable::LoadGlobal(const std::filesystem::path& path) {
  // Set before reading, so a missing or broken file is not tried and reported again on each
  // Global() call.
  globalLoaded = true;
  // Resetting first means a failed load leaves the default table, not the one loaded before.
  GlobalTable() = LayerTable();
  nlohmann::json j;
  std::string error;
  if (!ReadJsonFile(path, j, error)) return "the layer table " + error;
  if (std::string problem = ParseDocument(j, GlobalTable()); !problem.empty()) return "layer table " + path.string() + ": " + problem;
  return {};
}

void LayerTable::SetGlobal(const LayerTable& table) {
  // Without this the next Global() call could load the file over the table just set.
  globalLoaded = true;
  GlobalTable() = table;
}

std::string LayerTable::Parse(const std::string& text, LayerTable& out) {
  nlohmann::json j;
  std::string error;
  if (!ParseJsonText(text, "the layer table", j, error)) return error;
  return ParseDocument(j, out);
}

std::string LayerTable::ParseDocument(const nlohmann::json& j, LayerTable& out) {
  if (!j.is_object()) return "not a JSON object";
  LayerTable t;
  // The constructor's "Default" must go, or a file that names index 0 itself would fail the
  // shared-index check below.
  t.names[0].clear();
  auto layers = j.find("layers");
  if (layers == j.end() || !layers->is_object()) return "\"layers\" must map layer names to indices";
  for (const auto& [name, value] : layers->items()) {
    if (name.empty()) return "a layer has an empty name";
    if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() >= kCount) {
      return "layer '" + name + "' needs an index from 0 to 31";
    }
    const int index = value.get<int>();
    if (!t.names[index].empty())
      return "layers '" + t.names[index] + "' and '" + name + "' share index " + std::to_string(index);
    t.names[index] = name;
  }
  // A layer that collides with the listed layers and no others (unnamed layers included).
  if (auto only = j.find("collideOnlyWith"); only != j.end()) {
    if (!only->is_object()) return "\"collideOnlyWith\" must map a layer to the list of layers it collides with";
    for (const auto& [name, list] : only->items()) {
      const int a = t.IndexOf(name);
      if (a < 0) return "\"collideOnlyWith\" names an unknown layer '" + name + "'";
      if (!list.is_array()) return "\"collideOnlyWith\": '" + name + "' needs a list of layer names";
      // Clears the layer's own bit too, so a layer collides with itself only if its list names it.
      for (int other = 0; other < kCount; ++other) t.SetCollide(a, other, false);
      for (const auto& item : list) {
        if (!item.is_string()) return "\"collideOnlyWith\": '" + name + "' needs a list of layer names";
        const int b = t.IndexOf(item.get<std::string>());
        if (b < 0) return "\"collideOnlyWith\" names an unknown layer '" + item.get<std::string>() + "'";
        t.SetCollide(a, b, true);
      }
    }
  }
  // Runs after collideOnlyWith, so an ignored pair stays off even when a list above turned it on.
  if (auto ignore = j.find("ignoreCollisions"); ignore != j.end()) {
    if (!ignore->is_array()) return "\"ignoreCollisions\" must be a list of [layer, layer] pairs";
    for (const auto& pair : *ignore) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return "\"ignoreCollisions\" must be a list of [layer, layer] pairs";
      }
      const int a = t.IndexOf(pair[0].get<std::string>());
      const int b = t.IndexOf(pair[1].get<std::string>());
      if (a < 0) return "\"ignoreCollisions\" names an unknown layer '" + pair[0].get<std::string>() + "'";
      if (b < 0) return "\"ignoreCollisions\" names an unknown layer '" + pair[1].get<std::string>() + "'";
      t.SetCollide(a, b, false);
    }
  }
  // The only write to the caller's table; every error return above leaves it untouched.
  out = t;
  return {};
}

int LayerTable::IndexOf(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first free index.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

const std::string& LayerTable::NameOf(int layer) const {
  // Static because the result is a reference and must outlive the call.
  static const std::string none;
  return layer >= 0 && layer < kCount ? names[layer] : none;
}

bool LayerTable::Collide(int a, int b) const {
  // Checked before the shift, since shifting a 32-bit value by 32 or more is undefined.
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (matrix[a] & (1u << b)) != 0;
}

uint32_t LayerTable::CollisionMask(int layer) const { return layer >= 0 && layer < kCount ? matrix[layer] : 0; }

// Writes both rows to keep the matrix symmetric: SetCollide(2, 5, false) clears bit 5 of matrix[2]
// and bit 2 of matrix[5]. Out-of-range layers change nothing.
void LayerTable::SetCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
  if (collide) {
    matrix[a] |= 1u << b;
    matrix[b] |= 1u << a;
  } else {
    matrix[a] &= ~(1u << b);
    matrix[b] &= ~(1u << a);
  }
}

}  // namespace engine
