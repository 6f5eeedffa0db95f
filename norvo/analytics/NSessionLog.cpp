// Session logs and the per-mode play-time totals.
#include "norvo/analytics/NSessionLog.h"

namespace norvo {

// Builds the record of one session and, as a side effect, adds its whole seconds to the mode's
// total in the data pool. The updated total goes into the record, and the field table pairs the
// members with their output names.
NSessionLog::NSessionLog(std::string gameMode, std::chrono::milliseconds sessionTime, std::optional<int32_t> currentLevel) {
  LogParams({Arg(gameMode), Arg(sessionTime), Arg(currentLevel)});
  this->sessionTime = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(sessionTime).count());
  this->currentLevel = currentLevel;
  const int64_t seconds = this->sessionTime;
  modeTotalTime = *NDataPool::Instance().Compute<int64_t>("Session_Total_" + gameMode, [seconds](bool, int64_t total) -> std::optional<int64_t> {
    return total + seconds;
  });
  // Moved last, because the log call and the pool key above still read the parameter.
  this->gameMode = std::move(gameMode);
}

const std::vector<NLogField<NSessionLog>>& NSessionLog::Fields() {
  using L = NSessionLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("gameMode", &L::gameMode, Key("gameMode$")),
      Field<L>("sessionTime", &L::sessionTime),
      Field<L>("modeTotalTime", &L::modeTotalTime),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
  };
  return table;
}

}  // namespace norvo
