// The advertising id step of the initialisation: the stored id, replaced by the platform's when
// it gives one. The id is never logged.
#pragma once

#include <optional>
#include <string>

#include "norvo/core/INInit.h"

namespace norvo {

class NorvoAdvertisingId : public INInit {
 public:
  static constexpr const char* kKey = "norvo_analytics_advertising_id";

  std::string Name() const override { return "NorvoAdvertisingId"; }
  NRoutine Init() override;

  /// The kept id (empty until known). Any thread.
  static std::string Get();
  /// Asks the platform; nullopt when it gives nothing usable. Any thread.
  static std::optional<std::string> QueryPlatform();
  static void Reset();
};

}  // namespace norvo
