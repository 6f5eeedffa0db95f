// An SDK life with the log transport attached and the collector on a loopback HTTPS fixture.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/norvo/TestHost.h"
#include "tests/support/HttpsFixture.h"

#include "norvo/analytics/IDataLog.h"
#include "norvo/transport/LogSendService.h"

namespace norvo_test {

inline constexpr const char* kBatchPath = "/batch/event-log-v2";
inline constexpr const char* kBatchReply = R"({"successCount":3,"failCount":0,"errors":[]})";

class TransportTest : public SdkTest {
 protected:
  TransportTest();
  ~TransportTest() override;

  /// Settings pointing at the fixture, the start-up phases (the initialisation sequence is not
  /// started, so nothing but the test's logs is queued) and the transport.
  void Boot();
  /// Quits, shuts down and boots again on the same data folder.
  void RelaunchAndBoot();
  /// Sends `n` event logs; gives their uuids in order.
  std::vector<std::string> SendEvents(int n);
  /// Sets analytics configuration values, as the A/B configuration would.
  void Configure(const nlohmann::ordered_json& values);

  std::shared_ptr<norvo::LogSendService> Service() { return norvo::LogSendService::Instance(); }
  /// The uuids of the logs in the queue, oldest first.
  std::vector<std::string> QueuedUuids();
  /// The uuids in the stored queue of the data pool.
  std::vector<std::string> StoredUuids(const std::string& key = "Request_Queue");
  /// Requests the fixture got on `path`.
  std::vector<testing_support::RecordedRequest> RequestsOn(const std::string& path);
  /// The uuids of a batch body (a list of envelope texts).
  static std::vector<std::string> BatchUuids(const std::string& body);

  testing_support::HttpsFixture server;
};

std::string UuidOf(const norvo::IDataLog& log);

}  // namespace norvo_test
