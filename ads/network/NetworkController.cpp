// NetworkController: the check's request, its answer on the main thread, and the panel.
#include "ads/network/NetworkController.h"

#include "ads/network/CheckNetWorkPanel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebRequests.h"
#include "engine/settings/GameSettings.h"

namespace Lumo {

void NetworkController::OnCreate() {
  // The newest checker wins: an older one's object goes.
  if (NetworkController* older = instance.Get(); older != nullptr && older != this) {
    GetWorld().Destroy(&older->GetNode());
  }
  instance = this;
  checkAddress = engine::GameSettings::Global().GetString(kAddressSetting);
}

void NetworkController::OnDestroyed() {
  if (instance.Get() == this) instance = nullptr;
  checks++;  // an answer still on its way finds nobody
}

void NetworkController::CheckNetworkIfAny() {
  if (NetworkController* c = instance.Get()) {
    c->CheckNetwork();
    return;
  }
  engine::log::Info("network", "no network checker in this run; the connection is not checked");
}

void NetworkController::CheckNetwork() {
  const uint64_t check = ++checks;
  if (checking && requestId != 0 && !sendOverride) GetWorld().GetSystem<engine::WebRequests>().Abort(requestId);
  checking = false;
  requestId = 0;
  const std::string& address = checkAddress;
  if (address.empty()) {
    if (!skipReported) engine::log::Info("network", "'{}' is empty: the connection is not checked", kAddressSetting);
    skipReported = true;
    if (CheckNetWorkPanel* p = netPanel.Get()) p->Hide();
    return;
  }
  engine::WebRequest request;
  request.url = address;
  request.timeoutSeconds = kTimeoutSeconds;
  request.connectTimeoutSeconds = kTimeoutSeconds;
  checking = true;
  engine::Handle<NetworkController> self(this);
  auto done = [self, check](const engine::WebResponse& r) {
    if (NetworkController* c = self.Get()) c->Answered(check, r);
  };
  if (sendOverride) {
    sendOverride(std::move(request), done);
  } else {
    requestId = GetWorld().GetSystem<engine::WebRequests>().Send(std::move(request), done);
  }
}

void NetworkController::Answered(uint64_t check, const engine::WebResponse& response) {
  if (check != checks) return;  // a newer check replaced this one
  checking = false;
  requestId = 0;
  CheckNetWorkPanel* panel = netPanel.Get();
  // A reply with an error status counts as no connection as well: the address is meant to
  // answer every request.
  if (response.NetworkError() || response.status >= 400) {
    engine::log::Info("network", "no connection ({})",
                      response.NetworkError() ? engine::OutcomeName(response.outcome) : "status " + std::to_string(response.status));
    if (panel != nullptr) panel->Show();
    return;
  }
  engine::log::Debug("network", "Have network");
  if (panel != nullptr) panel->Hide();
}

}  // namespace Lumo
