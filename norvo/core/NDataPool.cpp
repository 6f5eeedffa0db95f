// Loading and saving the SDK's data file.
#include "norvo/core/NDataPool.h"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace norvo {

NDataPool::NDataPool() { Load(); }

void NDataPool::ReportUnreadable(const std::string& key, const std::string& error) {
  CoreLogger::Instance().Warning(fmt::format("Stored value of {} is unreadable, using a fresh one: {}", key, error));
}

void NDataPool::Load() {
  auto text = file.Load();  // a missing file is reported by NFile
  if (!text) return;
  nlohmann::json root;
  std::string problem;
  try {
    root = JsonUtil::Parse<nlohmann::json>(*text);
    if (!root.is_object()) problem = "the file does not hold a JSON object";
  } catch (const std::exception& e) {
    problem = JsonUtil::DescribeError(e);
  }
  if (!problem.empty()) {
    // Kept aside, not overwritten: the next stop writes a fresh file beside it.
    const std::string aside = file.MoveAside();
    CoreLogger::Instance().Warning(fmt::format("Failed to load file from: {}, {}; {}", file.GetFilePath(), problem,
                                               aside.empty() ? "it could not be moved aside" : "kept aside as " + aside));
    return;
  }
  for (auto& [key, value] : root.items()) {
    if (value.is_null()) continue;
    if (!value.is_string()) {
      CoreLogger::Instance().Warning(fmt::format("Data file entry {} is not a text and was dropped", key));
      continue;
    }
    cache.Set(key, value.get<std::string>());
  }
}

namespace {
std::atomic<bool> lastWriteOk{false};
}

NEvent& NDataPool::FileWritten() {
  static NEvent event;
  return event;
}

bool NDataPool::LastWriteSucceeded() { return lastWriteOk.load(); }

bool NDataPool::SaveFile() {
  auto entries = cache.Snapshot();
  std::sort(entries.begin(), entries.end());
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (auto& [key, value] : entries) root[key] = value;
  // A failure is reported by NFile ("Failed to save data to: ..."); the map stays as it is.
  const bool ok = file.Save(root.dump());
  if (ok) CoreLogger::Instance().Info("Save Data finished");
  lastWriteOk = ok;
  FileWritten().Raise();
  return ok;
}

void NDataPool::OnPostStop() { SaveFile(); }

}  // namespace norvo
