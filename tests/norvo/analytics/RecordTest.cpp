// Record maps: JSON text of values and the chainable map operations.
#include "norvo/analytics/MessageDecorator.h"

#include <gtest/gtest.h>

namespace {

using norvo::Decimal;
using norvo::MessageDecorator;
using norvo::NRecord;
using norvo::NValue;

// Keys come out in the order they were added, and the nested object keeps z before a.
TEST(RecordTest, WritesEveryValueKindAsJson) {
  NRecord r;
  r.Add("s", std::string("a\"b"));
  r.Add("n", NValue());
  r.Add("i", int64_t{-7});
  r.Add("b", true);
  // 0.5 and 420.5 have exact binary forms, so their text is short and stable for double and float
  // alike.
  r.Add("d", 0.5);
  r.Add("f", 420.5f);
  // Has 28 significant digits, more than a double can hold, so passing through one would change
  // the text.
  r.Add("m", *Decimal::Parse("1234567890.123456789012345678"));
  r.Add("j", nlohmann::ordered_json{{"z", 1}, {"a", 2}});
  EXPECT_EQ(r.ToJson(),
            R"({"s":"a\"b","n":null,"i":-7,"b":true,"d":0.5,"f":420.5,"m":1234567890.123456789012345678,"j":{"z":1,"a":2}})");
}

// Two dollar signs mark a distribution key and one marks a sort key.
TEST(RecordTest, KeyMarks) {
  EXPECT_EQ(MessageDecorator::AsDistKey("accountId"), "accountId$$");
  EXPECT_EQ(MessageDecorator::AsSortKey("installDay"), "installDay$");
}

// A present key starts as 0 and the incoming value is 1 or null, so the resulting JSON shows which
// of the two survived.
TEST(RecordTest, PutOperationsFollowTheirPresenceAndNullRules) {
  struct Case {
    const char* name;
    // The operations share this signature, which lets one loop run them all from the table.
    NRecord& (*op)(NRecord&, const std::string&, NValue);
    bool present;
    bool nullValue;
    const char* expected;  // the record's JSON afterwards
  };
  const Case cases[] = {
      {"put new", &MessageDecorator::Put, false, false, R"({"k":1})"},
      {"put null", &MessageDecorator::Put, false, true, R"({"k":null})"},
      {"if-not-null sets", &MessageDecorator::PutIfNotNull, true, false, R"({"k":1})"},
      {"if-not-null skips null", &MessageDecorator::PutIfNotNull, true, true, R"({"k":0})"},
      {"if-absent keeps present", &MessageDecorator::PutIfAbsent, true, false, R"({"k":0})"},
      {"if-absent adds null", &MessageDecorator::PutIfAbsent, false, true, R"({"k":null})"},
      {"absent-and-not-null adds", &MessageDecorator::PutIfAbsentAndNotNull, false, false, R"({"k":1})"},
      {"absent-and-not-null skips null", &MessageDecorator::PutIfAbsentAndNotNull, false, true, R"({})"},
      {"absent-and-not-null keeps present", &MessageDecorator::PutIfAbsentAndNotNull, true, false, R"({"k":0})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NRecord r;
    if (c.present) r.Add("k", int64_t{0});
    NRecord& back = c.op(r, "k", c.nullValue ? NValue() : NValue(int64_t{1}));
    // Chaining works only if the operation returns the very record it was given, so addresses are
    // compared.
    EXPECT_EQ(&back, &r);
    EXPECT_EQ(r.ToJson(), c.expected);
  }
}

// Put refuses to overwrite and throws, leaving the first value in place; PutIfNotNull is the
// operation that replaces a present value.
TEST(RecordTest, PutOfAPresentKeyFails) {
  NRecord r;
  MessageDecorator::Put(r, "k", int64_t{1});
  EXPECT_THROW(MessageDecorator::Put(r, "k", int64_t{2}), std::invalid_argument);
  EXPECT_EQ(r.ToJson(), R"({"k":1})");
}

}  // namespace
