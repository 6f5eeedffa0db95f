// A first-in-first-out queue shared by many producers and consumers. One order holds across all
// producers; snapshots and removals see a consistent queue; an enqueue only ever waits for
// another enqueue's O(1) push or a consumer's O(1) swap, never for a drain, a snapshot or a
// removal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace norvo {

template <class T>
class NQueue {
 public:
  virtual ~NQueue() = default;

  /// Any thread.
  virtual void Enqueue(T item) {
    std::lock_guard guard(inboxLock);
    inbox.push_back(std::move(item));
    count.fetch_add(1);
  }

  /// Appends the items in order, none of another producer's between them.
  void EnqueueAll(std::vector<T> batch) {
    if (batch.empty()) return;
    std::lock_guard guard(inboxLock);
    for (auto& item : batch) inbox.push_back(std::move(item));
    count.fetch_add(batch.size());
  }

  std::optional<T> TryDequeue() {
    std::lock_guard guard(consumerLock);
    Absorb();
    if (items.empty()) return std::nullopt;
    T front = std::move(items.front());
    items.pop_front();
    count.fetch_sub(1);
    return front;
  }

  /// Removes every item and returns them in order.
  std::vector<T> Clear() {
    std::lock_guard guard(consumerLock);
    Absorb();
    std::vector<T> out(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    count.fetch_sub(items.size());
    items.clear();
    return out;
  }

  /// Removes the first occurrence; other items keep their order. False when not queued.
  bool Remove(const T& item) {
    std::lock_guard guard(consumerLock);
    Absorb();
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return false;
    items.erase(it);
    count.fetch_sub(1);
    return true;
  }

  /// A copy of the queue in order, leaving it as it is.
  std::vector<T> Snapshot() {
    std::lock_guard guard(consumerLock);
    Absorb();
    return std::vector<T>(items.begin(), items.end());
  }

  bool Contains(const T& item) {
    std::lock_guard guard(consumerLock);
    Absorb();
    return std::find(items.begin(), items.end(), item) != items.end();
  }

  size_t Count() const { return count.load(); }
  bool IsEmpty() const { return Count() == 0; }

 protected:
  /// Drops the oldest item if no consumer is busy; a busy consumer leaves it for the next call.
  bool TryDropOldest() {
    std::unique_lock guard(consumerLock, std::try_to_lock);
    if (!guard.owns_lock()) return false;
    Absorb();
    if (items.empty()) return false;
    items.pop_front();
    count.fetch_sub(1);
    return true;
  }

 private:
  // Moves what producers added into the consumer list; consumerLock held.
  void Absorb() {
    std::deque<T> arrived;
    {
      std::lock_guard guard(inboxLock);
      arrived.swap(inbox);  // O(1): producers never wait for the copy below
    }
    for (auto& item : arrived) items.push_back(std::move(item));
    while (items.size() > keepAtMost) {
      items.pop_front();
      count.fetch_sub(1);
    }
  }

  std::mutex inboxLock;     // guards inbox; held only for O(1) pushes and swaps
  std::deque<T> inbox;      // newest items, after every item of `items`
  std::mutex consumerLock;  // guards items
  std::deque<T> items;      // oldest items, in order
  std::atomic<size_t> count{0};

 protected:
  /// Consumers trim the oldest items beyond this (a limit queue's drops skipped under contention).
  size_t keepAtMost = static_cast<size_t>(-1);
};

}  // namespace norvo
