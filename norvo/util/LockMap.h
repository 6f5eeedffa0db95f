// Per-key re-entrant locks owned by threads, with a lock-all that waits for every held key.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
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
    Shard& shard = ShardOf(key);
    {
      std::lock_guard guard(shard.heldLock);
      Held* entry = Find(shard, key);
      if (entry != nullptr) {
        if (entry->threadId != self) return false;
        ++entry->codeDepth;
      } else {
        // New keys and lock-all exclude each other under the shard's lock: once LockAll has
        // marked the shard and seen it empty, no key can slip in.
        if (shard.lockAll) return false;
        shard.held.push_back(Held{key, self, 1});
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
    Shard& shard = ShardOf(key);
    std::lock_guard guard(shard.heldLock);
    Erase(shard, key);
  }

  /// Stops new keys, waits until every held key is released. The caller must not hold a key of
  /// this map. Concurrent lock-alls take turns.
  LockAllKey<K> LockAll() {
    for (;;) {
      {
        std::lock_guard turn(lockAllTurnLock);
        if (!lockAllTaken) {
          lockAllTaken = true;
          break;
        }
      }
      std::this_thread::yield();
    }
    for (Shard& shard : shards) {
      std::lock_guard guard(shard.heldLock);
      shard.lockAll = true;
    }
    for (Shard& shard : shards) {
      for (;;) {
        {
          std::lock_guard guard(shard.heldLock);
          if (shard.held.empty()) break;
        }
        std::this_thread::yield();
      }
    }
    return LockAllKey<K>(this);
  }

  void UnlockAll() {
    for (Shard& shard : shards) {
      std::lock_guard guard(shard.heldLock);
      shard.lockAll = false;
    }
    std::lock_guard turn(lockAllTurnLock);
    lockAllTaken = false;
  }

  /// Whether a lock-all is pending or held.
  bool LockAllPending() const {
    std::lock_guard turn(lockAllTurnLock);
    return lockAllTaken;
  }

  /// How many times the holder holds the key (0 when free).
  int32_t CodeDepth(const K& key) const {
    const Shard& shard = ShardOf(key);
    std::lock_guard guard(shard.heldLock);
    for (const Held& h : shard.held)
      if (h.key == key) return h.codeDepth;
    return 0;
  }
  size_t HeldCount() const {
    size_t n = 0;
    for (const Shard& shard : shards) {
      std::lock_guard guard(shard.heldLock);
      n += shard.held.size();
    }
    return n;
  }

 private:
  friend class LockKey<K>;
  struct Held {
    K key;
    int32_t threadId;
    int32_t codeDepth;
  };
  // Few keys are held at once, so a short list per shard beats a hash map: no allocation per
  // lock once the list has grown.
  struct Shard {
    mutable std::mutex heldLock;  // guards held and lockAll
    std::vector<Held> held;
    bool lockAll = false;
  };
  static constexpr size_t kShards = 16;

  Shard& ShardOf(const K& key) { return shards[std::hash<K>{}(key) % kShards]; }
  const Shard& ShardOf(const K& key) const { return shards[std::hash<K>{}(key) % kShards]; }
  static Held* Find(Shard& shard, const K& key) {
    for (Held& h : shard.held)
      if (h.key == key) return &h;
    return nullptr;
  }
  static void Erase(Shard& shard, const K& key) {
    for (size_t i = 0; i < shard.held.size(); ++i) {
      if (shard.held[i].key == key) {
        shard.held[i] = std::move(shard.held.back());
        shard.held.pop_back();
        return;
      }
    }
  }

  void ReleaseOne(const K& key) {
    Shard& shard = ShardOf(key);
    std::lock_guard guard(shard.heldLock);
    Held* entry = Find(shard, key);
    if (entry != nullptr && --entry->codeDepth <= 0) Erase(shard, key);
  }

  std::array<Shard, kShards> shards;
  mutable std::mutex lockAllTurnLock;  // guards lockAllTaken
  bool lockAllTaken = false;
};

}  // namespace norvo
