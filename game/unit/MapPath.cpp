// MapPath: snapshots of the waypoint graph, the breadth-first search and its cache.
#include "game/unit/MapPath.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace Lumo {

// Finds routes in two stages: Snapshot flattens the reachable waypoints into arrays linked by
// index, and Search walks those arrays without touching a waypoint. Found routes are kept under
// their two end ids in one list, guarded by a mutex. DropStalePaths has to run before a search, or
// the cache could hand back a route through a destroyed waypoint.
std::vector<engine::Handle<MapPath>> MapPath::FindPathNew(MapPath* From, MapPath* To) {
  if (From == nullptr || To == nullptr || From->ID == To->ID) return {};
  DropStalePaths();
  const MapPathGraph graph = Snapshot(*From);
  return Search(graph, To->ID);
}

MapPathGraph MapPath::Snapshot(MapPath& from) {
  MapPathGraph g;
  std::unordered_map<const MapPath*, uint32_t> index;
  auto add = [&](MapPath* p) {
    auto [it, fresh] = index.emplace(p, static_cast<uint32_t>(g.ids.size()));
    if (fresh) {
      g.ids.push_back(p->ID);
      g.next.emplace_back();
      g.nodes.emplace_back(p);
    }
    return std::pair{it->second, fresh};
  };
  add(&from);
  // g.nodes grows while it is walked, since add appends each waypoint met for the first time. A
  // cycle adds nothing new, so the loop still ends.
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    MapPath* p = g.nodes[i].Get();
    for (const auto& h : p->ConnectTo) {
      MapPath* n = h.Get();
      if (n == nullptr) continue;
      const uint32_t at = add(n).first;
      g.next[i].push_back(at);
    }
  }
  return g;
}

std::vector<engine::Handle<MapPath>> MapPath::Search(const MapPathGraph& graph, int32_t toId) {
  if (graph.ids.empty() || graph.ids[0] == toId) return {};
  const int32_t fromId = graph.ids[0];
  {
    // The lock is not held during the walk, so two threads may search the same pair at once; the
    // second look at the cache below keeps the pair from being stored twice.
    std::lock_guard lock(cacheLock);
    for (const FindData& d : listCache) {
      if (d.from == fromId && d.to == toId) return d.foundPath;
    }
    ++searches;
  }
  // Partial paths as index lists; the visited set holds ids, as waypoints are told apart by id.
  std::deque<std::vector<uint32_t>> queue;
  queue.push_back({0});
  std::unordered_set<int32_t> visited;
  while (!queue.empty()) {
    std::vector<uint32_t> path = std::move(queue.front());
    queue.pop_front();
    for (uint32_t n : graph.next[path.back()]) {
      if (!visited.insert(graph.ids[n]).second) continue;
      std::vector<uint32_t> longer = path;
      longer.push_back(n);
      // Paths leave the queue in order of length, so the first arrival has the fewest edges: with
      // A to B, B to D and A to D, the route A, D wins over A, B, D.
      if (graph.ids[n] == toId) {
        FindData found{fromId, toId, {}};
        for (uint32_t i : longer) found.foundPath.push_back(graph.nodes[i]);
        std::lock_guard lock(cacheLock);
        for (const FindData& d : listCache) {
          if (d.from == fromId && d.to == toId) return d.foundPath;  // another search got there first
        }
        listCache.push_back(found);
        return found.foundPath;
      }
      queue.push_back(std::move(longer));
    }
  }
  // A failed search is not cached, so asking again walks the graph again and raises the count.
  return {};
}

void MapPath::DropStalePaths() {
  std::lock_guard lock(cacheLock);
  std::erase_if(listCache, [](const FindData& d) {
    for (const auto& h : d.foundPath) {
      if (h.Get() == nullptr) return true;
    }
    return false;
  });
}

void MapPath::ClearCache() {
  std::lock_guard lock(cacheLock);
  listCache.clear();
  searches = 0;
}

std::vector<FindData> MapPath::CacheCopy() {
  std::lock_guard lock(cacheLock);
  return listCache;
}

uint64_t MapPath::SearchCount() {
  std::lock_guard lock(cacheLock);
  return searches;
}

}  // namespace Lumo
