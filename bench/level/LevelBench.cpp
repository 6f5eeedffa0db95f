// What the level's traps cost in one 0.02 s frame (one physics step), headless: the zones as
// shipped with every trap running (loops past their first second, the tubes firing, the floor
// pieces falling, the TNT gone off, the lights on, a player-tagged body held in the blower),
// against the same zones with the traps taken out, and with nine more sets of the traps beside
// the hall. The differences are the traps' own cost per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RegisterAppComponents.h"
#include "bench/level/WakeTraps.h"
#include "bench/support/Ratios.h"
#include "engine/core/Content.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/tween/TweenSystem.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/GlobalData.h"
#include "game/combat/Projectile.h"

namespace {

constexpr double kDt = 0.02;
/// The trap nodes of the zone templates, with what they need beside them (the tubes, the pool).
const std::vector<std::pair<std::string, std::vector<std::string>>> kTrapNodes = {
    {"Zone1", {"Boxing", "Thorn", "Conveyor"}},
    {"Zone2", {"Collapse1", "Collapse2", "Collapse3", "TNT"}},
    {"Zone6", {"LightsOn", "BulletPool", "Bullet", "TubeL", "TubeR", "Shooter", "Blower", "Press"}},
};

/// A template holding one more set of the traps, read from the zone templates.
std::string TrapSet() {
  nlohmann::json root = {{"name", "Traps"}, {"children", nlohmann::json::array()}};
  for (const auto& [zone, names] : kTrapNodes) {
    std::string text, error;
    if (!engine::ReadTextFile(engine::ContentPath("templates/" + zone + ".json"), text, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    const nlohmann::json z = nlohmann::json::parse(text);
    for (const nlohmann::json& child : z["children"]) {
      for (const std::string& n : names) {
        if (child["name"] == n) root["children"].push_back(child);
      }
    }
  }
  root["children"].push_back({{"name", "Saw"}, {"components", {{{"type", "TrapSaw"}}}}});
  return root.dump();
}

enum class Traps { None = 0, Level = 1, TenOfEach = 10 };

struct Level {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::Collider* runner = nullptr;
  bench_level::TrapWaker traps;

  explicit Level(Traps kind) {
    // The zones hold doors, enemies, bots and more beside the traps: every type the game knows.
    vexa::RegisterAppComponents();
    Lumo::ManagerGame::Clear();
    Lumo::ManagerEvent::ClearEvent();
    Lumo::GlobalData::Reset();
    world->CreateNode("core")->AddComponent<Lumo::CoreGame>();
    if (std::string e = world->GetTemplates().Add("Traps", TrapSet(), "bench traps"); !e.empty()) Fail(e);
    nlohmann::json nodes = nlohmann::json::array();
    for (int z = 1; z <= 8; ++z) nodes.push_back({{"name", "Z" + std::to_string(z)}, {"template", "Zone" + std::to_string(z)}});
    // The interface the zones' buttons live on, and the node their room panels go under.
    nodes.push_back({{"name", "Hud"}, {"template", "Hud"}});
    nodes.push_back({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}});
    // A body tagged as the player (the zones name it as their player), held still in the
    // blower, with the player's two capsules.
    nodes.push_back(nlohmann::json::parse(R"({"name": "Player", "tag": "Player", "layer": 9, "position": [-2, 1, 319],
        "components": [{"type": "Rigidbody", "useGravity": false, "constraints": 63}],
        "children": [{"name": "nBody", "layer": 9, "components": [{"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8, "isTrigger": true}]},
                     {"name": "nCollision", "layer": 9, "components": [{"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}]}]})"));
    for (int k = 1; kind == Traps::TenOfEach && k < 10; ++k) {
      nodes.push_back({{"name", "Set" + std::to_string(k)}, {"template", "Traps"}, {"position", {30 * k, 0, 0}}});
    }
    nlohmann::json doc = {{"name", "LevelBench"}, {"nodes", nodes}};
    std::string error;
    auto scene = engine::LoadSceneText(*world, doc.dump(), "level bench", error);
    if (scene == nullptr) Fail(error);
    world->ReplaceActiveScene(std::move(scene));
    world->Tick(kDt);
    if (kind == Traps::None) {
      for (const auto& [zone, names] : kTrapNodes) {
        const std::string root = "Z" + zone.substr(4);
        for (const std::string& n : names) world->DestroyImmediate(world->FindNode(root)->Find(n));
      }
    }
    runner = world->FindNode("Player")->FindChild("nBody")->GetComponent<engine::CapsuleCollider>();
    traps.Wake(*world, *runner);
    // Past the loops' first second.
    for (int i = 0; i < 100; ++i) Step();
    // What runs, so a set that does nothing is seen: loops, bullets in the air over a few
    // seconds, falling pieces, lights on.
    size_t shots = 0;
    for (int i = 0; i < 250; ++i) {
      Step();
      if (i % 25 == 0) shots += world->FindComponents<Lumo::Projectile>().size();
    }
    static std::set<int> told;
    if (!told.insert(static_cast<int>(kind)).second) return;
    std::printf("traps x%d: %zu loops, %zu bullets seen in 10 looks, %zu pieces falling, %zu lamps on\n",
                static_cast<int>(kind), world->GetSystem<engine::TweenSystem>().ActiveCount(), shots, traps.Falling(),
                bench_level::TrapWaker::LampsOn(*world));
  }

  [[noreturn]] static void Fail(const std::string& error) {
    std::fprintf(stderr, "level bench: %s\n", error.c_str());
    std::abort();
  }

  /// One frame; every 100 the floor pieces start their fall again, so some always fall.
  void Step() {
    traps.BeforeFrame();
    world->Tick(kDt);
  }
};

void BM_LevelFrame(benchmark::State& state) {
  Level level(static_cast<Traps>(state.range(0)));
  for (auto _ : state) level.Step();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Arg(10)->ArgName("traps");

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, double> nanos = bench_support::RunRecorded(argc, argv);
  const double none = nanos["BM_LevelFrame/traps:0"];
  const double level = nanos["BM_LevelFrame/traps:1"];
  const double ten = nanos["BM_LevelFrame/traps:10"];
  if (none > 0 && level > 0 && ten > 0) {
    const double own = (level - none) / 1000.0;
    const double tenOwn = (ten - none) / 1000.0;
    std::printf("\nthe level's traps:          %8.2f us per frame (goal under 100)\n", own);
    std::printf("ten of each trap:           %8.2f us per frame\n", tenOwn);
    if (own > 0) std::printf("ten of each / the level's:  %8.2fx\n", tenOwn / own);
    std::printf("frame with the traps / without: %.2fx\n", level / none);
  }
  benchmark::Shutdown();
  return 0;
}
