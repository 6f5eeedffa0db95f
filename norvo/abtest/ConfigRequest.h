// What the SDK tells the configuration service: the stored test and its values, and the player.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace norvo {

struct ConfigRequest {
  std::optional<std::string> runningAbTesting;
  std::string packageName;
  nlohmann::ordered_json abTestingConfigs = nlohmann::ordered_json::object();
  nlohmann::ordered_json campaignMeta = nlohmann::ordered_json::object();
  /// The player facts, then the self-defined properties (which replace same-named facts).
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();

  /// From the stored answer and the device and player repositories. Any thread.
  static ConfigRequest Build();
  nlohmann::ordered_json ToJson() const;
  /// The JSON text with the device, account and advertising ids masked, for logging.
  std::string ToLogText() const;
};

/// `text` with every occurrence of the player's ids (device, account, advertising) masked.
std::string MaskPlayerIds(std::string text);

}  // namespace norvo
