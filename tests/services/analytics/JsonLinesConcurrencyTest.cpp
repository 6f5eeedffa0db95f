// The JSON-lines writer fed by four threads while the quit path flushes it: every line lands
// whole, once, and what was handed over before a flush is on disk when the flush returns.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/analytics/JsonLinesWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

size_t LinesOnDisk(const std::filesystem::path& file) {
  const std::string text = TempFolder::Read(file);
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Tracking, FourThreadsWritingThroughAQuitFlushLoseAndTearNoLine) {
  constexpr int kThreads = 4;
  constexpr int kLines = 3000;
  TempFolder folder;
  const auto file = folder / "analytics.jsonl";
  std::atomic<uint64_t> handedOver = 0;
  std::atomic<bool> go = false;
  {
    services::JsonLinesWriter writer(file, "analytics.jsonl");
    std::vector<std::thread> feeders;
    for (int t = 0; t < kThreads; ++t) {
      feeders.emplace_back([&, t] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kLines; ++i) {
          // Long enough that a torn write would show.
          writer.Append(nlohmann::json{{"thread", t}, {"line", i}, {"pad", std::string(200, 'a' + t)}}.dump());
          ++handedOver;
        }
      });
    }
    go = true;
    // The quit path's flushes while the feeders still write: each returns with everything handed
    // over before it on disk.
    for (int flushes = 0; flushes < 5; ++flushes) {
      while (handedOver < static_cast<uint64_t>((flushes + 1) * kThreads * kLines / 6)) std::this_thread::yield();
      const uint64_t before = handedOver;
      writer.Flush();
      EXPECT_GE(LinesOnDisk(file), before);
    }
    for (auto& f : feeders) f.join();
    writer.Flush();
    EXPECT_EQ(writer.Written(), static_cast<uint64_t>(kThreads * kLines));
  }

  std::istringstream in(TempFolder::Read(file));
  std::vector<std::set<int>> seen(kThreads);
  std::vector<int> last(kThreads, -1);
  size_t count = 0;
  for (std::string line; std::getline(in, line);) {
    ++count;
    const auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "a torn line: " << line.substr(0, 80);
    const int t = json["thread"];
    const int i = json["line"];
    ASSERT_EQ(json["pad"], std::string(200, 'a' + t));
    EXPECT_TRUE(seen[t].insert(i).second) << "written twice";
    // One thread's lines stay in the order it handed them over.
    EXPECT_GT(i, last[t]);
    last[t] = i;
  }
  EXPECT_EQ(count, static_cast<size_t>(kThreads * kLines));
  for (const auto& s : seen) EXPECT_EQ(s.size(), static_cast<size_t>(kLines));
}

}  // namespace
