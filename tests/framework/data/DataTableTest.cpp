// Data tables through the asset manager: the shipped tables cover every id with playable values;
// broken or missing tables stay empty, are reported with the record type and are tried again;
// loads in flight are shared; existence answers are kept for the run; a failed scene load shows
// the network error.
#include <gtest/gtest.h>

#include <set>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Content.h"
#include "engine/device/DataFolder.h"
#include "framework/data/DataSkill.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/IDs.h"
#include "framework/data/ManagerAsset.h"
#include "tests/framework/data/RunTask.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace Lumo;
using testing_support::RunTask;
using testing_support::TempFolder;

namespace {

// Fixture that runs each test on an empty data folder with a headless world. A test that never
// calls UseContent reads the shipped content; the others swap in their own catalogue and files.
// State that would outlive a test is cleared both before and after it, so the tests can run in any
// sequence.
class DataTableTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::SetDataFolder(data.path);
    Forget();
  }
  void TearDown() override {
    Forget();
    engine::SetContentDir("");
    engine::ResetDataFolder();
  }
  // The tables, the kept existence answers and the toast callback are static. Without this, a
  // table loaded by one test would answer the next one without reading its file.
  static void Forget() {
    DataUnit::Unload();
    DataWeapon::Unload();
    DataSkill::Unload();
    ManagerAsset::ClearCaches();
    // The toast callback captures a test's local list by reference, so it must not stay set once
    // that test has returned.
    ManagerAsset::actShowToast = nullptr;
  }
  /// Serves content from a temporary folder with this catalogue.
  void UseContent(const std::string& catalogue) {
    engine::SetContentDir(content.path);
    std::filesystem::create_directories(content / "data");
    // LoadCatalogueText returns an error text, empty on success. A failed ASSERT here leaves only
    // this helper; the calling test carries on.
    ASSERT_EQ(Catalog().LoadCatalogueText(catalogue, "test catalogue"), "");
  }
  engine::ContentCatalog& Catalog() { return world->GetSystem<engine::ContentCatalog>(); }

  TempFolder data;
  TempFolder content;
  // Declared last, so it is destroyed before the two folders. It is also built before SetUp runs
  // and still exists during TearDown.
  testing_support::HeadlessWorld world;
};

// One key whose file path is relative to the content folder, so tests write the table to content /
// "data/DataUnit.json".
const char* kUnitCatalogue = R"({"keys": {"DataUnit": {"type": "text", "file": "data/DataUnit.json"}}})";

// Loads the three lists first, because the unit checks below need the full set of weapon IDs.
TEST_F(DataTableTest, ShippedTablesHoldEveryIdWithPlayableValues) {
  const auto units = RunTask(world, DataUnit::GetListData());
  const auto weapons = RunTask(world, DataWeapon::GetListData());
  const auto skills = RunTask(world, DataSkill::GetListData());
  ASSERT_TRUE(units && weapons && skills);
  EXPECT_FALSE(skills->empty());
  std::set<int32_t> weaponIds;
  // insert gives false for an ID that is already in the set, so a repeated row fails and is named.
  for (const DataWeapon& w : *weapons) EXPECT_TRUE(weaponIds.insert(w.ID).second) << "weapon " << w.ID << " twice";

  for (int32_t id : IDs::kUnits) {
    SCOPED_TRACE("unit " + std::to_string(id));
    const auto unit = RunTask(world, DataUnit::GetData(id));
    // Two layers of optional: the outer one is empty when the task did not finish, the inner one
    // when the table has no row with this ID. Both must hold before the double dereference below.
    ASSERT_TRUE(unit && unit->has_value());
    const DataUnit& u = **unit;
    EXPECT_GT(u.HP, 0);
    EXPECT_GT(u.MoveSpeed, 0);
    EXPECT_GE(u.KnockbackRES, 0);
    EXPECT_LT(u.KnockbackRES, 1);
    // The chaser and the boss hurt by contact and by their own moves, not with weapons.
    if (id != IDs::ENEMY_CHASE_1 && id != IDs::ENEMY_BOSS_1) {
      EXPECT_FALSE(u.Weapon.empty());
    }
    // Cross-check between tables: a unit may carry only weapon IDs that the weapon table has.
    for (int32_t w : u.Weapon) EXPECT_EQ(weaponIds.count(w), 1u) << "weapon " << w;
  }
  for (int32_t id : IDs::kWeapons) {
    SCOPED_TRACE("weapon " + std::to_string(id));
    const auto weapon = RunTask(world, DataWeapon::GetData(id));
    ASSERT_TRUE(weapon && weapon->has_value());
    const DataWeapon& w = **weapon;
    EXPECT_GT(w.AttackDamage, 0);
    EXPECT_GT(w.AttackTime, 0);
    EXPECT_GT(w.AttackRange, 0);
    EXPECT_GE(w.MaxTarget, 1);
    EXPECT_GE(w.CritDamage, 1);
    EXPECT_TRUE(w.CritRate >= 0 && w.CritRate <= 100);
    EXPECT_TRUE(w.Type >= IDs::ATTACK_MELEE && w.Type <= IDs::ATTACK_HOMING);
    // ASSERT rather than EXPECT, because the next line reads element 0, which an empty list does
    // not have.
    ASSERT_FALSE(w.AoE.empty());
    EXPECT_GT(w.AoE[0], 0);
    ASSERT_FALSE(w.MoveValue.empty());
    EXPECT_GT(w.MoveValue[0], 0);
    // Element 0 of MoveValue is required of every weapon, element 1 only of this type.
    if (w.Type == IDs::ATTACK_TOSS) {
      EXPECT_GE(w.MoveValue.size(), 2u) << "a toss needs its hop height";
    }
    // The two lists belong together by index, so they must be equally long; both may be empty.
    EXPECT_EQ(w.eID.size(), w.eValue.size());
  }
}

// The task still finishes, so the outer optional is filled and only the inner one is empty.
TEST_F(DataTableTest, AnUnknownIdGivesNoRecord) {
  const auto missing = RunTask(world, DataUnit::GetData(424242));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->has_value());
}

// Each case fails first and is then mended without Forget in between. The second call can only
// succeed if the failed load was not kept as a loaded, empty table.
TEST_F(DataTableTest, BrokenOrMissingTablesStayEmptyAndAreTriedAgain) {
  struct Case {
    const char* name;
    const char* catalogue;
    const char* file;  // null: no file
    const char* reported;
  };
  // The cases fail at different stages: invalid JSON, valid JSON with a number where a list
  // belongs, a catalogued file that does not exist, and a key the catalogue does not have.
  const Case cases[] = {
      {"does not parse", kUnitCatalogue, R"([{"ID": 1, "HP": )", "DataUnit"},
      {"wrong member type", kUnitCatalogue, R"([{"ID": 1, "Weapon": 3}])", "DataUnit"},
      {"file missing", kUnitCatalogue, nullptr, "DataUnit"},
      {"key unknown", R"({"keys": {}})", nullptr, "DataUnit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended with a loaded table, which would answer here without touching the
    // broken content.
    Forget();
    UseContent(c.catalogue);
    // Takes away the mended file of the previous case; removing a file that is not there is no
    // error.
    std::filesystem::remove(content / "data/DataUnit.json");
    if (c.file != nullptr) TempFolder::Write(content / "data/DataUnit.json", c.file);
    {
      testing_support::LogCapture log;
      const auto first = RunTask(world, DataUnit::GetListData());
      ASSERT_TRUE(first);
      EXPECT_TRUE(first->empty());
      EXPECT_GE(log.Count(c.reported, engine::log::Level::Error), 1u);
    }
    // Mended content is picked up by the next call.
    ASSERT_EQ(Catalog().LoadCatalogueText(kUnitCatalogue, "mended"), "");
    TempFolder::Write(content / "data/DataUnit.json", R"([{"ID": 1, "HP": 100}, {"ID": 2}])");
    const auto second = RunTask(world, DataUnit::GetData(1));
    ASSERT_TRUE(second && second->has_value());
    EXPECT_EQ((*second)->HP, 100);
  }
}

// The second caller arrives while the first load is still under way and must share its outcome,
// good or broken.
TEST_F(DataTableTest, FirstUseFromTwoCallersLoadsTheTableOnce) {
  UseContent(kUnitCatalogue);
  struct Case {
    const char* name;
    const char* file;
    size_t rows;
    size_t reports;
  };
  const Case cases[] = {{"good table", R"([{"ID": 1}, {"ID": 2}])", 2, 0}, {"broken table", "[{", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    TempFolder::Write(content / "data/DataUnit.json", c.file);
    testing_support::LogCapture log;
    // The routines hold the result slots through shared pointers, so a slot stays valid even if an
    // assertion ends the test before its routine does.
    auto a = std::make_shared<std::optional<std::vector<DataUnit>>>();
    auto b = std::make_shared<std::optional<std::vector<DataUnit>>>();
    // Both routines start before the world steps, which is what makes the two requests overlap.
    world->Routines().Start(testing_support::AwaitInto(DataUnit::GetListData(), a));
    world->Routines().Start(testing_support::AwaitInto(DataUnit::GetListData(), b));
    for (int i = 0; i < 20 && !(a->has_value() && b->has_value()); ++i) world.Step();
    ASSERT_TRUE(a->has_value() && b->has_value());
    EXPECT_EQ((*a)->size(), c.rows);
    EXPECT_EQ((*b)->size(), c.rows);
    // If each caller loaded and appended its own rows, the good table would hold 4 rows here
    // instead of 2.
    EXPECT_EQ(DataUnit::listData.size(), c.rows);
    EXPECT_EQ(log.Count("cannot read a list of DataUnit", engine::log::Level::Error), c.reports);  // one load, one report
  }
}

TEST_F(DataTableTest, AWaitingCallerLoadsItselfWhenTheFirstLoadIsStopped) {
  UseContent(kUnitCatalogue);
  TempFolder::Write(content / "data/DataUnit.json", R"([{"ID": 1}, {"ID": 2}])");
  // Has no behaviour of its own; it ties the first routine's life to the node, so destroying the
  // node stops that routine.
  struct Owner : engine::Component {};
  engine::Node* node = world->CreateNode("owner");
  auto first = std::make_shared<std::optional<std::vector<DataUnit>>>();
  auto waiting = std::make_shared<std::optional<std::vector<DataUnit>>>();
  // Started first, so this caller does the loading. The other runs on the world's own routines and
  // outlives the node.
  node->AddComponent<Owner>()->StartRoutine(testing_support::AwaitInto(DataUnit::GetListData(), first));
  world->Routines().Start(testing_support::AwaitInto(DataUnit::GetListData(), waiting));
  world->DestroyImmediate(node);  // the first load's routine stops before its file is read
  for (int i = 0; i < 20 && !waiting->has_value(); ++i) world.Step();
  ASSERT_TRUE(waiting->has_value());
  EXPECT_EQ((*waiting)->size(), 2u);
  // AwaitInto writes its slot only after the await returns, so an empty slot shows that the first
  // routine never resumed.
  EXPECT_FALSE(first->has_value());
}

TEST_F(DataTableTest, ExistenceAnswersAreKeptForTheRun) {
  UseContent(R"({"keys": {"Attack_1001": {"type": "template", "file": "templates/Attack_1001.json"}}})");
  EXPECT_TRUE(ManagerAsset::IsExist("Attack_1001", "template"));
  EXPECT_FALSE(ManagerAsset::IsExist("Attack_1002", "template"));
  ASSERT_EQ(Catalog().LoadCatalogueText(R"({"keys": {"Attack_1002": {"type": "template", "file": "t.json"}}})", "new"), "");
  EXPECT_FALSE(ManagerAsset::IsExist("Attack_1002", "template"));  // not asked again
  EXPECT_TRUE(ManagerAsset::IsExist("Attack_1001", "scene"));      // kept whatever the type
  // Each key was asked for twice yet stands in its list once: found keys in listKey, the others in
  // listNot.
  EXPECT_EQ(ManagerAsset::listKey, std::vector<std::string>{"Attack_1001"});
  EXPECT_EQ(ManagerAsset::listNot, std::vector<std::string>{"Attack_1002"});
}

TEST_F(DataTableTest, AFailedSceneLoadShowsTheNetworkErrorForThreeSeconds) {
  UseContent(R"({"keys": {}})");
  std::vector<std::pair<std::string, float>> toasts;
  ManagerAsset::actShowToast = [&](const std::string& m, float s) { toasts.emplace_back(m, s); };
  std::optional<bool> outcome;
  ManagerAsset::LoadSceneAsync("SceneNowhere", {}, [&](bool ok) { outcome = ok; });
  // The condition tests whether the callback has come, not what it said: an optional holding false
  // also ends the loop.
  for (int i = 0; i < 10 && !outcome; ++i) world.Step();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(*outcome);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].first, "NETWORK ERROR!");
  EXPECT_EQ(toasts[0].second, 3.0f);
}

}  // namespace
