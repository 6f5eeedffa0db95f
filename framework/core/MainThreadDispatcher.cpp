// MainThreadDispatcher: the queue, its drain, and the waiting routines.
#include "framework/core/MainThreadDispatcher.h"

#include <stdexcept>

#include "framework/core/Guarded.h"

namespace {

// Turns work from other threads into routines on the dispatcher. The Enqueue variants wrap their
// action into an item without parameters, Push stores it under the lock, and OnFrame drains the
// queue on the main thread, where the item starts a routine that waits and then calls the action.
// The queue is static, so items pushed while no dispatcher exists stay there until one drains
// them.
engine::Routine AfterFrames(std::function<void()> action) {
  co_await engine::Frames(2);
  action();
}

engine::Routine AfterSeconds(double seconds, std::function<void()> action) {
  co_await engine::Seconds(seconds);
  action();
}

}  // namespace

bool MainThreadDispatcher::Exists() { return instance.Get() != nullptr; }

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  MainThreadDispatcher* d = instance.Get();
  if (d == nullptr) {
    throw std::runtime_error(
        "MainThreadDispatcher not found: add a node with the MainThreadDispatcher component to the scene");
  }
  return *d;
}

void MainThreadDispatcher::Push(std::function<void()> item) {
  std::lock_guard lock(queueLock);
  queue.push_back(std::move(item));
}

void MainThreadDispatcher::EnqueueRoutine(std::function<engine::Routine()> routine) {
  // Instance() is looked up when the item runs, not here, so the enqueuing thread leaves the
  // main-thread handle alone and needs no dispatcher yet.
  Push([routine = std::move(routine)] { Instance().StartRoutine(routine()); });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  // AfterFrames takes its action by value, so the coroutine keeps its own copy after the queued
  // lambda is gone.
  EnqueueRoutine([action = std::move(action)] { return AfterFrames(action); });
}

void MainThreadDispatcher::Enqueue(std::function<void(bool)> action, bool value) {
  Enqueue([action = std::move(action), value] { action(value); });
}

void MainThreadDispatcher::Enqueue(std::function<void(std::string)> action, std::string value) {
  Enqueue([action = std::move(action), value = std::move(value)] { action(value); });
}

void MainThreadDispatcher::EnqueueTime1(std::function<void()> action) {
  EnqueueRoutine([action = std::move(action)] { return AfterSeconds(1.0, action); });
}

void MainThreadDispatcher::EnqueueTime2(std::function<void()> action) {
  EnqueueRoutine([action = std::move(action)] { return AfterSeconds(2.0, action); });
}

size_t MainThreadDispatcher::Pending() {
  std::lock_guard lock(queueLock);
  // A snapshot: other threads may push as soon as the lock is released.
  return queue.size();
}

void MainThreadDispatcher::OnCreate() {
  // The first dispatcher keeps the registration; a second one created meanwhile does not replace
  // it.
  if (instance.Get() == nullptr) instance = this;
}

void MainThreadDispatcher::OnFrame() {
  std::lock_guard lock(queueLock);
  while (!queue.empty()) {
    // The item leaves the queue before it runs, so one that throws is not tried again.
    std::function<void()> item = std::move(queue.front());
    queue.pop_front();
    Lumo::detail::RunGuarded("a dispatched item", item);
  }
}

void MainThreadDispatcher::OnDestroyed() {
  // Only the registered dispatcher gives up the registration; a copy going away does not.
  if (instance.Get() == this) instance.Reset();
}
