// Costs of the event bus beside a plain loop, the timer pump, and one frame of many components.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Ratios.h"
#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/timer/ManagerTimer.h"

namespace {

// Measures raising an event to 10, 100 and 1000 listeners against a plain loop over std::function,
// then pumping timers and ticking 10,000 components. Setup stays outside the timed loops. The
// benchmarks that use ManagerGame clear it before and after, because it is reached through static
// calls and could carry registrations into the next one. At the end main prints the ratios of the
// paired names.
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
  // Items are listener calls, not raises, so the rates compare across sizes and with the plain
  // loop.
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
    // Makes the compiler treat hits as used, so the counting can't be optimised away.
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
    // The vector keeps all 1000 managers alive while Pump() is timed.
    groups.push_back(std::make_unique<Lumo::ManagerTimer>());
    groups.back()->Set("T", 1e9, [] {}, [](float, float) {}, 0.5f);
  }
  // The world is ticked once, before timing; the loop then measures Pump() alone.
  world.Tick(1.0 / 60);
  for (auto _ : state) Lumo::ManagerGame::Pump();
  state.SetItemsProcessed(state.iterations() * 1000);
  Lumo::ManagerGame::Clear();
}
BENCHMARK(BM_PumpThousandTimers);

// An empty OnFrame leaves only the world's own cost of reaching and calling each component.
struct Empty : engine::Component {
  void OnFrame() override {}
};

void BM_FrameOfTenThousandComponents(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 100; ++i) {
    engine::Node* parent = world.CreateNode("p");
    for (int j = 0; j < 100; ++j) world.CreateNode("c", parent)->AddComponent<Empty>();
  }
  // An untimed first tick keeps the start-up work of new components out of the result. The 100
  // parents carry no component, so the count is 100 x 100 = 10,000.
  world.Tick(1.0 / 60);
  for (auto _ : state) world.Tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOfTenThousandComponents);

}  // namespace

int main(int argc, char** argv) {
  // These names include the argument, so they must change together with the Arg() values above;
  // the first of each pair is set against the second.
  return bench_support::RunAndPrintRatios(argc, argv, {
      {"BM_RaiseEvent/10", "BM_PlainFunctionLoop/10"},
      {"BM_RaiseEvent/100", "BM_PlainFunctionLoop/100"},
      {"BM_RaiseEvent/1000", "BM_PlainFunctionLoop/1000"},
  });
}
