// Exact decimal arithmetic and its JSON number text.
#include "norvo/util/Decimal.h"

#include <gtest/gtest.h>

namespace {

using norvo::Decimal;

// Checks Decimal through its public text and arithmetic: text parsed by Parse, sums, comparisons,
// and conversion from and to double, with results mostly compared as the string ToString gives. D
// is the shared way in. It reports text that fails to parse and falls back to a default Decimal,
// so the test goes on to its own expectations instead of dereferencing an empty optional.
Decimal D(const char* text) {
  auto d = Decimal::Parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal());
}

TEST(DecimalTest, TenthPlusTwoTenthsIsExactlyThreeTenths) {
  const Decimal sum = D("0.1") + D("0.2");
  EXPECT_EQ(sum, D("0.3"));
  EXPECT_EQ(sum.ToString(), "0.3");
  // Adding the two as plain doubles would give 0.30000000000000004. Each is turned into its
  // decimal first, so the sum is exact.
  EXPECT_EQ((*Decimal::FromDouble(0.1) + *Decimal::FromDouble(0.2)).ToString(), "0.3");
}

TEST(DecimalTest, TextFormsRoundTrip) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"whole", "12", "12"},
      {"trailing zeros dropped", "12.5000", "12.5"},
      {"negative fraction", "-0.05", "-0.05"},
      {"exponent", "1.5e3", "1500"},
      {"negative exponent", "25e-4", "0.0025"},
      {"28 significant digits", "1234567890.123456789012345678", "1234567890.123456789012345678"},
      {"28 places", "0.0000000000000000000000000001", "0.0000000000000000000000000001"},
      {"more places round half even", "0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"zero", "-0.000", "0"},
      {"zero with a huge exponent", "0e-99999", "0"},
      {"underflow rounds to zero", "1e-99999", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(D(c.in).ToString(), c.out);
  }
}

TEST(DecimalTest, RejectsTextThatIsNotANumber) {
  // Text too large for the type is refused, as 1e39 is, while 1e-99999 in the round trip above
  // becomes zero.
  for (const char* bad : {"", "-", "1.2.3", "abc", "1e", "12x", "1e99999", "1e39"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Decimal::Parse(bad).has_value());
  }
}

TEST(DecimalTest, ArithmeticKeepsEveryDigit) {
  const Decimal big = D("9999999999999999999999999999");  // 28 nines
  // The carry runs through all 28 nines and needs a 29th digit.
  EXPECT_EQ((big + Decimal(1)).ToString(), "10000000000000000000000000000");
  EXPECT_EQ((D("1000000000000.000000000000001") - D("0.000000000000001")).ToString(), "1000000000000");
  EXPECT_LT(D("-1.5"), D("-1.25"));
  EXPECT_GT(D("0.30"), D("0.2999999999999999999999999"));
  EXPECT_TRUE(D("-0.01").IsNegative());
  EXPECT_DOUBLE_EQ(D("19.99").ToDouble(), 19.99);
}

TEST(DecimalTest, DoublesBecomeTheirShortestDecimal) {
  EXPECT_EQ(Decimal::FromDouble(0.99)->ToString(), "0.99");
  EXPECT_EQ(Decimal::FromDouble(1e-7)->ToString(), "0.0000001");
  EXPECT_FALSE(Decimal::FromDouble(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2)->ToString(), "0.30000000000000004");
  // The second argument limits significant digits, not places: -0.004999 at 2 digits rounds to
  // -0.0050, written -0.005, where two places would leave nothing but zero.
  EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2, 15)->ToString(), "0.3");
  EXPECT_EQ(Decimal::FromDouble(1234.5, 15)->ToString(), "1234.5");
  EXPECT_EQ(Decimal::FromDouble(-0.004999, 2)->ToString(), "-0.005");
}

}  // namespace
