// The framework's static toolbox: scaled frame times, development logging, clock text.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Image;
}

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

  /// Sizes an interface image to its picture's natural size, then limits the width to `mX` and
  /// the height to `mY`. An image without a readable picture keeps its size.
  static void SetNativeSize(engine::Image* img, float mX, float mY);
};

}  // namespace Lumo
