// The attached host, for the SDK's own files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "norvo/NorvoHost.h"
#include "norvo/NorvoSettings.h"

namespace norvo {

class NorvoHostAccess {
 public:
  /// The attached host or nullptr. Any thread.
  static NorvoHost* Get();
  static void Set(NorvoHost* host);
  /// The setting, or `fallback` when unset or no host is attached.
  static std::string Setting(std::string_view key, std::string fallback = {});
  /// The number `setting` holds; its default when unset, not a number or outside its range
  /// (the last two warned once per setting, never with the value).
  static double Number(const settings::NNumberSetting& setting);
};

}  // namespace norvo
