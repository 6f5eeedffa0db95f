// The SDK's persistent object: it lives for the whole process, raises the per-frame event,
// turns the app's pause, focus and quit into one game stop and one game continue, carries the
// SDK's components and runs its sequences.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "norvo/core/NComponent.h"
#include "norvo/core/NEvent.h"
#include "norvo/core/NServices.h"
#include "norvo/sequence/Sequence.h"

namespace norvo {

class NGameObj {
 public:
  /// The one instance, made on first use. Main thread.
  static NGameObj& Instance();
  /// True from the object's creation until the app quits. Any thread.
  static bool ApplicationRunning() { return applicationRunning.load(); }

  static NEvent& OnUpdate();
  static NEvent& OnGameStop();
  static NEvent& OnGameContinue();

  /// True between a stop and the next continue.
  bool GameStop() const { return gameStop; }
  const std::vector<std::shared_ptr<IPioneerService>>& PioneerServices();
  const std::vector<std::shared_ptr<ITerminalService>>& TerminalServices();

  /// The component T on this object, added (and activated) when missing. Main thread.
  template <class T>
  T& AddIfNotExist() {
    auto& slot = components[std::type_index(typeid(T))];
    if (!slot) {
      slot = std::make_shared<T>();
      slot->OnActivate();
    }
    return static_cast<T&>(*slot);
  }

  /// Runs the sequence's first step now and one step per frame after that. Main thread.
  void StartSequence(std::shared_ptr<Sequence> sequence);
  size_t RunningSequences() const { return sequences.size(); }

  /// One SDK frame: raises OnUpdate, then steps the running sequences. Main thread.
  void Update();
  void Pause(bool paused);
  void Focus(bool focused);
  /// ApplicationRunning = false, then game stop, then waits up to `joinLimit` for the threads
  /// started at game stop.
  void Quit(std::chrono::milliseconds joinLimit);

  /// Starts a plain thread that quitting waits for (the session post at game stop). Any thread.
  void StartStopThread(std::function<void()> work);
  /// Waits up to `limit` for every stop thread; those still running are left detached with a
  /// warning. True when all finished.
  bool JoinStopThreads(std::chrono::milliseconds limit);

  /// Drops the instance, its handlers, components and sequences (SDK shutdown).
  static void Reset();

 private:
  NGameObj();
  void DoGameStop();
  void DoGameContinue();

  struct StopThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  static std::atomic<bool> applicationRunning;
  bool gameStop = false;
  bool servicesMade = false;
  std::vector<std::shared_ptr<IPioneerService>> pioneerServices;
  std::vector<std::shared_ptr<ITerminalService>> terminalServices;
  std::unordered_map<std::type_index, std::shared_ptr<NComponent>> components;
  std::vector<std::shared_ptr<Sequence>> sequences;

  // Shared with the stop threads, which may outlive this object when left running at quit.
  struct StopSync {
    std::mutex lock;  // guards stopThreads of the owner
    std::condition_variable finished;
  };
  std::shared_ptr<StopSync> stopSync = std::make_shared<StopSync>();
  std::vector<StopThread> stopThreads;  // guarded by stopSync->lock
};

}  // namespace norvo
