// Ad logs and the ad counters they advance.
#include "norvo/analytics/NAdLog.h"

namespace norvo {

// Builds ad logs and, as a side effect, advances the stored ad counters, so one log should be
// built per ad shown. The revenue constructor delegates to the short one, which counts the ad
// once, and then adds the mediation's details. Fields() ties the members to their record keys in a
// table built on first use.
NAdLog::NAdLog(AdType type, std::string adWhere, std::optional<int32_t> currentLevel, std::optional<double> adLtv) {
  // Must run before adWhere is moved from on the next line.
  LogParams({Arg(type), Arg(adWhere), Arg(currentLevel), Arg(adLtv)});
  this->adWhere = std::move(adWhere);
  this->type = type;
  this->currentLevel = currentLevel;
  // Without a value, the stored lifetime value stays as it was.
  if (adLtv) {
    this->adLtv = adLtv;
    NPlayerInfoRepo::Ad::SetAdLtv(adLtv);
  }
  typeCount = NPlayerInfoRepo::Ad::IncrementAdCount(type);
  // interAdCount and rewardAdCount keep the counts from before this ad.
  if (type == AdType::Interstitial || type == AdType::Reward) adCount += 1;
}

NAdLog::NAdLog(AdType type, std::string adWhere, std::optional<std::string> adPrecision,
               std::optional<std::string> adCountry, double adRev, std::optional<std::string> adNetwork,
               std::optional<std::string> adMediation, std::optional<int32_t> currentLevel, std::optional<double> adLtv)
    : NAdLog(type, std::move(adWhere), currentLevel, adLtv) {
  this->adPrecision = std::move(adPrecision);
  this->adCountry = std::move(adCountry);
  // Checked after the delegated constructor has already counted the ad.
  this->adRev = CheckNumberNonNegative(adRev, "adRev");
  this->adNetwork = std::move(adNetwork);
  this->adMediation = std::move(adMediation);
}

const std::vector<NLogField<NAdLog>>& NAdLog::Fields() {
  using L = NAdLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("type", &L::type, Key("type$")),
      Field<L>("adWhere", &L::adWhere, Key("adWhere$")),
      Field<L>("typeCount", &L::typeCount),
      Field<L>("adPrecision", &L::adPrecision, Omit()),
      Field<L>("adCountry", &L::adCountry, Omit()),
      Field<L>("adNetwork", &L::adNetwork, Omit()),
      Field<L>("adMediation", &L::adMediation, Omit()),
      Field<L>("adRev", &L::adRev, Omit()),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
  };
  return table;
}

}  // namespace norvo
