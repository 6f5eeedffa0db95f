// Waypoint paths: the fewest-edges search, its cache and what outlives a scene, and the two
// path holders.
#include <gtest/gtest.h>

#include "game/unit/AutoMoving.h"
#include "game/unit/AutoMovingMapPath.h"
#include "game/unit/MapPath.h"
#include "tests/game/GameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StepUntil.h"

namespace {

using Lumo::MapPath;

// Builds small waypoint scenes and checks the path search, then the two components that hold a
// path and move along it. Graph turns edge strings into nodes, P fetches a waypoint by name, and
// Names writes a path as letters so that it can be compared as text. The path cache is static and
// survives a scene load; some tests build on that, and the table test clears it between cases.
class MapPathTest : public testing_support::GameFixture {
 protected:
  /// Waypoints A(1) B(2) C(3) D(4) at x = 0, 1, 2, 3 with the given edges ("A>B" ...).
  void Graph(const std::vector<std::string>& edges) {
    std::string nodes = "[";
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
      std::string to;
      for (const auto& e : edges) {
        // The first letter is the edge's start and everything after the ">" its end: "A>C" puts
        // "C" into A's ConnectTo.
        if (e[0] == names[i][0]) to += std::string(to.empty() ? "" : ", ") + "\"" + e.substr(2) + "\"";
      }
      nodes += std::string(i ? ", " : "") + R"({"name": ")" + names[i] + R"(", "position": [)" + std::to_string(i) +
               R"(, 0, 0], "components": [{"type": "MapPath", "ID": )" + std::to_string(i + 1) + R"(, "ConnectTo": [)" + to + "]}]}";
    }
    LoadNodes(nodes + R"(, {"name": "Mover", "components": [{"type": "AutoMovingMapPath"}]}])");
  }
  MapPath* P(const char* name) { return NodeNamed(name)->GetComponent<MapPath>(); }
  std::string Names(const std::vector<engine::Handle<MapPath>>& path) {
    std::string out;
    // A waypoint whose scene has been replaced shows as "?", so a stale path cannot pass for a
    // valid one.
    for (const auto& h : path) out += h.Get() != nullptr ? h->GetNode().Name() : "?";
    return out;
  }
};

TEST_F(MapPathTest, TheSearchFindsTheFewestEdges) {
  struct Case {
    const char* name;
    std::vector<std::string> edges;
    const char* from;
    const char* to;
    const char* path;
  };
  const std::vector<Case> cases = {
      {"a shortcut wins", {"A>B", "B>C", "A>C"}, "A", "C", "AC"},
      {"through the chain", {"A>B", "B>C", "C>D"}, "A", "D", "ABCD"},
      {"edges are one-way", {"A>B", "B>C"}, "C", "A", ""},
      {"the same waypoint", {"A>B"}, "A", "A", ""},
      {"a cycle back to the start", {"A>B", "B>A", "B>C"}, "A", "C", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the IDs 1 to 4 again, so a pair cached by an earlier case would otherwise
    // still be there.
    MapPath::ClearCache();
    Graph(c.edges);
    EXPECT_EQ(Names(MapPath::FindPathNew(P(c.from), P(c.to))), c.path);
  }
}

TEST_F(MapPathTest, ASecondSearchIsAnsweredFromTheCacheAndAFailedOneIsNotCached) {
  Graph({"A>B", "B>C"});
  EXPECT_EQ(Names(MapPath::FindPathNew(P("A"), P("C"))), "ABC");
  EXPECT_EQ(MapPath::SearchCount(), 1u);
  EXPECT_EQ(Names(MapPath::FindPathNew(P("A"), P("C"))), "ABC");
  EXPECT_EQ(MapPath::SearchCount(), 1u) << "no second walk";
  EXPECT_TRUE(MapPath::FindPathNew(P("C"), P("A")).empty());
  EXPECT_TRUE(MapPath::FindPathNew(P("C"), P("A")).empty());
  // One walk for A to C and two for the failed pair make three.
  EXPECT_EQ(MapPath::SearchCount(), 3u) << "an unreachable pair is searched each time";
  EXPECT_EQ(MapPath::CacheCopy().size(), 1u);
}

TEST_F(MapPathTest, ACachedPathThroughAGoneWaypointIsSearchedAgain) {
  Graph({"A>B", "B>C"});
  ASSERT_EQ(Names(MapPath::FindPathNew(P("A"), P("C"))), "ABC");
  // A new scene with the same ids: the cached path's waypoints are gone.
  Graph({"A>C"});
  EXPECT_EQ(Names(MapPath::FindPathNew(P("A"), P("C"))), "AC");
  // The cached entry for the same two IDs did not answer, so a second walk was made. The count
  // carries on across the scene load.
  EXPECT_EQ(MapPath::SearchCount(), 2u);
}

TEST_F(MapPathTest, TheMoverSearchesOffTheMainThreadAndPreparesItsFirstLeg) {
  Graph({"A>B", "B>C"});
  auto* mover = NodeNamed("Mover")->GetComponent<Lumo::AutoMovingMapPath>();
  bool finished = false;
  // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
  // parameters into its own frame, while captures would live in the lambda object, which is gone
  // at the end of this statement.
  mover->StartRoutine([](Lumo::AutoMovingMapPath* m, MapPath* a, MapPath* c, bool* f) -> engine::Routine {
    engine::Task<void> search = m->UpdatePath(a, c);
    co_await search;
    *f = true;
  }(mover, P("A"), P("C"), &finished));
  // The routine writes through a pointer to the local flag, so the test must stay here until it
  // has done so.
  testing_support::StepUntil(world, [&] { return finished; });
  EXPECT_EQ(Names(mover->listMapPath), "ABC");
  EXPECT_TRUE(mover->Moving);
  EXPECT_EQ(mover->To, engine::Vec3(0, 0, 0)) << "the first waypoint";
  EXPECT_FLOAT_EQ(mover->totalTime, 0) << "the mover stands on it";

  testing_support::LogCapture log;
  finished = false;
  mover->StartRoutine([](Lumo::AutoMovingMapPath* m, MapPath* c, MapPath* a, bool* f) -> engine::Routine {
    engine::Task<void> search = m->UpdatePath(c, a);
    co_await search;
    *f = true;
  }(mover, P("C"), P("A"), &finished));
  testing_support::StepUntil(world, [&] { return finished; });
  EXPECT_EQ(log.Count("Stuck Mover From: C To: A", engine::log::Level::Error), 1u);
  // The mover still held the path ABC from the first search; a failed one stops it and empties the
  // list.
  EXPECT_FALSE(mover->Moving);
  EXPECT_TRUE(mover->listMapPath.empty());
}

TEST_F(MapPathTest, APointHolderKeepsTenPointsAndStepsOntoTheOldest) {
  LoadNodes(R"([{"name": "Holder", "components": [{"type": "AutoMoving", "Speed": 5}]}])");
  auto* holder = NodeNamed("Holder")->GetComponent<Lumo::AutoMoving>();
  holder->InitMove();
  EXPECT_FALSE(holder->Moving);
  // Twelve points go in and ten are kept, so the points at 1 and 2 drop out and the one at 3
  // becomes the oldest.
  for (int i = 1; i <= 12; ++i) holder->UpdatePath({static_cast<float>(i), 0, 0});
  ASSERT_EQ(holder->listPath.size(), 10u);
  EXPECT_EQ(holder->listPath.front(), engine::Vec3(3, 0, 0));
  EXPECT_EQ(holder->Position(), engine::Vec3(3, 0, 0));
  EXPECT_TRUE(holder->Moving);
  EXPECT_FLOAT_EQ(holder->totalTime, 0);
  // Moved 3 m away from the oldest point, so that InitMove has a distance to turn into a time.
  holder->GetNode().SetPosition({0, 0, 0});
  holder->InitMove();
  // Ten points at 10 % each double the speed to 10 m/s, which gives 0.3 s.
  EXPECT_FLOAT_EQ(holder->totalTime, 3.0f / (5.0f * 2.0f)) << "3 m at 5 m/s, sped up by 10 % per point";
}

}  // namespace
