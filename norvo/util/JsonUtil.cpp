// The SDK's JSON settings.
#include "norvo/util/JsonUtil.h"

namespace norvo {

const JsonSettings& JsonUtil::Settings() {
  static const JsonSettings settings;
  return settings;
}

}  // namespace norvo
