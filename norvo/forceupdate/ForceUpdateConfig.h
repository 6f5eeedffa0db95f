// The update prompt's configuration keys (from the A/B-test configuration); all empty by default.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace norvo {

struct ForceUpdateConfig {
  std::string n_core_popupUpdate_url_store_android;
  std::string n_core_popupUpdate_url_store_ios;
  std::string n_core_popupUpdate_minVersion_android;
  std::string n_core_popupUpdate_minVersion_ios;
  std::string n_core_popupUpdate_targetVersion_android;
  std::string n_core_popupUpdate_targetVersion_ios;
};

/// Keys set the fields of the same name; missing keys keep the defaults. A value that is not a
/// string throws (the record then keeps all its defaults).
void from_json(const nlohmann::json& j, ForceUpdateConfig& c);

}  // namespace norvo
