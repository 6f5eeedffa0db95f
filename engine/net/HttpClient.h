// Web requests on libcurl: one worker thread drives every transfer; results come back on it.
// Game code uses WebRequests, which hands them to the main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

class HttpClient {
 public:
  using Id = uint64_t;
  /// Both run on the worker thread.
  using ProgressFn = std::function<void(uint64_t received, uint64_t total)>;
  using DoneFn = std::function<void(WebResponse)>;

  HttpClient();
  /// Stops every transfer without calling its `done`, and joins the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Any thread. `done` is called exactly once (unless the client is destroyed first).
  Id Start(WebRequest request, ProgressFn progress, DoneFn done);
  /// Any thread. The transfer ends with Outcome::Aborted; unknown or finished ids are ignored.
  void Abort(Id id);
  /// Any thread. Used when a request names no CA file.
  void SetDefaultCaFile(std::filesystem::path file);
  /// Transfers started whose `done` has not yet returned.
  size_t InFlight() const;
  /// Any thread but the client's own. Returns once nothing is in flight (each transfer ends by its
  /// own time-out at the latest).
  void WaitIdle();

 private:
  struct Transfer;
  void Run();
  void Finish(Transfer& t, int curlCode);

  void* multi = nullptr;  // CURLM*, worker thread only after construction
  mutable std::mutex stateLock;  // guards everything below
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<Id> aborts;
  std::vector<std::unique_ptr<Transfer>> running;  // worker thread only
  std::filesystem::path defaultCaFile;
  Id nextId = 1;
  size_t inFlight = 0;
  std::condition_variable idle;  // notified when inFlight falls to 0
  bool quit = false;
  std::thread worker;
};

}  // namespace engine
