// The stored configuration answer and its views. Loaded from the data pool on first use; the
// answer of this launch's update is stored and used from then on. Any thread.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "norvo/abtest/ConfigResponse.h"

namespace norvo {

class NConfigRepo {
 public:
  static constexpr const char* kKey = "NORVO_CONFIG_VER_2_";

  static ConfigResponse Current();
  static nlohmann::ordered_json Configs();
  static nlohmann::ordered_json NonTestConfigs();
  static nlohmann::ordered_json TestingConfigs();
  static std::optional<std::string> RunningAbTesting();
  static nlohmann::ordered_json CampaignMeta();

  /// Replaces the current answer and stores it.
  static void Save(const ConfigResponse& answer);
  /// Forgets the loaded answer, so the next use reads the data pool again (SDK shutdown).
  static void Reset();
};

}  // namespace norvo
