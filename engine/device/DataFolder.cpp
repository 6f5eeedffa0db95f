// DataFolder: --data-dir, else the XDG data folder.
#include "engine/device/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::mutex folderLock;  // guards chosen and reported
// Empty means not resolved yet. The first lookup fills it from the environment and later ones
// reuse it, so changed variables go unnoticed until ResetDataFolder clears it.
std::filesystem::path chosen;
/// The folder whose creation failure was already reported: one cause, one message.
std::filesystem::path reported;

std::filesystem::path FromEnvironment() {
  // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls through to HOME. With
  // /srv/d the result is /srv/d/vexa.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / "vexa";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "vexa";
  }
  return std::filesystem::current_path() / "vexa-data";
}
}  // namespace

std::filesystem::path DataFolder() {
  std::lock_guard lock(folderLock);
  if (chosen.empty()) chosen = FromEnvironment();
  std::error_code ec;
  std::filesystem::create_directories(chosen, ec);
  // Creation is tried on each call, and the path is returned even when it fails.
  if (ec && reported != chosen) {
    reported = chosen;
    log::Error("data", "cannot create the data folder {}: {}", chosen.string(), ec.message());
  }
  return chosen;
}

std::filesystem::path DataFolderPath() {
  std::lock_guard lock(folderLock);
  if (chosen.empty()) chosen = FromEnvironment();
  return chosen;
}

void SetDataFolder(std::filesystem::path folder) {
  std::lock_guard lock(folderLock);
  // Made absolute now, so a later change of working directory cannot move the folder.
  chosen = std::filesystem::absolute(folder);
}

void ResetDataFolder() {
  std::lock_guard lock(folderLock);
  chosen.clear();
}

}  // namespace engine
