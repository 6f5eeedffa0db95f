// The framework's static toolbox: scaled frame times, development logging, clock text.
#pragma once

#include <string>
#include <string_view>

namespace Lumo {

class Ez {
 public:
  /// Engine frame time (scaled; 0 at time scale 0) times the framework's TIME_SCALE.
  static float TimeMod();
  /// Engine fixed-step time times TIME_SCALE.
  static float FixedTimeMod();
  /// Logs only while CoreGame::DEV is set.
  static void Log(std::string_view message);
  static void LogError(std::string_view message);

  /// Clock text of `value` seconds (negative counts as 0): "MM:SS", "HH:MM:SS" with `h`,
  /// "dD HH:MM:SS" with `d` (which wins). Totals of two digits or more are written in full.
  static std::string ConvertTime(long long value, bool h = false, bool d = false);
  static std::string ConvertTime(int value, bool h = false, bool d = false) {
    return ConvertTime(static_cast<long long>(value), h, d);
  }
  static std::string ConvertTime(float value, bool h = false, bool d = false) {
    return ConvertTime(static_cast<long long>(value), h, d);
  }
  static std::string ConvertTime(double value, bool h = false, bool d = false) {
    return ConvertTime(static_cast<long long>(value), h, d);
  }
};

}  // namespace Lumo
