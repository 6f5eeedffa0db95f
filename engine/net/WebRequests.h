// The world's web requests: asynchronous GET and POST whose progress and completion arrive on
// the main thread through the frame loop's queue.
//
//   auto& web = world.GetSystem<engine::WebRequests>();
//   web.Send({.url = address}, [](const engine::WebResponse& r) { ... });    // main thread
//   engine::WebResponse r = co_await web.Fetch(request);                    // in a routine
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/System.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"

namespace engine {

class World;

class WebRequests : public System {
 public:
  using Id = HttpClient::Id;

  /// Takes the default CA file from the "net.caFile" setting (relative paths are under content/).
  explicit WebRequests(World& world);
  ~WebRequests() override;

  /// Main thread. `done` runs on the main thread, once, at the start of a later frame.
  Id Send(WebRequest request, std::function<void(const WebResponse&)> done);
  /// Main thread. The same, as a result a routine can await.
  Completion<WebResponse> Fetch(WebRequest request, Id* id = nullptr);
  /// Any thread. The request completes with Outcome::Aborted.
  void Abort(Id id) { client.Abort(id); }
  void SetDefaultCaFile(std::filesystem::path file) { client.SetDefaultCaFile(std::move(file)); }
  size_t InFlight() const { return client.InFlight(); }

  /// Set for runs whose frames must not depend on the machine's speed (headless, recorded,
  /// replayed): each frame ends only once every request in flight has its outcome, so a request
  /// sent in one frame always completes at the start of the next.
  bool waitForReplies = false;
  void OnFrame(World&) override {
    if (waitForReplies) client.WaitIdle();
  }

 private:
  World& world;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  HttpClient client;
};

}  // namespace engine
