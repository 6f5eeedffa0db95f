// The transport test life.
#include "tests/norvo/transport/TransportFixture.h"

#include "norvo/NorvoApp.h"
#include "norvo/NorvoSettings.h"
#include "norvo/abtest/NConfigRepo.h"
#include "norvo/abtest/NorvoConfig.h"
#include "norvo/analytics/BaseNorvoLog.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/core/NDataPool.h"
#include "norvo/transport/NorvoTransport.h"

namespace norvo_test {

// Starts an SDK that talks to the loopback server and lets tests send logs, restart the game and
// find the logs again. The uuid ties it together: SendEvents returns the uuids in sending order,
// and the queue, the store and a posted batch are each read back as such a list, so tests can
// compare them directly. Boot must come before sending, as it sets the endpoint and starts the
// transport.
std::string UuidOf(const norvo::IDataLog& log) {
  // A log of another base gives an empty uuid, which shows up as a mismatch in the compared lists.
  const auto* base = dynamic_cast<const norvo::BaseNorvoLog*>(&log);
  return base ? base->uuid : std::string();
}

TransportTest::TransportTest() = default;

// A destructor's body runs before members and bases are destroyed, so the transport is gone before
// the fixture parts it uses.
TransportTest::~TransportTest() { norvo::NorvoTransport::Reset(); }

void TransportTest::Boot() {
  // The base address without a path; each kind of envelope adds its own. The settings come before
  // the load phases and Init, so the start already sees them.
  host->SetSetting(norvo::settings::kCollectorEndpoint, server.Url(""));
  host->SetSetting(norvo::settings::kHttpCaFile, testing_support::HttpsFixture::CaFile().string());
  host->SetSetting(norvo::settings::kQuitJoinMs.key, "5000");
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeSplash);
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  norvo::NorvoTransport::Init();
}

void TransportTest::RelaunchAndBoot() {
  norvo::NorvoApp::Quit();  // the game stop stores the queue; quitting again later is a no-op
  // The transport is dropped after Quit has stored the queue, so the logs found after the new boot
  // come from the store.
  norvo::NorvoTransport::Reset();
  Relaunch();
  Boot();
}

std::vector<std::string> TransportTest::SendEvents(int n) {
  std::vector<std::string> uuids;
  for (int i = 0; i < n; ++i) {
    norvo::NEventLog log("tap_" + std::to_string(i), nlohmann::ordered_json{{"i", i}});
    uuids.push_back(log.uuid);
    log.Send();
  }
  return uuids;
}

void TransportTest::Configure(const nlohmann::ordered_json& values) {
  norvo::ConfigResponse answer = norvo::NConfigRepo::Current();
  // Overwrites only the named keys, so values set by an earlier call stay in force.
  for (const auto& [key, value] : values.items()) answer.configs[key] = value;
  norvo::NConfigRepo::Save(answer);
  // Without this, values cached before the save could still be answered.
  norvo::NorvoConfig::ClearCache();
}

std::vector<std::string> TransportTest::QueuedUuids() {
  std::vector<std::string> out;
  for (const auto& log : Service()->Snapshot()) out.push_back(UuidOf(*log));
  return out;
}

std::vector<std::string> TransportTest::StoredUuids(const std::string& key) {
  std::vector<std::string> out;
  auto text = norvo::NDataPool::Instance().Cache().TryGet(key);
  // A missing key means that nothing is stored and gives an empty list, not an error.
  if (!text) return out;
  for (const auto& entry : nlohmann::json::parse(*text)) out.push_back(entry.value("uuid", ""));
  return out;
}

std::vector<testing_support::RecordedRequest> TransportTest::RequestsOn(const std::string& path) {
  std::vector<testing_support::RecordedRequest> out;
  for (auto& request : server.Requests()) {
    if (request.path == path) out.push_back(std::move(request));
  }
  return out;
}

std::vector<std::string> TransportTest::BatchUuids(const std::string& body) {
  std::vector<std::string> out;
  for (const auto& envelope : nlohmann::json::parse(body)) {
    const auto single = nlohmann::json::parse(envelope.get<std::string>());
    // An envelope without data throws here, while a record without a uuid gives an empty text.
    out.push_back(nlohmann::json::parse(single.at("data").get<std::string>()).value("uuid", ""));
  }
  return out;
}

}  // namespace norvo_test
