// Rebuilding stored logs by their "$type" discriminator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "norvo/analytics/IDataLog.h"

namespace norvo {

class NLogKinds {
 public:
  /// The class names of every predefined log kind.
  static std::vector<std::string> Names();
  /// A log of `className` built with its parameterless constructor; nullptr for an unknown name.
  static std::shared_ptr<IDataLog> Create(const std::string& className);
  /// A stored log (an object written by ToStored) rebuilt: a new log of its kind whose fields
  /// are then overwritten with the stored ones. Throws std::invalid_argument for an unknown or
  /// missing "$type" and nlohmann::json::exception for a field of the wrong type.
  static std::shared_ptr<IDataLog> FromStored(const nlohmann::ordered_json& stored);
};

}  // namespace norvo
