// Content by key: local keys, remote keys fetched from the loopback fixture with progress, the
// failures a caller sees, and a cache that never holds a partial file.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/device/DataFolder.h"
#include "engine/net/WebRequests.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/HttpsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempFolder.h"

using engine::ContentCatalog;
using engine::ContentResult;
using testing_support::HttpsFixture;
using testing_support::HttpsMode;
using testing_support::StepUntil;
using testing_support::TempFolder;

namespace {

// Loads content by key through a ContentCatalog whose remote files come from a local HTTPS server,
// and checks results, progress, request counts and the files left in the cache. The fixture points
// the catalogue at temporary folders and the server, then loads a small catalogue whose checksums
// are computed here from the body the server sends. Loads finish through callbacks while the world
// is stepped, so each test starts a load, steps until the callback has run and then looks at the
// outcome. The last test uses the shipped catalogue instead.
std::string Sha256(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), digest, &n, EVP_sha256(), nullptr);
  std::string hex;
  // Two digits per byte keep leading zeros: the byte 10 becomes "0a", and the 32 bytes of SHA-256
  // always give 64 characters.
  for (unsigned int i = 0; i < n; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

const std::string kRemoteBody(3000, 'r');
const std::string kSceneBody = R"({"name":"Room24","nodes":[{"name":"Wheelchair"}]})";

// A folder that does not exist counts as 0, so this can be asked before anything is cached. It
// counts regular files of any name in all subfolders, so a leftover partial file would show up
// too.
size_t FilesUnder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return 0;
  size_t n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

class ContentCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetDataFolder(data.path);
    std::filesystem::create_directories(content / "data");
    TempFolder::Write(content / "data/DataUnit.json", R"([{"ID":1}])");
    engine::SetContentDir(content.path);
    world->GetSystem<engine::WebRequests>().SetDefaultCaFile(HttpsFixture::CaFile());
    Catalog().SetAddress(server.Url("/content"));
    Catalog().SetCacheFolder(data / "cache");
    // Props and Lonely have the same bytes, but only Props is a dependency of Room24, so Lonely
    // can be tested alone. The quotes around each checksum lie in the raw strings on either side
    // of the Sha256() call.
    const std::string catalogue = R"({"keys": {
      "DataUnit": {"type": "text", "file": "data/DataUnit.json"},
      "Props": {"type": "text", "file": "bundles/props.bin", "remote": true, "size": 3000,
                "sha256": ")" + Sha256(kRemoteBody) + R"("},
      "Room24": {"type": "scene", "file": "scenes/Room24.json", "remote": true, "size": 60,
                 "dependencies": ["Props"]},
      "Lonely": {"type": "text", "file": "bundles/lonely.bin", "remote": true, "size": 3000,
                 "sha256": ")" + Sha256(kRemoteBody) + R"("}
    }})";
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against a
    // catalogue that did not load.
    ASSERT_EQ(Catalog().LoadCatalogueText(catalogue, "catalogue.json"), "");
    server.SetHandler([](const testing_support::RecordedRequest& r) {
      testing_support::HttpsReply reply;
      reply.contentType = "application/octet-stream";
      reply.body = r.path == "/content/scenes/Room24.json" ? kSceneBody : kRemoteBody;
      return reply;
    });
  }
  // Both folders are settings of the whole process. They are put back here because the temporary
  // folders are deleted with the fixture, and later tests must not be left pointing at them.
  void TearDown() override {
    engine::SetContentDir({});
    engine::ResetDataFolder();
  }
  ContentCatalog& Catalog() { return world->GetSystem<ContentCatalog>(); }

  ContentResult LoadAndWait(const std::string& key, engine::ContentProgress progress = {}) {
    std::optional<ContentResult> result;
    // The callback writes to a local variable by reference, so this function must not return
    // before the callback has run.
    Catalog().Load(key, std::move(progress), [&](const ContentResult& r) { result = r; });
    StepUntil(world, [&] { return result.has_value(); });
    return *result;
  }

  TempFolder data;
  TempFolder content;
  HttpsFixture server;
  // Members are destroyed in reverse order, so the world goes first, while the server and the
  // folders it uses still exist.
  testing_support::HeadlessWorld world;
};

}  // namespace

TEST_F(ContentCatalogTest, LocalKeyLoadsFromContentAndNeedsNoDownload) {
  EXPECT_TRUE(Catalog().Exists("DataUnit", "text"));
  EXPECT_FALSE(Catalog().Exists("DataUnit", "scene"));
  EXPECT_FALSE(Catalog().Exists("DataNope"));
  EXPECT_EQ(Catalog().DownloadSize("DataUnit"), 0);
  bool calledInCall = false;
  std::optional<ContentResult> result;
  Catalog().Load("DataUnit", {}, [&](const ContentResult& r) { result = r; });
  // Read after Load() returns and before any frame is stepped: even a local key must not call back
  // from inside Load().
  calledInCall = result.has_value();
  StepUntil(world, [&] { return result.has_value(); });
  EXPECT_FALSE(calledInCall);
  ASSERT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->text, R"([{"ID":1}])");
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(ContentCatalogTest, UnknownKeyIsAFailureTheCallerSees) {
  testing_support::LogCapture log(engine::log::Level::Warn);
  const ContentResult r = LoadAndWait("Missing");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Missing"), std::string::npos);
}

TEST_F(ContentCatalogTest, RemoteKeyIsFetchedWithProgressThenServedFromTheCache) {
  server.SetMode(HttpsMode::Slow);
  // The body of 3000 bytes goes out in three chunks, and the server holds back after the first
  // until AllowAllChunks(). That makes the middle state testable: 1000 of 3000 bytes is 33.3
  // percent, reported as 33.
  server.SetChunkBytes(1000);
  EXPECT_EQ(Catalog().DownloadSize("Lonely"), 3000);
  std::vector<std::tuple<int64_t, int64_t, int>> seen;
  std::optional<ContentResult> result;
  Catalog().Load("Lonely", [&](int64_t now, int64_t total, int percent) { seen.emplace_back(now, total, percent); },
                 [&](const ContentResult& r) { result = r; });
  StepUntil(world, [&] { return !seen.empty() && std::get<0>(seen.back()) == 1000; });
  EXPECT_EQ(seen.back(), std::make_tuple(int64_t{1000}, int64_t{3000}, 33));
  EXPECT_EQ(FilesUnder(data / "cache"), 0u);  // nothing is written before the whole file is in
  server.AllowAllChunks();
  StepUntil(world, [&] { return result.has_value(); });
  ASSERT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->text, kRemoteBody);
  EXPECT_EQ(std::get<2>(seen.back()), 100);
  EXPECT_EQ(TempFolder::Read(data / "cache/bundles/lonely.bin"), kRemoteBody);
  EXPECT_EQ(server.Requests().at(0).path, "/content/bundles/lonely.bin");

  EXPECT_EQ(Catalog().DownloadSize("Lonely"), 0);
  server.SetMode(HttpsMode::Normal);
  EXPECT_TRUE(LoadAndWait("Lonely").ok);
  // Still the one request from the first load, so the second was answered from the cache.
  EXPECT_EQ(server.RequestCount(), 1u);

  // A damaged cached copy is not served: it is kept aside and fetched again.
  TempFolder::Write(data / "cache/bundles/lonely.bin", "garbage");
  testing_support::LogCapture log(engine::log::Level::Warn);
  const ContentResult again = LoadAndWait("Lonely");
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.text, kRemoteBody);
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(FilesUnder(data / "cache"), 2u);  // the fresh copy and the damaged one kept aside
}

TEST_F(ContentCatalogTest, FailedFetchIsReportedAndLeavesNoFileInTheCache) {
  struct Case {
    const char* name;
    HttpsMode mode;
    int status;
    const char* inError;
  };
  // Only the first case fails by its status. The others queue a reply with status 200, so the
  // failure comes from the server's mode; in the last one the reply arrives but its bytes do not
  // match the catalogue's checksum.
  const Case cases[] = {
      {"server error", HttpsMode::Normal, 500, "answered 500"},
      {"connection reset", HttpsMode::Reset, 200, "broken reply"},
      {"refused", HttpsMode::Refuse, 200, "no connection"},
      {"wrong bytes", HttpsMode::MalformedBody, 200, "checksum"},
  };
  testing_support::LogCapture log(engine::log::Level::Warn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetMode(c.mode);
    testing_support::HttpsReply reply;
    reply.status = c.status;
    reply.body = kRemoteBody;
    server.QueueReply(reply);
    const ContentResult r = LoadAndWait("Lonely");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.inError), std::string::npos) << r.error;
    EXPECT_EQ(FilesUnder(data / "cache"), 0u);
    // The full size is still to be fetched, so the next case goes to the network again and is not
    // served from a cache.
    EXPECT_EQ(Catalog().DownloadSize("Lonely"), 3000);
    server.SetMode(HttpsMode::Normal);
    server.ClearRequests();
  }
}

TEST_F(ContentCatalogTest, PreloadFetchesDependenciesAndSceneKeyLoadsTheScene) {
  // The size includes dependencies: 60 for the scene plus 3000 for Props.
  EXPECT_EQ(Catalog().DownloadSize("Room24"), 3060);
  std::optional<ContentResult> preloaded;
  // Starts at a value that is no percentage, so the 100 below can only come from the progress
  // callback.
  int lastPercent = -1;
  Catalog().Preload("Props", [&](int64_t, int64_t, int percent) { lastPercent = percent; },
                    [&](const ContentResult& r) { preloaded = r; });
  StepUntil(world, [&] { return preloaded.has_value(); });
  ASSERT_TRUE(preloaded->ok) << preloaded->error;
  EXPECT_EQ(lastPercent, 100);
  EXPECT_EQ(Catalog().DownloadSize("Room24"), 60);  // only the scene itself is left

  std::optional<ContentResult> loaded;
  Catalog().LoadScene("Room24", {}, [&](const ContentResult& r) { loaded = r; });
  StepUntil(world, [&] { return loaded.has_value(); });
  ASSERT_TRUE(loaded->ok) << loaded->error;
  EXPECT_EQ(world->ActiveScene().Name(), "Room24");
  EXPECT_NE(world->FindNode("Wheelchair"), nullptr);
  // One request for Props and one for the scene: LoadScene() did not fetch the preloaded
  // dependency again.
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(ContentCatalogTest, CatalogueRejectsPathsOutsideItsFolders) {
  // The third path starts inside the folder but still leaves it: down into a, up twice, then b
  // beside the folder. Checking only the start of a path would miss it.
  for (const char* file : {"../outside.json", "/etc/passwd", "a/../../b"}) {
    SCOPED_TRACE(file);
    const std::string text = std::string(R"({"keys":{"Bad":{"type":"text","file":")") + file + R"("}}})";
    EXPECT_NE(Catalog().LoadCatalogueText(text, "catalogue.json").find("relative path"), std::string::npos);
  }
  EXPECT_TRUE(Catalog().Exists("DataUnit"));  // a rejected catalogue leaves the old one
}

TEST_F(ContentCatalogTest, EntriesWithValuesOfTheWrongKindAreRefusedNamingTheKey) {
  // Found by fuzzing: these escaped the loader as exceptions instead of becoming its message.
  struct Case {
    const char* name;
    const char* entry;
    const char* expected;
  };
  // The first case breaks the JSON parse itself, before there are any entries, so its message
  // names the file and no key.
  const Case cases[] = {
      {"a number no double holds", R"("size": 1e999)", "catalogue.json: broken JSON"},
      {"a size that is a text", R"("size": "t/p.json")", "key 'A': \"size\" must be a whole number"},
      {"a negative size", R"("size": -5)", "key 'A': \"size\" must be a whole number"},
      {"a fractional size", R"("size": 1.5)", "key 'A': \"size\" must be a whole number"},
      {"remote that is a number", R"("remote": 1)", "key 'A': \"remote\" must be true or false"},
      {"a checksum that is a list", R"("sha256": [])", "key 'A': \"sha256\" must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The type and file are valid, so the spliced-in value is the only thing wrong with the entry.
    const std::string text = std::string(R"({"keys":{"A":{"type":"text","file":"a.json",)") + c.entry + "}}}";
    const std::string error = Catalog().LoadCatalogueText(text, "catalogue.json");
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  EXPECT_TRUE(Catalog().Exists("DataUnit"));  // a rejected catalogue leaves the old one
}

TEST(ContentCatalogShipped, ShippedCatalogueLoadsAndItsLocalFilesExist) {
  testing_support::HeadlessWorld world;
  TempFolder data;
  engine::SetDataFolder(data.path);
  testing_support::LogCapture log(engine::log::Level::Warn);
  auto& catalog = world->GetSystem<ContentCatalog>();
  EXPECT_EQ(log.Count("", engine::log::Level::Error), 0u);
  // Find() is followed without a null check below, so the test must stop here if the key is
  // absent.
  ASSERT_TRUE(catalog.Exists("Boot", "scene"));
  EXPECT_TRUE(std::filesystem::exists(engine::ContentPath(catalog.Find("Boot")->file)));
  engine::ResetDataFolder();
}
