// This launch's configuration update from the network.
#include <chrono>

#include "norvo/core/NReachability.h"
#include "norvo/NorvoHostAccess.h"
#include "norvo/abtest/ConfigRequest.h"
#include "norvo/abtest/NConfigSettings.h"
#include "norvo/abtest/NorvoConfig.h"
#include "norvo/action/ChainAction.h"
#include "norvo/action/HttpRequest.h"
#include "norvo/action/UnitAction.h"

namespace norvo {
namespace {

// Runs one configuration update: builds the request, posts it, reads the reply and hands the
// answer to ApplyUpdate. UpdateFromWeb drives these steps and catches what they throw, so a
// failure ends as a log entry and the state Failed. Only a run whose answer was applied goes on to
// raise the event.
constexpr const char* kPath = "/kapigateway/abtestingservice/sdk-request/get-config";

std::chrono::milliseconds Timeout() {
  return std::chrono::milliseconds(static_cast<int64_t>(NorvoHostAccess::Number(settings::kConfigTimeoutMs)));
}

}  // namespace

ConfigResponse NorvoConfig::Connect(const nlohmann::ordered_json& request) {
  HttpRequest http;
  http.RequestType = "POST";
  http.URL = NorvoHostAccess::Setting(settings::kConfigEndpoint, settings::kConfigEndpointDefault) + kPath;
  http.JsonBody = request.dump();
  http.Timeout = Timeout();
  http.HttpVersion = "1.1";
  const std::string reply = http.InvokeAndGet();
  CoreLogger::Instance().Info(MaskPlayerIds(reply));
  return ConfigResponse::FromReply(reply);
}

void NorvoConfig::UpdateFromWeb() {
  try {
    const ConfigRequest request = ConfigRequest::Build();
    SetUpdateFromNet(ExecState::Processing);
    CoreLogger::Instance().Info(request.ToLogText());
    const ConfigResponse answer = Connect(request.ToJson());
    NReachability::Reached();
    ApplyUpdate(answer);
  } catch (...) {
    // A failure message can carry the reply body; the ids stay masked there too.
    if (!NReachability::ReportIfUnreachable(std::current_exception())) {
      CoreLogger::Instance().Error(MaskPlayerIds(NorvoLogBase::Describe(std::current_exception())));
    }
    SetUpdateFromNet(ExecState::Failed);
    return;
  }
  auto raise = std::make_shared<MainThreadAction<>>([] { OnUpdateFromNet().Raise(); });
  raise->Invoke();
}

}  // namespace norvo
