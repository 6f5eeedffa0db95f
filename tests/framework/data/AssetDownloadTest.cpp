// Assets fetched from the content server: the download lines in development builds, progress for
// loads, and preloads that report none and know what is already at hand.
#include <gtest/gtest.h>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Content.h"
#include "engine/device/DataFolder.h"
#include "engine/net/WebRequests.h"
#include "framework/core/CoreGame.h"
#include "framework/data/ManagerAsset.h"
#include "tests/framework/data/RunTask.h"
#include "tests/support/HttpsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempFolder.h"

using namespace Lumo;
using testing_support::HttpsFixture;
using testing_support::LogCapture;
using testing_support::StepUntil;
using testing_support::TempFolder;

namespace {

// Runs asset loads and preloads against a local HTTPS server and checks what they log, which
// progress they report and how many requests they make. The fixture points the content folder,
// data folder and catalogue at test data, with one local key and two remote ones. Each test drives
// an asynchronous task to its end by stepping the world, then inspects the captured log and the
// counters filled by the callbacks.
const std::string kBody(3000, 'p');

// Runs a task to its end, stepping the world while the server answers on its own thread.
template <class T>
T Finish(testing_support::HeadlessWorld& world, engine::Task<T> task) {
  // The slot is shared between this function and the routine that fills it, and it stays empty
  // until the task has delivered its result.
  auto out = std::make_shared<std::optional<T>>();
  world->Routines().Start(testing_support::AwaitInto(std::move(task), out));
  StepUntil(world, [&] { return out->has_value(); });
  // Moves the result out of the slot, so T need not be copyable.
  return std::move(**out);
}

class AssetDownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    // The asset caches are static, so an asset left from an earlier test would otherwise count as
    // already loaded.
    ManagerAsset::ClearCaches();
    CoreGame::DEV = true;  // the download lines show in development builds
    engine::SetDataFolder(data.path);
    engine::SetContentDir(content.path);
    std::filesystem::create_directories(content / "data");
    TempFolder::Write(content / "data/DataUnit.json", R"([{"ID": 1}])");
    // The body's 3000 bytes match the size the catalogue gives for both remote keys, which the log
    // lines and progress totals rely on.
    server.SetReply(200, kBody, "application/octet-stream");
    // Lets the client accept the certificate of the local HTTPS server.
    world->GetSystem<engine::WebRequests>().SetDefaultCaFile(HttpsFixture::CaFile());
    auto& catalog = world->GetSystem<engine::ContentCatalog>();
    catalog.SetAddress(server.Url("/content"));
    catalog.SetCacheFolder(data / "cache");
    // A fatal failure here makes gtest skip the test body, though TearDown still runs.
    ASSERT_EQ(catalog.LoadCatalogueText(R"({"keys": {
                  "DataUnit": {"type": "text", "file": "data/DataUnit.json"},
                  "Props": {"type": "text", "file": "bundles/props.bin", "remote": true, "size": 3000},
                  "Crates": {"type": "text", "file": "bundles/crates.bin", "remote": true, "size": 3000}}})",
                                        "test catalogue"),
              "");
  }
  // Runs before the members are destroyed, so the global folder settings are dropped while the
  // temp folder objects still exist.
  void TearDown() override {
    ManagerAsset::ClearCaches();
    engine::SetContentDir({});
    engine::ResetDataFolder();
  }

  // Members are destroyed in reverse order: the world goes first, then the server, and the folders
  // last.
  TempFolder data;
  TempFolder content;
  HttpsFixture server;
  testing_support::HeadlessWorld world;
};

TEST_F(AssetDownloadTest, ALoadOfARemoteKeySaysHowMuchItDownloadsAndReportsProgress) {
  LogCapture log;
  std::vector<int> percents;
  int64_t lastTotal = 0;
  // Captures locals by reference, which works because Finish returns only after the load has
  // ended.
  auto progress = [&](int64_t, int64_t total, int percent) {
    percents.push_back(percent);
    lastTotal = total;
  };
  const auto asset = Finish(world, ManagerAsset::LoadAssetAsync("Props", progress));
  ASSERT_TRUE(asset.has_value());
  EXPECT_EQ(asset->text, kBody);
  EXPECT_EQ(log.Count("Downloading: Props 3000 bytes"), 1u);
  // Must be an ASSERT, since calling back() on an empty vector is undefined.
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  EXPECT_EQ(lastTotal, 3000);

  EXPECT_TRUE(Finish(world, ManagerAsset::LoadAssetAsync("DataUnit")).has_value());
  EXPECT_EQ(log.Count("Downloading: DataUnit"), 0u) << "nothing to download, nothing said";
}

TEST_F(AssetDownloadTest, APreloadSaysWhatItHasAndReportsNoProgress) {
  struct Case {
    const char* key;
    const char* said;
  };
  // The order matters: the second Crates case finds the key at hand only because the case before
  // it downloaded it.
  const Case cases[] = {
      {"DataUnit", "Already had DataUnit"},
      {"Crates", "Downloading: Crates 3000 bytes"},
      {"Crates", "Already had Crates"},  // now in the cache
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // A new capture for each case keeps the count of 1 from including lines logged by earlier
    // cases.
    LogCapture log;
    int progressCalls = 0;
    EXPECT_TRUE(Finish(world, ManagerAsset::PreLoadAsset(c.key, [&](int64_t, int64_t, int) { ++progressCalls; })));
    EXPECT_EQ(log.Count(c.said), 1u);
    EXPECT_EQ(progressCalls, 0);
  }
  // Of the three preloads only the first one of Crates reaches the server.
  EXPECT_EQ(server.RequestCount(), 1u);
}

}  // namespace
