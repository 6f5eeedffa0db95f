// Per-field options of an analytics record: left out, renamed, or left out when null.
#pragma once

#include <optional>
#include <string>

namespace norvo {

struct NKeyAttribute {
  bool Ignore = false;
  /// The record key; empty means the field's own name.
  std::optional<std::string> Name;
  /// A null value leaves the key out instead of writing JSON null.
  bool RemoveIfNull = false;
};

/// Markers kept for the warehouse's key kinds; no field carries them and the record builder does
/// not look at them.
struct NAllKeyAttribute {};
struct NDistKeyAttribute {};
struct NSortKeyAttribute {};

}  // namespace norvo
