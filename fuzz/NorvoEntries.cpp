// Fuzz entries for the publisher SDK's readers: its data file, the stored unsent-request queue,
// the configuration service's reply, the collector's batch and single-log replies, and the
// update prompt's configuration.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzEntries.h"
#include "norvo/NorvoHost.h"
#include "norvo/NorvoHostAccess.h"
#include "norvo/abtest/ConfigResponse.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NSdkException.h"
#include "norvo/forceupdate/CorePopupForceUpdate.h"
#include "norvo/transport/LogSendService.h"
#include "norvo/transport/LogWrapper.h"
#include "norvo/util/JsonUtil.h"
#include "norvo/util/NFile.h"

namespace vexa_fuzz {
namespace {

// A host whose data folder is the scratch folder and whose console goes nowhere.
class QuietHost : public norvo::NorvoHost {
 public:
  std::string PersistentDataPath() override { return folder.string(); }
  norvo::NDeviceFacts DeviceFacts() override {
    norvo::NDeviceFacts f;
    f.packageName = "com.vexa.fuzz";
    f.appVersion = "1.2.3";
    return f;
  }
  std::string SystemLocale() override { return "en_US.UTF-8"; }
  std::optional<std::string> Setting(std::string_view) override { return std::nullopt; }
  void DebugConsole(norvo::NLogLevel, const std::string&) override {}
  void OpenUrl(const std::string&) override {}
  void ShowView(const norvo::NSimpleView&) override {}
  void HideView(const std::string&) override {}
  std::optional<std::string> LoadTextResource(const std::string&) override { return std::nullopt; }

  std::filesystem::path folder;
};

QuietHost& Host() {
  static QuietHost host;
  norvo::NorvoHostAccess::Set(&host);
  return host;
}

void DataFile(std::string_view bytes) {
  QuietHost& host = Host();
  host.folder = Scratch();
  norvo::NFile::Reset();
  WriteBytes(host.folder / "data" / "Sdk" / "Data.txt", bytes);
  {
    norvo::NDataPool pool;
    Expect(pool.SaveFile(), "the data file could not be written back");
  }
  // What the pool wrote must load whole: a second start keeps every key.
  norvo::NDataPool first;
  norvo::NDataPool second;
  auto a = first.Cache().Snapshot();
  auto b = second.Cache().Snapshot();
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  Expect(a == b, "the data file changed between two starts");
}

void RequestQueue(std::string_view bytes) {
  Host();
  uint64_t refused = 0;
  auto logs = norvo::LogSendService::ReadStoredRequests(std::string(bytes), norvo::LogSendService::kCachedRequestList, refused);
  if (!logs) return;
  // Each rebuilt log is stored again at the next stop.
  for (const auto& log : *logs) log->ToStored().ToJson();
}

void ConfigReply(std::string_view bytes) {
  try {
    const norvo::ConfigResponse answer = norvo::ConfigResponse::FromReply(std::string(bytes));
    answer.TestingConfigs();
    answer.NonTestConfigs();
    // The answer is kept in the data pool and read back at the next start.
    norvo::ConfigResponse::FromJson(answer.ToJson());
  } catch (const std::invalid_argument&) {
    // The documented refusal: the update is reported as failed and the old answer stays.
  }
}

void BatchReply(std::string_view bytes) {
  Host();
  static const std::vector<norvo::DataWrapper> logs = {norvo::DataWrapper("{}", 0, "fuzz")};
  norvo::BatchWrapper batch(logs);
  try {
    batch.ValidateResponse(norvo::LogWrapper::WithoutControlCharacters(std::string(bytes)));
  } catch (const norvo::NSdkException&) {
    // The documented refusal: the batch stays queued.
  }
}

void LogReply(std::string_view bytes) {
  Host();
  norvo::DataWrapper log("{}", 0, "fuzz");
  log.ValidateResponse(norvo::LogWrapper::WithoutControlCharacters(std::string(bytes)));
}

void ForceUpdate(std::string_view bytes) {
  Host();
  const std::string text(bytes);
  norvo::ForceUpdateConfig config;
  try {
    config = norvo::JsonUtil::FromJson<norvo::ForceUpdateConfig>(text);
  } catch (const std::exception&) {
    return;  // as the configuration record does: it keeps its defaults
  }
  for (const std::string& version : {std::string("1.2.3"), config.n_core_popupUpdate_targetVersion_android}) {
    norvo::CorePopupForceUpdate::Decide(config, version);
  }
  norvo::CorePopupForceUpdate::StoreUrl(config, "com.vexa.fuzz");
  norvo::CorePopupForceUpdate::ParseLanguages(text);
}

}  // namespace

std::vector<FuzzEntry> NorvoEntries() {
  return {
      {"norvo_data_file", DataFile},
      {"norvo_request_queue", RequestQueue},
      {"norvo_config_reply", ConfigReply},
      {"norvo_batch_reply", BatchReply},
      {"norvo_log_reply", LogReply},
      {"norvo_force_update", ForceUpdate},
  };
}

}  // namespace vexa_fuzz
