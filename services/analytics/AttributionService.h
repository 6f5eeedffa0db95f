// The attribution service as the game sees it: events with string maps, the ad-revenue record
// and the start of its ad-revenue module.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace services {

/// A string-to-string map that keeps the order its entries were added in.
using StringMap = std::vector<std::pair<std::string, std::string>>;

/// One paid impression (or a batch of them) as the attribution service takes it.
struct AdRevenue {
  /// The ad network that filled the impression.
  std::string network;
  /// The mediation platform that served it.
  std::string mediation;
  double revenue = 0;
  std::string currency;
  StringMap extra;
};

/// Main thread (the calls are cheap: nothing waits on disk or network).
class AttributionService {
 public:
  virtual ~AttributionService() = default;

  /// Starts the ad-revenue module; records sent before it are still taken.
  virtual void StartAdRevenue() = 0;
  virtual void LogEvent(std::string_view name, StringMap values = {}) = 0;
  virtual void LogAdRevenue(const AdRevenue& record) = 0;
};

/// The world's attribution service: the installed one, else the local stand-in
/// (LocalAttribution, writing attribution.jsonl in the data folder), made on first use.
AttributionService& AttributionOf(engine::World& world);
std::shared_ptr<AttributionService> AttributionShared(engine::World& world);

}  // namespace services
