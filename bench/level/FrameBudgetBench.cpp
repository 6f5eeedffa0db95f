// The whole level's frame budget: "SceneGameVexa" loaded headless as the game runs it, the player
// standing in the chaser's corridor of Z4 with the shield up, and everything that waits for the
// player set off the way the player would set it off (the chaser woken through its volume, the
// jump scare, the roamers' group, a walker spawned, the tubes, the lamps, the TNT, the floor
// pieces); the enemies, the wanderers, the patrol and the boss need nothing to wake them. Each
// frame is one 0.02 s tick (one physics step, the navigation crowd, every component), timed
// alone; beside it, one step of the same colliders in Bullet used directly, and the drawn frame at
// 1280 x 720 offscreen on the software renderer.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterAppComponents.h"
#include "bench/level/BareBullet.h"
#include "bench/level/WakeTraps.h"
#include "bench/support/GameWorld.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerTable.h"
#include "engine/render/Presentation.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/WindowSystem.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/GlobalData.h"
#include "framework/data/ManagerAsset.h"
#include "framework/util/Ez.h"
#include "game/bots/Bot.h"
#include "game/bots/BotAreaDistance.h"
#include "game/bots/LogicBot.h"
#include "game/bots/UnitBot.h"
#include "game/combat/Projectile.h"
#include "game/enemies/BotJumpScare.h"
#include "game/enemies/EnemyChase.h"
#include "game/enemies/QuaiDiLungTung.h"
#include "game/player/Player.h"
#include "game/unit/MapPath.h"
#include "game/unit/Unit.h"

namespace {

constexpr double kDt = 0.02;
/// Where the player stands: the corridor's far end, where the chaser reaches it, within the
/// walkers' spawn reach of the hall's nearer spawn area.
constexpr engine::Vec3 kStand{0, 1, 217};
/// Spawn attempts the walkers' spawner gets at once; each picks one of the hall's two areas and
/// gives up when that one is out of reach, as its timer's attempts do.
constexpr int kSpawnTries = 10;
/// Frames before timing: the tables read, the units up, everything set off and under way.
constexpr int kWarmFrames = 100;
constexpr int kBareWarmSteps = 50;

struct Options {
  int rounds = 5;
  int frames = 1000;  // 20 s of game time, inside the shield's 30 s
  int drawFrames = 200;
  bool draw = true;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--rounds=", 9) == 0) {
      o.rounds = std::max(1, std::atoi(a + 9));
    } else if (std::strncmp(a, "--frames=", 9) == 0) {
      o.frames = std::clamp(std::atoi(a + 9), 10, 1200);
    } else if (std::strncmp(a, "--draw_frames=", 14) == 0) {
      o.drawFrames = std::max(0, std::atoi(a + 14));
    } else if (std::strcmp(a, "--no_draw") == 0) {
      o.draw = false;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--rounds=N] [--frames=N (10 to 1200)] [--draw_frames=N] [--no_draw]\n", argv[0]);
      std::exit(2);
    }
  }
  return o;
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "level frame bench: %s\n", why.c_str());
  std::exit(1);
}

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

/// The value below which `q` of the samples lie (nearest rank).
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

/// What moves and fires in the level while it is timed, so a set that sleeps shows.
struct Awake {
  size_t units = 0, unitsMoved = 0, wanderers = 0, wanderersMoved = 0, walkersOut = 0, roamersOut = 0;
  size_t bullets = 0, piecesFalling = 0, lamps = 0;
  /// Frames in which nodes or components came, went, moved in the tree, or were shown or hidden.
  int structureChanges = 0, frames = 0;
  bool chaserChasing = false, scared = false, shield = false, playerUp = false;
  double timeScale = 1;
};

/// The game scene in a world of its own, set up as the app runs it headless.
class Level {
 public:
  explicit Level(bool drawn) {
    Lumo::ManagerGame::Clear();
    Lumo::ManagerEvent::ClearEvent();
    Lumo::MapPath::ClearCache();
    Lumo::ManagerAsset::ClearCaches();
    Lumo::Ez::SeedRandom(1);
    Lumo::GlobalData::Reset();
    Lumo::GlobalData::SetFirstShield(false);  // the first shield is the free one
    Lumo::GlobalData::isShowPopUp = false;
    // Checkpoint 4 reached, standing in the corridor.
    Lumo::GlobalData::SetCheckPoint(Lumo::CheckPointData{4, kStand, {0, 0, 0}});

    engine::PresentationSettings shown;
    shown.headless = true;
    shown.offscreen = drawn;
    shown.width = 1280;
    shown.height = 720;
    std::string error;
    if (!presentation.Open(*world, shown, error)) Fail("cannot open the presentation: " + error);
    engine::ConnectUi(*world, false);
    world->GetSystem<engine::CameraBrain>();
    world->GetSystem<engine::WindowSystem>().SetScreenSize(1280, 720);
    engine::UiSystem::Of(*world).SetScreenSize(1280, 720);
    world->CreateNode("core")->AddComponent<Lumo::CoreGame>();
    auto scene = engine::LoadSceneFile(*world, engine::ResolveScenePath("SceneGameVexa"), error);
    if (scene == nullptr) Fail("cannot load the game scene: " + error);
    world->ReplaceActiveScene(std::move(scene));
    world->Tick(kDt);
    engine::Node* playerNode = world->FindNode("Player");
    player = playerNode != nullptr ? playerNode->GetComponent<Lumo::Player>() : nullptr;
    if (player == nullptr) Fail("the game scene has no player");
    bench_support::WaitForUnits(*world, kDt);
    if (!player->InitSucceeded()) Fail("the player did not start");
    body = playerNode->FindChild("nBody")->GetComponent<engine::CapsuleCollider>();

    // The shield, as a player raises it: its key, held for a frame.
    world->Tick(kDt);
    engine::Input::Of(*world).Inject(engine::InputEvent::KeyDown(engine::Key::G));
    world->Tick(kDt);
    engine::Input::Of(*world).Inject(engine::InputEvent::KeyUp(engine::Key::G));
    world->Tick(kDt);
    if (player->Stats == nullptr || !player->Stats->GOD_MODE) Fail("the shield did not come up");

    // What waits for the player, set off as the player passing by would.
    for (auto* c : world->FindComponents<Lumo::EnemyChase>()) c->OnTriggerBegin(*body);
    for (auto* c : world->FindComponents<Lumo::BotAreaDistance>()) c->Spawn();
    // The walkers' spawner tries every 8 to 10 s; a walker is out at once, as it would be after
    // the player had stood here a while.
    for (auto* c : world->FindComponents<Lumo::LogicBot>()) {
      for (int i = 0; i < kSpawnTries; ++i) {
        if (c->TrySpawn() != nullptr) break;
      }
    }
    traps.Wake(*world, *body);
    for (int i = 0; i < kWarmFrames; ++i) Frame();
    for (auto* c : world->FindComponents<Lumo::BotJumpScare>()) c->Scare();
  }

  ~Level() {
    presentation.Close();
    world.reset();
    Lumo::ManagerEvent::ClearEvent();
    Lumo::ManagerGame::Clear();
    Lumo::MapPath::ClearCache();
  }

  void Frame() {
    traps.BeforeFrame();
    world->Tick(kDt);
  }

  /// Each frame's cost in microseconds; `finish` waits for the drawing too.
  std::vector<double> TimeFrames(int n, bool finish) {
    Positions before = Where();
    std::vector<double> out;
    out.reserve(n);
    size_t bullets = 0;
    int structureChanges = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t structure = world->StructureVersion();
      const Clock::time_point start = Clock::now();
      Frame();
      if (finish) glFinish();
      out.push_back(MicrosSince(start));
      if (world->StructureVersion() != structure) {
        ++structureChanges;
        treeChanged.push_back(out.back());
      }
      if (i % 50 == 0) bullets += world->FindComponents<Lumo::Projectile>().size();
    }
    seen = Look(before, bullets);
    seen.structureChanges = structureChanges;
    seen.frames = n;
    return out;
  }

  engine::World& World() { return *world; }
  /// The costs of the timed frames in which the tree changed, in microseconds.
  std::vector<double> treeChanged;
  const Awake& Seen() const { return seen; }

 private:
  struct Positions {
    std::vector<std::pair<engine::Node*, engine::Vec3>> units, wanderers;
  };

  Positions Where() {
    Positions p;
    for (auto* u : world->FindComponents<Lumo::Unit>()) {
      if (u != player) p.units.push_back({&u->GetNode(), u->Position()});
    }
    for (auto* w : world->FindComponents<Lumo::QuaiDiLungTung>()) p.wanderers.push_back({&w->GetNode(), w->Position()});
    return p;
  }

  Awake Look(const Positions& before, size_t bullets) {
    Awake a;
    a.units = before.units.size();
    for (const auto& [node, at] : before.units) a.unitsMoved += glm::distance(node->Position(), at) > 1.0f ? 1 : 0;
    a.wanderers = before.wanderers.size();
    for (const auto& [node, at] : before.wanderers) a.wanderersMoved += glm::distance(node->Position(), at) > 1.0f ? 1 : 0;
    a.walkersOut = world->FindComponents<Lumo::Bot>().size();
    a.roamersOut = world->FindComponents<Lumo::UnitBot>().size();
    for (auto* c : world->FindComponents<Lumo::EnemyChase>()) a.chaserChasing = a.chaserChasing || c->isChase;
    for (auto* c : world->FindComponents<Lumo::BotJumpScare>(true)) a.scared = a.scared || c->isScared;
    a.bullets = bullets;
    a.piecesFalling = traps.Falling();
    a.lamps = bench_level::TrapWaker::LampsOn(*world);
    a.shield = player->Stats != nullptr && player->Stats->GOD_MODE;
    a.playerUp = player->Stats != nullptr && player->Stats->HP() > 0;
    a.timeScale = world->TimeScale() * Lumo::ManagerGame::TIME_SCALE;
    return a;
  }

  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::Presentation presentation;
  Lumo::Player* player = nullptr;
  engine::Collider* body = nullptr;
  bench_level::TrapWaker traps;
  Awake seen;
};

std::vector<double> TimeBare(bench_level::BareBullet& bare, int n) {
  for (int i = 0; i < kBareWarmSteps; ++i) bare.Step(static_cast<float>(kDt));
  std::vector<double> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const Clock::time_point start = Clock::now();
    bare.Step(static_cast<float>(kDt));
    out.push_back(MicrosSince(start));
  }
  return out;
}

void PrintAwake(const Awake& a) {
  std::printf(
      "  awake: %zu of %zu units moved over 1 m (the boss, enemies, patrol, chaser, walkers, roamers), %zu of %zu "
      "wanderers; %zu walkers and %zu roamers out; chaser %s; jump scare %s; %zu bullets seen in the tubes' "
      "looks; %zu floor pieces falling; %zu lamps on; shield %s, player %s; time scale %.2f; the tree changed in %d "
      "of %d frames\n",
      a.unitsMoved, a.units, a.wanderersMoved, a.wanderers, a.walkersOut, a.roamersOut,
      a.chaserChasing ? "chasing" : "NOT chasing", a.scared ? "done" : "NOT done", a.bullets, a.piecesFalling, a.lamps,
      a.shield ? "up" : "DOWN", a.playerUp ? "standing" : "DOWN", a.timeScale, a.structureChanges, a.frames);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  engine::log::SetLevel(engine::log::Level::Warn);
  vexa::RegisterAppComponents();
  if (const std::string e = engine::LayerTable::LoadGlobal(engine::ContentPath("config/layers.json")); !e.empty()) Fail(e);
  bench_support::LoadShippedTables();

  std::printf("SceneGameVexa headless, the player at (%.0f, %.0f, %.0f) in Z4, frames of %.2f s; %d rounds of %d frames\n",
              kStand.x, kStand.y, kStand.z, kDt, options.rounds, options.frames);
  std::vector<double> frames, bare, changed;
  size_t colliders = 0, bodies = 0, meshesLeftOut = 0;
  for (int round = 0; round < options.rounds; ++round) {
    Level level(false);
    bench_level::BareBullet floor(level.World());
    colliders = floor.Shapes();
    bodies = floor.Bodies();
    meshesLeftOut = static_cast<size_t>(floor.MeshesLeftOut());
    // The two sides take turns at going first, so load from other work falls on both alike.
    std::vector<double> f, b;
    if (round % 2 == 0) {
      f = level.TimeFrames(options.frames, false);
      b = TimeBare(floor, options.frames);
    } else {
      b = TimeBare(floor, options.frames);
      f = level.TimeFrames(options.frames, false);
    }
    std::printf("round %d: logic frame median %.1f us, p99 %.1f us; bare step median %.1f us\n", round + 1,
                Quantile(f, 0.5), Quantile(f, 0.99), Quantile(b, 0.5));
    PrintAwake(level.Seen());
    frames.insert(frames.end(), f.begin(), f.end());
    changed.insert(changed.end(), level.treeChanged.begin(), level.treeChanged.end());
    bare.insert(bare.end(), b.begin(), b.end());
  }

  std::vector<double> drawn;
  if (options.draw && options.drawFrames > 0) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    Level level(true);
    drawn = level.TimeFrames(options.drawFrames, true);
    std::printf("drawn: %d frames\n", options.drawFrames);
    PrintAwake(level.Seen());
  }

  const double median = Quantile(frames, 0.5), p99 = Quantile(frames, 0.99);
  const double bareMedian = Quantile(bare, 0.5), bareP99 = Quantile(bare, 0.99);
  auto mark = [](double v, double target) { return v <= target ? "met" : "MISSED"; };
  std::printf("\n| figure | median | 99th percentile | target |\n|---|---|---|---|\n");
  std::printf("| logic frame: game logic, physics, navigation (%zu frames) | %.3f ms | %.3f ms | median <= 1 ms (%s), "
              "p99 <= 2 ms (%s) |\n",
              frames.size(), median / 1000, p99 / 1000, mark(median, 1000), mark(p99, 2000));
  if (!changed.empty()) {
    std::printf("| of which the frames in which the tree changed (%zu frames) | %.3f ms | %.3f ms | |\n", changed.size(),
                Quantile(changed, 0.5) / 1000, Quantile(changed, 0.99) / 1000);
  }
  std::printf("| bare Bullet step of the same %zu shapes, %zu bodies%s | %.3f ms | %.3f ms | |\n", colliders, bodies,
              meshesLeftOut > 0 ? " (mesh colliders left out)" : "", bareMedian / 1000, bareP99 / 1000);
  if (bareMedian > 0) {
    std::printf("| logic frame / bare step | %.1fx | %.1fx | |\n", median / bareMedian, p99 / bareP99);
  }
  if (!drawn.empty()) {
    std::printf("| drawn frame, 1280 x 720 offscreen, software GL (%zu frames) | %.2f ms | %.2f ms | trend |\n",
                drawn.size(), Quantile(drawn, 0.5) / 1000, Quantile(drawn, 0.99) / 1000);
  }
  return 0;
}
