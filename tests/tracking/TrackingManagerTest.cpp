// The event tracker's calls as they stand: each one writes its name and values to the log.
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tracking/TrackingManager.h"

namespace {

using Lumo::TrackingManager;

TEST(TrackingManagerTest, EachCallIsLoggedWithItsValues) {
  testing_support::LogCapture log;
  TrackingManager& t = TrackingManager::instance();
  EXPECT_EQ(&t, &TrackingManager::instance());
  t.LogLevelStart(5);
  t.LogLevelLose(4, 0);
  t.LogLevelReplay(4, 0);
  t.LogEvent(TrackingManager::DeadCheckpointEvent(12));
  std::vector<std::string> lines;
  for (const auto& l : log.Lines()) {
    if (l.category == "tracking") lines.push_back(l.message);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"LogLevelStart level=5", "LogLevelLose level=4 timeSecond=0",
                                             "LogLevelReplay level=4 timeSecond=0", "LogEvent Dead_checkpoint_12"}));
}

}  // namespace
