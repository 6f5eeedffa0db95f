// The SDK's concurrent map: plain reads without key locks, read-modify-write operations under a
// re-entrant per-key lock (LockMap), so one key's updates are serialised and others run in
// parallel.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "norvo/util/LockMap.h"

namespace norvo {

/// Shared body of NConcurrentDict and NConcurrentDictionary; they differ only in what
/// ComputeIfAbsent returns for a key that is already there.
template <class K, class V, bool AbsentReturnsCurrent>
class BasicConcurrentDict {
 public:
  using Pair = std::pair<K, V>;

  /// The stored value; throws std::out_of_range for a missing key. Takes no key lock.
  V Get(const K& key) const {
    auto v = TryGet(key);
    if (!v) throw std::out_of_range("NConcurrentDict: key not present");
    return std::move(*v);
  }
  std::optional<V> TryGet(const K& key) const {
    const Shard& s = ShardOf(key);
    std::shared_lock guard(s.mapLock);
    auto it = s.map.find(key);
    if (it == s.map.end()) return std::nullopt;
    return it->second;
  }
  bool ContainsKey(const K& key) const { return TryGet(key).has_value(); }

  /// Indexer set.
  void Set(const K& key, V value) {
    auto held = lockMap.Lock(key);
    RawSet(key, std::move(value));
  }
  /// Sets the value; an existing one is overwritten.
  void Add(const K& key, V value) { Set(key, std::move(value)); }

  bool Remove(const K& key) {
    auto held = lockMap.Lock(key);
    return RawRemove(key);
  }

  bool Contains(const Pair& pair) const {
    auto held = lockMap.Lock(pair.first);
    auto v = TryGet(pair.first);
    return v && *v == pair.second;
  }

  /// Waits for every held key, then empties the map. Must not be called while holding a key.
  void Clear() {
    auto all = lockMap.LockAll();
    for (auto& s : shards) {
      std::unique_lock guard(s.mapLock);
      s.map.clear();
    }
  }

  V GetOrDefault(const K& key, V fallback) const {
    auto v = TryGet(key);
    return v ? std::move(*v) : std::move(fallback);
  }

  V GetOrSet(const K& key, V value) {
    if (auto v = TryGet(key)) return std::move(*v);
    auto held = lockMap.Lock(key);
    if (auto v = TryGet(key)) return std::move(*v);
    RawSet(key, value);
    return value;
  }

  bool Replace(const K& key, V value) {
    if (!ContainsKey(key)) return false;
    auto held = lockMap.Lock(key);
    if (!ContainsKey(key)) return false;
    RawSet(key, std::move(value));
    return true;
  }

  /// r = f(present, old or V{}); an empty r removes the key, any other is stored. Returns r.
  template <class F>
  std::optional<V> Compute(const K& key, F&& f) {
    auto held = lockMap.Lock(key);
    auto old = TryGet(key);
    const bool present = old.has_value();
    std::optional<V> r = f(present, present ? *old : V{});
    if (r) {
      RawSet(key, *r);
    } else if (present) {
      RawRemove(key);
    }
    return r;
  }

  /// With a function returning std::optional<V>: when present r = f(old); an empty r removes
  /// the key, else it is stored; returns (true, r), or (false, empty) when absent.
  /// With a function returning void: when present calls it; the value stays.
  template <class F>
  auto ComputeIfPresent(const K& key, F&& f) {
    auto held = lockMap.Lock(key);
    auto old = TryGet(key);
    if constexpr (std::is_void_v<std::invoke_result_t<F, const V&>>) {
      if (old) f(*old);
    } else {
      if (!old) return std::pair<bool, std::optional<V>>{false, std::nullopt};
      std::optional<V> r = f(*old);
      if (r) {
        RawSet(key, *r);
      } else {
        RawRemove(key);
      }
      return std::pair<bool, std::optional<V>>{true, std::move(r)};
    }
  }

  /// With a function returning V: when absent v = g() is stored and (true, v) returned; when
  /// present (false, current value) from NConcurrentDict, (false, V{}) from
  /// NConcurrentDictionary. With a function returning void: called only when absent.
  template <class G>
  auto ComputeIfAbsent(const K& key, G&& g) {
    auto held = lockMap.Lock(key);
    auto old = TryGet(key);
    if constexpr (std::is_void_v<std::invoke_result_t<G>>) {
      if (!old) g();
    } else {
      if (old) {
        if constexpr (AbsentReturnsCurrent) {
          return std::pair<bool, V>{false, std::move(*old)};
        } else {
          return std::pair<bool, V>{false, V{}};
        }
      }
      V v = g();
      RawSet(key, v);
      return std::pair<bool, V>{true, std::move(v)};
    }
  }

  /// A copy of the entries; changes made meanwhile on other threads may or may not be in it.
  std::vector<Pair> Snapshot() const {
    std::vector<Pair> out;
    for (const auto& s : shards) {
      std::shared_lock guard(s.mapLock);
      out.insert(out.end(), s.map.begin(), s.map.end());
    }
    return out;
  }
  size_t Count() const {
    size_t n = 0;
    for (const auto& s : shards) {
      std::shared_lock guard(s.mapLock);
      n += s.map.size();
    }
    return n;
  }

  LockMap<K>& Locks() { return lockMap; }

 private:
  static constexpr size_t kShards = 16;
  struct Shard {
    mutable std::shared_mutex mapLock;  // guards map
    std::unordered_map<K, V> map;
  };

  const Shard& ShardOf(const K& key) const { return shards[std::hash<K>{}(key) % kShards]; }
  Shard& ShardOf(const K& key) { return shards[std::hash<K>{}(key) % kShards]; }

  void RawSet(const K& key, V value) {
    Shard& s = ShardOf(key);
    std::unique_lock guard(s.mapLock);
    s.map.insert_or_assign(key, std::move(value));
  }
  bool RawRemove(const K& key) {
    Shard& s = ShardOf(key);
    std::unique_lock guard(s.mapLock);
    return s.map.erase(key) > 0;
  }

  std::array<Shard, kShards> shards;
  mutable LockMap<K> lockMap;
};

template <class K, class V>
using NConcurrentDict = BasicConcurrentDict<K, V, true>;

}  // namespace norvo
