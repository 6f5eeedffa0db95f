// Assets and scenes by content key: existence checks cached for the run, asynchronous loads
// with download progress, and dependency preloads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

namespace Lumo {

/// Bytes downloaded, bytes in all, percent (truncated).
using DownloadProgress = std::function<void(int64_t downloaded, int64_t total, int percent)>;

/// A loaded asset: its key, the catalogue's type for it, its file and its text.
struct Asset {
  std::string key;
  std::string type;
  std::filesystem::path file;
  std::string text;
};

/// Main thread only; the content comes from the current world's content catalogue. The
/// asynchronous calls take their keys by value: they run after the caller's statement ends.
class ManagerAsset {
 public:
  /// Keys known to exist, and known not to; both only grow during the run.
  static inline std::vector<std::string> listKey;
  static inline std::vector<std::string> listNot;
  /// Shows a short message (the toast manager plugs in here); without it the message is logged.
  static inline std::function<void(const std::string& message, float seconds)> actShowToast;

  /// Whether the catalogue knows `key` with `type` ("" for any). The answer is kept per key,
  /// whatever the type asked the first time.
  static bool IsExist(const std::string& key, const std::string& type);
  /// The asset of key `str`, or nothing when it cannot be loaded (the reason is logged).
  static engine::Task<std::optional<Asset>> LoadAssetAsync(std::string str, DownloadProgress actDownloading = {});
  /// The text of the asset of key `key`, or nothing.
  static engine::Task<std::optional<std::string>> LoadTextAsync(std::string key);
  /// Loads the scene of key `str` in place of the open scene and activates it when built. On
  /// failure it shows "NETWORK ERROR!" for 3 seconds. `done` (may be empty) gets the outcome.
  static void LoadSceneAsync(const std::string& str, DownloadProgress actDownloading = {},
                             std::function<void(bool ok)> done = {});
  /// Downloads what the key needs without loading it; true when everything is at hand. It
  /// reports no progress: `actDownloading` is taken for the callers' sake and never called.
  static engine::Task<bool> PreLoadAsset(std::string str, DownloadProgress actDownloading = {});

  /// Shows `img`'s node and fetches the picture at `url` into it (the whole picture as its
  /// sprite) if the image still exists then. Nothing happens for an empty address; a failed
  /// fetch or bytes that are not a picture leave the image as it was (the reason is logged).
  static void LoadImage(engine::Image* img, const std::string& url);
  /// Fetches the picture at `url` into the texture property `str` of `mat`, the same way.
  static void LoadTexture(engine::Material* mat, std::string_view str, const std::string& url);

  /// Forgets the existence caches (tests; a new catalogue).
  static void ClearCaches();
};

}  // namespace Lumo
