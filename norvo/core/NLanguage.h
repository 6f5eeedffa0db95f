// Maps a locale ("fr_FR.UTF-8", "zh-CN") to the English name of its language ("French").
#pragma once

#include <string>

namespace norvo {

class NLanguage {
 public:
  /// The English name of the locale's language; "Unknown" when it is not recognised.
  static std::string EnglishName(const std::string& locale);
  /// The language code at the start of the locale, lower-cased ("fa", "zh", "en").
  static std::string Code(const std::string& locale);
};

}  // namespace norvo
