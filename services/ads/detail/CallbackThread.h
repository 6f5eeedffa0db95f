// One worker thread that runs posted calls in order: where the stand-in's network reports come
// from, as a real SDK's come from its own threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace services::detail {

class CallbackThread {
 public:
  /// `category`: where a call that throws is reported.
  explicit CallbackThread(std::string category = "ads");
  /// Stops the thread; calls that have not started are dropped.
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  /// Any thread. Runs `call` on the worker after every call posted before it.
  void Post(std::function<void()> call);
  /// Any thread. Calls posted and not finished yet.
  size_t Pending() const;
  /// Returns once every call posted so far has finished. Not from inside a call.
  void WaitIdle();

 private:
  void Run();

  const std::string category;
  mutable std::mutex lock;  // guards calls, running and stopping
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> calls;
  size_t running = 0;
  bool stopping = false;
  std::thread worker;
};

}  // namespace services::detail
