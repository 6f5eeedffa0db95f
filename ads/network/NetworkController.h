// The connection check: one plain request to the address in `network.checkAddress`; when it
// fails the no-connection panel comes up, until a check succeeds. The splash runs it at start and
// the ad controller before full-screen ads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequest.h"

namespace Lumo {

class CheckNetWorkPanel;

/// Main thread only.
class NetworkController : public engine::Component {
 public:
  /// A request that takes longer than this counts as no connection.
  static constexpr double kTimeoutSeconds = 10;
  static constexpr const char* kAddressSetting = "network.checkAddress";

  /// The live checker: the newest one made (it replaces an older one).
  static inline engine::Handle<NetworkController> instance;
  /// Tests answer the requests themselves: called in place of the world's web requests.
  using Sender = std::function<void(engine::WebRequest, std::function<void(const engine::WebResponse&)>)>;
  static inline Sender sendOverride;

  engine::Handle<CheckNetWorkPanel> netPanel;
  /// Where the check asks: the setting `network.checkAddress`, read when the checker is made.
  std::string checkAddress;

  /// Stops the check in progress (its answer is ignored) and starts a new one. With no address
  /// set there is nothing to ask: the check is skipped and the panel stays down.
  void CheckNetwork();
  /// Calls CheckNetwork on the live checker; with none registered it only logs that.
  static void CheckNetworkIfAny();
  /// A check has been sent and not answered.
  bool Checking() const { return checking; }

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void Answered(uint64_t check, const engine::WebResponse& response);

  uint64_t checks = 0;
  uint64_t requestId = 0;
  bool checking = false;
  bool skipReported = false;
};

}  // namespace Lumo
