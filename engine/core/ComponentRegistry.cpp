// The registry of component types by name and by C++ type.
#include "engine/core/ComponentRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/SceneFile.h"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

// byName owns the entry and byType only points at it. Registering a type again under its name
// replaces and frees the old entry, so pointers to that one become invalid. Under a second name
// both names stay, but lookup by type finds the later one.
ComponentType& ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
  VEXA_ASSERT(Find(type->name) == nullptr || Find(type->name)->type == type->type,
              "two component types registered under one name: " + type->name);
  ComponentType* raw = type.get();
  byType[raw->type] = raw;
  byName[raw->name] = std::move(type);
  return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : byName) out.push_back(name);
  return out;
}

namespace detail {

// Checks every element before writing any, so a refused list leaves `out` untouched. The negated
// comparison also turns away NaN, which a plain `>` test would let through.
std::string ReadFloats(const nlohmann::json& j, float* out, int n) {
  const std::string expected = "expected a list of " + std::to_string(n) + " numbers";
  if (!j.is_array() || static_cast<int>(j.size()) != n) return expected;
  for (int i = 0; i < n; ++i) {
    // Beyond float range it would read as infinity and be written back (and cloned) as null.
    if (!j[i].is_number() || !(std::fabs(j[i].get<double>()) <= std::numeric_limits<float>::max())) return expected;
  }
  for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
  return {};
}

// Takes #RRGGBB or #RRGGBBAA, with alpha 1 when left out; `out` is set only on success. "#FF8000"
// goes round the loop three times and gives about (1, 0.502, 0, 1).
bool ParseHexColor(const std::string& text, Vec4& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned value = 0;
    const char* begin = text.data() + 1 + i * 2;
    auto [ptr, ec] = std::from_chars(begin, begin + 2, value, 16);
    // A pair such as "1G" parses its first digit without an error, so the end pointer must be
    // checked as well.
    if (ec != std::errc() || ptr != begin + 2) return false;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = Vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// The high 32 bits are the first argument and the low 32 the second: 0x0000000200000005 looks up
// (2, 5).
Object* LookupByKey(uint64_t key) {
  return LookupObject(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu));
}

nlohmann::json WriteNodeRef(const Node* node, FieldContext& ctx) {
  if (node == nullptr) return nullptr;
  // A template's stand-in is written as the scene path it stands for, so each copy looks it up.
  if (IsScenePathStandIn(*node)) return node->Name();
  bool inside = false;
  std::string path = ctx.pathOf ? ctx.pathOf(*node, inside) : std::string();
  if (inside) return path;
  // A node that pathOf does not report as inside is written by its handle's key, which ReadNodeRef
  // looks up directly instead of by path.
  Handle<Node> h(const_cast<Node*>(node));
  return nlohmann::json{{"object", h.Key()}};
}

Component* StandInComponent(Node& node, std::type_index type) {
  if (!IsScenePathStandIn(node)) return nullptr;
  const ComponentType* registered = ComponentRegistry::Global().Find(type);
  if (registered == nullptr) return nullptr;
  // The stand-in never becomes active, so the component only marks the path for the copies.
  return node.AttachComponent(registered->create());
}

// Null and object keys are assigned at once. A path only queues a fixup, so "" here does not yet
// mean the node was found; a missing one is reported when the fixup runs. The fixups hold `ctx` by
// reference, so it must outlive them.
std::string ReadNodeRef(const nlohmann::json& j, FieldContext& ctx, std::function<std::string(Node*)> assign) {
  if (j.is_null()) return assign(nullptr);
  if (j.is_object() && j.contains("object") && j["object"].is_number_unsigned()) {
    auto* n = dynamic_cast<Node*>(LookupByKey(j["object"].get<uint64_t>()));
    return assign(n);
  }
  if (!j.is_string()) return "expected a node path";
  std::string path = j.get<std::string>();
  if (!path.empty() && path.front() == '/') {
    ctx.fixups.push_back([&ctx, path, assign]() -> std::string {
      Node* n = ctx.resolveInScene ? ctx.resolveInScene(path.substr(1)) : nullptr;
      if (n == nullptr) return "no node at path '" + path + "' in the scene";
      return assign(n);
    });
    return {};
  }
  // The scope is copied now, so a later change to ctx.scope does not affect this path. An empty
  // path means the scope itself; ctx.resolve is tried only when the scope gives no node.
  Node* scope = ctx.scope;
  ctx.fixups.push_back([&ctx, path, assign, scope]() -> std::string {
    Node* n = scope == nullptr ? nullptr : path.empty() ? scope : scope->Find(path);
    if (n == nullptr && ctx.resolve) n = ctx.resolve(path);
    if (n == nullptr) return "no node at path '" + path + "'";
    return assign(n);
  });
  return {};
}

}  // namespace detail
}  // namespace engine
