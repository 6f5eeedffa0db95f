// Game event logs.
#include "norvo/analytics/NEventLog.h"

namespace norvo {

NEventLog::NEventLog(std::string eventName, const nlohmann::ordered_json& param, std::optional<int32_t> currentLevel) {
  // A parameter holding bad UTF-8 gets U+FFFD in its place rather than failing the log.
  const NLogArg text = param.is_null() ? NLogArg() : NLogArg(JsonWriter::Dump(param));
  LogParams({Arg(eventName), text, Arg(currentLevel)});
  this->eventName = std::move(eventName);
  if (!param.is_null() && !param.empty()) paramsStr = text;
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
