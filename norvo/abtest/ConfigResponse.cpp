// Reading and writing the configuration answer.
#include "norvo/abtest/ConfigResponse.h"

#include <algorithm>
#include <stdexcept>

#include "norvo/util/JsonUtil.h"

namespace norvo {

// Converts the configuration answer between reply text, checked object and JSON, and splits its
// configs into tested and untested values. FromReply parses the text and hands it to FromJson,
// which throws std::invalid_argument on a member of the wrong type but accepts a missing one.
// TestingConfigs and NonTestConfigs then divide configs by the names in abTestingFields.
nlohmann::ordered_json ConfigResponse::TestingConfigs() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& key : abTestingFields) {
    auto it = configs.find(key);
    if (it != configs.end() && !out.contains(key)) out[key] = *it;
  }
  return out;
}

nlohmann::ordered_json ConfigResponse::NonTestConfigs() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : configs.items()) {
    // With configs a, b, c and fields b, x this keeps a and c, while TestingConfigs gives b; x has
    // no config and appears in neither.
    if (std::find(abTestingFields.begin(), abTestingFields.end(), key) == abTestingFields.end()) out[key] = value;
  }
  return out;
}

nlohmann::ordered_json ConfigResponse::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["runningAbTesting"] = runningAbTesting ? nlohmann::ordered_json(*runningAbTesting) : nlohmann::ordered_json();
  j["abTestingFields"] = abTestingFields;
  j["campaignMeta"] = campaignMeta;
  j["configs"] = configs;
  return j;
}

ConfigResponse ConfigResponse::FromJson(const nlohmann::ordered_json& j) {
  if (!j.is_object()) throw std::invalid_argument("the configuration answer is not a JSON object");
  ConfigResponse r;
  // Treats a missing member and an explicit null alike, so both leave the default in r; ToJson
  // writes null for an unset runningAbTesting, which reads back as unset. The pointer refers into
  // j.
  auto member = [&j](const char* name) -> const nlohmann::ordered_json* {
    auto it = j.find(name);
    return it == j.end() || it->is_null() ? nullptr : &*it;
  };
  if (auto* v = member("runningAbTesting")) {
    if (!v->is_string()) throw std::invalid_argument("runningAbTesting is not a string");
    r.runningAbTesting = v->get<std::string>();
  }
  if (auto* v = member("abTestingFields")) {
    if (!v->is_array()) throw std::invalid_argument("abTestingFields is not an array");
    for (const auto& f : *v) {
      if (!f.is_string()) throw std::invalid_argument("abTestingFields holds a non-string");
      r.abTestingFields.push_back(f.get<std::string>());
    }
  }
  if (auto* v = member("campaignMeta")) {
    if (!v->is_object()) throw std::invalid_argument("campaignMeta is not an object");
    // One flag of the wrong type rejects the whole answer: the exception discards r, so callers
    // don't get a half-read result.
    for (const auto& [k, flag] : v->items()) {
      if (!flag.is_boolean()) throw std::invalid_argument("campaignMeta." + k + " is not a boolean");
    }
    r.campaignMeta = *v;
  }
  if (auto* v = member("configs")) {
    if (!v->is_object()) throw std::invalid_argument("configs is not an object");
    r.configs = *v;
  }
  return r;
}

ConfigResponse ConfigResponse::FromReply(const std::string& reply) {
  nlohmann::ordered_json parsed;
  try {
    parsed = JsonUtil::Parse(reply);
  } catch (const nlohmann::json::exception& e) {
    // Rethrown as the type FromJson uses, so a caller needs one catch for both malformed text and
    // wrong member types.
    throw std::invalid_argument(std::string("Configuration reply is not JSON: ") + e.what());
  }
  return FromJson(parsed);
}

}  // namespace norvo
