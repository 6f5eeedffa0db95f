// The concurrent map's operations and its per-key locks, on one thread.
#include <gtest/gtest.h>

#include <stdexcept>

#include "norvo/util/NConcurrentDict.h"
#include "norvo/util/NConcurrentDictionary.h"

namespace {

using norvo::LockKey;
using norvo::LockMap;
using norvo::NConcurrentDict;
using norvo::NConcurrentDictionary;

// Checks return values, re-entry and release of the map and its key locks where no other thread
// can interfere. Compute callbacks run while their key is held, and the tests use this to lock the
// same key again, touch another key or throw from inside. The optional a callback returns decides
// the outcome: a value is stored, nullopt leaves the key absent. HeldCount must be 0 afterwards,
// because Clear waits for held keys.
TEST(LockMapTest, OwnerReentersAndKeyFreesAtDepthZero) {
  LockMap<std::string> locks;
  {
    auto outer = locks.Lock("k");
    auto inner = locks.Lock("k");
    EXPECT_EQ(locks.CodeDepth("k"), 2);
    // Takes the depth from 2 to 1. The destructor of `inner` must not count down again, so that
    // `outer` alone brings it from 1 to 0.
    inner.Release();
    EXPECT_EQ(locks.CodeDepth("k"), 1);
  }
  EXPECT_EQ(locks.CodeDepth("k"), 0);
  EXPECT_EQ(locks.HeldCount(), 0u);
}

TEST(ConcurrentDictTest, ComputeStoresOrRemovesByResult) {
  NConcurrentDict<std::string, int> map;
  EXPECT_FALSE(map.Compute("k", [](bool, int) -> std::optional<int> { return std::nullopt; }));
  EXPECT_FALSE(map.ContainsKey("k"));
  // The key is absent at first, so the callback gives 7; the same callback then finds 7 and gives
  // 8.
  EXPECT_EQ(map.Compute("k", [](bool present, int old) -> std::optional<int> { return present ? old + 1 : 7; }), 7);
  EXPECT_EQ(map.Compute("k", [](bool present, int old) -> std::optional<int> { return present ? old + 1 : 7; }), 8);
  map.Compute("k", [](bool, int) -> std::optional<int> { return std::nullopt; });
  EXPECT_FALSE(map.ContainsKey("k"));
}

TEST(ConcurrentDictTest, ComputeWhoseCallbackRemovesTheSameKeyDoesNotDeadlock) {
  NConcurrentDict<std::string, int> map;
  map.Set("k", 1);
  auto r = map.Compute("k", [&](bool, int old) -> std::optional<int> {
    map.Remove("k");  // re-locks the key it already holds
    map.Set("other", old);
    // `old` was handed over before the removal and is still 1. The returned 2 is stored after the
    // callback ends, so the key exists again despite the Remove.
    return old + 1;
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(map.Get("k"), 2);
  EXPECT_EQ(map.Get("other"), 1);
  EXPECT_EQ(map.Locks().HeldCount(), 0u);
}

TEST(ConcurrentDictTest, CallbackExceptionReleasesTheKeyAndPropagates) {
  NConcurrentDict<std::string, int> map;
  map.Set("k", 1);
  EXPECT_THROW(map.Compute("k", [](bool, int) -> std::optional<int> { throw std::runtime_error("boom"); }),
               std::runtime_error);
  EXPECT_THROW(map.ComputeIfAbsent("n", []() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_EQ(map.Locks().HeldCount(), 0u);
  // The throw came before anything was stored, so the old value stands.
  EXPECT_EQ(map.Get("k"), 1);
  map.Clear();  // would wait forever on a leaked key
  EXPECT_EQ(map.Count(), 0u);
}

TEST(ConcurrentDictTest, ComputeIfAbsentOnPresentKeySkipsCallbackAndDiffersBetweenTwins) {
  NConcurrentDict<std::string, int> dict;
  NConcurrentDictionary<std::string, int> dictionary;
  dict.Set("k", 5);
  dictionary.Set("k", 5);
  int calls = 0;
  auto a = dict.ComputeIfAbsent("k", [&] { return ++calls; });
  auto b = dictionary.ComputeIfAbsent("k", [&] { return ++calls; });
  EXPECT_EQ(calls, 0);
  // The twins are not interchangeable: for a present key NConcurrentDict hands back the existing
  // value 5, while NConcurrentDictionary gives a default 0. In both, the bool says whether the
  // value was added.
  EXPECT_EQ(a, std::make_pair(false, 5));
  EXPECT_EQ(b, std::make_pair(false, 0));
  EXPECT_EQ(dict.ComputeIfAbsent("new", [] { return 3; }), std::make_pair(true, 3));
  bool ran = false;
  // A callback without a result is accepted too, and is likewise skipped when the key is present.
  dict.ComputeIfAbsent("k", [&] { ran = true; });
  EXPECT_FALSE(ran);
}

TEST(ConcurrentDictTest, ComputeIfPresentUpdatesRemovesOrOnlyReads) {
  NConcurrentDict<std::string, int> map;
  // The bool says whether the key was there, and the optional carries the new value; an absent key
  // is not created.
  EXPECT_EQ(map.ComputeIfPresent("k", [](const int& v) -> std::optional<int> { return v + 1; }),
            std::make_pair(false, std::optional<int>()));
  map.Set("k", 1);
  EXPECT_EQ(map.ComputeIfPresent("k", [](const int& v) -> std::optional<int> { return v + 1; }),
            std::make_pair(true, std::optional<int>(2)));
  int seen = 0;
  // A callback that returns nothing only reads, so the value stays 2, whereas returning nullopt
  // further down removes the entry.
  map.ComputeIfPresent("k", [&](const int& v) { seen = v; });
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(map.Get("k"), 2);
  map.ComputeIfPresent("k", [](const int&) -> std::optional<int> { return std::nullopt; });
  EXPECT_FALSE(map.ContainsKey("k"));
}

TEST(ConcurrentDictTest, PlainOperations) {
  NConcurrentDict<std::string, int> map;
  EXPECT_THROW(map.Get("missing"), std::out_of_range);
  EXPECT_EQ(map.GetOrDefault("missing", 9), 9);
  EXPECT_EQ(map.GetOrSet("k", 1), 1);
  // The stored 1 wins over the offered 2.
  EXPECT_EQ(map.GetOrSet("k", 2), 1);
  map.Add("k", 3);  // overwrites
  // Contains compares key and value together, so the pair with the overwritten value 1 no longer
  // matches.
  EXPECT_TRUE(map.Contains({"k", 3}));
  EXPECT_FALSE(map.Contains({"k", 1}));
  EXPECT_TRUE(map.Replace("k", 4));
  // Replace changes existing entries only and does not add the key.
  EXPECT_FALSE(map.Replace("absent", 4));
  EXPECT_FALSE(map.ContainsKey("absent"));
  EXPECT_TRUE(map.Remove("k"));
  EXPECT_FALSE(map.Remove("k"));
}

}  // namespace
