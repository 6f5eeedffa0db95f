// Banner revenue aggregation.
#include "norvo/core/NReachability.h"
#include "norvo/transport/BannerLogStatistic.h"

#include <memory>
#include <vector>

#include "norvo/analytics/NAdLog.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/transport/AnalyticConfig.h"
#include "norvo/transport/LogWrapper.h"

namespace norvo {

namespace {
// Adds up banner revenue per combination of place, precision, country, network and mediation, and
// sends one ad log per sum when the game stops. Log and Flush share the sums under sumsLock, while
// instanceLock covers creating and removing the singleton. A reference from Instance is invalid
// after Reset.
std::mutex instanceLock;  // guards instance
std::unique_ptr<BannerLogStatistic> instance;
}  // namespace

BannerLogStatistic& BannerLogStatistic::Instance() {
  std::lock_guard guard(instanceLock);
  if (!instance) instance.reset(new BannerLogStatistic());
  return *instance;
}

void BannerLogStatistic::Reset() {
  std::lock_guard guard(instanceLock);
  // The stop handler captures this, so it has to be removed before the object is destroyed.
  if (instance) NGameObj::OnGameStop().Unsubscribe(instance->stopToken);
  instance.reset();
}

BannerLogStatistic::BannerLogStatistic() {
  stopToken = NGameObj::OnGameStop().Subscribe([this] { Flush(); });
}

void BannerLogStatistic::Log(const std::string& adWhere, const std::string& adPrecision, const std::string& adCountry,
                             double adRev, const std::string& adNetwork, const std::string& adMediation,
                             std::optional<double> adLtv) {
  std::lock_guard guard(sumsLock);
  auto& sum = sums[Key{adWhere, adPrecision, adCountry, adNetwork, adMediation}];
  sum.revenue += adRev;
  // Revenue adds up but adLtv does not: the latest one given replaces the earlier, and a call
  // without one leaves it alone.
  if (adLtv) sum.ltv = adLtv;
}

size_t BannerLogStatistic::Keys() {
  std::lock_guard guard(sumsLock);
  return sums.size();
}

void BannerLogStatistic::Flush() {
  std::map<Key, Sum> taken;
  {
    std::lock_guard guard(sumsLock);
    // Swapping empties the shared map in one step, so the logs are built without holding the lock
    // and no sum is taken twice.
    taken.swap(sums);
  }
  if (taken.empty()) return;
  std::vector<DataWrapper> envelopes;
  for (const auto& [key, sum] : taken) {
    const auto& [where, precision, country, network, mediation] = key;
    NAdLog log(AdType::Banner, where, precision, country, sum.revenue, network, mediation, 0, sum.ltv);
    envelopes.emplace_back(log);
  }
  const bool testing = AnalyticConfigs::Instance()->nCoreAnalyticTesting;
  // The lambda owns the envelopes and uses no member, so sending does not need this object to
  // exist.
  NGameObj::Instance().StartStopThread([envelopes = std::move(envelopes), testing] {
    try {
      BatchWrapper(envelopes).Send();
      if (testing) BatchTestWrapper(envelopes).Send();
      NReachability::Reached();
    } catch (...) {
      if (!NReachability::ReportIfUnreachable(std::current_exception())) AnalyticLogger::Instance().Warning(std::current_exception());
    }
  });
}

}  // namespace norvo
