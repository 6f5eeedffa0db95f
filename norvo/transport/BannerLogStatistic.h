// Banner revenue summed per placement and network, sent as one batch at game stop.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace norvo {

class BannerLogStatistic {
 public:
  static BannerLogStatistic& Instance();
  /// Adds `adRev` to the key's sum; a given `adLtv` replaces the key's lifetime value. Any thread.
  void Log(const std::string& adWhere, const std::string& adPrecision, const std::string& adCountry, double adRev,
           const std::string& adNetwork, const std::string& adMediation, std::optional<double> adLtv = std::nullopt);
  /// Game stop: empties the sums and posts one batch of banner logs on a stop thread.
  void Flush();
  size_t Keys();
  /// Forgets the sums and the subscription (SDK shutdown).
  static void Reset();

 private:
  BannerLogStatistic();
  using Key = std::tuple<std::string, std::string, std::string, std::string, std::string>;
  struct Sum {
    double revenue = 0;
    std::optional<double> ltv;
  };
  std::mutex sumsLock;  // guards sums
  std::map<Key, Sum> sums;
  int stopToken = 0;
};

}  // namespace norvo
