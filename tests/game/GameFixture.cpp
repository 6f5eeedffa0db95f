// GameFixture: registration, tables and scene helpers.
#include "tests/game/GameFixture.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/ManagerAsset.h"
#include "framework/util/Ez.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/unit/MapPath.h"

namespace testing_support {

// Builds the small world in which unit and combat tests run. SetUp registers components, clears
// the static managers and caches, fills the static tables from Units and Weapons, and last creates
// the "core" node, which StartAttack later finds by name to host its routine. TearDown empties the
// static state again, because it would outlive the test. The other helpers load scene text, find
// nodes by path and build requests and unit JSON.
std::vector<Lumo::DataUnit> GameFixture::Units() {
  std::vector<Lumo::DataUnit> rows(2);
  rows[0].ID = 10;
  rows[0].HP = 100;
  rows[0].MoveSpeed = 100;
  rows[1].ID = 11;
  rows[1].HP = 50;
  rows[1].MoveSpeed = 40;
  rows[1].KnockbackRES = 0.5f;
  return rows;
}

std::vector<Lumo::DataWeapon> GameFixture::Weapons() {
  // Damage, crit, time and range are the same for all rows, so weapons differ by type, move
  // values, area and target limit, and by the effect given to weapon 1 below.
  auto row = [](int32_t id, int32_t type, std::vector<float> move, std::vector<float> aoe, int32_t maxTarget) {
    Lumo::DataWeapon w;
    w.ID = id;
    w.Type = type;
    w.AttackDamage = 10;
    w.CritDamage = 2;
    w.AttackTime = 1;
    w.AttackRange = 2;
    w.MoveValue = std::move(move);
    w.AoE = std::move(aoe);
    w.MaxTarget = maxTarget;
    return w;
  };
  std::vector<Lumo::DataWeapon> rows = {
      row(1, 1, {10}, {1}, 3),      row(2, 4, {20}, {0.3f}, 1), row(3, 2, {10}, {0.5f}, 1),
      row(4, 3, {10, 2}, {1}, 3),   row(5, 5, {10}, {0.3f}, 1), row(6, 1, {10}, {0.3f}, 1),
      row(7, 1, {10}, {1}, 0),      row(8, 4, {}, {0.3f}, 1)};
  rows[0].eID = {1};
  rows[0].eValue = {4};
  return rows;
}

void GameFixture::SetUp() {
  Lumo::RegisterCombatComponents();
  engine::RegisterRenderComponents();
  Lumo::ManagerGame::Clear();
  Lumo::ManagerEvent::ClearEvent();
  Lumo::MapPath::ClearCache();
  // A fixed seed starts each test at the same point of the random sequence, whatever ran before.
  Lumo::Ez::SeedRandom(1);
  Lumo::DataUnit::listData = Units();
  Lumo::DataWeapon::listData = Weapons();
  world->CreateNode("core")->AddComponent<Lumo::CoreGame>();
}

void GameFixture::TearDown() {
  Lumo::ManagerEvent::ClearEvent();
  Lumo::ManagerGame::Clear();
  Lumo::DataUnit::Unload();
  Lumo::DataWeapon::Unload();
  Lumo::MapPath::ClearCache();
  Lumo::ProjectilePool::Instance = nullptr;
}

void GameFixture::LoadNodes(const std::string& nodesJson, double dt) {
  // A failed ASSERT leaves only this helper: the frame is skipped, but the calling test goes on
  // unless it checks for the failure itself.
  ASSERT_EQ(world.LoadSceneText(R"({"name": "test", "nodes": )" + nodesJson + "}"), "");
  Frame(dt);
}

// "Z7/Roamers/Roamer0" looks up "Z7" in the world and then "Roamers/Roamer0" below it. A path
// without a slash has to return before the last line, where npos + 1 would wrap to 0 and search
// for the root's own name beneath itself.
engine::Node* GameFixture::NodeNamed(const std::string& path) {
  const auto slash = path.find('/');
  engine::Node* root = world->FindNode(path.substr(0, slash));
  if (root == nullptr || slash == std::string::npos) return root;
  return root->Find(path.substr(slash + 1));
}

Lumo::Unit* GameFixture::UnitNamed(const std::string& path) {
  engine::Node* n = NodeNamed(path);
  return n != nullptr ? n->GetComponent<Lumo::Unit>() : nullptr;
}

void GameFixture::StartAttack(Lumo::Attack* attack, Lumo::DataEventAttack request) {
  auto* core = world->FindNode("core")->GetComponent<Lumo::CoreGame>();
  // The attack and the request are passed as parameters, not captured: a coroutine copies its
  // parameters into its own frame, while captures would die with the temporary lambda at the end
  // of this statement. The attack is still a plain pointer and has to outlive the routine.
  core->StartRoutine([](Lumo::Attack* a, Lumo::DataEventAttack e) -> engine::Routine {
    engine::Task<void> start = a->Init(std::move(e));
    co_await start;
  }(attack, std::move(request)));
}

Lumo::DataEventAttack GameFixture::Request(int32_t id, engine::Vec3 from, engine::Vec3 to, int32_t damage) {
  Lumo::DataEventAttack e;
  e.ID = id;
  e.LayerTarget = engine::LayerMask::Of(10);
  e.Damage = [damage] { return damage; };
  e.From = from;
  e.To = to;
  return e;
}

std::string GameFixture::UnitJson(const std::string& name, int id, const std::string& position, int layer,
                                  const std::string& components, const std::string& children) {
  // Doubled braces are literal ones for fmt. Arguments 4 and 6 are separators that stay empty when
  // there is nothing to add, so neither list ends in a stray comma.
  return fmt::format(
      R"({{"name": "{0}", "layer": {3}, "position": {2},
          "components": [{{"type": "Unit", "ID": {1}}}{4}{5}],
          "children": [{{"name": "nBody", "layer": {3}, "components": [{{"type": "CapsuleCollider", "center": [0, 0.9, 0],
                          "radius": 0.4, "height": 1.8, "isTrigger": true}}]}}{6}{7}]}})",
      name, id, position, layer, components.empty() ? "" : ", ", components, children.empty() ? "" : ", ", children);
}

}  // namespace testing_support
