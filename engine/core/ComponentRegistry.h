// Component types by name, with their settable fields, so scene files can build them.
//
//   registry.Register<Spinner>("Spinner").Field("speed", &Spinner::speed);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct FieldInfo {
  std::string name;
  /// Reads the JSON value into the component; returns "" or what was wrong ("expected a number").
  std::function<std::string(Component&, const nlohmann::json&, FieldContext&)> read;
  std::function<nlohmann::json(const Component&, FieldContext&)> write;
};

struct ComponentType {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  /// The ComponentCall bits of the calls the type overrides.
  uint8_t calls = ComponentCall::All;
  /// A check of the whole component once its node's tree is built (its siblings and children
  /// exist): "" or what is wrong, reported against `field` ("" for none).
  struct WholeCheck {
    std::string field;
    std::function<std::string(const Component&)> check;
  };
  /// Run in the order they were declared; the first that fails is reported.
  std::vector<WholeCheck> checks;
  /// A check of every component of the type that one file builds (ids that must differ): ""
  /// or what is wrong, with `culprit` set to the index of the component it is reported on.
  std::function<std::string(const std::vector<const Component*>&, size_t& culprit)> checkAcross;
  std::string checkAcrossField;
  const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder {
 public:
  using Type = T;
  explicit TypeBuilder(ComponentType& type) : type(type) {}
  /// A field that scene files may set; `member` may belong to a base of T.
  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the component or a base of it");
    FieldInfo info;
    info.name = std::move(name);
    info.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
      return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    info.write = [member](const Component& c, FieldContext& ctx) {
      return FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx);
    };
    type.fields.push_back(std::move(info));
    return *this;
  }
  /// A field with a range check: `check` returns "" or what is wrong with a value read from a file.
  template <class F, class C, class Validator>
  TypeBuilder& Field(std::string name, F C::*member, Validator check) {
    Field(std::move(name), member);
    FieldInfo& info = type.fields.back();
    info.read = [member, check, read = std::move(info.read)](Component& c, const nlohmann::json& j, FieldContext& ctx) {
      std::string error = read(c, j, ctx);
      if (error.empty()) error = check(static_cast<const T&>(c).*member);
      return error;
    };
    return *this;
  }
  /// A check that needs the built tree, reported against the field `field` ("" for none). A type
  /// may have several; they run in the order given.
  TypeBuilder& Check(std::string field, std::function<std::string(const T&)> fn) {
    type.checks.push_back({std::move(field), [fn = std::move(fn)](const Component& c) { return fn(static_cast<const T&>(c)); }});
    return *this;
  }
  /// A reference that must name something: a file that leaves it out (or sets it to null) is
  /// refused. A path that names no node is refused anyway, required or not.
  template <class H, class C>
  TypeBuilder& Required(std::string name, H C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the component or a base of it");
    return Check(name, [member](const T& c) {
      return (c.*member).Get() == nullptr ? std::string("is required: name a node") : std::string();
    });
  }
  /// A check across every component of the type that one file builds, template copies
  /// included; `fn` returns "" or what is wrong and sets the index of the one to report it on.
  TypeBuilder& CheckAcross(std::string field, std::function<std::string(const std::vector<const T*>&, size_t&)> fn) {
    type.checkAcrossField = std::move(field);
    type.checkAcross = [fn = std::move(fn)](const std::vector<const Component*>& all, size_t& culprit) {
      std::vector<const T*> typed;
      typed.reserve(all.size());
      for (const Component* c : all) typed.push_back(static_cast<const T*>(c));
      return fn(typed, culprit);
    };
    return *this;
  }

 private:
  ComponentType& type;
};

/// Range checks for Field: a number above 0, a number at or above 0, a list with entries, a list
/// of a set length.
inline auto AboveZero() {
  return [](auto v) { return v > 0 ? std::string() : std::string("must be above 0"); };
}
inline auto NotNegative() {
  return [](auto v) { return v >= 0 ? std::string() : std::string("must not be negative"); };
}
inline auto NotEmpty() {
  return [](const auto& v) { return v.empty() ? std::string("must not be empty") : std::string(); };
}
/// A list of exactly `n` entries.
inline auto Exactly(size_t n) {
  return [n](const auto& v) {
    return v.size() == n ? std::string()
                         : "must list exactly " + std::to_string(n) + " entries, not " + std::to_string(v.size());
  };
}

class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  template <class T>
  TypeBuilder<T> Register(std::string name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = std::type_index(typeid(T));
    type->calls = CallsOverriddenBy<T>();
    type->create = [] {
      auto component = std::make_unique<T>();
      component->overriddenCalls = CallsOverriddenBy<T>();
      component->overriddenCallsKnown = true;
      return std::unique_ptr<Component>(std::move(component));
    };
    ComponentType& ref = Insert(std::move(type));
    return TypeBuilder<T>(ref);
  }
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  ComponentType& Insert(std::unique_ptr<ComponentType> type);
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
  std::map<std::type_index, ComponentType*> byType;
};

}  // namespace engine
