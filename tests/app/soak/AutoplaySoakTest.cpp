// Five runs of the game in one process, one after another on one data folder: a death and a retry
// through the lose panel, then the level's autoplay resumed from the stored checkpoint and cut off
// at a random frame, four times. No crash, a whole save after each stop, and no memory kept from
// one run to the next.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/savedata/SaveStore.h"
#include "framework/data/CheckPointData.h"
#include "tests/support/TempFolder.h"

namespace {

/// Resident memory of this process, bytes.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  size_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

/// "" when the folder's save opens whole (a missing one is whole: nothing was stored yet) and
/// its checkpoint is one of the level's, else what is wrong.
std::string SaveProblem(const std::filesystem::path& folder) {
  const engine::SaveStore store(folder);
  if (!store.KeptAside().empty()) return std::string("the save was broken and set aside as ").append(store.KeptAside().string());
  std::string error;
  const auto checkPoint = Lumo::CheckPointData::FromJson(store.GetRecord("CHECK_POINT", Lumo::CheckPointData::Default().ToJson()), error);
  if (!checkPoint) return std::string("the stored checkpoint is unreadable: ").append(error);
  if (checkPoint->ID < 0 || checkPoint->ID > Lumo::CheckPointData::kLastID) return "the stored checkpoint is not in the level";
  return {};
}

TEST(AutoplaySoakTest, FiveRunsInOneProcessThroughRetryAndRestart) {
  testing_support::TempFolder data;
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE("stop frames drawn with seed " + std::to_string(seed));
  std::mt19937 pick(seed);
  // Frames of 1/144 s: each cut lands 15 to 40 s into a run, and the four together stay short of
  // the whole level.
  std::uniform_int_distribution<uint64_t> stopAt(2200, 5800);
  std::vector<size_t> resident;
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    vexa::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.dataDir = data.path.string();
    if (run == 1) {
      options.autoplayFile = (std::filesystem::path(VEXA_ROUTES_DIR) / "soak-pit-retry.json").string();
      options.seconds = 90;
    } else {
      options.frames = stopAt(pick);
    }
    const int code = vexa::RunApp(options);
    std::fflush(stdout);
    EXPECT_EQ(code, run == 1 ? vexa::kExitDone : vexa::kExitFailure) << "a cut-off run ends unfinished";
    EXPECT_EQ(SaveProblem(data.path), "");
    resident.push_back(ResidentBytes());
    std::printf("soak: run %d ended, %zu MB resident\n", run, resident.back() >> 20);
  }
  for (size_t i = 2; i < resident.size(); ++i) {
    EXPECT_LE(static_cast<double>(resident[i]), 1.05 * static_cast<double>(resident[i - 1]))
        << "run " << i + 1 << " kept memory of run " << i;
  }
}

}  // namespace
