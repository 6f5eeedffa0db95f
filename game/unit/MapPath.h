// A waypoint of a directed graph laid out in a scene, with the fewest-edges path search and a
// result cache shared by every search of the run.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/Object.h"
#include "framework/components/IdComponent.h"

namespace Lumo {

enum class MapPathEvent : int32_t { NONE = 0, CHECK_BACK = 1, WAIT = 2, END = 3 };

class MapPath;

/// One cached search: the waypoint ids at both ends and the path between them.
struct FindData {
  int32_t from = 0;
  int32_t to = 0;
  std::vector<engine::Handle<MapPath>> foundPath;
};

/// The waypoints reachable from a start, copied on the main thread so a worker can search them:
/// ids, edges by index, and the waypoints themselves (which the worker never dereferences).
struct MapPathGraph {
  std::vector<int32_t> ids;
  std::vector<std::vector<uint32_t>> next;
  std::vector<engine::Handle<MapPath>> nodes;
};

class MapPath : public IdComponent {
 public:
  // Scene fields.
  MapPathEvent mapPathEvent = MapPathEvent::NONE;
  /// The directed edges.
  std::vector<engine::Handle<MapPath>> ConnectTo;

  /// Main thread. The path with the fewest edges from `From` to `To`, both included; empty for
  /// the same id or when `To` cannot be reached.
  static std::vector<engine::Handle<MapPath>> FindPathNew(MapPath* From, MapPath* To);

  /// Main thread: `from` and every waypoint reachable from it (index 0 is `from`).
  static MapPathGraph Snapshot(MapPath& from);
  /// Any thread: the breadth-first search over a snapshot, through the cache.
  static std::vector<engine::Handle<MapPath>> Search(const MapPathGraph& graph, int32_t toId);
  /// Main thread: forgets cached paths through a waypoint that no longer exists.
  static void DropStalePaths();
  /// Forgets every cached path (tests; a new level).
  static void ClearCache();
  /// A copy of the cache, for inspection.
  static std::vector<FindData> CacheCopy();
  /// How many searches walked the graph (cache misses), for tests and benchmarks.
  static uint64_t SearchCount();

 private:
  static inline std::mutex cacheLock;  // guards listCache and searches
  static inline std::vector<FindData> listCache;
  static inline uint64_t searches = 0;
};

}  // namespace Lumo
