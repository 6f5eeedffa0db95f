// A first-in-first-out queue shared by many producers and consumers. One order holds across all
// producers; snapshots and removals see a consistent queue; an enqueue only ever waits for
// another enqueue's O(1) splice, never for a drain, a snapshot or a removal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <list>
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
    std::list<T> node;
    node.push_back(std::move(item));  // allocated before the lock
    Push(node);
  }

  void EnqueueAll(std::vector<T> items) {
    if (items.empty()) return;
    std::list<T> nodes(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    Push(nodes);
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
  void Push(std::list<T>& nodes) {
    const size_t n = nodes.size();
    std::lock_guard guard(inboxLock);
    inbox.splice(inbox.end(), nodes);
    count.fetch_add(n);
  }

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
    std::lock_guard guard(inboxLock);
    items.splice(items.end(), inbox);
    while (items.size() > keepAtMost) {
      items.pop_front();
      count.fetch_sub(1);
    }
  }

  std::mutex inboxLock;     // guards inbox; held only for O(1) splices
  std::list<T> inbox;       // newest items, after every item of `items`
  std::mutex consumerLock;  // guards items
  std::list<T> items;       // oldest items, in order
  std::atomic<size_t> count{0};

 protected:
  /// Consumers trim the oldest items beyond this (a limit queue's drops skipped under contention).
  size_t keepAtMost = static_cast<size_t>(-1);
};

}  // namespace norvo
