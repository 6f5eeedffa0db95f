// What the log transport sees of an analytics log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "norvo/analytics/NRecord.h"

namespace norvo {

class IDataLog {
 public:
  virtual ~IDataLog() = default;
  /// Unix milliseconds (UTC) at construction.
  virtual int64_t CreatedTime() const = 0;
  virtual std::string Event() const = 0;
  /// The record sent to the collector.
  virtual NRecord ToDictionary() const = 0;
  /// The record's JSON text, written in one pass: the same text as ToDictionary().ToJson().
  virtual std::string RecordJson() const = 0;

  /// The concrete kind's name ("NAdLog"), also the stored form's type discriminator.
  virtual std::string ClassName() const = 0;
  /// Every field under its own name with the "$type" discriminator, for the unsent-log store.
  virtual NRecord ToStored() const = 0;
  /// Overwrites every field present in `stored` (an object written by ToStored).
  virtual void ReadStored(const nlohmann::ordered_json& stored) = 0;
  virtual std::shared_ptr<IDataLog> Clone() const = 0;
};

}  // namespace norvo
