// The attached host, kept in one atomic pointer.
#include "norvo/NorvoHostAccess.h"

#include <atomic>

namespace norvo {

namespace {
std::atomic<NorvoHost*> attached{nullptr};
}

NorvoHost* NorvoHostAccess::Get() { return attached.load(); }

void NorvoHostAccess::Set(NorvoHost* host) { attached.store(host); }

std::string NorvoHostAccess::Setting(std::string_view key, std::string fallback) {
  NorvoHost* host = Get();
  if (host == nullptr) return fallback;
  auto value = host->Setting(key);
  return value ? *value : fallback;
}

}  // namespace norvo
