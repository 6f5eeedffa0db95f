// Files that are never left half-written: write a temporary file beside the target, flush it
// to disk, then rename it over the target. Also: moving a broken file aside under a new name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Writes `data` to `target` atomically. On failure returns false with `error` set, and the
/// previous file (if any) is untouched. The temporary file is `target` + ".tmp".
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data, std::string& error);
/// Renames `file` to "<name>.bad-<UTC date and time>[-n]" beside it; returns the new path, or
/// "" when it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& file);

}  // namespace engine
