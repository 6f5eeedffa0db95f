// A grab hand's fire beside its floor: one OnFire (the aim ray from the main camera against the
// hand's layers, the look-ups it makes, the trip's timer) among 500 colliders, against one bare
// ray cast of the same ray through the same physics world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/support/FloorRows.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "framework/core/ManagerGame.h"
#include "game/hands/ControlHand.h"
#include "game/hands/RegisterHandComponents.h"

namespace {

constexpr double kRoundSeconds = 0.02;
constexpr int kColliders = 500;
constexpr int kGround = 8;
constexpr int kHandTarget = 13;

/// A camera at the origin looking along +z, a hand beside it, and 500 boxes ahead: a grid of
/// crates on either side of the aim and a wall of them across it 9 units out.
struct Range {
  Range() {
    Lumo::RegisterHandComponents();
    engine::Node* cam = world.CreateNode("MainCamera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::Node* rig = world.CreateNode("Rig");
    rig->SetPosition({0, -0.5f, 0.5f});
    engine::Node* arm = world.CreateNode("Arm", rig);
    engine::Node* handNode = world.CreateNode("Hand", arm);
    world.CreateNode("Point", handNode);
    hand = rig->AddComponent<Lumo::ControlHandL>();
    hand->Arm = arm;
    hand->Hand = handNode;
    hand->HandPoint = handNode->FindChild("Point");
    hand->layerCheck = engine::LayerMask::Of(kGround) | engine::LayerMask::Of(kHandTarget);
    hand->Range = 12;
    for (int i = 0; i < kColliders; ++i) {
      engine::Node* n = world.CreateNode("Box");
      const int column = i % 25;
      const int row = i / 25;
      // 20 rows of 25: the first 19 rows line the sides, the last stands across the aim.
      const bool wall = row == 19;
      const float x = wall ? (column - 12) * 0.8f : (column < 12 ? -3.0f - column * 0.5f : 3.0f + (column - 12) * 0.5f);
      n->SetPosition({x, wall ? 0.0f : (row % 5) - 2.0f, wall ? 9.0f : 1.0f + row * 0.6f});
      n->SetLayer(i % 3 == 0 ? 0 : (i % 3 == 1 ? kGround : kHandTarget));
      n->AddComponent<engine::BoxCollider>()->size = {0.7f, 0.7f, 0.7f};
    }
    world.Tick(1.0 / 60);
    world.Tick(1.0 / 60);
    ray = engine::Camera::Main(world)->ScreenPointToRay(
        {static_cast<float>(engine::Camera::Main(world)->PixelWidth()) / 2, static_cast<float>(engine::Camera::Main(world)->PixelHeight()) / 2});
  }
  /// Puts the hand back on its arm and lets the physics take the change in, as the steps
  /// between two fires do.
  void Reset() {
    hand->isFiring = false;
    hand->Hand->SetParent(hand->parentHand.Get(), false);
    hand->Hand->SetLocalPose(engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    world.GetSystem<engine::PhysicsWorld>().SyncTransforms();
  }
  engine::World world;
  Lumo::ControlHandL* hand = nullptr;
  engine::Ray ray;
};

/// Nanoseconds per call of `op` over `reps` calls, each timed alone; `between` runs untimed
/// before each call.
template <class Op, class Between>
double TimedEach(long reps, Op op, Between between) {
  std::chrono::steady_clock::duration total{};
  for (long i = 0; i < reps; ++i) {
    between();
    const auto start = std::chrono::steady_clock::now();
    op();
    total += std::chrono::steady_clock::now() - start;
  }
  return std::chrono::duration<double, std::nano>(total).count() / double(reps);
}

bench_support::FloorRow FireRow() {
  auto range = std::make_shared<Range>();
  range->Reset();
  range->hand->OnFire();
  if (!range->hand->raycastHit) {
    std::fprintf(stderr, "the bench's aim hits nothing: the layout is wrong\n");
    std::abort();
  }
  engine::PhysicsWorld* physics = &range->world.GetSystem<engine::PhysicsWorld>();
  engine::QueryFilter filter;
  filter.mask = range->hand->layerCheck;
  auto cast = [range, physics, filter] {
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(physics->Raycast(range->ray.origin, range->ray.direction, 12, hit, filter));
    benchmark::ClobberMemory();
  };
  auto fire = [range] {
    range->hand->OnFire();
    benchmark::ClobberMemory();
  };
  const long reps = bench_support::RepeatsFor(kRoundSeconds, [range] {
    range->Reset();
    range->hand->OnFire();
  });
  bench_support::FloorRow row;
  row.name = "hand fire among 500 colliders";
  row.unit = "us";
  row.target = 3.0;
  row.scale = 1000.0;
  row.now = [range, fire, reps] { return TimedEach(reps, fire, [range] { range->Reset(); }); };
  row.floor = [cast, reps] { return TimedEach(reps, cast, [] {}); };
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  const int code = bench_support::RunWithFloorRows(argc, argv, {FireRow()});
  Lumo::ManagerGame::Clear();
  return code;
}
