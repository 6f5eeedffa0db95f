// ContentCatalog: catalogue lookups, fetches into the cache, and loads by key.
#include "engine/content/ContentCatalog.h"

#include <openssl/evp.h>

#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/DataFolder.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/AtomicFile.h"
#include "engine/settings/GameSettings.h"

namespace engine {
namespace {

/// Seconds a content download may take.
constexpr GameSettings::NumberSetting kTimeoutSeconds{"net.timeoutSeconds", 30, 1, 600};

using json = nlohmann::json;

// Writes each digest byte as two digits, high half first, so the byte 0x3f gives "3f". Callers
// compare the result as plain text, so catalogue checksums must be in lower case.
std::string Sha256Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// A catalogue file path stays inside its folder: relative, and no ".." part.
bool SafeRelative(const std::string& file) {
  const std::filesystem::path p(file);
  if (file.empty() || p.is_absolute()) return false;
  // Compares whole path parts, so "a/../b" is refused while "a..b/c" passes.
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

// A coroutine that waits for the scene load to end and then reports the outcome. Its parameters
// are taken by value, so its frame keeps its own copies during the wait.
Routine WatchScene(std::shared_ptr<SceneLoad> load, std::filesystem::path file,
                   std::function<void(const ContentResult&)> done, std::shared_ptr<bool> alive) {
  // A named awaiter: g++ 12 can destroy owning temporaries of a co_await expression twice.
  Until sceneDone([load] { return load->IsDone(); });
  co_await sceneDone;
  // The catalogue may have been destroyed during the wait. The flag is shared, so it can still be
  // read then.
  if (!*alive || !done) co_return;
  ContentResult result;
  result.ok = !load->Failed();
  result.error = load->Error();
  result.file = file;
  done(result);
}

}  // namespace

// The state of one EnsureLocal call, kept alive by the callbacks that share it while its files
// download one at a time.
struct ContentCatalog::Fetch {
  std::string key;
  // Points into the catalogue's `entries`, so LoadCatalogueText must not replace them while a
  // fetch is under way.
  std::vector<const ContentEntry*> missing;
  size_t next = 0;
  // Starts as the sum of the catalogue's sizes and is corrected to the real size as each file
  // arrives.
  int64_t total = 0;
  int64_t finished = 0;  // bytes of the files already fetched
  ContentProgress progress;
  std::function<void(ContentResult)> done;
};

// A missing catalogue file is accepted quietly. One that cannot be read or parsed is logged, and
// the object is still built, without keys.
ContentCatalog::ContentCatalog(World& w) : world(w) {
  address = GameSettings::Global().GetString("content.address");
  cacheFolder = DataFolder() / "content-cache";
  const std::string name = GameSettings::Global().GetString("content.catalogue", "catalogue.json");
  const std::filesystem::path path = ContentPath(name);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // no catalogue: no keys
  std::string text, error;
  if (!ReadTextFile(path, text, error)) {
    log::Error("content", "{}", error);
    return;
  }
  error = LoadCatalogueText(text, path.string());
  if (!error.empty()) log::Error("content", "{}", error);
}

// Callbacks that are still waiting share this flag and test it before they use the catalogue.
ContentCatalog::~ContentCatalog() { *alive = false; }

// Fills a separate map and moves it into `entries` at the end, so a fault in any key leaves the
// previous catalogue in place. An empty return means success.
std::string ContentCatalog::LoadCatalogueText(const std::string& text, const std::string& sourceName) {
  json doc;
  std::string parseError;
  if (!ParseJsonText(text, sourceName, doc, parseError)) return parseError;
  if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_object()) {
    return sourceName + ": a catalogue is an object with \"keys\"";
  }
  std::map<std::string, ContentEntry> loaded;
  for (const auto& [key, d] : doc["keys"].items()) {
    const std::string where = sourceName + ": key '" + key + "'";
    if (!d.is_object() || !d.contains("file") || !d["file"].is_string() || !d.contains("type") ||
        !d["type"].is_string()) {
      return where + " needs \"type\" and \"file\" texts";
    }
    ContentEntry e;
    e.key = key;
    e.type = d["type"].get<std::string>();
    e.file = d["file"].get<std::string>();
    if (!SafeRelative(e.file)) return where + ": \"file\" must be a relative path inside the content folder";
    if (d.contains("remote")) {
      if (!d["remote"].is_boolean()) return where + ": \"remote\" must be true or false";
      e.remote = d["remote"].get<bool>();
    }
    if (d.contains("size")) {
      const json& size = d["size"];
      // The parser may hold a whole number as signed or unsigned, so each form has its own test.
      // Negative numbers and those above the int64_t maximum are refused; 0 is accepted.
      if (!size.is_number_integer() || (!size.is_number_unsigned() && size.get<int64_t>() < 0) ||
          (size.is_number_unsigned() && size.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
        return where + ": \"size\" must be a whole number of bytes";
      }
      e.size = size.get<int64_t>();
    }
    if (d.contains("sha256")) {
      if (!d["sha256"].is_string()) return where + ": \"sha256\" must be a text";
      e.sha256 = d["sha256"].get<std::string>();
    }
    if (d.contains("dependencies")) {
      if (!d["dependencies"].is_array()) return where + ": \"dependencies\" must be a list of keys";
      for (const auto& dep : d["dependencies"]) {
        if (!dep.is_string()) return where + ": \"dependencies\" must be a list of keys";
        // Dependencies are not looked up here, since a key may be defined further on. Closure
        // reports unknown keys and cycles when a key is used.
        e.dependencies.push_back(dep.get<std::string>());
      }
    }
    loaded.emplace(key, std::move(e));
  }
  entries = std::move(loaded);
  return {};
}

const ContentEntry* ContentCatalog::Find(const std::string& key) const {
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

// An empty `type` matches an entry of any type.
bool ContentCatalog::Exists(const std::string& key, const std::string& type) const {
  const ContentEntry* e = Find(key);
  return e != nullptr && (type.empty() || e->type == type);
}

std::filesystem::path ContentCatalog::LocalPath(const ContentEntry& entry) const {
  return entry.remote ? cacheFolder / entry.file : ContentPath(entry.file);
}

// Tests only that the file exists. EnsureLocal is what compares its checksum.
bool ContentCatalog::IsCached(const ContentEntry& entry) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(LocalPath(entry), ec);
}

// Walks the dependencies depth first and appends each key after those it needs, once. If A needs B
// and C, and both need D, `out` becomes D, B, C, A. After a failure `out` may hold part of the
// list.
bool ContentCatalog::Closure(const std::string& key, std::vector<const ContentEntry*>& out, std::string& error) const {
  std::set<std::string> done, visiting;
  std::function<bool(const std::string&)> visit = [&](const std::string& k) {
    if (done.count(k) > 0) return true;
    // A key met again before its own visit has ended closes a cycle: when A needs B and B needs A,
    // the second visit to A fails here.
    if (!visiting.insert(k).second) {
      error = "content key '" + key + "': dependency cycle through '" + k + "'";
      return false;
    }
    const ContentEntry* e = Find(k);
    if (e == nullptr) {
      error = k == key ? "unknown content key '" + k + "'" : "content key '" + key + "' needs unknown key '" + k + "'";
      return false;
    }
    for (const std::string& dep : e->dependencies) {
      if (!visit(dep)) return false;
    }
    visiting.erase(k);
    done.insert(k);
    out.push_back(e);
    return true;
  };
  return visit(key);
}

// Adds up the remote files that are not cached yet. An unknown key or a broken dependency also
// gives 0, so 0 alone does not show that the key is ready.
int64_t ContentCatalog::DownloadSize(const std::string& key) const {
  std::vector<const ContentEntry*> all;
  std::string error;
  if (!Closure(key, all, error)) return 0;
  int64_t total = 0;
  for (const ContentEntry* e : all) {
    if (e->remote && !IsCached(*e)) total += e->size;
  }
  return total;
}

// Logs a failure and queues the callback on the main queue, so code that delivers a failure
// through here does not log it as well.
void ContentCatalog::Deliver(std::function<void(ContentResult)> done, ContentResult result) {
  if (!result.ok) log::Error("content", "{}", result.error);
  // Always in a later frame, so a caller never sees its callback run inside its own call.
  auto stillAlive = alive;
  // The flag is tested when the queued call runs, not when it is posted, so a result that outlives
  // the catalogue is dropped. `mutable` lets the captured result be moved into the callback.
  world.Main().Post([done = std::move(done), result = std::move(result), stillAlive]() mutable {
    if (*stillAlive && done) done(std::move(result));
  });
}

// Gets the key and everything it depends on onto the disk: lists the closure, sets aside cached
// files that fail their checksum, collects the missing remote files and leaves the rest to
// FetchNext. Entries that are not remote are not checked for existence here.
void ContentCatalog::EnsureLocal(const std::string& key, ContentProgress progress,
                                 std::function<void(ContentResult)> done) {
  auto fetch = std::make_shared<Fetch>();
  fetch->key = key;
  fetch->progress = std::move(progress);
  fetch->done = std::move(done);
  std::vector<const ContentEntry*> all;
  ContentResult failure;
  std::error_code ec;
  if (!Closure(key, all, failure.error)) {
    Deliver(std::move(fetch->done), std::move(failure));
    return;
  }
  for (const ContentEntry* e : all) {
    // A cached file without a catalogue checksum is accepted as it is.
    if (e->remote && IsCached(*e) && !e->sha256.empty()) {
      // A cached file that no longer matches (a damaged disk, a hand edit) is moved aside and fetched again.
      std::string cached, error;
      // A file that cannot be read is treated like one that does not match.
      if (!ReadTextFile(LocalPath(*e), cached, error) || Sha256Hex(cached) != e->sha256) {
        const std::filesystem::path aside = KeepAside(LocalPath(*e));
        log::Warn("content", "cached file of '{}' does not match its checksum; kept it as {} and fetching it again",
                  e->key, aside.empty() ? std::string("(could not move it)") : aside.filename().string());
        // With the file moved or deleted, the IsCached test below counts it as missing and queues
        // it for download.
        if (aside.empty()) std::filesystem::remove(LocalPath(*e), ec);
      }
    }
    if (e->remote && !IsCached(*e)) {
      fetch->missing.push_back(e);
      fetch->total += e->size;
    }
  }
  if (!fetch->missing.empty()) {
    log::Info("content", "downloading '{}': {} bytes", key, fetch->total);
  }
  // Called even when nothing is missing; FetchNext then delivers success straight away.
  FetchNext(fetch);
}

// Requests one file and calls itself again from the reply, so files arrive one after another,
// dependencies first. The first failure ends the fetch, but files already written stay cached, so
// a later attempt can skip them.
void ContentCatalog::FetchNext(std::shared_ptr<Fetch> fetch) {
  if (fetch->next >= fetch->missing.size()) {
    ContentResult ok;
    ok.ok = true;
    // Find is not null here, because Closure has already found this key.
    ok.file = LocalPath(*Find(fetch->key));
    Deliver(std::move(fetch->done), std::move(ok));
    return;
  }
  const ContentEntry& entry = *fetch->missing[fetch->next];
  if (address.empty()) {
    ContentResult failure;
    failure.error = "content key '" + entry.key + "' is remote but no content address is set";
    Deliver(std::move(fetch->done), std::move(failure));
    return;
  }
  WebRequest request;
  // Adds a slash only if the address lacks one. back() needs a text that is not empty, which the
  // check above ensures.
  request.url = address + (address.back() == '/' ? "" : "/") + entry.file;
  request.timeoutSeconds = GameSettings::Global().GetNumber(kTimeoutSeconds);
  if (fetch->progress) {
    request.onProgress = [fetch, size = entry.size](uint64_t received, uint64_t total) {
      // The transfer's own length when the server sends it, else the catalogue's.
      const int64_t expected = total > 0 ? static_cast<int64_t>(total) : size;
      // Swaps this file's catalogue size for the expected one. With a total of 300, a size of 100
      // and 120 announced by the server, `all` is 320; 50 bytes finished plus 30 received then
      // give 25 percent.
      const int64_t all = fetch->total - size + expected;
      const int64_t now = fetch->finished + static_cast<int64_t>(received);
      const int percent = all > 0 ? static_cast<int>(std::min<int64_t>(100, now * 100 / all)) : 100;
      fetch->progress(now, all, percent);
    };
  }
  auto stillAlive = alive;
  world.GetSystem<WebRequests>().Send(std::move(request), [this, fetch, stillAlive](const WebResponse& r) {
    // The reply can come after the catalogue is gone, so this test must stay ahead of any use of
    // `this`.
    if (!*stillAlive) return;
    const ContentEntry& e = *fetch->missing[fetch->next];
    ContentResult failure;
    if (r.NetworkError()) {
      failure.error = "fetching content key '" + e.key + "' failed: " + OutcomeName(r.outcome) + " (" + r.error + ")";
    } else if (!r.Ok()) {
      failure.error = "fetching content key '" + e.key + "' failed: the server answered " + std::to_string(r.status);
    } else if (!e.sha256.empty() && Sha256Hex(r.body) != e.sha256) {
      failure.error = "fetching content key '" + e.key + "' failed: the file does not match its catalogue checksum";
    } else {
      // Reached only when the checksum matched or the catalogue gives none, so a body that fails
      // its checksum is not cached.
      const std::string error = WriteFileAtomically(LocalPath(e), r.body);
      if (!error.empty()) failure.error = "caching content key '" + e.key + "' failed: " + error;
    }
    if (!failure.error.empty()) {
      Deliver(std::move(fetch->done), std::move(failure));
      return;
    }
    fetch->finished += static_cast<int64_t>(r.body.size());
    // Puts the real size in place of the catalogue's, so that later percentages add up: a total of
    // 300 with a size of 100 and a body of 120 bytes becomes 320.
    fetch->total += static_cast<int64_t>(r.body.size()) - e.size;
    // Must come before the next call, or the same file would be requested again.
    ++fetch->next;
    FetchNext(fetch);
  });
}

// Fetches like EnsureLocal, then reads the key's own file into `text`. Dependencies are brought to
// disk but not read.
void ContentCatalog::Load(const std::string& key, ContentProgress progress,
                          std::function<void(const ContentResult&)> done) {
  EnsureLocal(key, std::move(progress), [done = std::move(done), key](ContentResult r) {
    if (r.ok) {
      std::string error;
      if (!ReadTextFile(r.file, r.text, error)) {
        r.ok = false;
        r.error = "content key '" + key + "': " + error;
        // Deliver has already passed this result on as a success, so the later read failure has to
        // be logged here.
        log::Error("content", "{}", r.error);
      }
    }
    if (done) done(r);
  });
}

Completion<ContentResult> ContentCatalog::LoadAsync(const std::string& key, ContentProgress progress) {
  Completion<ContentResult> result;
  // Failures complete the result too, so the caller must look at `ok`.
  Load(key, std::move(progress), [result](const ContentResult& r) { result.SetResult(r); });
  return result;
}

// Stops once the files are on disk and does not fill `text`.
void ContentCatalog::Preload(const std::string& key, ContentProgress progress,
                             std::function<void(const ContentResult&)> done) {
  EnsureLocal(key, std::move(progress), [done = std::move(done)](ContentResult r) {
    if (done) done(r);
  });
}

void ContentCatalog::LoadScene(const std::string& key, ContentProgress progress,
                               std::function<void(const ContentResult&)> done) {
  const ContentEntry* e = Find(key);
  // An unknown key passes this test and is reported by EnsureLocal instead.
  if (e != nullptr && e->type != "scene") {
    ContentResult failure;
    failure.error = "content key '" + key + "' is a " + e->type + ", not a scene";
    Deliver([done](ContentResult r) { if (done) done(r); }, std::move(failure));
    return;
  }
  auto stillAlive = alive;
  EnsureLocal(key, std::move(progress), [this, done, stillAlive](ContentResult r) {
    if (!*stillAlive) return;
    if (!r.ok) {
      if (done) done(r);
      return;
    }
    auto load = world.GetSystem<SceneManager>().LoadSceneAsync(r.file.string());
    // For a fetched scene, `done` is called by WatchScene after the scene load has ended, not when
    // the download has.
    world.Routines().Start(WatchScene(load, r.file, done, stillAlive));
  });
}

}  // namespace engine
