// The player's data folder: where settings and saves live. `--data-dir` sets it; otherwise it
// is the XDG data folder ($XDG_DATA_HOME/vexa, else ~/.local/share/vexa).
#pragma once

#include <filesystem>

namespace engine {

/// Any thread. The data folder, created on first use. Falls back to ./vexa-data when neither
/// XDG_DATA_HOME nor HOME is set.
std::filesystem::path DataFolder();
/// Call before anything reads or writes stored data (the app does it for `--data-dir`).
void SetDataFolder(std::filesystem::path folder);
/// Forgets SetDataFolder, so the next DataFolder() looks at the environment again (tests).
void ResetDataFolder();

}  // namespace engine
