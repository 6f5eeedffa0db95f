// Player property logs.
#include "norvo/analytics/NPropertyLog.h"

namespace norvo {

// Fills a player property log from its arguments and lists how its fields are named in the record.
// The arguments are logged first, before the strings are moved out of them.
NPropertyLog::NPropertyLog(std::string pName, std::string pValue, int32_t priority, std::optional<int32_t> currentLevel) {
  LogParams({Arg(pName), Arg(pValue), Arg(priority), Arg(currentLevel)});
  this->pName = std::move(pName);
  this->pValue = std::move(pValue);
  this->priority = CheckNumberNonNegative(priority, "priority");
  this->currentLevel = currentLevel;
}

const std::vector<NLogField<NPropertyLog>>& NPropertyLog::Fields() {
  using L = NPropertyLog;
  // Omit leaves an unset currentLevel out of the sent record, while the stored form writes it as
  // null.
  static const std::vector<NLogField<L>> table = {
      Field<L>("pName", &L::pName, Key("pName$")),
      Field<L>("pValue", &L::pValue, Key("pValue$")),
      Field<L>("priority", &L::priority),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
  };
  return table;
}

}  // namespace norvo
