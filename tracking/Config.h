// Values the game takes from its remote configuration, and the "rate" mark the rating prompt
// leaves in the preference store.
#pragma once

#include <atomic>

namespace Lumo {

/// Main thread only.
class Config {
 public:
  /// Coming back to the game may show an app-open ad; off after the player went to rate us.
  static inline bool showInterOnPause = true;
  /// Any thread. The ads' start-up has made its first loads; the splash waits for it.
  static inline std::atomic<bool> FIRST_LOAD_ADS_DONE{false};
  /// Preference-store key of the rating mark.
  static constexpr const char* kRateKey = "rate";

  /// Stores "rate" = 1 and writes the preference store to disk.
  static void SetRate();
  /// The player is off to the store or the review sheet: no app-open ad on the way back.
  static void ActiveShowPopupRate();
};

}  // namespace Lumo
