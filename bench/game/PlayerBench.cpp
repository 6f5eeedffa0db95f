// The player's frame cost in the first zone, headless: the stick held, jumping, flying and
// climbing the ladder in turn, driven by keys through the input queue. The same scene runs with
// the player switched off and a keyboard-moved capsule in its place, and with neither; the
// differences are the player's and the capsule's own costs per frame (queries included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/RegisterAppComponents.h"
#include "bench/support/Ratios.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardMover.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/WindowSystem.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/GlobalData.h"
#include "game/player/ControlCenter.h"
#include "game/player/ControlGravity.h"
#include "game/unit/Unit.h"

namespace {

// Plays the same scripted four-phase cycle in three variants of the game scene and subtracts their
// frame times. Zone loads the scene, waits for the player's unit and then activates the node that
// the variant needs; after that, Step both feeds the input and ticks the world. main reads the
// three averages by benchmark name and treats the run with neither node as the base of the other
// two.
constexpr double kDt = 1.0 / 60.0;
// The values are the benchmark's arguments, cast back in BM_Z0 and spelled out in the names main
// looks up (who:0 to who:2), so they can't be renumbered alone.
enum class Who { Player = 0, Capsule = 1, Neither = 2 };

struct Zone {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::Node* player = nullptr;
  engine::Node* capsule = nullptr;
  int frame = 0;

  explicit Zone(Who who) {
    // The game scene holds every zone: every type the game knows.
    vexa::RegisterAppComponents();
    // These managers are global and outlive a Zone, so what an earlier run left must go before the
    // new world is filled.
    Lumo::ManagerGame::Clear();
    Lumo::ManagerEvent::ClearEvent();
    Lumo::GlobalData::Reset();
    world->GetSystem<engine::WindowSystem>().SetScreenSize(1920, 1080);
    engine::ConnectUi(*world, false);
    engine::UiSystem::Of(*world).SetScreenSize(1920, 1080);
    world->CreateNode("core")->AddComponent<Lumo::CoreGame>();
    std::string error;
    auto scene = engine::LoadSceneFile(*world, engine::ResolveScenePath("SceneGameVexa"), error);
    if (scene == nullptr) {
      std::fprintf(stderr, "game scene: %s\n", error.c_str());
      std::abort();
    }
    world->ReplaceActiveScene(std::move(scene));
    world->Tick(kDt);
    player = world->FindNode("Player");
    // Ticks until the player's unit reports that it is ready, while the player is still active in
    // all variants. The cap keeps a unit that never gets ready from hanging the run.
    for (int guard = 0; guard < 100000; ++guard) {
      auto* u = player->GetComponent<Lumo::Unit>();
      if (u == nullptr || u->InitDone()) break;
      world->Tick(kDt);
    }
    capsule = world->CreateNode("Capsule");
    capsule->SetPosition({2, 1, -4});
    capsule->AddComponent<engine::Rigidbody>()->useGravity = false;
    capsule->AddComponent<engine::CapsuleCollider>();
    capsule->AddComponent<engine::KeyboardMover>();
    // Both nodes exist in each variant and only their active state differs, so the rest of the
    // scene costs the same and cancels out in the subtraction.
    capsule->SetActive(who == Who::Capsule);
    player->SetActive(who == Who::Player);
    world->Tick(kDt);
  }

  void Key(engine::Key k, bool down) {
    engine::Input::Of(*world).Inject(down ? engine::InputEvent::KeyDown(k) : engine::InputEvent::KeyUp(k));
  }

  /// One frame of a four-second cycle: a second each of running, jumping, flying and climbing.
  void Step() {
    // Frame 130 gives phase 2 and at 10; frame 240 is back at phase 0.
    const int phase = (frame / 60) % 4;
    const int at = frame % 60;
    if (at == 0) {
      auto* center = player->GetComponent<Lumo::ControlCenter>();
      auto* gravity = player->GetComponent<Lumo::PlayerGravity>();
      switch (phase) {
        case 0:
          // Puts both nodes back at their start, so the distance run does not add up over the
          // cycles. W then stays down until the last frame of phase 3.
          player->SetPosition({0, 1, -4});
          capsule->SetPosition({2, 1, -4});
          Key(engine::Key::W, true);
          break;
        case 1:
          Key(engine::Key::Space, true);
          break;
        case 2:
          Key(engine::Key::Space, false);
          if (gravity != nullptr) gravity->OnFly(0.9f);
          break;
        case 3:
          if (center != nullptr && center->GetControlType() != Lumo::ControlType::RUN) center->SetControlType(Lumo::ControlType::RUN);
          player->SetPosition({-3.5f, 1, 1.8f});
          break;
        default:
          break;
      }
    }
    // Released on the cycle's last frame, so the key down at the next phase 0 is a fresh press.
    if (phase == 3 && at == 59) Key(engine::Key::W, false);
    world->Tick(kDt);
    ++frame;
  }
};

void BM_Z0(benchmark::State& state) {
  Zone zone(static_cast<Who>(state.range(0)));
  // One whole cycle untimed, after which timing starts at phase 0 again.
  for (int i = 0; i < 240; ++i) zone.Step();
  for (auto _ : state) zone.Step();
}
BENCHMARK(BM_Z0)->Arg(0)->Arg(1)->Arg(2)->ArgName("who");

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, double> nanos = bench_support::RunRecorded(argc, argv);
  // A benchmark that was filtered out reads as 0 here, and the test below then drops the
  // comparison.
  const double player = nanos["BM_Z0/who:0"];
  const double capsule = nanos["BM_Z0/who:1"];
  const double neither = nanos["BM_Z0/who:2"];
  if (player > 0 && capsule > 0 && neither > 0) {
    // For example, 900,000 ns with the player and 820,000 ns with neither give 80.00 us.
    const double own = (player - neither) / 1000.0;
    const double mover = (capsule - neither) / 1000.0;
    std::printf("\nthe player's own cost:   %8.2f us per frame (budget 100)\n", own);
    std::printf("the capsule's own cost:  %8.2f us per frame\n", mover);
    // Noise can push the capsule's difference to zero or below, where a ratio would mean nothing.
    if (mover > 0) std::printf("player / capsule:        %8.2fx\n", own / mover);
    std::printf("whole frame with the player / with the capsule: %.2fx\n", player / capsule);
  }
  benchmark::Shutdown();
  return 0;
}
