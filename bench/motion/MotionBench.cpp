// Per-frame cost of moving agents, animators and tweens; prints the cost per item.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace {

// Times one simulated frame of agents, animators and tweens, and separately the baking of a nav
// mesh. The frame benchmarks build their world first, then tick it once per iteration by this
// fixed step, so the simulated motion doesn't depend on the machine's speed. PerItem then turns
// the time of a frame into a cost per agent, animator or tween.
constexpr double kFrame = 1.0 / 60.0;

// The rate flag multiplies items by iterations and divides by the time; kInvert turns that into
// time per item. With 50 agents and 100 us a frame, the counter shows 2 us.
void PerItem(benchmark::State& state, int items) {
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 50 agents criss-crossing a 40 x 40 floor with eight pillars; each gets a new goal on arrival.
void BM_NavAgentsMoving(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  world.CreateNode("Floor")->AddComponent<engine::NavSurface>()->size = engine::Vec3(40, 0, 40);
  for (int i = 0; i < 8; ++i) {
    engine::Node* pillar = world.CreateNode("Pillar");
    // Pillars stand 4 apart from x = -14 to x = 14, alternating between z = 5 and z = -5, so they
    // lie between the two sides the agents travel between.
    pillar->SetPosition({-14.0f + 4.0f * static_cast<float>(i), 1, (i % 2 == 0) ? 5.0f : -5.0f});
    auto* s = pillar->AddComponent<engine::NavSurface>();
    s->size = engine::Vec3(2, 2, 2);
    s->walkable = false;
  }
  // Comes after all surfaces are in place and before the first goal is set, because paths need the
  // finished mesh.
  world.GetSystem<engine::NavSystem>().Bake();
  std::vector<engine::NavAgent*> agents;
  std::vector<int> rounds(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    engine::Node* n = world.CreateNode("Agent");
    // Even agents start at x = -17 and odd ones at x = 17. With 50 agents they are 0.68 apart in
    // z.
    n->SetPosition({(i % 2 == 0) ? -17.0f : 17.0f, 0, -17.0f + 34.0f * static_cast<float>(i) / static_cast<float>(count)});
    agents.push_back(n->AddComponent<engine::NavAgent>());
  }
  // Each new round sends an agent to the opposite side, and round 0 leads away from its starting
  // side. The z comes from i and round without random numbers, so runs repeat exactly. For i = 1,
  // round = 1 and count = 50, the remainder is 20 and z is -17 + 13.6 = -3.4.
  auto target = [count](int i, int round) {
    const float x = ((i + round) % 2 == 0) ? 17.0f : -17.0f;
    const float z = -17.0f + 34.0f * static_cast<float>((i * 7 + round * 13) % count) / static_cast<float>(count);
    return engine::Vec3(x, 0, z);
  };
  for (int i = 0; i < count; ++i) agents[static_cast<size_t>(i)]->SetDestination(target(i, 0));
  for (auto _ : state) {
    world.Tick(kFrame);
    for (int i = 0; i < count; ++i) {
      engine::NavAgent* a = agents[static_cast<size_t>(i)];
      // An agent still waiting for its path has none yet, so both tests are needed; otherwise it
      // would be given a new goal too early. The round is raised first because round 0 was used
      // before the loop.
      if (!a->HasPath() && !a->PathPending()) a->SetDestination(target(i, ++rounds[static_cast<size_t>(i)]));
    }
  }
  PerItem(state, count);
}

// Baking a 60 x 60 m floor with a grid of 36 crates, as a level does when its scene loads.
void BM_NavBake(benchmark::State& state) {
  engine::World world;
  world.CreateNode("Floor")->AddComponent<engine::NavSurface>()->size = engine::Vec3(60, 0, 60);
  for (int i = 0; i < 36; ++i) {
    engine::Node* crate = world.CreateNode("Crate");
    // i % 6 is the column and i / 6 the row, so crates stand 10 apart from -25 to 25 on both axes.
    // Crate 8 lands at x = -5, z = -15.
    crate->SetPosition({-25.0f + 10.0f * static_cast<float>(i % 6), 0.5f, -25.0f + 10.0f * static_cast<float>(i / 6)});
    auto* s = crate->AddComponent<engine::NavSurface>();
    s->size = engine::Vec3(1.5f, 1, 1.5f);
    s->walkable = false;
  }
  auto& nav = world.GetSystem<engine::NavSystem>();
  // The surfaces don't change between iterations, so each one bakes the same input.
  for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
  state.counters["polygons"] = nav.Mesh().PolygonCount();
}

// Two looping states joined both ways by the bool "Moving". Idle carries the "Tick" event that
// Listener registers for; Walk has none. The event and parameter names must match the strings used
// in the code below.
const char* kAnimGraph = R"({
  "parameters": [{"name": "Moving", "type": "bool"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0.5, "name": "Tick"}],
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]},
                {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}]},
    {"name": "Walk", "length": 0.8, "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 0.5, 0]}]}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Moving", "mode": "true"}], "duration": 0.2},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Moving", "mode": "false"}], "duration": 0.2}
  ]
})";

// Gives the "Tick" event a handler to call, so that delivering events is part of the measured
// cost.
class Listener : public engine::Component {
 public:
  int ticks = 0;
  void OnCreate() override { engine::AnimationEvents::On(GetNode()).Register("Tick", *this, [this] { ++ticks; }); }
};

// Animators blending between two looping states, each with key-frame tracks and an event.
void BM_AnimatorsAdvanced(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  std::string error;
  // Parsed once and handed to all animators, which keeps parsing out of the timed loop.
  auto graph = engine::AnimatorGraph::Parse(nlohmann::json::parse(kAnimGraph), "bench", error);
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < count; ++i) {
    engine::Node* n = world.CreateNode("Animated");
    n->AddComponent<Listener>();
    auto* a = n->AddComponent<engine::Animator>();
    a->SetGraph(graph);
    animators.push_back(a);
  }
  // The name is looked up once here, so the loop sets the parameter by id.
  const int moving = engine::Animator::NameToId("Moving");
  // Picks both the group and the value. Frames 0 to 9 set one tenth after another to true, frames
  // 10 to 19 set them back to false, so each animator switches every 10 frames.
  uint64_t frame = 0;
  for (auto _ : state) {
    // A tenth of the animators change state every frame.
    for (size_t i = frame % 10; i < animators.size(); i += 10) animators[i]->SetBool(moving, (frame / 10) % 2 == 0);
    world.Tick(kFrame);
    ++frame;
  }
  PerItem(state, count);
}

// Looping yoyo moves and scales, as traps and pickups run them.
void BM_TweensAdvanced(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  for (int i = 0; i < count; ++i) {
    engine::Node* n = world.CreateNode("Tweened");
    if (i % 2 == 0) {
      // Lengths differ by a little, from 1 up to 2.998 with 2000 tweens, so the moves don't all
      // turn round in the same frame. The scale tweens share one length.
      engine::tween::LocalMove(*n, {0, 2, 0}, 1.0f + 0.001f * static_cast<float>(i))
          .SetEase(engine::Ease::InOutQuad)
          .SetLoops(-1, engine::LoopType::Yoyo);
    } else {
      engine::tween::Scale(*n, engine::Vec3(1.5f), 0.7f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
    }
  }
  for (auto _ : state) world.Tick(kFrame);
  PerItem(state, count);
}

}  // namespace

BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond);
// The argument reaches the benchmark as state.range(0) and sets the number of items; the unit only
// affects how times are printed.
BENCHMARK(BM_NavAgentsMoving)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorsAdvanced)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweensAdvanced)->Arg(2000)->Unit(benchmark::kMicrosecond);
