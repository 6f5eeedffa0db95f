// How each kind of component field is read from and written to scene JSON.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace engine {

/// The build in progress: resolves node paths once the whole tree exists.
struct FieldContext {
  /// Looks a path up in the tree being built ("" is the build's root node, if any).
  std::function<Node*(const std::string& path)> resolve;
  /// Looks up a scene path ("Hud/target" for "/Hud/target") among the roots of the scene being
  /// built into; in a template, gives the stand-in that its copies resolve in their scene.
  std::function<Node*(const std::string& path)> resolveInScene;
  /// Path of a node relative to the tree being written, or "" with `inside` false.
  std::function<std::string(const Node& node, bool& inside)> pathOf;
  /// Runs after the whole tree is built; each returns "" or an error.
  std::vector<std::function<std::string()>> fixups;
  /// While a template's copy is built into a scene: the copy's root, which the template's own
  /// paths start from ("" is the root itself); paths not found under it are looked up as usual.
  Node* scope = nullptr;
};

/// A reference to a template by its content key ("Bullet" is content/templates/Bullet.json).
struct TemplateRef {
  std::string key;
  bool Empty() const { return key.empty(); }
};

template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string Read(const nlohmann::json& j, bool& out, FieldContext&) {
    if (!j.is_boolean()) return "expected true or false";
    out = j.get<bool>();
    return {};
  }
  static nlohmann::json Write(bool v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
    // A number beyond T is refused: cut down it would be some other value, or undefined.
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      if (j.get<uint64_t>() > static_cast<uint64_t>(Limits::max())) return "expected a whole number within range";
      out = static_cast<T>(j.get<uint64_t>());
      return {};
    }
    if (j.is_number_integer()) {
      const int64_t v = j.get<int64_t>();
      if ((Limits::is_signed && v < static_cast<int64_t>(Limits::min())) ||
          (!Limits::is_signed && v < 0) ||
          (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(Limits::max()))) {
        return "expected a whole number within range";
      }
      out = static_cast<T>(v);
      return {};
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // max() + 1 is a power of two, so the comparison is exact also for 64-bit types.
      if (d == std::floor(d) && d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0) {
        out = static_cast<T>(d);
        return {};
      }
    }
    return "expected a whole number";
  }
  static nlohmann::json Write(T v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
    if (!j.is_number()) return "expected a number";
    if (!(std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max()))) {
      return "expected a number within range";
    }
    out = j.get<T>();
    return {};
  }
  static nlohmann::json Write(T v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Read(const nlohmann::json& j, T& out, FieldContext& ctx) {
    // Read as the underlying type, so a number beyond it is refused rather than cut down.
    if (!j.is_number_integer()) return "expected a whole number";
    std::underlying_type_t<T> value{};
    std::string err = FieldCodec<std::underlying_type_t<T>>::Read(j, value, ctx);
    if (!err.empty()) return err;
    out = static_cast<T>(value);
    return {};
  }
  static nlohmann::json Write(T v, FieldContext&) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(const nlohmann::json& j, std::string& out, FieldContext&) {
    if (!j.is_string()) return "expected a string";
    out = j.get<std::string>();
    return {};
  }
  static nlohmann::json Write(const std::string& v, FieldContext&) { return v; }
};

namespace detail {
std::string ReadFloats(const nlohmann::json& j, float* out, int n);
/// "#RRGGBB" or "#RRGGBBAA" into 0..1 channels.
bool ParseHexColor(const std::string& text, Vec4& out);
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static std::string Read(const nlohmann::json& j, Vec2& out, FieldContext&) { return detail::ReadFloats(j, &out.x, 2); }
  static nlohmann::json Write(const Vec2& v, FieldContext&) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
  static std::string Read(const nlohmann::json& j, Vec3& out, FieldContext&) { return detail::ReadFloats(j, &out.x, 3); }
  static nlohmann::json Write(const Vec3& v, FieldContext&) { return {v.x, v.y, v.z}; }
};
/// Vec4 doubles as a colour: an array of four numbers or "#RRGGBB[AA]".
template <>
struct FieldCodec<Vec4> {
  static std::string Read(const nlohmann::json& j, Vec4& out, FieldContext&) {
    if (j.is_string()) {
      return detail::ParseHexColor(j.get<std::string>(), out) ? std::string() : "expected a colour like \"#RRGGBB\"";
    }
    return detail::ReadFloats(j, &out.x, 4);
  }
  static nlohmann::json Write(const Vec4& v, FieldContext&) { return {v.x, v.y, v.z, v.w}; }
};
/// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static std::string Read(const nlohmann::json& j, Quat& out, FieldContext&) {
    Vec3 e{0};
    std::string err = detail::ReadFloats(j, &e.x, 3);
    if (err.empty()) out = QuatFromEuler(e);
    return err;
  }
  static nlohmann::json Write(const Quat& q, FieldContext&) {
    Vec3 e = EulerFromQuat(q);
    return {e.x, e.y, e.z};
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
    if (!j.is_array()) return "expected a list";
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<T>::Read(j[i], values[i], ctx);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    out = std::move(values);
    return {};
  }
  static nlohmann::json Write(const std::vector<T>& v, FieldContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& item : v) a.push_back(FieldCodec<T>::Write(item, ctx));
    return a;
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static std::string Read(const nlohmann::json& j, TemplateRef& out, FieldContext&) {
    if (!j.is_string()) return "expected a template name";
    out.key = j.get<std::string>();
    return {};
  }
  static nlohmann::json Write(const TemplateRef& v, FieldContext&) { return v.key; }
};

namespace detail {
/// Handles are written as a path inside the tree, or as {"object": key} for things outside it.
nlohmann::json WriteNodeRef(const Node* node, FieldContext& ctx);
std::string ReadNodeRef(const nlohmann::json& j, FieldContext& ctx, std::function<std::string(Node*)> assign);
Object* LookupByKey(uint64_t key);
/// On a template's stand-in for a scene node: its component of the registered type `type`, made
/// on first use, so a template can name a component of its scene ("/Hud" as an alpha group) and
/// its copies find the real one. Null for any other node or a type the registry does not know.
Component* StandInComponent(Node& node, std::type_index type);
}  // namespace detail

/// A node handle is a path of names from the root of the file ("Canvas/Panel/btnPlay").
template <>
struct FieldCodec<Handle<Node>> {
  static std::string Read(const nlohmann::json& j, Handle<Node>& out, FieldContext& ctx) {
    Handle<Node>* target = &out;
    return detail::ReadNodeRef(j, ctx, [target](Node* n) {
      *target = n;
      return std::string();
    });
  }
  static nlohmann::json Write(const Handle<Node>& v, FieldContext& ctx) { return detail::WriteNodeRef(v.Get(), ctx); }
};

/// A component handle names the node by path; the component is the first of type T on it.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<!std::is_same_v<T, Node>>> {
  static std::string Read(const nlohmann::json& j, Handle<T>& out, FieldContext& ctx) {
    Handle<T>* target = &out;
    return detail::ReadNodeRef(j, ctx, [target](Node* n) {
      if (n == nullptr) {
        *target = nullptr;
        return std::string();
      }
      T* c = n->GetComponent<T>();
      if (c == nullptr) c = dynamic_cast<T*>(detail::StandInComponent(*n, std::type_index(typeid(T))));
      if (c == nullptr) return "node '" + n->Name() + "' has no component of the field's type";
      *target = c;
      return std::string();
    });
  }
  static nlohmann::json Write(const Handle<T>& v, FieldContext& ctx) {
    T* c = v.Get();
    return detail::WriteNodeRef(c == nullptr ? nullptr : &c->GetNode(), ctx);
  }
};

}  // namespace engine
