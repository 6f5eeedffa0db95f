// Ez: clock text and scaled times.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/util/Ez.h"
#include "tests/framework/FrameworkFixture.h"

using Lumo::Ez;

namespace {

// Checks how seconds become clock text in three layouts, and how frame time is multiplied by the
// framework's own scale. The clock cases need no world; the time cases step one, because TimeMod
// reads the latest frame.
TEST(EzTest, ClockText) {
  struct Case {
    long long seconds;
    const char* days;
    const char* hours;
    const char* minutes;
  };
  // Without days or hours the largest unit runs on: 90,061 seconds is 1D 01:01:01, 25:01:01 or
  // 1501:01. Negative input counts as zero.
  const std::vector<Case> cases = {
      {0, "0D 00:00:00", "00:00:00", "00:00"},          {9, "0D 00:00:09", "00:00:09", "00:09"},
      {65, "0D 00:01:05", "00:01:05", "01:05"},         {3725, "0D 01:02:05", "01:02:05", "62:05"},
      {7200, "0D 02:00:00", "02:00:00", "120:00"},      {90061, "1D 01:01:01", "25:01:01", "1501:01"},
      {360000, "4D 04:00:00", "100:00:00", "6000:00"},  {-5, "0D 00:00:00", "00:00:00", "00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Ez::ConvertTime(c.seconds, true, true), c.days);
    // The days layout includes hours, so the hours flag makes no difference to it.
    EXPECT_EQ(Ez::ConvertTime(c.seconds, false, true), c.days);
    EXPECT_EQ(Ez::ConvertTime(c.seconds, true, false), c.hours);
    EXPECT_EQ(Ez::ConvertTime(c.seconds), c.minutes);
  }
  EXPECT_EQ(Ez::ConvertTime(65.9), "01:05");  // fractions are truncated first
  EXPECT_EQ(Ez::ConvertTime(std::nanf("")), "00:00");
  EXPECT_EQ(Ez::ConvertTime(-1e30), "00:00");
  // A value beyond the integer range is held at the largest long long before it is split.
  EXPECT_EQ(Ez::ConvertTime(1e300, false, true), Ez::ConvertTime(std::numeric_limits<long long>::max(), false, true));
}

class EzTimeTest : public testing_support::FrameworkFixture {};

TEST_F(EzTimeTest, TimeModIsScaledFrameTimeTimesTheFrameworkScale) {
  Frame(0.25);
  EXPECT_FLOAT_EQ(Ez::TimeMod(), 0.25f);
  Lumo::ManagerGame::TIME_SCALE = 2;
  EXPECT_FLOAT_EQ(Ez::TimeMod(), 0.5f);
  EXPECT_FLOAT_EQ(Ez::FixedTimeMod(), 0.04f);
  // A world scale of 0 makes the frame time 0, so the framework scale of 2 has nothing to
  // multiply.
  world->SetTimeScale(0);
  Frame(0.25);
  EXPECT_FLOAT_EQ(Ez::TimeMod(), 0.0f);
}

}  // namespace
