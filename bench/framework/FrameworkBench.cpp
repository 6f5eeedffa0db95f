// Costs of the event bus beside a plain loop, the timer pump, and one frame of many components;
// the bus and the frame are also timed beside their floors in alternating rounds.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/support/FloorRows.h"
#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/timer/ManagerTimer.h"

namespace {

// Times raising one event to many listeners, a plain loop over std::function, a pump over timer
// groups and a world tick. The BM_ functions run as ordinary registered benchmarks, while RaiseRow
// and FrameRow build pairs of closures, the measured side and its floor, that work on one fixture
// held through a shared_ptr. Because the event bus is global, each Bus registers its listeners
// only when its own row is about to be timed.
struct Counter : engine::Component {
  int hits = 0;
  void OnEvent(const Lumo::EventArg&) { ++hits; }
};

void BM_RaiseEvent(benchmark::State& state) {
  engine::World world;
  Lumo::ManagerGame::Clear();
  std::vector<Counter*> listeners;
  for (int i = 0; i < state.range(0); ++i) {
    auto* c = world.CreateNode("l")->AddComponent<Counter>();
    Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_CHECK_POINT, Lumo::EventCallback::Of(c, &Counter::OnEvent));
  }
  for (auto _ : state) Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_CHECK_POINT);
  // Counts one item per listener call, so a raise to 100 listeners adds 100 items and the rate can
  // be read beside that of the plain loop.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Lumo::ManagerGame::Clear();
}
BENCHMARK(BM_RaiseEvent)->Arg(10)->Arg(100)->Arg(1000);

void BM_PlainFunctionLoop(benchmark::State& state) {
  int hits = 0;
  std::vector<std::function<void(const Lumo::EventArg&)>> calls(static_cast<size_t>(state.range(0)),
                                                                 [&hits](const Lumo::EventArg&) { ++hits; });
  const Lumo::EventArg arg;
  for (auto _ : state) {
    for (auto& c : calls) c(arg);
    // Makes the compiler treat hits as used, so it can't drop the increments as dead work.
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainFunctionLoop)->Arg(10)->Arg(100)->Arg(1000);

void BM_PumpThousandTimers(benchmark::State& state) {
  engine::World world;
  Lumo::ManagerGame::Clear();
  std::vector<std::unique_ptr<Lumo::ManagerTimer>> groups;
  for (int i = 0; i < 1000; ++i) {
    groups.push_back(std::make_unique<Lumo::ManagerTimer>());
    // Both callbacks are empty, so what gets timed is the pump's own work on 1000 separate groups.
    groups.back()->Set("T", 1e9, [] {}, [](float, float) {}, 0.5f);
  }
  world.Tick(1.0 / 60);
  for (auto _ : state) Lumo::ManagerGame::Pump();
  state.SetItemsProcessed(state.iterations() * 1000);
  Lumo::ManagerGame::Clear();
}
BENCHMARK(BM_PumpThousandTimers);

struct Empty : engine::Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

void BM_FrameOfTenThousandComponents(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 100; ++i) {
    engine::Node* parent = world.CreateNode("p");
    for (int j = 0; j < 100; ++j) world.CreateNode("c", parent)->AddComponent<Empty>();
  }
  // One untimed tick first, so first-frame work of the new components stays out of the
  // measurement.
  world.Tick(1.0 / 60);
  for (auto _ : state) world.Tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOfTenThousandComponents);

// Floors. A round runs enough repetitions for about 20 ms of work on its side.
constexpr double kRoundSeconds = 0.02;

/// Listeners on the bus, and the floor's plain functions calling the same methods on the same
/// objects. The bus is global, so each row installs its own listeners before its rounds.
struct Bus {
  // Builds the listeners but registers none of them; Install does that. The plain functions
  // capture raw Counter pointers, which is fine while they are called through this Bus, since its
  // world owns the counters.
  explicit Bus(int count) {
    for (int i = 0; i < count; ++i) {
      auto* c = world.CreateNode("l")->AddComponent<Counter>();
      counters.push_back(c);
      plain.emplace_back([c](const Lumo::EventArg& arg) { c->OnEvent(arg); });
    }
  }
  void Install() {
    // Rounds of the same row come back here many times; registering again would call each counter
    // twice per raise.
    if (installed == this) return;
    Lumo::ManagerGame::Clear();
    for (Counter* c : counters) {
      Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_CHECK_POINT, Lumo::EventCallback::Of(c, &Counter::OnEvent));
    }
    installed = this;
  }
  ~Bus() {
    if (installed == this) Lumo::ManagerGame::Clear();
  }
  static inline Bus* installed = nullptr;
  engine::World world;
  std::vector<Counter*> counters;
  std::vector<std::function<void(const Lumo::EventArg&)>> plain;
};

// The closures share the Bus, so it lives as long as the row does. The repetition count is fitted
// to the floor loop and used for both sides. Both divide by reps * listeners, so 2000 repetitions
// with 100 listeners give nanoseconds per one of 200,000 calls.
bench_support::FloorRow RaiseRow(int listeners) {
  auto bus = std::make_shared<Bus>(listeners);
  auto raise = [] { Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_CHECK_POINT); };
  auto loop = [bus] {
    const Lumo::EventArg arg;
    for (auto& f : bus->plain) f(arg);
    benchmark::ClobberMemory();
  };
  const long reps = bench_support::RepeatsFor(kRoundSeconds, loop);
  bench_support::FloorRow row;
  row.name = "event raise, " + std::to_string(listeners) + " listeners";
  row.unit = "ns";
  row.target = 2.0;
  row.now = [bus, raise, reps, listeners] {
    // Done before NanosPerOp, so that registering listeners is not part of the timed work.
    bus->Install();
    return bench_support::NanosPerOp(reps * listeners, [&] {
      for (long i = 0; i < reps; ++i) raise();
    });
  };
  row.floor = [bus, loop, reps, listeners] {
    return bench_support::NanosPerOp(reps * listeners, [&] {
      for (long i = 0; i < reps; ++i) loop();
    });
  };
  return row;
}

/// 10,000 components under 100 parents that only override the frame call; the floor calls
/// OnFrame on the same objects through the base class.
struct FrameScene {
  FrameScene() {
    for (int i = 0; i < 100; ++i) {
      engine::Node* parent = world.CreateNode("p");
      for (int j = 0; j < 100; ++j) components.push_back(world.CreateNode("c", parent)->AddComponent<Empty>());
    }
    world.Tick(1.0 / 60);
  }
  engine::World world;
  std::vector<engine::Component*> components;
};

bench_support::FloorRow FrameRow() {
  auto scene = std::make_shared<FrameScene>();
  auto loop = [scene] {
    for (engine::Component* c : scene->components) c->OnFrame();
    benchmark::ClobberMemory();
  };
  const long reps = bench_support::RepeatsFor(kRoundSeconds, loop);
  bench_support::FloorRow row;
  row.name = "one frame, 10,000 frame-only components";
  row.unit = "us";
  row.target = 2.0;
  // NanosPerOp measures nanoseconds while this row is labelled in microseconds. An operation here
  // is a whole frame, not one component.
  row.scale = 1000.0;
  row.now = [scene, reps] {
    return bench_support::NanosPerOp(reps, [&] {
      for (long i = 0; i < reps; ++i) scene->world.Tick(1.0 / 60);
    });
  };
  row.floor = [loop, reps] {
    return bench_support::NanosPerOp(reps, [&] {
      for (long i = 0; i < reps; ++i) loop();
    });
  };
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  // All rows are built before the run starts, so the three Bus objects exist side by side and take
  // turns on the global bus.
  return bench_support::RunWithFloorRows(argc, argv, {FrameRow(), RaiseRow(10), RaiseRow(100), RaiseRow(1000)});
}
