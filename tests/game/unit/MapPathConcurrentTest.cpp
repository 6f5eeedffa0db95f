// Path searches from several threads at once over one snapshot share the cache safely and agree.
#include <gtest/gtest.h>

#include <thread>

#include "game/unit/MapPath.h"
#include "tests/game/GameFixture.h"

namespace {

using Lumo::MapPath;

// Has eight threads search one shared graph and then compares their path lengths and the size of
// the cache. The snapshot is taken before the threads start, and each thread writes only to its
// own slot in `lengths`, so the threads meet only in the graph and in MapPath's cache.
class MapPathConcurrentTest : public testing_support::GameFixture {};

TEST_F(MapPathConcurrentTest, SearchesOnManyThreadsAgreeAndCacheEachPairOnce) {
  // A ladder of 40 waypoints: i -> i+1 and i -> i+2.
  std::string nodes = "[";
  for (int i = 0; i < 40; ++i) {
    std::string to;
    for (int j : {i + 1, i + 2}) {
      if (j < 40) to += std::string(to.empty() ? "" : ", ") + "\"W" + std::to_string(j) + "\"";
    }
    nodes += std::string(i ? ", " : "") + R"({"name": "W)" + std::to_string(i) +
             R"(", "components": [{"type": "MapPath", "ID": )" + std::to_string(i) + R"(, "ConnectTo": [)" + to + "]}]}";
  }
  LoadNodes(nodes + "]");
  const Lumo::MapPathGraph graph = MapPath::Snapshot(*NodeNamed("W0")->GetComponent<MapPath>());
  ASSERT_EQ(graph.ids.size(), 40u);

  std::vector<std::thread> threads;
  std::vector<std::vector<size_t>> lengths(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        // The targets are 1, 4, ... 37, thirteen per round; index 12 is therefore W37, and its 19
        // steps make a path of 20 waypoints with both ends counted.
        for (int to = 1; to < 40; to += 3) lengths[static_cast<size_t>(t)].push_back(MapPath::Search(graph, to).size());
      }
    });
  }
  for (auto& th : threads) th.join();
  for (size_t t = 1; t < lengths.size(); ++t) EXPECT_EQ(lengths[t], lengths[0]);
  EXPECT_EQ(lengths[0][0], 2u) << "W0 to W1";
  EXPECT_EQ(lengths[0][12], 20u) << "W0 to W37: 18 steps of two and one of one";
  EXPECT_EQ(MapPath::CacheCopy().size(), 13u) << "each pair cached once";
}

}  // namespace
