// The stored configuration answer.
#include "norvo/abtest/NConfigRepo.h"

#include <mutex>

#include "norvo/core/NDataPool.h"
#include "norvo/core/NorvoLog.h"

namespace norvo {
namespace {

// Keeps one configuration answer in memory with its test and non-test views, which are derived
// once per answer so that readers need not split it again. The accessors take repoLock, go through
// Loaded and return copies, so no caller keeps a reference into the shared state. Save replaces
// both the memory copy and the pool entry, while Reset drops only the memory copy.
struct Views {
  ConfigResponse answer;
  nlohmann::ordered_json nonTest;
  nlohmann::ordered_json testing;
};

std::mutex repoLock;  // guards loaded
std::optional<Views> loaded;

Views Build(ConfigResponse answer) {
  // The views are built from v.answer because the parameter has been moved from.
  Views v{std::move(answer), {}, {}};
  v.nonTest = v.answer.NonTestConfigs();
  v.testing = v.answer.TestingConfigs();
  return v;
}

// Main caller: every accessor. The first use reads the pool; an absent key stores an empty
// answer, an unreadable one is reported and replaced by an empty answer.
const Views& Loaded() {
  // The caller must hold repoLock and copy from the returned reference before releasing it.
  // Locking here would fail, as std::mutex is not recursive.
  if (!loaded) {
    auto& pool = NDataPool::Instance();
    ConfigResponse answer;
    // JSON null can stand for an absent key because ToJson always stores an object.
    const auto text = pool.GetOrDefault<nlohmann::ordered_json>(NConfigRepo::kKey, nullptr);
    if (text.is_null()) {
      pool.Save(NConfigRepo::kKey, answer.ToJson());
    } else {
      try {
        answer = ConfigResponse::FromJson(text);
      } catch (const std::exception& e) {
        CoreLogger::Instance().Warning(std::string("Stored configuration unreadable, using defaults: ") + e.what());
        // Overwriting the unreadable entry lets the next load find a valid answer.
        pool.Save(NConfigRepo::kKey, answer.ToJson());
      }
    }
    loaded = Build(std::move(answer));
  }
  return *loaded;
}

}  // namespace

ConfigResponse NConfigRepo::Current() {
  std::lock_guard guard(repoLock);
  return Loaded().answer;
}
nlohmann::ordered_json NConfigRepo::Configs() {
  std::lock_guard guard(repoLock);
  return Loaded().answer.configs;
}
nlohmann::ordered_json NConfigRepo::NonTestConfigs() {
  std::lock_guard guard(repoLock);
  return Loaded().nonTest;
}
nlohmann::ordered_json NConfigRepo::TestingConfigs() {
  std::lock_guard guard(repoLock);
  return Loaded().testing;
}
std::optional<std::string> NConfigRepo::RunningAbTesting() {
  std::lock_guard guard(repoLock);
  return Loaded().answer.runningAbTesting;
}
nlohmann::ordered_json NConfigRepo::CampaignMeta() {
  std::lock_guard guard(repoLock);
  return Loaded().answer.campaignMeta;
}

void NConfigRepo::Save(const ConfigResponse& answer) {
  std::lock_guard guard(repoLock);
  // Build finishes before the assignment, so an exception while splitting leaves the previous
  // answer in place.
  loaded = Build(answer);
  NDataPool::Instance().Save(kKey, answer.ToJson());
}

void NConfigRepo::Reset() {
  std::lock_guard guard(repoLock);
  loaded.reset();
}

}  // namespace norvo
