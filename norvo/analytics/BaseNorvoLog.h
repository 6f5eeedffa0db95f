// The common fields every SDK log carries (player, session and device facts taken at
// construction), the record builder, argument checks and the per-event sequence number.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norvo/util/Decimal.h"
#include "norvo/analytics/NLogField.h"
#include "norvo/analytics/PlainLog.h"

namespace norvo {

/// One constructor argument as the debug line shows it; nullopt is written "null".
using NLogArg = std::optional<std::string>;

class BaseNorvoLog : public PlainLog {
 public:
  std::string appVersion;
  std::optional<std::string> abTestingValue;
  std::optional<std::string> abTestingVariable;
  int32_t retentionDay = 0;
  int32_t level = 0;
  int32_t sessionId = 0;
  std::string sessionUid;
  int32_t inAppCount = 0;
  int32_t adCount = 0;
  int32_t interAdCount = 0;
  int32_t rewardAdCount = 0;
  std::string uuid;
  Decimal inAppLtv;
  Decimal maxInApp;
  std::string ltvIsoCurrencyCode;
  std::optional<double> adLtv;
  int64_t sessionsSum = 0;
  int32_t activeDays = 0;
  int32_t apiId = 0;

  NRecord ToDictionary() const override;
  std::string RecordJson() const override;
  NRecord ToStored() const override;
  void ReadStored(const nlohmann::ordered_json& stored) override;

  /// The common fields' table, in declaration order (clientCreateDate included, ignored).
  static const std::vector<NLogField<BaseNorvoLog>>& CommonFields();

  /// Writes the constructor's debug line: "NAdLog : [ Reward | Button_Jetpack | 12 ]".
  void LogParams(const std::vector<NLogArg>& arguments) const;
  /// The debug line LogParams writes, for `className`.
  static std::string ParamsLine(std::string_view className, const std::vector<NLogArg>& arguments);

  /// A negative value is reported and replaced by 0.
  int32_t CheckNumberNonNegative(int32_t value, std::string_view fieldName) const;
  int64_t CheckNumberNonNegative(int64_t value, std::string_view fieldName) const;
  float CheckNumberNonNegative(float value, std::string_view fieldName) const;
  double CheckNumberNonNegative(double value, std::string_view fieldName) const;
  Decimal CheckNumberNonNegative(const Decimal& value, std::string_view fieldName) const;

  /// Atomically advances the stored sequence number of `event` (0 for its first log ever).
  static int32_t GetApiId(const std::string& event);

 protected:
  /// Snapshots the common fields; `event` is the concrete kind's event name.
  explicit BaseNorvoLog(const std::string& event);

  /// The concrete kind's own fields, written before the common ones.
  virtual void WriteOwnFields(NRecordSink& out) const = 0;
  virtual void ReadOwnFields(const nlohmann::ordered_json& stored) = 0;

  // Debug-line forms of constructor arguments.
  static NLogArg Arg(const std::string& v) { return v; }
  static NLogArg Arg(const char* v) { return v ? NLogArg(v) : std::nullopt; }
  static NLogArg Arg(const std::optional<std::string>& v) { return v; }
  static NLogArg Arg(int32_t v) { return std::to_string(v); }
  static NLogArg Arg(int64_t v) { return std::to_string(v); }
  static NLogArg Arg(double v);
  static NLogArg Arg(const Decimal& v) { return v.ToString(); }
  static NLogArg Arg(AdType v) { return std::string(AdTypeName(v)); }
  static NLogArg Arg(LevelStatus v) { return std::string(LevelStatusName(v)); }
  static NLogArg Arg(FlowType v) { return std::string(FlowTypeName(v)); }
  static NLogArg Arg(std::chrono::milliseconds v);
  template <class T>
  static NLogArg Arg(const std::optional<T>& v) {
    return v ? Arg(*v) : std::nullopt;
  }

 private:
  /// The record's members in their order: own fields, common fields, then the device and
  /// player facts that no field holds.
  void WriteRecord(NRecordSink& out) const;

  template <class T>
  T CheckNonNegative(T value, T zero, std::string_view fieldName, const std::string& text) const;
};

}  // namespace norvo
