// One row of a log kind's field table: the field's own name, its record-key options (the key
// escaped once, ahead of time), and how its value is read and written. The same table gives the
// collector's record, as a map or as JSON text, and the stored form.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "norvo/util/Decimal.h"
#include "norvo/analytics/FlowType.h"
#include "norvo/analytics/LevelStatus.h"
#include "norvo/analytics/NKeyAttribute.h"
#include "norvo/analytics/NRecord.h"
#include "norvo/analytics/detail/Core.h"

namespace norvo {

namespace detail {

inline NValue ToValue(const std::string& v) { return v; }
inline NValue ToValue(const std::optional<std::string>& v) { return v ? NValue(*v) : NValue(); }
inline NValue ToValue(bool v) { return v; }
inline NValue ToValue(int32_t v) { return int64_t{v}; }
inline NValue ToValue(int64_t v) { return v; }
inline NValue ToValue(float v) { return v; }
inline NValue ToValue(double v) { return v; }
inline NValue ToValue(const Decimal& v) { return v; }
inline NValue ToValue(AdType v) { return std::string(AdTypeName(v)); }
inline NValue ToValue(LevelStatus v) { return std::string(LevelStatusName(v)); }
inline NValue ToValue(FlowType v) { return std::string(FlowTypeName(v)); }
template <class T>
NValue ToValue(const std::optional<T>& v) {
  return v ? ToValue(*v) : NValue();
}

template <class E, class F>
E EnumFromJson(const nlohmann::ordered_json& j, F fromName) {
  if (j.is_number_integer()) return static_cast<E>(j.get<int32_t>());
  auto v = fromName(j.get<std::string>());
  if (!v) throw std::invalid_argument("unknown enumeration name " + j.get<std::string>());
  return *v;
}

inline void FromJson(const nlohmann::ordered_json& j, std::string& v) { v = j.get<std::string>(); }
inline void FromJson(const nlohmann::ordered_json& j, bool& v) { v = j.get<bool>(); }
// A whole number that fits; a fraction or a number beyond the type's range is refused rather
// than cut down to some other value.
template <class I>
I WholeNumber(const nlohmann::ordered_json& j) {
  const bool fits =
      (j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<I>::max())) ||
      (j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() >= std::numeric_limits<I>::min() &&
       j.get<int64_t>() <= std::numeric_limits<I>::max());
  if (!fits) throw std::invalid_argument(std::string("expected a whole number within range, not a ") + j.type_name());
  return j.get<I>();
}
inline void FromJson(const nlohmann::ordered_json& j, int32_t& v) { v = WholeNumber<int32_t>(j); }
inline void FromJson(const nlohmann::ordered_json& j, int64_t& v) { v = WholeNumber<int64_t>(j); }
inline void FromJson(const nlohmann::ordered_json& j, float& v) { v = j.get<float>(); }
inline void FromJson(const nlohmann::ordered_json& j, double& v) { v = j.get<double>(); }
inline void FromJson(const nlohmann::ordered_json& j, Decimal& v) {
  // Stored as text so that every digit survives; a plain number is accepted too.
  std::optional<Decimal> d = j.is_string() ? Decimal::Parse(j.get<std::string>()) : Decimal::FromDouble(j.get<double>());
  if (!d) throw std::invalid_argument("not a decimal: " + j.dump());
  v = *d;
}
inline void FromJson(const nlohmann::ordered_json& j, AdType& v) {
  v = EnumFromJson<AdType>(j, [](const std::string& n) -> std::optional<AdType> {
    for (int32_t i = 0; i <= 4; ++i) {
      if (AdTypeName(static_cast<AdType>(i)) == n) return static_cast<AdType>(i);
    }
    return std::nullopt;
  });
}
inline void FromJson(const nlohmann::ordered_json& j, LevelStatus& v) {
  v = EnumFromJson<LevelStatus>(j, [](const std::string& n) { return LevelStatusFromName(n); });
}
inline void FromJson(const nlohmann::ordered_json& j, FlowType& v) {
  v = EnumFromJson<FlowType>(j, [](const std::string& n) { return FlowTypeFromName(n); });
}
template <class T>
void FromJson(const nlohmann::ordered_json& j, std::optional<T>& v) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  T inner{};
  FromJson(j, inner);
  v = std::move(inner);
}

}  // namespace detail

/// Where a log's fields go, in one walk over its field table: into the record as a map
/// (ToDictionary), straight into the record's JSON text (what the collector gets), or into the
/// stored form (every field by its own name, decimals as text).
class NRecordSink {
 public:
  enum class Form { Record, Stored };
  NRecordSink(NRecord& map, Form form) : map(&map), stored(form == Form::Stored) {}
  explicit NRecordSink(JsonWriter& json) : json(&json) {}

  bool Stored() const { return stored; }

  /// One field of a table row: left out when ignored or when null with RemoveIfNull (record
  /// forms); every field under its own name (stored form).
  template <class T>
  void Field(const std::string& name, const NKeyAttribute& key, const JsonKey& recordKey, const T& value) {
    if (stored) {
      map->Set(name, StoredValue(value));
      return;
    }
    if (key.Ignore) return;
    if (key.RemoveIfNull && IsNullValue(value)) return;
    if (json) {
      json->Key(recordKey);
      Write(value);
    } else {
      map->Set(std::string(recordKey.Name()), detail::ToValue(value));
    }
  }

  /// A fact added after the fields when its key is not there yet. No log kind has a field with
  /// one of these keys (the record tests hold every kind to it), so the JSON form writes it as
  /// it comes; `notNull` also leaves out a null value.
  template <class T>
  void PutIfAbsent(const JsonKey& key, const T& value, bool notNull = false) {
    if (notNull && IsNullValue(value)) return;
    if (json) {
      json->Key(key);
      Write(value);
    } else if (!map->Contains(key.Name())) {
      map->Add(std::string(key.Name()), detail::ToValue(value));
    }
  }

 private:
  template <class T>
  static bool IsNullValue(const T&) {
    return false;
  }
  template <class T>
  static bool IsNullValue(const std::optional<T>& v) {
    return !v.has_value();
  }
  template <class T>
  static NValue StoredValue(const T& v) {
    return detail::ToValue(v);
  }
  static NValue StoredValue(const Decimal& v) { return v.ToString(); }

  void Write(const std::string& v) { json->String(v); }
  void Write(bool v) { json->Bool(v); }
  void Write(int32_t v) { json->Int(v); }
  void Write(int64_t v) { json->Int(v); }
  void Write(float v) { json->Float(v); }
  void Write(double v) { json->Double(v); }
  void Write(const Decimal& v) { json->Number(v); }
  void Write(AdType v) { json->String(AdTypeName(v)); }
  void Write(LevelStatus v) { json->String(LevelStatusName(v)); }
  void Write(FlowType v) { json->String(FlowTypeName(v)); }
  template <class T>
  void Write(const std::optional<T>& v) {
    if (v) Write(*v);
    else json->Null();
  }

  NRecord* map = nullptr;
  JsonWriter* json = nullptr;
  bool stored = false;
};

template <class L>
struct NLogField {
  std::string name;
  NKeyAttribute key;
  JsonKey recordKey;
  std::function<void(const NLogField&, const L&, NRecordSink&)> put;
  std::function<void(L&, const nlohmann::ordered_json&)> set;

  std::string RecordKey() const { return std::string(recordKey.Name()); }
};

/// A table row for `member` of L (or of one of its bases).
template <class L, class B, class T>
NLogField<L> Field(std::string name, T B::*member, NKeyAttribute key = {}) {
  static_assert(std::is_base_of_v<B, L>);
  JsonKey recordKey(key.Name.value_or(name));
  return {std::move(name), std::move(key), std::move(recordKey),
          [member](const NLogField<L>& f, const L& log, NRecordSink& sink) { sink.Field(f.name, f.key, f.recordKey, log.*member); },
          [member](L& log, const nlohmann::ordered_json& j) { detail::FromJson(j, log.*member); }};
}

/// The record key written literally, e.g. Key("type$").
inline NKeyAttribute Key(std::string name, bool removeIfNull = false) { return {false, std::move(name), removeIfNull}; }
inline NKeyAttribute Omit() { return {false, std::nullopt, true}; }
inline NKeyAttribute Ignored() { return {true, std::nullopt, false}; }

/// Puts the fields of `table` into the sink, in table order.
template <class L>
void WriteFields(const L& log, const std::vector<NLogField<L>>& table, NRecordSink& sink) {
  for (const auto& field : table) field.put(field, log, sink);
}

template <class L>
void ReadFields(L& log, const std::vector<NLogField<L>>& table, const nlohmann::ordered_json& stored) {
  for (const auto& field : table) {
    auto it = stored.find(field.name);
    if (it != stored.end()) field.set(log, *it);
  }
}

}  // namespace norvo
