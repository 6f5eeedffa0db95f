// Files that are never half-written: write to a temporary beside the target, flush, rename.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Replaces `path` with `bytes` atomically; the previous file stays whole on any failure.
/// Returns "" or what went wrong.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Moves a bad file out of the way under a new name ("<name>.corrupt-<n>") and returns that
/// name, or "" when it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& path);

}  // namespace engine
