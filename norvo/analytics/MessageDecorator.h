// Key marks and chainable map operations for analytics records.
#pragma once

#include <string>

#include "norvo/analytics/NRecord.h"

namespace norvo {

class MessageDecorator {
 public:
  /// The warehouse distribution key: name + "$$".
  static std::string AsDistKey(const std::string& name) { return name + "$$"; }
  /// A warehouse sort key: name + "$".
  static std::string AsSortKey(const std::string& name) { return name + "$"; }

  /// Adds the entry; a key already present throws std::invalid_argument.
  static NRecord& Put(NRecord& map, const std::string& key, NValue value) {
    map.Add(key, std::move(value));
    return map;
  }
  static NRecord& PutIfNotNull(NRecord& map, const std::string& key, NValue value) {
    if (!IsNull(value)) map.Set(key, std::move(value));
    return map;
  }
  /// Sets the entry when the key is absent, a null value included.
  static NRecord& PutIfAbsent(NRecord& map, const std::string& key, NValue value) {
    if (!map.Contains(key)) map.Add(key, std::move(value));
    return map;
  }
  static NRecord& PutIfAbsentAndNotNull(NRecord& map, const std::string& key, NValue value) {
    if (!map.Contains(key) && !IsNull(value)) map.Add(key, std::move(value));
    return map;
  }
};

}  // namespace norvo
