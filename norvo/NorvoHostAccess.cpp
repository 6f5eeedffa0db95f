// The attached host, kept in one atomic pointer, and the settings read through it.
#include "norvo/NorvoHostAccess.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "norvo/core/NorvoLog.h"

namespace norvo {

namespace {
// Holds the process-wide host pointer and reads settings through it, turning numeric text into a
// range-checked value or the default.
std::atomic<NorvoHost*> attached{nullptr};
std::mutex warnedLock;  // guards warned
std::set<std::string> warned;
}  // namespace

NorvoHost* NorvoHostAccess::Get() { return attached.load(); }

void NorvoHostAccess::Set(NorvoHost* host) {
  attached.store(host);
  // A new SDK life reports its settings afresh.
  std::lock_guard guard(warnedLock);
  warned.clear();
}

std::string NorvoHostAccess::Setting(std::string_view key, std::string fallback) {
  NorvoHost* host = Get();
  if (host == nullptr) return fallback;
  auto value = host->Setting(key);
  return value ? *value : fallback;
}

double NorvoHostAccess::Number(const settings::NNumberSetting& setting) {
  const std::string text = Setting(setting.key);
  // Unset and set-but-empty look alike here, and both give the default without a warning.
  if (text.empty()) return setting.fallback;
  double value = 0;
  bool ok = false;
  try {
    size_t used = 0;
    value = std::stod(text, &used);
    // stod stops at the first character it cannot use, so "15s" gives 15 with used at 2 of 3 and
    // is refused. It also accepts "nan" and "inf", hence isfinite.
    ok = used == text.size() && std::isfinite(value) && value >= setting.min && value <= setting.max;
  } catch (const std::exception&) {
  }
  if (ok) return value;
  bool first = false;
  {
    // The lock covers only the insert and is released before logging, so a logger that reads a
    // setting cannot deadlock on it.
    std::lock_guard guard(warnedLock);
    first = warned.insert(setting.key).second;
  }
  if (first) {
    CoreLogger::Instance().Warning(fmt::format("Setting {} must be a number from {} to {}; using its default {}",
                                               setting.key, setting.min, setting.max, setting.fallback));
  }
  return setting.fallback;
}

}  // namespace norvo
