// Saves for the end-to-end runs of the level: a data folder whose save holds a checkpoint, and
// the checkpoint a run left stored; the runs' output without the expected fetch failures, and a
// count of what their output or analytics hold.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "tests/support/TempFolder.h"

namespace vexa_test {

/// Where checkpoint `id` stands in the level.
inline float CheckPointZ(int id) {
  constexpr float kZ[] = {-4, 42, 92, 142, 192, 252, 302, 362, 422, 466};
  return kZ[id];
}

/// A data folder whose save holds checkpoint `id`, stored where it stands (checkpoint 7 stands at
/// the foot of the wheelchair's slope), with `hands` hands unlocked; by default the hands a player
/// who got there has: the left one from checkpoint 1 on, both from checkpoint 4 on.
inline void StoreCheckPoint(const testing_support::TempFolder& data, int id, int hands = -1) {
  if (hands < 0) hands = id >= 4 ? 2 : id >= 1 ? 1 : 0;
  const float x = id == 7 ? 2.25f : 0.0f;
  const float y = id == 7 ? -3.0f : 1.0f;
  const float z = id == 7 ? 332.0f : CheckPointZ(id);
  testing_support::TempFolder::Write(data / "save.json", fmt::format(R"({{"format": "vexa-save", "version": 1, "values": {{
      "CHECK_POINT": {{"record": {{"ID": {}, "Position": {{"x": {}, "y": {}, "z": {}}}, "Direction": {{"x": 0, "y": 0, "z": 0}}}}}},
      "STATUS_HAND": {{"int": {}}}}}}})",
                                                                     id, x, y, z, hands));
}

/// The stored checkpoint's ID in a data folder's save, or -1.
inline int StoredCheckPointId(const testing_support::TempFolder& data) {
  std::ifstream in(data / "save.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t record = text.find("\"CHECK_POINT\"");
  const size_t id = record == std::string::npos ? record : text.find("\"ID\"", record);
  if (id == std::string::npos) return -1;
  const size_t digits = text.find_first_of("-0123456789", text.find(':', id));
  return digits == std::string::npos ? -1 : std::stoi(text.substr(digits));
}

/// The output without the lines of failed remote-configuration fetches: no server answers these
/// runs, and a route's failures are what "failed" is looked for.
inline std::string WithoutFetchFailures(const std::string& output) {
  std::string kept;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string_view line(output.data() + start, end - start);
    if (line.find("remote config: fetch failed") == std::string_view::npos &&
        line.find("remote config: gave up after") == std::string_view::npos) {
      kept.append(line).push_back('\n');
    }
    start = end + 1;
  }
  return kept;
}

/// How often `what` occurs in `text` (an event's name in an analytics file …).
inline size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace vexa_test
