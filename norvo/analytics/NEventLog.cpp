// Game event logs.
#include "norvo/analytics/NEventLog.h"

namespace norvo {

// Keeps a game event's name, its parameters as JSON text and an optional level, and lists them in
// a field table.
NEventLog::NEventLog(std::string eventName, const nlohmann::ordered_json& param, std::optional<int32_t> currentLevel) {
  // Reads eventName before it is moved away.
  LogParams({Arg(eventName), param.is_null() ? NLogArg() : NLogArg(param.dump()), Arg(currentLevel)});
  this->eventName = std::move(eventName);
  // Both {} and [] leave paramsStr null; {"a":1} is stored as text.
  if (!param.is_null() && !param.empty()) paramsStr = JsonUtil::ToJson(param);
  this->currentLevel = currentLevel;
}

const std::vector<NLogField<NEventLog>>& NEventLog::Fields() {
  using L = NEventLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("eventName", &L::eventName, Key("eventName$")),
      Field<L>("paramsStr", &L::paramsStr),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
  };
  return table;
}

}  // namespace norvo
