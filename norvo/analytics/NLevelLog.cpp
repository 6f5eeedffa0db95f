// Level logs and the per-level pass mark and counts they keep.
#include "norvo/analytics/NLevelLog.h"

namespace norvo {

// Builds a level log and, when it is sent, settles it against what the data pool remembers of that
// level. Construction only fills in the caller's values; Send first tells a replay from a first
// try, then reads the highest passed level, updates the counts and queues the log last. The pass
// mark and both counts are keyed by LevelId, so each difficulty of a level has its own.
NLevelLog::NLevelLog(int32_t currentLevel, std::string difficulty, LevelStatus status, std::chrono::milliseconds duration,
                     std::optional<int32_t> wave) {
  LogParams({Arg(currentLevel), Arg(difficulty), Arg(status), Arg(duration), Arg(wave)});
  this->currentLevel = CheckNumberNonNegative(currentLevel, "currentLevel");
  this->difficulty = std::move(difficulty);
  this->status = status;
  // Part seconds are cut off: 1999 ms becomes 1.
  this->duration = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
  this->wave = wave;
}

std::string NLevelLog::LevelId() const { return std::to_string(currentLevel) + "_Difficulty_" + difficulty; }

void NLevelLog::Send() {
  auto& pool = NDataPool::Instance();
  const std::string id = LevelId();
  // The stored value is the time of the first pass in seconds; later attempts hand it back
  // unchanged.
  pool.Compute<int64_t>("HasPassedLevel_" + id, [this](bool passedBefore, int64_t firstPass) -> std::optional<int64_t> {
    if (passedBefore) {
      if (status == LevelStatus::Fail) status = LevelStatus::ReplayFail;
      if (status == LevelStatus::Pass) status = LevelStatus::ReplayPass;
      return firstPass;
    }
    // Until a first pass no mark is made, so a second failure in a row stays Fail and does not
    // become ReplayFail.
    if (status != LevelStatus::Pass) return std::nullopt;
    NPlayerInfoRepo::SetMaxPassedLevel(currentLevel);
    return NTime::CurrentTimeSec();
  });
  level = NPlayerInfoRepo::MaxPassedLevel();

  const bool failed = status == LevelStatus::Fail || status == LevelStatus::ReplayFail;
  failCount = *pool.Compute<int32_t>("Fail_Count_Level_" + id, [failed](bool, int32_t n) -> std::optional<int32_t> {
    return failed ? n + 1 : n;
  });
  const bool started = status == LevelStatus::Start;
  // Start, Fail, Start, Pass on a new level gives a play count of 2 and a fail count of 1.
  playCount = *pool.Compute<int32_t>("Play_Count_Level_" + id, [started](bool, int32_t n) -> std::optional<int32_t> {
    return started ? n + 1 : n;
  });
  PlainLog::Send();
}

const std::vector<NLogField<NLevelLog>>& NLevelLog::Fields() {
  using L = NLevelLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("currentLevel", &L::currentLevel, Key("currentLevel$")),
      Field<L>("difficulty", &L::difficulty, Key("difficulty$")),
      Field<L>("status", &L::status, Key("status$")),
      Field<L>("duration", &L::duration),
      Field<L>("failCount", &L::failCount),
      Field<L>("playCount", &L::playCount),
      Field<L>("wave", &L::wave, Omit()),
  };
  return table;
}

}  // namespace norvo
