// WebRequests: HttpClient results handed to the main thread.
#include "engine/net/WebRequests.h"

#include <mutex>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"

namespace engine {
namespace {

// The latest progress of one transfer; the worker overwrites it and the main thread reads it,
// so a fast download posts at most one pending progress call at a time.
struct ProgressRelay {
  std::mutex valueLock;  // guards received, total
  uint64_t received = 0;
  uint64_t total = 0;
  // True while a call is waiting in the main queue.
  std::atomic<bool> posted{false};
};

}  // namespace

WebRequests::WebRequests(World& w) : world(w) {
  const std::string ca = GameSettings::Global().GetString("net.caFile");
  if (!ca.empty()) {
    std::filesystem::path path(ca);
    client.SetDefaultCaFile(path.is_absolute() ? path : ContentPath(ca));
  }
}

// Runs before the client member is destroyed. Calls already in the main queue hold their own
// reference to the flag, so they can still read it afterwards and do nothing.
WebRequests::~WebRequests() { alive->store(false); }

WebRequests::Id WebRequests::Send(WebRequest request, std::function<void(const WebResponse&)> done) {
  MainQueue& main = world.Main();
  auto stillAlive = alive;
  HttpClient::ProgressFn progress;
  if (request.onProgress) {
    auto relay = std::make_shared<ProgressRelay>();
    auto onProgress = std::make_shared<std::function<void(uint64_t, uint64_t)>>(std::move(request.onProgress));
    progress = [&main, relay, onProgress, stillAlive](uint64_t received, uint64_t total) {
      {
        std::lock_guard lock(relay->valueLock);
        relay->received = received;
        relay->total = total;
      }
      // Only the first update since the last delivery posts a call. If 100, 200 and 300 bytes are
      // reported before the main thread gets there, a single call runs and reports 300.
      if (relay->posted.exchange(true)) return;
      main.Post([relay, onProgress, stillAlive] {
        // Cleared before the values are read. In the opposite order, an update landing between the
        // read and the clear would post nothing, and the final count could be lost.
        relay->posted.store(false);
        if (!stillAlive->load()) return;
        uint64_t r, t;
        {
          std::lock_guard lock(relay->valueLock);
          r = relay->received;
          t = relay->total;
        }
        (*onProgress)(r, t);
      });
    };
  }
  auto doneShared = std::make_shared<std::function<void(const WebResponse&)>>(std::move(done));
  return client.Start(std::move(request), std::move(progress),
                      [&main, doneShared, stillAlive](WebResponse response) {
                        // Queued functions must be copyable, so the response and the callback
                        // travel behind shared pointers and the body is not copied along with
                        // them.
                        auto shared = std::make_shared<WebResponse>(std::move(response));
                        main.Post([doneShared, shared, stillAlive] {
                          if (stillAlive->load() && *doneShared) (*doneShared)(*shared);
                        });
                      });
}

Completion<WebResponse> WebRequests::Fetch(WebRequest request, Id* id) {
  Completion<WebResponse> result;
  // The lambda holds its own copy of the completion, through which the caller's copy gets its
  // result.
  const Id started = Send(std::move(request), [result](const WebResponse& r) { result.SetResult(r); });
  if (id != nullptr) *id = started;
  return result;
}

}  // namespace engine
