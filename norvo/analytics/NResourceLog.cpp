// Resource flow logs.
#include "norvo/analytics/NResourceLog.h"

namespace norvo {

// Fills a resource flow log from its arguments and gives the table that names its fields. The
// direction is carried by flowType, while amount goes through CheckNumberNonNegative and the
// result is kept. Logging comes first because the strings are moved from afterwards.
NResourceLog::NResourceLog(FlowType flowType, std::string itemType, std::string currency, std::string itemId,
                           int64_t amount, std::optional<int32_t> currentLevel) {
  LogParams({Arg(flowType), Arg(itemType), Arg(currency), Arg(itemId), Arg(amount), Arg(currentLevel)});
  this->flowType = flowType;
  this->itemType = std::move(itemType);
  this->currency = std::move(currency);
  this->itemId = std::move(itemId);
  this->amount = CheckNumberNonNegative(amount, "amount");
  this->currentLevel = currentLevel;
}

const std::vector<NLogField<NResourceLog>>& NResourceLog::Fields() {
  using L = NResourceLog;
  // flowType is written by name; reading a stored log accepts the name or an integer.
  static const std::vector<NLogField<L>> table = {
      Field<L>("flowType", &L::flowType, Key("flowType$")),
      Field<L>("itemType", &L::itemType, Key("itemType$")),
      Field<L>("currency", &L::currency, Key("currency$")),
      Field<L>("itemId", &L::itemId),
      Field<L>("amount", &L::amount),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
  };
  return table;
}

}  // namespace norvo
