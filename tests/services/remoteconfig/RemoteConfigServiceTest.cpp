// The local remote-configuration service: how each kind of answer at the address ends a fetch,
// how stored values read as integers, doubles and bools, and that completions come later, on
// the service's own thread.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebRequests.h"
#include "services/ServiceSlot.h"
#include "services/remoteconfig/ConfigValues.h"
#include "services/remoteconfig/LocalRemoteConfig.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/remoteconfig/ScriptedRemoteConfig.h"
#include "tests/support/HttpsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using services::ConfigValue;
using services::FetchFailureReason;
using services::FetchStatus;
using services::LocalRemoteConfig;
using testing_support::HeadlessWorld;
using testing_support::HttpsFixture;
using testing_support::HttpsMode;
using testing_support::HttpsReply;
using testing_support::LogCapture;
using testing_support::TempFolder;
using Clock = std::chrono::system_clock;

// A fixed clock reading, so that fetch times and Retry-After sums can be compared exactly. It has
// to stay later than 1 January 2026 (1767225600), because the test of HTTP dates uses that day as
// one already past.
const Clock::time_point kNow = Clock::from_time_t(1798000000);

/// Fetches once on a stepped world and waits for the completion (it arrives through the frame
/// loop for an https address, on the service's thread for a file).
void FetchAndWait(HeadlessWorld& world, LocalRemoteConfig& service) {
  // The completion writes through a reference to this local, possibly from another thread, so it
  // is atomic and the function must not return before the completion has run.
  std::atomic<bool> done = false;
  service.FetchAsync(0s, [&] { done = true; });
  testing_support::StepUntil(world, [&] { return done.load(); });
}

// The clock always answers kNow, which lets a test predict Info().fetchTime. The throttling test
// needs time to move, so it builds its service itself with a clock that reads a local variable.
std::shared_ptr<LocalRemoteConfig> Make(HeadlessWorld& world, const std::string& address) {
  return std::make_shared<LocalRemoteConfig>(*world, address, [] { return kNow; });
}

// Runs one table of addresses through fetch, log check and activation. Each case gets a new world
// and service, so neither a stored value nor a throttle from one case can reach the next; the two
// servers are shared.
TEST(RemoteConfig, EachKindOfAnswerEndsTheFetchAsItShould) {
  TempFolder folder;
  TempFolder::Write(folder / "good.json", R"({"cf_a": 7, "cf_b": "text", "cf_c": true, "cf_d": 2.5})");
  TempFolder::Write(folder / "list.json", "[1, 2]");
  TempFolder::Write(folder / "broken.json", R"({"cf_a": 7,)");
  TempFolder::Write(folder / "nested.json", R"({"cf_a": 7, "cf_b": {"x": 1}})");
  TempFolder::Write(folder / "null.json", R"({"cf_a": null})");
  TempFolder::Write(folder / "empty.json", "");
  HttpsFixture server;
  // The reply starts as a 404, so "/missing" needs no branch of its own. "/ok" serves 8 where
  // good.json holds 7, which shows that the value came over https.
  server.SetHandler([](const testing_support::RecordedRequest& r) {
    HttpsReply reply;
    reply.status = 404;
    reply.body = "no such page";
    if (r.path == "/ok") {
      reply.status = 200;
      reply.body = R"({"cf_a": 8})";
    } else if (r.path == "/busy") {
      reply.status = 429;
      reply.body = "slow down";
      reply.headers = {{"Retry-After", "120"}};
    } else if (r.path == "/list") {
      reply.status = 200;
      reply.body = "[]";
    }
    return reply;
  });
  HttpsFixture refusing(HttpsMode::Refuse);

  struct Case {
    const char* what;
    std::string address;
    FetchStatus status;
    FetchFailureReason reason;
    // Empty when nothing may become active. The successful cases hold 7 or 8, never the default 1,
    // so a value that was not taken over cannot pass for one that was.
    std::optional<int64_t> cfA;  // read after activating
  };
  // broken.json and nested.json both begin with a usable "cf_a": 7, yet their cases expect no
  // value: one bad member or a syntax error rejects the whole document rather than keeping the
  // part that could be read.
  const std::vector<Case> cases = {
      {"a file", (folder / "good.json").string(), FetchStatus::Success, FetchFailureReason::None, 7},
      {"a file that is missing", (folder / "missing.json").string(), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"a file holding a list", (folder / "list.json").string(), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"a file that is not JSON", (folder / "broken.json").string(), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"a member that is an object", (folder / "nested.json").string(), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"a member that is null", (folder / "null.json").string(), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"an empty file", (folder / "empty.json").string(), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"https", server.Url("/ok"), FetchStatus::Success, FetchFailureReason::None, 8},
      {"https 404", server.Url("/missing"), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"https 429", server.Url("/busy"), FetchStatus::Failure, FetchFailureReason::Throttled, {}},
      {"https not an object", server.Url("/list"), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"https unreachable", refusing.Url("/ok"), FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"plain http", "http://127.0.0.1:1/x", FetchStatus::Failure, FetchFailureReason::Error, {}},
      {"no address", "", FetchStatus::Failure, FetchFailureReason::Error, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessWorld world;
    // The https cases need the fixture's certificate authority known to this world before the
    // fetch starts; otherwise the "/ok" case would end as an error too.
    world->GetSystem<engine::WebRequests>().SetDefaultCaFile(HttpsFixture::CaFile());
    auto service = Make(world, c.address);
    service->SetDefaultsAsync({{"cf_a", int64_t{1}}}, {});
    // Capturing starts just before the fetch, so warnings from building the world and the service
    // are not counted against the single one allowed below.
    LogCapture log(engine::log::Level::Warn);
    FetchAndWait(world, *service);

    const services::FetchInfo info = service->Info();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    EXPECT_EQ(info.failureReason, c.reason);
    // The fetch time is expected on failures as well: it tells when the last attempt ended, not
    // when values last arrived.
    EXPECT_EQ(info.fetchTime, kNow);
    // A failure says so once, naming the setting and never the address itself.
    std::vector<LogCapture::Line> lines;
    for (const auto& line : log.Lines()) {
      if (line.level >= engine::log::Level::Warn) lines.push_back(line);
    }
    EXPECT_EQ(lines.size(), c.status == FetchStatus::Success ? 0u : 1u);
    for (const auto& line : lines) {
      EXPECT_NE(line.message.find("remoteConfig.address"), std::string::npos) << line.message;
      // Searching for an empty string finds a match at position 0, so the case with no address
      // would fail this check whatever the message said.
      if (!c.address.empty()) {
        EXPECT_EQ(line.message.find(c.address), std::string::npos) << line.message;
      }
      EXPECT_EQ(line.message.find(std::to_string(server.Port())), std::string::npos) << line.message;
    }
    // Until activated the defaults hold; a failed fetch leaves nothing to activate.
    EXPECT_EQ(service->GetInteger("cf_a"), 1);
    std::atomic<bool> activated = false;
    std::atomic<bool> answered = false;
    // The result is stored before the answered flag. Once the wait below sees the flag, the value
    // of activated is final; with the two stores swapped, the test could read it too early.
    service->ActivateAsync([&](bool a) {
      activated = a;
      answered = true;
    });
    testing_support::StepUntil(world, [&] { return answered.load(); });
    EXPECT_EQ(activated.load(), c.cfA.has_value());
    // A failed fetch must leave the default 1 readable even after an activation was asked for.
    EXPECT_EQ(service->GetInteger("cf_a"), c.cfA.value_or(1));
  }
}

// Covers the throttle from start to end: a 429 at kNow with Retry-After 120 blocks fetches up to
// kNow + 120s, and the count of requests at the server shows which fetches really went out.
TEST(RemoteConfig, AThrottledFetchHoldsLaterFetchesBackUntilRetryAfter) {
  HttpsFixture server;
  // The queued 429 answers the first request; the reply set on the next line serves the requests
  // after it.
  server.QueueReply({.status = 429, .body = "", .headers = {{"Retry-After", "120"}}});
  server.SetReply(200, R"({"cf_a": 3})");
  HeadlessWorld world;
  world->GetSystem<engine::WebRequests>().SetDefaultCaFile(HttpsFixture::CaFile());
  // The service's clock reads this variable by reference, so assigning to it moves the service's
  // time. It is declared before the service and therefore outlives the local handle to it.
  Clock::time_point now = kNow;
  auto service = std::make_shared<LocalRemoteConfig>(*world, server.Url("/remote-config"), [&] { return now; });

  FetchAndWait(world, *service);
  EXPECT_EQ(service->Info().failureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(service->Info().throttledUntil, kNow + 120s);
  // Still throttled: refused at once, without asking the server.
  now = kNow + 119s;
  FetchAndWait(world, *service);
  EXPECT_EQ(service->Info().lastFetchStatus, FetchStatus::Failure);
  EXPECT_EQ(service->Info().failureReason, FetchFailureReason::Throttled);
  // The count still being 1 proves that the second fetch was refused locally; a second 429 from
  // the server would have given the same status and reason.
  EXPECT_EQ(server.RequestCount(), 1u);
  // The limit itself is already free: at 119 seconds the fetch is refused, at exactly 120 it goes
  // out.
  now = kNow + 120s;
  FetchAndWait(world, *service);
  EXPECT_EQ(service->Info().lastFetchStatus, FetchStatus::Success);
  EXPECT_EQ(server.RequestCount(), 2u);
}

// The result is a point in time and in these cases never lies before the given now: empty text,
// unreadable text and past dates all give now itself, which means no waiting.
TEST(RemoteConfig, RetryAfterReadsSecondsAndHttpDates) {
  EXPECT_EQ(services::RetryAfter("30", kNow), kNow + 30s);
  EXPECT_EQ(services::RetryAfter("", kNow), kNow);
  EXPECT_EQ(services::RetryAfter("soon", kNow), kNow);
  // 1767225600 is midnight UTC at the start of 1 January 2026, so the header's ten seconds past
  // midnight give 1767225610.
  EXPECT_EQ(services::RetryAfter("Thu, 01 Jan 2026 00:00:10 GMT", Clock::from_time_t(1767225600)),
            Clock::from_time_t(1767225610));
  // A date already past lets the next fetch go now.
  EXPECT_EQ(services::RetryAfter("Thu, 01 Jan 2026 00:00:10 GMT", kNow), kNow);
}

TEST(RemoteConfig, StoredValuesReadAsIntegersDoublesAndBools) {
  // Read from a served body, so the JSON numbers go the way a fetch takes them.
  const auto values = services::ParseServerValues(
      R"({"big": 4294967301, "fraction": 10.7, "negative": -10.7, "word": "abc", "huge": 1e30,
          "beyond": 18446744073709551616, "yes": true, "yesText": "true", "noText": "false",
          "numberText": "42", "one": 1, "two": 2})");
  ASSERT_TRUE(values.has_value());
  services::ConfigValues store;
  // Two of these keys are also served: "big" must give way to the server's number, and "word" must
  // not fall back to its 5 although the served text is no number. "onlyDefault" is missing from
  // the body and so keeps its default.
  store.SetDefaults({{"big", int64_t{0}}, {"onlyDefault", 0.6}, {"word", int64_t{5}}});
  store.SetFetched(*values);
  // Fetched values take effect only through Activate, which returns true here because there was
  // something new to take over.
  ASSERT_TRUE(store.Activate());

  struct Case {
    const char* key;
    // In all three columns an empty optional means that the stored value cannot be read as that
    // type, or that the key is unknown.
    std::optional<int64_t> integer;
    std::optional<double> number;
    std::optional<bool> flag;
  };
  // 4294967301 is 2^32 + 5, so a cut to 32 bits would show up as 5. Fractions drop toward zero:
  // 10.7 gives 10 and -10.7 gives -10. 1e30 and 2^64 do not fit a signed 64-bit integer and read
  // only as doubles. As bools, 1 and the text "true" count, but 2 and the text "42" do not.
  const std::vector<Case> cases = {
      {"big", 4294967301, 4294967301.0, {}},
      {"fraction", 10, 10.7, {}},
      {"negative", -10, -10.7, {}},
      {"word", {}, {}, {}},  // the server's "abc" reads as nothing, not as the default
      {"huge", {}, 1e30, {}},
      {"beyond", {}, 18446744073709551616.0, {}},
      {"yes", 1, 1.0, true},
      {"yesText", {}, {}, true},
      {"noText", {}, {}, false},
      {"numberText", 42, 42.0, {}},
      {"one", 1, 1.0, true},
      {"two", 2, 2.0, {}},
      {"onlyDefault", 0, 0.6, {}},  // the server lacks it: its default
      {"nowhere", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInteger(c.key), c.integer);
    const auto number = store.GetDouble(c.key);
    // This has to be an ASSERT: with only one side present, going on would dereference an empty
    // optional below.
    ASSERT_EQ(number.has_value(), c.number.has_value());
    if (number) {
      EXPECT_DOUBLE_EQ(*number, *c.number);
    }
    EXPECT_EQ(store.GetBool(c.key), c.flag);
  }
}

/// Counts completions and those that ran on the calling thread (that is, inside the call: the
/// caller does nothing else meanwhile).
struct Completions {
  // Atomic because completions raise the counters on another thread while the test polls them.
  std::atomic<int> count = 0;
  std::atomic<int> onCaller = 0;
  // Taken when the object is built, so it must be built on the same thread that makes the service
  // calls.
  const std::thread::id caller = std::this_thread::get_id();

  std::function<void()> Done() {
    // The callback holds a plain pointer to this object, which therefore has to live until every
    // completion has run.
    return [this] {
      // onCaller is raised before count, so a test that has seen the expected count also sees the
      // final onCaller.
      if (std::this_thread::get_id() == caller) ++onCaller;
      ++count;
    };
  }
};

TEST(RemoteConfig, CompletionsComeAfterTheCallOnTheServicesThread) {
  TempFolder folder;
  TempFolder::Write(folder / "values.json", R"({"cf_a": 2})");
  HeadlessWorld world;
  auto local = Make(world, (folder / "values.json").string());
  auto scripted = std::make_shared<services::ScriptedRemoteConfig>();
  scripted->QueueFetch(services::ScriptedFetch::Succeeded({{"cf_a", int64_t{2}}}));
  // Both implementations go through the same steps by way of the interface, so the scripted double
  // is held to the same threading rule as the real service.
  for (services::RemoteConfigService* service : std::vector<services::RemoteConfigService*>{local.get(), scripted.get()}) {
    Completions c;
    service->SetDefaultsAsync({{"cf_a", int64_t{1}}}, c.Done());
    service->FetchAsync(0s, c.Done());
    // Waits for the defaults and the fetch together. Activating earlier could find no fetched
    // values, and the read at the end would then give 1 instead of 2.
    testing_support::StepUntil(world, [&] { return c.count == 2; });
    // ActivateAsync hands its callback a bool while Done() takes nothing, hence the wrapper. It
    // keeps its own copy of the callback.
    service->ActivateAsync([done = c.Done()](bool) { done(); });
    // This also makes sure that the third completion has run before c goes out of scope at the end
    // of the loop body.
    testing_support::StepUntil(world, [&] { return c.count == 3; });
    EXPECT_EQ(c.onCaller, 0);
    EXPECT_EQ(service->GetInteger("cf_a"), 2);
  }
}

// Four fetches meet a queue of three outcomes, which shows both the order of the queue and what an
// exhausted one answers.
TEST(RemoteConfig, TheScriptedDoubleFollowsItsQueueAndHoldsCompletionsWhenAsked) {
  services::ScriptedRemoteConfig scripted;
  scripted.QueueFetch(services::ScriptedFetch::Throttled(kNow));
  scripted.QueueFetch(services::ScriptedFetch::StillPending());
  scripted.QueueFetch(services::ScriptedFetch::Succeeded({{"cf_a", 9.5}}));
  scripted.SetDefaultsAsync({{"cf_a", int64_t{1}}, {"cf_b", true}}, {});
  std::vector<std::pair<FetchStatus, FetchFailureReason>> seen;
  for (int i = 0; i < 4; ++i) {
    // Info() is read straight after the call, with no waiting: the double settles its status
    // inside FetchAsync, and only completions come later.
    scripted.FetchAsync(0s, {});
    seen.emplace_back(scripted.Info().lastFetchStatus, scripted.Info().failureReason);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<FetchStatus, FetchFailureReason>>{
                      {FetchStatus::Failure, FetchFailureReason::Throttled},
                      {FetchStatus::Pending, FetchFailureReason::None},
                      {FetchStatus::Success, FetchFailureReason::None},
                      {FetchStatus::Failure, FetchFailureReason::Error}}));  // the queue ran out
  // The throttle time from the first fetch is still reported after the later outcomes.
  EXPECT_EQ(scripted.Info().throttledUntil, kNow);

  std::atomic<bool> activated = false;
  // Hold must come before ActivateAsync, or the completion could already be on its way. WaitIdle
  // returns even while a completion is held, which is why false can be checked before Release.
  scripted.Hold(true);
  scripted.ActivateAsync([&](bool a) { activated = a; });
  scripted.WaitIdle();
  EXPECT_FALSE(activated);  // held
  scripted.Release();
  scripted.WaitIdle();
  EXPECT_TRUE(activated);
  // The fetched 9.5 replaced the default 1 and loses its fraction as an integer; cf_b was never
  // fetched and still reads from the defaults.
  EXPECT_EQ(scripted.GetInteger("cf_a"), 9);
  EXPECT_EQ(scripted.GetBool("cf_b"), true);
  // The log holds the defaults call with its two values, each fetch with its 0 seconds, including
  // the one that found the queue empty, and the activation.
  EXPECT_EQ(scripted.CallLog(), (std::vector<std::string>{"setDefaults 2", "fetch 0", "fetch 0", "fetch 0", "fetch 0", "activate"}));
}

TEST(RemoteConfig, TheWorldsServiceIsTheLocalOneUntilATestInstallsItsOwn) {
  HeadlessWorld world;
  auto& first = services::RemoteConfigOf(*world);
  EXPECT_NE(dynamic_cast<LocalRemoteConfig*>(&first), nullptr);
  // A second lookup must give the same object, otherwise defaults set through one reference would
  // be lost to the next caller.
  EXPECT_EQ(&services::RemoteConfigOf(*world), &first);
  auto scripted = std::make_shared<services::ScriptedRemoteConfig>();
  services::Install<services::RemoteConfigService>(*world, scripted);
  EXPECT_EQ(&services::RemoteConfigOf(*world), scripted.get());
  EXPECT_EQ(services::RemoteConfigShared(*world), scripted);
}

#ifdef COLLECTOR_PATH
std::string ReadText(const std::filesystem::path& file) { return TempFolder::Read(file); }

/// The collector tool on a free port, stopped at the end.
struct CollectorProcess {
  // Above zero only while there is a child to stop. The destructor and the tests' assertions both
  // rely on -1 meaning that none is running.
  pid_t pid = -1;
  int port = 0;
  std::filesystem::path dir;
  CollectorProcess(const TempFolder& root, const std::vector<std::string>& extra) {
    // Bind port 0 through the fixture's helper: a refused fixture holds a free port.
    port = 0;
    {
      // The inner scope ends the probe before the fork, which frees the port for the collector to
      // bind.
      HttpsFixture probe(HttpsMode::Refuse);
      port = probe.Port();
    }
    dir = root / "collector";
    const std::filesystem::path output = root / "collector.out";
    pid = ::fork();
    if (pid == 0) {
      std::freopen(output.c_str(), "w", stdout);
      std::vector<std::string> args = {COLLECTOR_PATH, "--port", std::to_string(port), "--dir", dir.string()};
      args.insert(args.end(), extra.begin(), extra.end());
      // execv wants a null-terminated array of char pointers. They point into the strings of args,
      // so args must not be changed once this array is filled.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(COLLECTOR_PATH, argv.data());
      // Reached only if execv fails. _Exit ends the forked copy at once, without running the test
      // program's exit handlers a second time.
      std::_Exit(127);
    }
    // It prints "started" once its port is bound.
    while (ReadText(output).find("started") == std::string::npos) {
      // With WNOHANG, waitpid gives 0 while the child still runs. Anything else ends the wait, so
      // a collector that quits early fails the test instead of hanging it; pid is reset so that
      // the destructor signals nobody.
      if (::waitpid(pid, nullptr, WNOHANG) != 0) {
        pid = -1;
        ADD_FAILURE() << ReadText(output);
        return;
      }
      std::this_thread::yield();
    }
  }
  // Waiting after the signal reaps the child, and it makes sure the collector has ended before the
  // temporary folder, declared earlier in the test, is destroyed.
  ~CollectorProcess() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/remote-config"; }
};

TEST(RemoteConfig, TheCollectorServesItsFileAtEachRequestOverHttps) {
  TempFolder root;
  TempFolder::Write(root / "cfg.json", R"({"cf_inter_time_delay_inter": 20})");
  CollectorProcess collector(root, {"--remote-config", (root / "cfg.json").string()});
  ASSERT_GT(collector.pid, 0);
  CollectorProcess bare(root, {});
  ASSERT_GT(bare.pid, 0);

  HeadlessWorld world;
  world->GetSystem<engine::WebRequests>().SetDefaultCaFile(collector.dir / "ca.pem");
  auto service = Make(world, collector.Url());
  service->SetDefaultsAsync({{"cf_inter_time_delay_inter", int64_t{10}}}, {});
  // Returns only after the completion has run, so the reads that follow see the activated values
  // and done is no longer referenced.
  auto activate = [&] {
    std::atomic<bool> done = false;
    service->ActivateAsync([&](bool) { done = true; });
    testing_support::StepUntil(world, [&] { return done.load(); });
  };
  FetchAndWait(world, *service);
  ASSERT_EQ(service->Info().lastFetchStatus, FetchStatus::Success);
  activate();
  EXPECT_EQ(service->GetInteger("cf_inter_time_delay_inter"), 20);
  // Edited while the collector runs: the next fetch sees it.
  TempFolder::Write(root / "cfg.json", R"({"cf_inter_time_delay_inter": 25})");
  FetchAndWait(world, *service);
  activate();
  EXPECT_EQ(service->GetInteger("cf_inter_time_delay_inter"), 25);

  // Without a file the collector holds no values: every key keeps its default.
  HeadlessWorld other;
  other->GetSystem<engine::WebRequests>().SetDefaultCaFile(bare.dir / "ca.pem");
  auto empty = Make(other, bare.Url());
  empty->SetDefaultsAsync({{"cf_inter_time_delay_inter", int64_t{10}}}, {});
  FetchAndWait(other, *empty);
  EXPECT_EQ(empty->Info().lastFetchStatus, FetchStatus::Success);
  EXPECT_EQ(empty->GetInteger("cf_inter_time_delay_inter"), 10);
}
#endif

}  // namespace
