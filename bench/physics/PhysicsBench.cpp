// Physics costs: stepping 200 dynamic bodies (beside the same scene in bare Bullet), and ray casts
// and sphere overlaps among 500 colliders.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "bench/support/FloorRows.h"

using namespace engine;

namespace {

// Seconds one operation takes, when each benchmark iteration runs `perIteration` of them.
benchmark::Counter PerOperation(size_t perIteration) {
  // The inverted rate is elapsed time / (iterations * perIteration). If one iteration casts 10,000
  // rays in 5 ms, the counter shows 0.0000005 s, or 500 ns per ray.
  return benchmark::Counter(double(perIteration),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Node* AddBox(World& world, const Vec3& pos, const Vec3& size) {
  Node* n = world.CreateNode("Box");
  n->SetPosition(pos);
  n->AddComponent<BoxCollider>()->size = size;
  return n;
}

// 200 boxes and spheres falling onto a floor and into each other; `place(i, position, isBox)`
// is called for each body in turn, so both sides build the same scene.
template <class F>
void PlaceBodies(F&& place) {
  // The fixed seed, with x and z drawn in separate statements, gives each caller the same
  // positions in the same order.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spread(-10, 10);
  for (int i = 0; i < 200; ++i) {
    const float x = spread(rng);
    const float z = spread(rng);
    // Heights rise from 1 to 20.9 in steps of 0.1; even indices are boxes and odd ones spheres,
    // 100 of each.
    place(Vec3(x, 1 + float(i) * 0.1f, z), i % 2 == 0);
  }
}

std::unique_ptr<World> PileScene() {
  auto world = std::make_unique<World>();
  // One unit thick and centred at -0.5, so its top lies at y = 0. It gets no Rigidbody, unlike the
  // bodies below.
  AddBox(*world, {0, -0.5f, 0}, {60, 1, 60});
  PlaceBodies([&](const Vec3& pos, bool isBox) {
    Node* n = world->CreateNode("Body");
    n->SetPosition(pos);
    if (isBox) {
      n->AddComponent<BoxCollider>()->size = Vec3(0.8f);
    } else {
      n->AddComponent<SphereCollider>()->radius = 0.4f;
    }
    n->AddComponent<Rigidbody>();
  });
  return world;
}

// Steps run before timing, so the steps measured have a pile with contacts.
constexpr int kSettleSteps = 50;
// With 50 settling steps before them, each round times steps 51 to 70 of a fresh pile.
constexpr int kTimedSteps = 20;
// Only the bare pile is given this value. OnFixedStep takes no step length here, so the engine's
// own fixed step must be equal for the comparison to hold.
constexpr float kStep = 0.02f;

void BM_Step200DynamicBodies(benchmark::State& state) {
  auto world = PileScene();
  auto& physics = world->GetSystem<PhysicsWorld>();
  for (int i = 0; i < kSettleSteps; ++i) physics.OnFixedStep(*world);
  // The same world is stepped throughout, so a longer run measures a later, calmer pile; the floor
  // rounds avoid this by rebuilding it.
  for (auto _ : state) physics.OnFixedStep(*world);
  state.SetItemsProcessed(state.iterations());
  state.counters["seconds_per_step"] = PerOperation(1);
}
BENCHMARK(BM_Step200DynamicBodies)->Unit(benchmark::kMicrosecond);

/// The floor: the same pile in Bullet used directly, with the same world parts, shapes, masses,
/// friction, sleep thresholds and drag, and every moving body's pose read back after the step.
class BarePile {
 public:
  // Bullet takes half extents where BoxCollider takes full sizes: 30, 0.5, 30 matches the engine's
  // 60 x 1 x 60 floor, and 0.4 matches its 0.8 boxes.
  BarePile()
      : dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config),
        floorShape(btVector3(30, 0.5f, 30)),
        boxShape(btVector3(0.4f, 0.4f, 0.4f)),
        sphereShape(0.4f) {
    world.setGravity(btVector3(0, -9.81f, 0));
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setCollisionFlags(floor.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    // Bullet multiplies the friction of the two touching objects, so a body on the floor gets 0.6
    // * 0.6 = 0.36.
    floor.setFriction(0.6f);
    world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    PlaceBodies([&](const Vec3& pos, bool isBox) {
      btCollisionShape* shape = isBox ? static_cast<btCollisionShape*>(&boxShape) : &sphereShape;
      btVector3 inertia(0, 0, 0);
      // Inertia for a mass of 1. Left at zero, Bullet would treat the body as unable to rotate.
      shape->calculateLocalInertia(1, inertia);
      // No motion state is given, so the start pose comes from info and Step reads poses straight
      // from the body.
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(pos.x, pos.y, pos.z));
      info.m_friction = 0.6f;
      info.m_linearSleepingThreshold = 0.05f;
      info.m_angularSleepingThreshold = 0.05f;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      // The world keeps this raw pointer; it stays valid as the vector grows because each body has
      // its own allocation.
      world.addRigidBody(bodies.back().get());
    });
    poses.resize(bodies.size());
  }
  // The bodies and the floor are declared after the world and so are destroyed before it. They are
  // removed here first, or the world's destructor would walk pointers to dead objects.
  ~BarePile() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
  void Step() {
    // With zero substeps allowed, Bullet advances once by exactly kStep, with no accumulated time
    // and no interpolation.
    world.stepSimulation(kStep, 0, kStep);
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody& rb = *bodies[i];
      // Sleeping bodies are skipped, so this loop gets cheaper as the pile comes to rest.
      if (!rb.isActive()) continue;
      // Angular drag as a division by 1 + 0.05 * 0.02 = 1.001: a spin of 10 becomes about 9.99,
      // and it can never change sign.
      rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + 0.05f * kStep));
      poses[i] = rb.getWorldTransform();
    }
  }

 private:
  // Declaration order is construction order: the world takes pointers to the four parts above it,
  // so they must come first and outlive it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btBoxShape floorShape;
  btBoxShape boxShape;
  btSphereShape sphereShape;
  btCollisionObject floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btTransform> poses;
};

void BM_Step200BareBullet(benchmark::State& state) {
  BarePile pile;
  for (int i = 0; i < kSettleSteps; ++i) pile.Step();
  for (auto _ : state) pile.Step();
  state.counters["seconds_per_step"] = PerOperation(1);
}
BENCHMARK(BM_Step200BareBullet)->Unit(benchmark::kMicrosecond);

// One round of each side: a fresh pile settled, then the same steps timed, so every round
// measures the same stretch of the simulation.
double EngineStepRound() {
  auto world = PileScene();
  auto& physics = world->GetSystem<PhysicsWorld>();
  for (int i = 0; i < kSettleSteps; ++i) physics.OnFixedStep(*world);
  // The clock starts only here, after building and settling; the result is nanoseconds per step.
  return bench_support::NanosPerOp(kTimedSteps, [&] {
    for (int i = 0; i < kTimedSteps; ++i) physics.OnFixedStep(*world);
  });
}

double BareStepRound() {
  BarePile pile;
  for (int i = 0; i < kSettleSteps; ++i) pile.Step();
  return bench_support::NanosPerOp(kTimedSteps, [&] {
    for (int i = 0; i < kTimedSteps; ++i) pile.Step();
  });
}

// 500 static colliders of three kinds on a 50 x 50 area, with a few layers.
std::unique_ptr<World> FiveHundredColliders() {
  auto world = std::make_unique<World>();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> spread(-25, 25), height(0, 4);
  for (int i = 0; i < 500; ++i) {
    Node* n = world->CreateNode("Static");
    // Braces evaluate the draws from left to right, so the seed fixes which number becomes x, y
    // and z.
    n->SetPosition({spread(rng), height(rng), spread(rng)});
    // Every fourth collider, 125 in all, goes on layer 8. The shapes cycle by three, so both
    // layers hold all three kinds.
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
  // No step runs in the query benchmarks, so the positions set above are synchronised here, before
  // timing.
  world->GetSystem<PhysicsWorld>().SyncTransforms();
  return world;
}

void BM_10000RayCasts(benchmark::State& state) {
  auto world = FiveHundredColliders();
  auto& physics = world->GetSystem<PhysicsWorld>();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> spread(-25, 25), angle(0, 6.283f);
  // Made in advance, so that random numbers and trigonometry stay out of the timed loop.
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 10000; ++i) {
    const float a = angle(rng);
    // A random heading with a slight downward slope; the vector's length is about 1.005, not
    // exactly 1.
    rays.push_back({{spread(rng), 1, spread(rng)}, {std::cos(a), -0.1f, std::sin(a)}});
  }
  // Summed over all passes, so that the result of every cast is used.
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, dir] : rays) {
      RaycastHit hit;
      hits += physics.Raycast(origin, dir, 20, hit) ? 1 : 0;
    }
  }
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
  QueryFilter filter;
  // Each query asks for at most 10 hits, so found is a total of capped results.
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

int main(int argc, char** argv) {
  // The row allows a ratio of up to 1.2; the final 1000 turns the rounds' nanoseconds into the
  // microseconds printed.
  return bench_support::RunWithFloorRows(
      argc, argv,
      {{"physics step, 200 dynamic bodies", "us", 1.2, EngineStepRound, BareStepRound, 1000.0}});
}
