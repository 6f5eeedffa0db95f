// The SDK's JSON settings.
#include "norvo/util/JsonUtil.h"

namespace norvo {

// Cuts error text at the last-read marker, leaving messages without it whole, and shares one
// settings object built on first use.
std::string JsonUtil::DescribeError(const std::exception& error) {
  std::string text = error.what();
  const size_t excerpt = text.find("; last read:");
  if (excerpt != std::string::npos) text.erase(excerpt);
  return text;
}

const JsonSettings& JsonUtil::Settings() {
  static const JsonSettings settings;
  return settings;
}

}  // namespace norvo
