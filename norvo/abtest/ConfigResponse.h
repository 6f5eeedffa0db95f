// The configuration service's answer: the player's A/B test and every configuration value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace norvo {

struct ConfigResponse {
  std::optional<std::string> runningAbTesting;
  std::vector<std::string> abTestingFields;
  nlohmann::ordered_json campaignMeta = nlohmann::ordered_json::object();  // name -> bool
  nlohmann::ordered_json configs = nlohmann::ordered_json::object();       // key -> value

  /// The entries of `configs` listed in `abTestingFields`, in the order of that list.
  nlohmann::ordered_json TestingConfigs() const;
  /// The other entries of `configs`, in their order.
  nlohmann::ordered_json NonTestConfigs() const;

  nlohmann::ordered_json ToJson() const;
  /// Reads a reply or a stored answer; missing members give empty ones. Throws
  /// std::invalid_argument when the text is not an object of that shape.
  static ConfigResponse FromJson(const nlohmann::ordered_json& json);
  /// Reads the configuration service's reply text; throws std::invalid_argument when it is not
  /// JSON, is nested deeper than JsonUtil::kMaxDepth, or is not an answer.
  static ConfigResponse FromReply(const std::string& reply);
};

}  // namespace norvo
