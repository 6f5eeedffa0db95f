// Every data id that the shipped scenes and templates name has its table row, with numbers a
// weapon can fight with.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Content.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/JsonHelper.h"

namespace {

// Walk collects the data ids named in one JSON tree, Rows loads a data table keyed by ID, and the
// test joins the two. It reads each .json file in the scenes and templates folders, gathers Found
// entries, and looks each one up in the unit or weapon table. File, node and type are carried
// along so that a failure can name its place.
struct Found {
  std::string file;
  std::string node;
  std::string type;
  int32_t id;
};

// Appends to out and calls itself for nested nodes, so one list can gather many files. Both child
// keys are followed: "children" and "nodes".
void Walk(const nlohmann::json& node, const std::string& file, std::vector<Found>& out) {
  if (!node.is_object()) return;
  const std::string name = node.value("name", std::string("?"));
  if (node.contains("components")) {
    for (const auto& c : node["components"]) {
      const std::string type = c.value("type", std::string());
      // A prefix test: AttackInstant counts as an attack, while AttackListener shares the prefix
      // but is left out.
      const bool attack = type.rfind("Attack", 0) == 0 && type != "AttackListener";
      // The player, the enemies and the boss are units too.
      static const std::set<std::string> kUnits = {"Player", "Enemy", "EnemyPatrol", "EnemyChase", "UnitBoss"};
      // Folding these types into "Unit" lets the test check them in a single branch.
      const std::string kind = kUnits.count(type) != 0 ? "Unit" : type;
      // A component without an ID is passed over, not reported.
      if ((kind == "Unit" || kind == "Weapon" || attack) && c.contains("ID")) out.push_back({file, name, kind, c["ID"].get<int32_t>()});
    }
  }
  if (node.contains("children")) {
    for (const auto& child : node["children"]) Walk(child, file, out);
  }
  if (node.contains("nodes")) {
    for (const auto& child : node["nodes"]) Walk(child, file, out);
  }
}

// A file that cannot be read fails the test and gives an empty map, as does text that yields no
// list. If two rows share an ID, the later one wins.
template <class T>
std::map<int32_t, T> Rows(const char* file) {
  std::string text, error;
  EXPECT_TRUE(engine::ReadTextFile(engine::ContentPath(file), text, error)) << error;
  std::map<int32_t, T> rows;
  if (auto list = Lumo::JsonHelper::GetJsonList<T>(text)) {
    for (const T& r : *list) rows[r.ID] = r;
  }
  return rows;
}

TEST(ContentIdsTest, EveryUnitWeaponAndAttackIdInScenesAndTemplatesHasAUsableRow) {
  const auto units = Rows<Lumo::DataUnit>("data/DataUnit.json");
  const auto weapons = Rows<Lumo::DataWeapon>("data/DataWeapon.json");
  ASSERT_FALSE(units.empty());
  ASSERT_FALSE(weapons.empty());
  std::vector<Found> found;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(engine::ContentPath(folder))) {
      if (entry.path().extension() != ".json") continue;
      nlohmann::json j;
      std::string error;
      ASSERT_TRUE(engine::ReadJsonFile(entry.path(), j, error)) << error;
      Walk(j, entry.path().filename().string(), found);
    }
  }
  std::set<std::string> types;
  for (const Found& f : found) {
    SCOPED_TRACE(f.file + ": " + f.node + " " + f.type + " " + std::to_string(f.id));
    types.insert(f.type);
    if (f.type == "Unit") {
      ASSERT_EQ(units.count(f.id), 1u);
      // A unit's row names weapons in turn, and these need rows even if no scene mentions them.
      for (int32_t w : units.at(f.id).Weapon) EXPECT_EQ(weapons.count(w), 1u) << "the unit's weapon " << w;
      continue;
    }
    // ID 0 is allowed for attack objects alone; a Weapon with ID 0 still needs its row.
    if (f.id == 0 && f.type != "Weapon") continue;  // the attack object that serves any id
    ASSERT_EQ(weapons.count(f.id), 1u);
    const Lumo::DataWeapon& w = weapons.at(f.id);
    EXPECT_GT(w.AttackTime, 0);
    EXPECT_GE(w.MaxTarget, 1);
  }
  // With nothing found, the loop above would pass without checking a single id.
  EXPECT_TRUE(types.count("Unit") && types.count("Weapon") && types.count("AttackInstant")) << "the walk found the ids";
}

}  // namespace
