// Content by key: a catalogue (content/catalogue.json) names each key's type, file, download
// size and dependencies. Local keys are files under content/; remote keys are fetched over
// HTTPS from the "content.address" setting into a cache in the data folder, checked, and only
// then written (atomically), so the cache never holds a partial file.
//
// Catalogue: {"keys": {"DataUnit": {"type": "text", "file": "data/DataUnit.json"},
//                      "Room24": {"type": "scene", "file": "scenes/Room24.json", "remote": true,
//                                 "size": 18000, "sha256": "<hex>", "dependencies": ["Room24Props"]}}}
// A catalogue nested deeper than kMaxJsonDepth (Content.h) is refused as broken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/System.h"

namespace engine {

class World;
class SceneLoad;

struct ContentEntry {
  std::string key;
  std::string type;        // "text", "scene", "template", ...
  std::string file;        // relative to content/ (local) or to the content address (remote)
  bool remote = false;
  int64_t size = 0;        // download size in bytes as the catalogue states it
  std::string sha256;      // lower-case hex; when set, a fetched file must match it
  std::vector<std::string> dependencies;
};

struct ContentResult {
  bool ok = false;
  std::string error;              // one line naming the key and what failed
  std::filesystem::path file;     // where the content is on disk
  std::string text;               // the file's contents (Load only)
};

/// Main thread: bytes downloaded so far, bytes to download in all, percent (truncated).
using ContentProgress = std::function<void(int64_t downloaded, int64_t total, int percent)>;

class ContentCatalog : public System {
 public:
  /// Reads the catalogue named by the "content.catalogue" setting (under content/).
  explicit ContentCatalog(World& world);
  ~ContentCatalog() override;

  /// Replaces the catalogue with JSON text; returns "" or the problem (tests, tools).
  std::string LoadCatalogueText(const std::string& text, const std::string& sourceName);
  /// Where remote keys are fetched from (default: the "content.address" setting).
  void SetAddress(std::string address) { this->address = std::move(address); }
  /// Where fetched files are kept (default: <data folder>/content-cache).
  void SetCacheFolder(std::filesystem::path folder) { cacheFolder = std::move(folder); }
  const std::filesystem::path& CacheFolder() const { return cacheFolder; }

  /// The catalogue entry of `key`, or null.
  const ContentEntry* Find(const std::string& key) const;
  /// Whether the key exists with that type ("" for any type).
  bool Exists(const std::string& key, const std::string& type = "") const;
  /// Bytes still to download for the key and its dependencies; 0 when everything is at hand.
  int64_t DownloadSize(const std::string& key) const;
  /// Whether a remote key is already in the cache.
  bool IsCached(const ContentEntry& entry) const;

  /// Main thread. Fetches what is missing and reads the key's file; `done` runs on the main
  /// thread in a later frame, also on failure.
  void Load(const std::string& key, ContentProgress progress, std::function<void(const ContentResult&)> done);
  Completion<ContentResult> LoadAsync(const std::string& key, ContentProgress progress = {});
  /// Main thread. Fetches the key and its dependencies without reading them.
  void Preload(const std::string& key, ContentProgress progress, std::function<void(const ContentResult&)> done);
  /// Main thread. Makes the scene of `key` local, then loads it in place of the active scene
  /// (activated when built). `done` gets the outcome once the scene is active or has failed.
  void LoadScene(const std::string& key, ContentProgress progress, std::function<void(const ContentResult&)> done);

 private:
  struct Fetch;
  std::filesystem::path LocalPath(const ContentEntry& entry) const;
  /// The entries the key needs, itself last, each once; false on an unknown key or a cycle.
  bool Closure(const std::string& key, std::vector<const ContentEntry*>& out, std::string& error) const;
  void EnsureLocal(const std::string& key, ContentProgress progress, std::function<void(ContentResult)> done);
  void FetchNext(std::shared_ptr<Fetch> fetch);
  void Deliver(std::function<void(ContentResult)> done, ContentResult result);

  World& world;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // main thread only
  std::map<std::string, ContentEntry> entries;
  std::string address;
  std::filesystem::path cacheFolder;
};

}  // namespace engine
