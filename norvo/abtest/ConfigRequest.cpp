// Building the configuration request.
#include "norvo/abtest/ConfigRequest.h"

#include <vector>

#include "norvo/abtest/NConfigRepo.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NPlayerInfoRepo.h"
#include "norvo/core/NTime.h"
#include "norvo/core/NorvoAdvertisingId.h"

namespace norvo {
namespace {

// Gathers the stored configuration answer and the device and player facts into one request, and
// renders it as JSON or as log text. Build takes the snapshot and ToJson lays out its members.
// ToLogText masks ids in two passes, first by member name and then by searching the finished text
// for the known ids.
constexpr const char* kMasked = "***";

nlohmann::ordered_json Facts() {
  using Json = nlohmann::ordered_json;
  const NDeviceInfoValues device = NDeviceInfoRepo::Get();
  const int64_t firstLogin = NPlayerInfoRepo::FirstLogInMillis();
  const InAppData purchases = NPlayerInfoRepo::InApp::InAppLtv();
  const auto adLtv = NPlayerInfoRepo::Ad::AdLtv();
  Json p = Json::object();
  p["platform"] = device.Platform;
  p["appversion"] = device.AppVersion;
  p["deviceId"] = device.DeviceId;
  p["deviceName"] = device.DeviceName;
  p["deviceOs"] = device.DeviceOs;
  p["firstLogin"] = firstLogin;
  p["installVersion"] = NPlayerInfoRepo::InstallVersion();
  p["accountId"] = NPlayerInfoRepo::AccountID();
  p["level"] = NPlayerInfoRepo::MaxPassedLevel();
  // An absent value is written as null, which keeps it distinct from a real 0.
  p["adLtv"] = adLtv ? Json(*adLtv) : Json();
  p["interAdCount"] = NPlayerInfoRepo::Ad::AdCountOf(AdType::Interstitial);
  p["rewardAdCount"] = NPlayerInfoRepo::Ad::AdCountOf(AdType::Reward);
  p["inAppCount"] = NPlayerInfoRepo::InApp::InAppCount();
  p["inAppMax"] = purchases.max.ToDouble();
  p["inAppTotal"] = purchases.total.ToDouble();
  p["inAppCurrency"] = purchases.isoCurrencyCode;
  // Each time is cut to whole days before subtracting, so this counts day boundaries crossed, not
  // full 24-hour spans: times of 23 h and 25 h give 1 - 0 = 1.
  p["retentionDay"] = NTime::CurrentTimeMillis() / 86'400'000 - firstLogin / 86'400'000;
  return p;
}

void MaskMembers(nlohmann::ordered_json& j) {
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      if ((key == "deviceId" || key == "accountId" || key == "advertisingId") && value.is_string()) value = kMasked;
      else MaskMembers(value);
    }
  } else if (j.is_array()) {
    for (auto& v : j) MaskMembers(v);
  }
}

}  // namespace

ConfigRequest ConfigRequest::Build() {
  const ConfigResponse stored = NConfigRepo::Current();
  ConfigRequest r;
  r.runningAbTesting = stored.runningAbTesting;
  r.packageName = NDeviceInfoRepo::PackageName();
  r.abTestingConfigs = stored.TestingConfigs();
  r.campaignMeta = stored.campaignMeta;
  r.properties = Facts();
  const nlohmann::ordered_json own = NPlayerInfoRepo::SelfDefine::Properties();
  // Anything but an object is ignored. Overwriting an existing key changes its value but keeps its
  // place in the ordered object.
  if (own.is_object()) {
    for (const auto& [key, value] : own.items()) r.properties[key] = value;
  }
  return r;
}

nlohmann::ordered_json ConfigRequest::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["runningAbTesting"] = runningAbTesting ? nlohmann::ordered_json(*runningAbTesting) : nlohmann::ordered_json();
  j["packageName"] = packageName;
  j["abTestingConfigs"] = abTestingConfigs;
  j["campaignMeta"] = campaignMeta;
  j["properties"] = properties;
  return j;
}

std::string ConfigRequest::ToLogText() const {
  nlohmann::ordered_json j = ToJson();
  // Masks the copy ToJson made, so the request keeps its real ids. The text pass that follows
  // catches ids embedded in other values, such as a self-defined property.
  MaskMembers(j);
  return MaskPlayerIds(j.dump());
}

std::string MaskPlayerIds(std::string text) {
  // Ids of three characters or fewer are never used as ids (they would mask ordinary text).
  const std::vector<std::string> ids = {NDeviceInfoRepo::DeviceId(), NPlayerInfoRepo::AccountID(), NorvoAdvertisingId::Get()};
  for (const auto& id : ids) {
    if (id.size() <= 3) continue;
    // The search resumes 3 characters on, the length of kMasked, so the inserted mask is not
    // scanned again; the two must change together. In "id=abcd;" the id abcd matches at 3, the
    // text becomes "id=***;" and the search goes on from 6.
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 3)) text.replace(at, id.size(), kMasked);
  }
  return text;
}

}  // namespace norvo
