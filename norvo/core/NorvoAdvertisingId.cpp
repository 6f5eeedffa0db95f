// The advertising id step.
#include "norvo/core/NorvoAdvertisingId.h"

#include <mutex>

#include "norvo/NorvoHostAccess.h"
#include "norvo/NorvoSettings.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NPlayerInfoRepo.h"

namespace norvo {

namespace {
std::mutex idLock;  // guards norvoAdvertisingId
std::string norvoAdvertisingId;
}  // namespace

std::string NorvoAdvertisingId::Get() {
  std::lock_guard guard(idLock);
  return norvoAdvertisingId;
}

std::optional<std::string> NorvoAdvertisingId::QueryPlatform() {
  // The platform call is a setting on this build; empty means the platform gave nothing.
  std::string id = NorvoHostAccess::Setting(settings::kAdvertisingId);
  if (id.empty()) return std::nullopt;
  return id;
}

NRoutine NorvoAdvertisingId::Init() {
  {
    std::string stored = NDataPool::Instance().GetOrSet<std::string>(kKey, "");
    std::lock_guard guard(idLock);
    norvoAdvertisingId = std::move(stored);
  }
  try {
    if (auto id = QueryPlatform()) {
      {
        std::lock_guard guard(idLock);
        norvoAdvertisingId = *id;
      }
      NDataPool::Instance().Save(kKey, *id);
      NPlayerInfoRepo::SelfDefine::AddProperty("advertisingId", *id);
    }
  } catch (...) {
    // A failed query keeps the stored id.
  }
  co_yield nullptr;
}

void NorvoAdvertisingId::Reset() {
  std::lock_guard guard(idLock);
  norvoAdvertisingId.clear();
}

}  // namespace norvo
