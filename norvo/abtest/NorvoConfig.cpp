// Typed configuration records and the A/B test string.
#include "norvo/abtest/NorvoConfig.h"

namespace norvo {

// Holds the shared state around the typed records: the update state and the test string under one
// lock, the record cache and the update event as function-local statics. ApplyUpdate drops what
// was derived from the old answer, and the next request derives it again.
std::mutex NorvoConfig::locker;
ExecState NorvoConfig::updateState = ExecState::NotStarted;
std::optional<std::string> NorvoConfig::abTestingString;

namespace {

std::string InvariantText(const nlohmann::ordered_json& v) {
  // Dumping a string would add quotes, so strings are taken as they are; 5 gives 5 and true gives
  // true.
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

std::string NorvoConfig::AbTestingString() {
  std::lock_guard guard(locker);
  if (!abTestingString) {
    std::string s;
    // The repository's lock is taken inside locker, the same order as in ApplyUpdate; reversing it
    // in one place could deadlock.
    const nlohmann::ordered_json testing = NConfigRepo::TestingConfigs();
    for (const auto& [key, value] : testing.items()) s += key + ":" + InvariantText(value) + "_";
    if (!s.empty()) s.pop_back();
    abTestingString = std::move(s);
  }
  return *abTestingString;
}

ExecState NorvoConfig::UpdateFromNet() {
  std::lock_guard guard(locker);
  return updateState;
}

void NorvoConfig::SetUpdateFromNet(ExecState state) {
  std::lock_guard guard(locker);
  updateState = state;
}

void NorvoConfig::ApplyUpdate(const ConfigResponse& answer) {
  {
    std::lock_guard guard(locker);
    updateState = ExecState::Succeed;
    abTestingString.reset();
    // Saving under locker stops AbTestingString from rebuilding the string out of the old answer
    // between the reset and the save.
    NConfigRepo::Save(answer);
  }
  ClearCache();
}

NConcurrentDict<std::string, std::any>& NorvoConfig::Cache() {
  static NConcurrentDict<std::string, std::any> cache;
  return cache;
}

NEvent& NorvoConfig::OnUpdateFromNet() {
  static NEvent event;
  return event;
}

void NorvoConfig::ClearCache() { Cache().Clear(); }

void NorvoConfig::Reset() {
  ClearCache();
  OnUpdateFromNet().Clear();
  std::lock_guard guard(locker);
  updateState = ExecState::NotStarted;
  abTestingString.reset();
}

}  // namespace norvo
