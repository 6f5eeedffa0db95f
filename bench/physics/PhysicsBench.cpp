// Physics costs: stepping 200 dynamic bodies, and ray casts and sphere overlaps among 500 colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Seconds one operation takes, when each benchmark iteration runs `perIteration` of them.
benchmark::Counter PerOperation(size_t perIteration) {
  // The rate flag multiplies the value by the iteration count and divides by the elapsed time;
  // kInvert then turns operations per second into seconds per operation. With 10000 operations, 20
  // iterations and 0.4 s, that is 500000 per second, shown as 0.000002 s.
  return benchmark::Counter(double(perIteration),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Adds no Rigidbody, so the box serves as fixed scenery.
Node* AddBox(World& world, const Vec3& pos, const Vec3& size) {
  Node* n = world.CreateNode("Box");
  n->SetPosition(pos);
  n->AddComponent<BoxCollider>()->size = size;
  return n;
}

// 200 boxes and spheres falling onto a floor and into each other.
void BM_Step200DynamicBodies(benchmark::State& state) {
  World world;
  AddBox(world, {0, -0.5f, 0}, {60, 1, 60});
  // The fixed seed repeats the same starting layout from run to run, so times can be compared.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spread(-10, 10);
  for (int i = 0; i < 200; ++i) {
    Node* n = world.CreateNode("Body");
    // Start heights rise by 0.1 per body, from 1 to 20.9, so the bodies land one after another.
    // The x and z range of -10 to 10 lies well inside the 60 x 60 floor.
    n->SetPosition({spread(rng), 1 + float(i) * 0.1f, spread(rng)});
    // Even indices become boxes and odd ones spheres, 100 of each, both 0.8 across.
    if (i % 2 == 0) {
      n->AddComponent<BoxCollider>()->size = Vec3(0.8f);
    } else {
      n->AddComponent<SphereCollider>()->radius = 0.4f;
    }
    n->AddComponent<Rigidbody>();
  }
  // Calling the physics system directly leaves the cost of a whole world tick out of the
  // measurement.
  auto& physics = world.GetSystem<PhysicsWorld>();
  // Let the pile settle part way so the steps measured have contacts.
  for (int i = 0; i < 50; ++i) physics.OnFixedStep(world);
  // Steps carry on from one another, so the pile goes on settling while it is timed.
  for (auto _ : state) physics.OnFixedStep(world);
  state.SetItemsProcessed(state.iterations());
  state.counters["seconds_per_step"] = PerOperation(1);
}
BENCHMARK(BM_Step200DynamicBodies)->Unit(benchmark::kMicrosecond);

// 500 static colliders of three kinds on a 50 x 50 area, with a few layers.
std::unique_ptr<World> FiveHundredColliders() {
  // Held by pointer so that the world keeps its address when it is returned.
  auto world = std::make_unique<World>();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> spread(-25, 25), height(0, 4);
  for (int i = 0; i < 500; ++i) {
    Node* n = world->CreateNode("Static");
    n->SetPosition({spread(rng), height(rng), spread(rng)});
    // Puts 125 colliders on layer 8 and 375 on layer 0. As 4 and 3 share no factor, all three
    // shapes occur on both layers.
    n->SetLayer(i % 4 == 0 ? 8 : 0);
    switch (i % 3) {
      case 0:
        n->AddComponent<BoxCollider>()->size = Vec3(1.0f);
        break;
      case 1:
        n->AddComponent<SphereCollider>()->radius = 0.5f;
        break;
      default:
        n->AddComponent<CapsuleCollider>();
        break;
    }
  }
  // The query benchmarks don't step the world, so the node positions are handed to physics here,
  // before the first query.
  world->GetSystem<PhysicsWorld>().SyncTransforms();
  return world;
}

void BM_10000RayCasts(benchmark::State& state) {
  auto world = FiveHundredColliders();
  auto& physics = world->GetSystem<PhysicsWorld>();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> spread(-25, 25), angle(0, 6.283f);
  // Rays are prepared up front, which keeps random numbers and trigonometry out of the timed loop.
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 10000; ++i) {
    const float a = angle(rng);
    // The heading is anywhere in a full turn, with a slight downward slope: over the range of 20 a
    // ray drops from y = 1 to about -1.
    rays.push_back({{spread(rng), 1, spread(rng)}, {std::cos(a), -0.1f, std::sin(a)}});
  }
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, dir] : rays) {
      RaycastHit hit;
      hits += physics.Raycast(origin, dir, 20, hit) ? 1 : 0;
    }
  }
  // Using the total keeps the queries from being optimised away.
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
  state.counters["seconds_per_ray"] = PerOperation(rays.size());
}
BENCHMARK(BM_10000RayCasts)->Unit(benchmark::kMillisecond);

void BM_10000SphereOverlaps(benchmark::State& state) {
  auto world = FiveHundredColliders();
  auto& physics = world->GetSystem<PhysicsWorld>();
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> spread(-25, 25), height(0, 4);
  std::vector<Vec3> centres;
  for (int i = 0; i < 10000; ++i) centres.push_back({spread(rng), height(rng), spread(rng)});
  size_t found = 0;
  // One filter is shared by all the queries, so building it isn't timed.
  QueryFilter filter;
  filter.maxHits = 10;
  for (auto _ : state) {
    for (const Vec3& c : centres) found += physics.OverlapSphere(c, 1.0f, filter).size();
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * int64_t(centres.size()));
  state.counters["seconds_per_overlap"] = PerOperation(centres.size());
}
BENCHMARK(BM_10000SphereOverlaps)->Unit(benchmark::kMillisecond);

}  // namespace
