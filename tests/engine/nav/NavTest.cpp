// Navigation: bakes from walkable geometry, paths, area masks, and agents walking the mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavSystem.h"
#include "tests/support/HeadlessWorld.h"

using engine::NavAgent;
using engine::NavPathStatus;
using engine::NavSystem;
using engine::Vec3;

namespace {

// A 20 x 20 floor with a wall 8 m long across the straight line from (-5,0,0) to (5,0,0), and an
// unconnected island far to the east.
const char* kObstacleScene = R"({
  "name": "Obstacle",
  "nodes": [
    {"name": "Floor", "components": [{"type": "NavSurface", "size": [20, 0, 20]}]},
    {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "NavSurface", "size": [1, 2, 8], "walkable": false}]},
    {"name": "Island", "position": [40, 0, 0], "components": [{"type": "NavSurface", "size": [4, 0, 4]}]}
  ]
})";

// Checks baking, path queries and walking agents against small scenes in a headless world. Each
// test gets a fresh world, so no mesh or agent carries over from another test. Most load
// kObstacleScene, which bakes by itself, then either query the NavSystem directly or add an agent
// and step the world. SetDestination only files a request: its path stays pending until a step
// runs, so the world must be stepped before an agent moves.
class NavTest : public ::testing::Test {
 protected:
  // The world member already exists when this runs. What matters is that registration comes before
  // any LoadSceneText, because scene text names component types such as NavSurface by string.
  void SetUp() override { engine::RegisterNavComponents(); }
  NavSystem& Nav() { return world->GetSystem<NavSystem>(); }
  // Places the node before adding the component, so the agent starts out at its intended spot.
  // stoppingDistance is written after AddComponent, so the agent has to pick it up from the field
  // later.
  NavAgent* AddAgent(const char* name, const Vec3& at, float stopping = 0.0f) {
    engine::Node* n = world->CreateNode(name);
    n->SetPosition(at);
    auto* agent = n->AddComponent<NavAgent>();
    agent->stoppingDistance = stopping;
    return agent;
  }
  testing_support::HeadlessWorld world;
};

TEST_F(NavTest, SceneActivationBakesTheWalkableGeometry) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  // Three surfaces in one scene must cost one bake, not one each, and no test code calls Bake()
  // here.
  EXPECT_EQ(Nav().BakeCount(), 1);
  EXPECT_FALSE(Nav().Mesh().Empty());
  // The wall is centred at y 1 and is 2 high, so its top is at y 2. A 0.3 search there cannot
  // reach the floor 2 m below, so a hit could only mean that the top was baked as walkable.
  engine::NavHit hit;
  // The wall's footprint and top are not on the mesh; the floor beside it is.
  EXPECT_FALSE(Nav().SamplePosition({0, 2, 0}, 0.3f, engine::kNavAllAreas, hit));
  EXPECT_TRUE(Nav().SamplePosition({-3, 0, 0}, 0.3f, engine::kNavAllAreas, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
}

TEST_F(NavTest, PathGoesAroundTheObstacle) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  const engine::NavPath path = Nav().CalculatePath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // A straight path has only its start and end; a detour adds at least one turn between them.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.back().x, 5.0f, 0.2f);
  // The absolute z lets the path take either end of the wall, which spans z -4 to 4.
  float widest = 0;
  for (const Vec3& c : path.corners) widest = std::max(widest, std::abs(c.z));
  EXPECT_GE(widest, 4.0f) << "the path must pass beyond the end of the wall";
  // The straight line is 10 m. Even a route that just touches the wall's end at z 4 is about 12.8
  // m (twice the root of 41), so 10.5 separates a detour from a straight crossing.
  EXPECT_GT(path.Length(), 10.5f);
}

TEST_F(NavTest, PathStatusTellsCompletePartialAndNone) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  EXPECT_EQ(Nav().CalculatePath({-5, 0, 0}, {-5, 0, 5}).status, NavPathStatus::Complete);
  // The floor ends at x 10 and the island starts at x 38, so the goal lies on mesh that cannot be
  // reached. That gives Partial, not None.
  const engine::NavPath toIsland = Nav().CalculatePath({-5, 0, 0}, {40, 0, 0});
  EXPECT_EQ(toIsland.status, NavPathStatus::Partial);
  ASSERT_FALSE(toIsland.corners.empty());
  EXPECT_LT(toIsland.corners.back().x, 10.5f) << "a partial path ends on the start's own piece of mesh";
  // Here the goal is 90 m past the floor's edge with no mesh near it, so not even a partial path
  // is returned.
  EXPECT_EQ(Nav().CalculatePath({-5, 0, 0}, {0, 0, 100}).status, NavPathStatus::None);
}

TEST_F(NavTest, SamplingAndPathsHonourAreaMasks) {
  // Grass covers x -10 to 0 and mud x 0 to 10. They touch at x 0, so a path can cross when the
  // mask admits both.
  ASSERT_EQ(world.LoadSceneText(R"({"name": "Areas", "nodes": [
    {"name": "Grass", "position": [-5, 0, 0], "components": [{"type": "NavSurface", "size": [10, 0, 10], "area": 0}]},
    {"name": "Mud", "position": [5, 0, 0], "components": [{"type": "NavSurface", "size": [10, 0, 10], "area": 3}]}
  ]})"),
            "");
  struct Case {
    const char* name;
    int mask;
    bool found;
    int area;
  };
  // Bit n of the mask admits area n, so 1 << 3 admits mud alone. The sample at x 6 with radius 2
  // reaches down to x 4, still 4 m short of the grass. In the rows that find nothing, the area
  // value is not compared.
  const Case cases[] = {
      {"every area", engine::kNavAllAreas, true, 3},
      {"the mud's own area", 1 << 3, true, 3},
      {"grass only, too far from grass", 1 << 0, false, 0},
      {"no area at all", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::NavHit hit;
    ASSERT_EQ(Nav().SamplePosition({6, 0.5f, 0}, 2.0f, c.mask, hit), c.found);
    if (c.found) {
      EXPECT_EQ(hit.area, c.area);
      EXPECT_NEAR(hit.position.x, 6.0f, 0.2f);
      EXPECT_LE(hit.distance, 2.0f);
    }
  }
  // The start is on admitted grass, but the goal is 6 m inside mud that the mask leaves out, so
  // the result is None and not a partial path to the border.
  EXPECT_EQ(Nav().CalculatePath({-5, 0, 0}, {6, 0, 0}, 1 << 0).status, NavPathStatus::None);
  EXPECT_EQ(Nav().CalculatePath({-5, 0, 0}, {6, 0, 0}, (1 << 0) | (1 << 3)).status, NavPathStatus::Complete);
}

TEST_F(NavTest, AgentArrivesWithinStoppingDistanceThenHasNoPath) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  NavAgent* agent = AddAgent("Walker", {-5, 0, 0}, 0.5f);
  // The agent joins the mesh as it is added, before any step.
  ASSERT_TRUE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent->PathPending());

  world.Step();
  EXPECT_FALSE(agent->PathPending());
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  // RemainingDistance follows the path round the wall, so it exceeds the 10 m straight line.
  EXPECT_GT(agent->RemainingDistance(), 10.0f);

  float widest = 0;
  int frames = 0;
  // The frame cap turns an agent that never arrives into a failed assertion below instead of an
  // endless loop.
  while (agent->HasPath() && frames < 1200) {
    world.Step();
    widest = std::max(widest, std::abs(agent->Position().z));
    ++frames;
  }
  ASSERT_FALSE(agent->HasPath()) << "the agent never arrived";
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
  // The agent stops up to 0.5 short of the goal by request; the extra 0.05 is tolerance.
  EXPECT_LE(glm::distance(agent->Position(), Vec3(5, 0, 0)), 0.5f + 0.05f);
  EXPECT_GE(widest, 3.5f) << "the agent walked through the wall";
  // Speed 3.5 over a path of about 12 m takes more than 3 s.
  EXPECT_GT(frames, 180);
}

TEST_F(NavTest, ResetPathStopsTheAgentAndWarpMovesIt) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  // The lane at z 5 runs past the wall's end at z 4, so the way to the goal needs no long detour.
  NavAgent* agent = AddAgent("Walker", {-5, 0, 5});
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  world.Step(30);
  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
  // The path is dropped at once, but the resting position is read only after these steps, so any
  // leftover motion has time to die out.
  world.Step(60);
  const Vec3 rest = agent->Position();
  world.Step(30);
  EXPECT_LT(glm::distance(rest, agent->Position()), 0.01f);
  EXPECT_LT(rest.x, 0.0f);

  ASSERT_TRUE(agent->Warp({7, 0, -7}));
  EXPECT_LT(glm::distance(agent->Position(), Vec3(7, 0, -7)), 0.2f);
  // A refused warp is not a no-op: the agent ends up off the mesh, and callers have to handle
  // that.
  EXPECT_FALSE(agent->Warp({0, 0, 100}));
  EXPECT_FALSE(agent->IsOnNavMesh());
}

TEST_F(NavTest, StoppedAgentKeepsItsPathButStandsStill) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  NavAgent* agent = AddAgent("Walker", {-5, 0, 5});
  // High acceleration makes braking and starting nearly immediate, so ten steps are enough to
  // stand still before the position is recorded.
  agent->acceleration = 100.0f;
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  world.Step(10);
  agent->SetStopped(true);
  world.Step(10);
  const Vec3 held = agent->Position();
  world.Step(30);
  EXPECT_LT(glm::distance(held, agent->Position()), 0.01f);
  // This is the difference from ResetPath: stopping keeps the path, so clearing the flag resumes
  // the walk without a new SetDestination.
  EXPECT_TRUE(agent->HasPath());
  agent->SetStopped(false);
  world.Step(30);
  EXPECT_GT(agent->Position().x, held.x + 0.5f);
}

TEST_F(NavTest, DisabledAgentLeavesTheCrowdAndResumesItsWalkWhenEnabled) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  NavAgent* agent = AddAgent("Walker", {-5, 0, 5});
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  world.Step(30);
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  const Vec3 held = agent->Position();
  world.Step(30);
  // Compared exactly, without a tolerance: nothing may write the position of a disabled agent.
  EXPECT_EQ(agent->Position(), held);
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
  // PathPending is checked as well, because after re-enabling the path may still be waiting for a
  // step, and HasPath alone could end the loop too early.
  for (int i = 0; i < 600 && (agent->HasPath() || agent->PathPending()); ++i) world.Step();
  EXPECT_LT(glm::distance(agent->Position(), Vec3(5, 0, 5)), 0.2f);

  agent->SetEnabled(false);
  EXPECT_FALSE(agent->Warp({0, 0, -5})) << "a disabled agent cannot be put on the mesh";
  EXPECT_FALSE(agent->IsOnNavMesh());
}

TEST_F(NavTest, AgentsGoRoundEachOther) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  NavAgent* a = AddAgent("A", {-8, 0, 6});
  NavAgent* b = AddAgent("B", {8, 0, 6});
  ASSERT_TRUE(a->SetDestination({8, 0, 6}));
  ASSERT_TRUE(b->SetDestination({-8, 0, 6}));
  float closest = 100;
  for (int i = 0; i < 600 && (a->HasPath() || b->HasPath()); ++i) {
    world.Step();
    closest = std::min(closest, glm::distance(a->Position(), b->Position()));
  }
  EXPECT_FALSE(a->HasPath());
  EXPECT_FALSE(b->HasPath());
  // Two agents of radius 0.4 touch at 0.8 between centres, so this bound allows 0.2 of overlap
  // while they squeeze past.
  EXPECT_GT(closest, 0.6f) << "two agents of radius 0.4 walked through each other";
}

TEST_F(NavTest, AgentTurnsTowardsItsHeadingUnlessRotationIsLeftToGameCode) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  NavAgent* turning = AddAgent("Turning", {-8, 0, 8});
  NavAgent* fixed = AddAgent("Fixed", {-8, 0, -8});
  fixed->updateRotation = false;
  turning->SetDestination({-8, 0, 3});
  fixed->SetDestination({-8, 0, -3});
  world.Step(60);
  // Heading -z: the forward axis turns round to face it.
  EXPECT_LT(turning->GetNode().Forward().z, -0.9f);
  EXPECT_GT(fixed->GetNode().Forward().z, 0.99f);
}

TEST_F(NavTest, SceneBakeSettingsKeepTheMeshFurtherFromEdges) {
  struct Case {
    const char* name;
    const char* settings;
    bool nearEdgeOnMesh;
  };
  // The floor's edge is at x 5 and the sample at x 4.5 searches 0.2 around itself. A radius of 1.0
  // pulls the mesh back to about x 4, out of reach; the default row needs a margin of no more than
  // about 0.7.
  const Case cases[] = {
      {"default agent radius", "", true},
      {"wide agents", R"(, {"name": "Bake", "components": [{"type": "NavMeshSettings", "agentRadius": 1.0}]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings text is spliced in after the Floor node, so a fragment must bring its own
    // leading comma and a complete node. The closing "]}" ends the node list and the scene.
    const std::string scene = std::string(R"({"name": "S", "nodes": [{"name": "Floor", "components": [{"type": "NavSurface", "size": [10, 0, 10]}]})") +
                              c.settings + "]}";
    // Both cases load into the same world, so the second result holds only if this load replaces
    // the first mesh.
    ASSERT_EQ(world.LoadSceneText(scene), "");
    engine::NavHit hit;
    EXPECT_EQ(Nav().SamplePosition({4.5f, 0, 0}, 0.2f, engine::kNavAllAreas, hit), c.nearEdgeOnMesh);
  }
}

TEST_F(NavTest, ChangedAgentSettingsTakeEffectWithoutAnExplicitCall) {
  ASSERT_EQ(world.LoadSceneText(kObstacleScene), "");
  NavAgent* agent = AddAgent("Walker", {-5, 0, 5});
  // With zero speed the destination is still accepted; the agent just makes no progress.
  agent->speed = 0;
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  world.Step(30);
  EXPECT_NEAR(agent->Position().x, -5.0f, 0.01f);
  // A plain field write with no setter, so the agent has to notice the new value while stepping.
  agent->speed = 6;
  world.Step(30);
  EXPECT_GT(agent->Position().x, -4.5f);
}

TEST_F(NavTest, ExplicitBakePicksUpNewGeometryAndKeepsAgentsWalking) {
  // No scene has been loaded, so there is no mesh for the agent to join yet.
  NavAgent* agent = AddAgent("Walker", {0, 0, 0});
  EXPECT_FALSE(agent->IsOnNavMesh());
  engine::Node* floor = world->CreateNode("Floor");
  floor->AddComponent<engine::NavSurface>()->size = Vec3(10, 0, 10);
  // Bake returns an error text, empty on success. It also puts the waiting agent on the new mesh,
  // which the next line checks without a step.
  ASSERT_EQ(Nav().Bake(), "");
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
  world.Step(120);
  EXPECT_FALSE(agent->HasPath());
  EXPECT_NEAR(agent->Position().x, 3.0f, 0.1f);
}

}  // namespace
