// JSON list wrappers: the holder's strip rules, round trips of records, and text that does not
// parse as a list of the record type.
#include <gtest/gtest.h>

#include "framework/data/DataSkill.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/JsonHelper.h"
#include "tests/support/LogCapture.h"

using Lumo::DataSkill;
using Lumo::DataWeapon;
using Lumo::JsonHelper;

namespace {

// Covers both writers with empty and filled lists. Whatever the writer wraps around the list while
// building the text must be gone from the result, even for an empty one.
TEST(JsonHelperTest, WritersStripTheHolderDownToTheBareArray) {
  EXPECT_EQ(JsonHelper::ListToJson(std::vector<int32_t>{}), "[]");
  EXPECT_EQ(JsonHelper::ArrayToJson(std::vector<int32_t>{}), "[]");
  EXPECT_EQ(JsonHelper::ListToJson(std::vector<int32_t>{1, 2, 3}), "[1,2,3]");
  EXPECT_EQ(JsonHelper::ArrayToJson(std::vector<float>{0.5f}), "[0.5]");
  DataSkill skill;
  skill.ID = 2;
  // Gives the record an array of its own, so the stripping has to cope with brackets nested inside
  // the outer pair.
  skill.Properties = {1.5f};
  const std::string text = JsonHelper::ListToJson(std::vector<DataSkill>{skill});
  EXPECT_EQ(text.front(), '[');
  EXPECT_EQ(text.back(), ']');
}

TEST(JsonHelperTest, RecordsSurviveARoundTrip) {
  DataWeapon w;
  w.ID = 1003;
  w.Name = "Bomb";
  w.MoveValue = {8, 2};
  w.AoE = {2.5f};
  w.MaxTarget = 5;
  w.eID = {1};
  // Two equal records, so the checks on index 1 show that items after the first are read in full.
  const auto list = JsonHelper::GetJsonList<DataWeapon>(JsonHelper::ListToJson(std::vector<DataWeapon>{w, w}));
  const auto array = JsonHelper::GetJsonArray<DataWeapon>(JsonHelper::ArrayToJson(std::vector<DataWeapon>{w}));
  ASSERT_TRUE(list && array);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].Name, "Bomb");
  EXPECT_EQ((*list)[1].MoveValue, (std::vector<float>{8, 2}));
  EXPECT_EQ((*array)[0].MaxTarget, 5);
}

TEST(JsonHelperTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  // Also covers spaces around the brackets and an empty object, which still counts as a record
  // with every member at its default.
  const auto list = JsonHelper::GetJsonList<DataSkill>(R"( [ {"ID": 4, "Extra": [1]}, {} ] )");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].ID, 4);
  EXPECT_TRUE((*list)[0].Properties.empty());
  EXPECT_EQ((*list)[1].ID, 0);
}

TEST(JsonHelperTest, TextThatIsNotAListOfTheRecordGivesNothingAndNamesTheType) {
  struct Case {
    const char* name;
    const char* text;
  };
  // 4294967296 is 2^32, too large for a 32-bit ID, and 4e39 is above the largest float, about
  // 3.4e38. One bad value spoils the whole list: in [1, "2"] the valid 1 is not kept.
  const Case cases[] = {
      {"truncated", R"([{"ID": 1, "Type")"},
      {"an object, not a list", R"({"ID": 1})"},
      {"a float for an integer", R"([{"ID": 1.5}])"},
      {"an integer beyond 32 bits", R"([{"ID": 4294967296}])"},
      {"a string in a float list", R"([{"Properties": [1, "2"]}])"},
      // Found by fuzzing: it read as infinity and was written back as null.
      {"a number beyond float range", R"([{"Properties": [1.5, 4e39]}])"},
      {"a list item that is no record", R"([3])"},
      {"empty text", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    // An empty optional, not an empty list, so callers can tell unreadable text from "[]".
    EXPECT_FALSE(JsonHelper::GetJsonList<DataSkill>(c.text).has_value());
    // Exactly one error per failed text, and it carries the record type's name.
    EXPECT_EQ(log.Count("DataSkill", engine::log::Level::Error), 1u);
  }
}

}  // namespace
