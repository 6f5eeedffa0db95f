// A quiet host for the SDK's benchmarks: its own data folder under the temporary folder (removed
// again), fixed device facts, no console and no views.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "norvo/NorvoHost.h"

namespace norvo_bench {

// Answers the host calls from fixed values, empty results or no-ops, so the machine's own locale
// and settings stay out of a benchmark; the disk is touched only for the folder, which lives
// exactly as long as the host.
class BenchHost : public norvo::NorvoHost {
 public:
  // `folderName` must be a non-empty relative name of this host's own: an absolute path would
  // replace the temporary folder in the join, and whatever the result names is deleted whole.
  explicit BenchHost(const std::string& folderName, norvo::NDeviceFacts deviceFacts = DefaultFacts())
      : folder(std::filesystem::temp_directory_path() / folderName), facts(std::move(deviceFacts)) {
    // Clears what a run that ended before its destructor left behind, so each host starts with no
    // stored data.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~BenchHost() override { std::filesystem::remove_all(folder); }

  static norvo::NDeviceFacts DefaultFacts() {
    norvo::NDeviceFacts f;
    f.packageName = "com.vexa.escape";
    f.appVersion = "1.4.0";
    f.deviceModel = "bench";
    f.deviceUniqueId = "bench-machine-id";
    return f;
  }

  std::string PersistentDataPath() override { return folder.string(); }
  norvo::NDeviceFacts DeviceFacts() override { return facts; }
  std::string SystemLocale() override { return "en_US.UTF-8"; }
  std::optional<std::string> Setting(std::string_view) override { return std::nullopt; }
  void DebugConsole(norvo::NLogLevel, const std::string&) override {}
  void OpenUrl(const std::string&) override {}
  void ShowView(const norvo::NSimpleView&) override {}
  void HideView(const std::string&) override {}
  std::optional<std::string> LoadTextResource(const std::string&) override { return std::nullopt; }

 private:
  std::filesystem::path folder;
  norvo::NDeviceFacts facts;
};

}  // namespace norvo_bench
