// Play time between resumes: the lifetime total and one session log per game stop.
#pragma once

#include <cstdint>
#include <string>

namespace norvo {

class PlayTimeCheckService {
 public:
  /// The session log's game mode.
  static constexpr const char* TotalTimeKey = "USER_TOTAL_TIME";
  /// Where the session log keeps the lifetime total (whole seconds).
  static constexpr const char* kTotalStoreKey = "Session_Total_USER_TOTAL_TIME";

  /// One random UUID per process.
  static std::string SessionUid();
  /// Unix seconds at Init.
  static int64_t SessionStartTime();
  /// Whole seconds since the start or the last continue.
  static int64_t CurrentSessionTime();
  /// The stored lifetime total plus the current stretch. Any thread.
  static int64_t SessionsSum();

  /// Start-up hook: starts the first stretch and subscribes to game stop and continue. Main thread.
  static void Init();
  /// Game stop: one session log of the stretch, posted at once on its own thread.
  static void SaveTotalTime();
  /// Unsubscribes and forgets the stretch (SDK shutdown).
  static void Reset();
};

}  // namespace norvo
