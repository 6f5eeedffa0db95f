// Per-key re-entrant locks owned by threads, with a lock-all that waits for every held key.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "norvo/util/NThreadId.h"

namespace norvo {

template <class K>
class LockMap;

/// A held key; destroying (or Release()) gives one level of the lock back.
template <class K>
class LockKey {
 public:
  LockKey() = default;
  LockKey(LockMap<K>* lockMap, K key, int32_t threadId)
      : lockMap(lockMap), key(std::move(key)), threadId(threadId) {}
  LockKey(LockKey&& other) noexcept
      : lockMap(std::exchange(other.lockMap, nullptr)), key(std::move(other.key)), threadId(other.threadId) {}
  LockKey& operator=(LockKey&& other) noexcept {
    if (this != &other) {
      Release();
      lockMap = std::exchange(other.lockMap, nullptr);
      key = std::move(other.key);
      threadId = other.threadId;
    }
    return *this;
  }
  LockKey(const LockKey&) = delete;
  LockKey& operator=(const LockKey&) = delete;
  ~LockKey() { Release(); }

  void Release() {
    if (lockMap != nullptr) std::exchange(lockMap, nullptr)->ReleaseOne(key);
  }
  bool Held() const { return lockMap != nullptr; }
  const K& Key() const { return key; }
  int32_t ThreadId() const { return threadId; }

 private:
  LockMap<K>* lockMap = nullptr;
  K key{};
  int32_t threadId = 0;
};

/// Held while the whole map is locked; destroying it (or UnlockAll()) lets key locks in again.
template <class K>
class LockAllKey {
 public:
  explicit LockAllKey(LockMap<K>* lockMap) : lockMap(lockMap) {}
  LockAllKey(LockAllKey&& other) noexcept : lockMap(std::exchange(other.lockMap, nullptr)) {}
  LockAllKey(const LockAllKey&) = delete;
  LockAllKey& operator=(const LockAllKey&) = delete;
  LockAllKey& operator=(LockAllKey&&) = delete;
  ~LockAllKey() { Release(); }
  void Release() {
    if (lockMap != nullptr) std::exchange(lockMap, nullptr)->UnlockAll();
  }

 private:
  LockMap<K>* lockMap = nullptr;
};

template <class K>
class LockMap {
 public:
  /// Takes the key for the calling thread without waiting. The owner of a key may re-enter it
  /// even while a lock-all is pending, so a Compute that re-locks its own key cannot freeze a
  /// Clear that waits for it.
  bool TryLock(const K& key, LockKey<K>& lockKey) {
    const int32_t self = NThreadId::Current();
    {
      std::lock_guard guard(entriesLock);
      auto it = entries.find(key);
      if (it != entries.end()) {
        if (it->second.threadId != self) return false;
        ++it->second.codeDepth;
      } else {
        // New keys and lock-all exclude each other under entriesLock: once LockAll has seen the
        // map empty, no key can slip in.
        if (lockAll) return false;
        entries.emplace(key, Entry{self, 1});
      }
    }
    // Assigned outside the guard: replacing a held lockKey releases it, which takes the guard.
    lockKey = LockKey<K>(this, key, self);
    return true;
  }

  /// Spins, yielding the time slice, until the key is taken. Re-entrant for its owner.
  LockKey<K> Lock(const K& key) {
    LockKey<K> lockKey;
    while (!TryLock(key, lockKey)) std::this_thread::yield();
    return lockKey;
  }

  /// Frees the key whatever its depth.
  void Unlock(const K& key) {
    std::lock_guard guard(entriesLock);
    entries.erase(key);
  }

  /// Stops new keys, waits until every held key is released. The caller must not hold a key of
  /// this map. Concurrent lock-alls take turns.
  LockAllKey<K> LockAll() {
    for (;;) {
      {
        std::lock_guard guard(entriesLock);
        if (!lockAll) {
          lockAll = true;
          break;
        }
      }
      std::this_thread::yield();
    }
    for (;;) {
      {
        std::lock_guard guard(entriesLock);
        if (entries.empty()) break;
      }
      std::this_thread::yield();
    }
    return LockAllKey<K>(this);
  }

  void UnlockAll() {
    std::lock_guard guard(entriesLock);
    lockAll = false;
  }

  /// Whether a lock-all is pending or held.
  bool LockAllPending() const {
    std::lock_guard guard(entriesLock);
    return lockAll;
  }

  /// How many times the holder holds the key (0 when free).
  int32_t CodeDepth(const K& key) const {
    std::lock_guard guard(entriesLock);
    auto it = entries.find(key);
    return it == entries.end() ? 0 : it->second.codeDepth;
  }
  size_t HeldCount() const {
    std::lock_guard guard(entriesLock);
    return entries.size();
  }

 private:
  friend class LockKey<K>;
  struct Entry {
    int32_t threadId;
    int32_t codeDepth;
  };

  void ReleaseOne(const K& key) {
    std::lock_guard guard(entriesLock);
    auto it = entries.find(key);
    if (it != entries.end() && --it->second.codeDepth <= 0) entries.erase(it);
  }

  mutable std::mutex entriesLock;  // guards entries and lockAll
  std::unordered_map<K, Entry> entries;
  bool lockAll = false;
};

}  // namespace norvo
