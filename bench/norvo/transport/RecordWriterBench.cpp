// Analytics records on the SDK's own path beside a plain writer that produces the same bytes:
// one log built and written, and a batch of 101 logs built and serialised. Rounds alternate
// between the two; the program prints now / floor per row and checks the bytes are the same.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "bench/norvo/BenchHost.h"
#include "bench/support/FloorRows.h"
#include "norvo/NorvoApp.h"
#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/transport/LogWrapper.h"

namespace {

using namespace norvo;

// The plain writer: typed values appended, strings copied in runs between the characters to escape.
struct NumberText {
  // JSON text that is already formed, written as it stands, without quotes or escaping.
  std::string text;
};
using PlainValue = std::variant<std::monostate, bool, int64_t, float, double, std::string, NumberText>;
struct PlainField {
  std::string key;
  PlainValue value;
};
struct PlainCopy {
  std::vector<PlainField> fields;
  int64_t clientSendTime = 0;
  std::string event, packageName, platform;
};

// Writes s as a quoted JSON string. Ordinary characters are only counted until one needs escaping,
// then copied in one append. For a"b the quote at i = 1 first copies a, sets run to 2 and adds \",
// and the append after the loop copies b.
void PlainEscape(std::string& out, std::string_view s) {
  out += '"';
  size_t run = 0;  // start of the characters not yet copied
  for (size_t i = 0; i < s.size(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are copied unchanged; as negative chars they
    // would fall below 0x20 and be escaped.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default: {
        char u[7];
        std::snprintf(u, sizeof u, "\\u%04x", c);
        out += u;
      }
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

// Writes the shortest text that reads back as the same T, so a float must stay a float: 0.1f gives
// 0.1, but widened to double it would give 0.10000000149011612.
template <class T>
void PlainNumber(std::string& out, T v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;
  // to_chars writes no terminator, so the end pointer sets the length.
  out.append(buffer, end);
}

void PlainRecord(std::string& out, const PlainCopy& log) {
  out += '{';
  bool first = true;
  for (const auto& f : log.fields) {
    if (!first) out += ',';
    first = false;
    PlainEscape(out, f.key);
    out += ':';
    std::visit(
        [&out](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) out += "null";
          else if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
          else if constexpr (std::is_same_v<T, std::string>) PlainEscape(out, v);
          else if constexpr (std::is_same_v<T, NumberText>) out += v.text;
          else PlainNumber(out, v);
        },
        f.value);
  }
  out += '}';
}

// The record goes in as a JSON string, not as a nested object, so it is first written to its own
// buffer and then escaped: {"i":1} becomes "{\"i\":1}".
void PlainEnvelope(std::string& out, const PlainCopy& log) {
  std::string record;
  record.reserve(2048);
  PlainRecord(record, log);
  out += "{\"data\":";
  PlainEscape(out, record);
  out += ",\"clientSendTime\":";
  PlainNumber(out, log.clientSendTime);
  out += ",\"event\":";
  PlainEscape(out, log.event);
  out += ",\"packageName\":";
  PlainEscape(out, log.packageName);
  out += ",\"platform\":";
  PlainEscape(out, log.platform);
  out += '}';
}

// Copies out of a log whatever the plain writer needs, so that no SDK call is left in the floor's
// timed work.
PlainCopy Snapshot(const IDataLog& log) {
  PlainCopy plain;
  const NRecord record = log.ToDictionary();
  for (const auto& [key, value] : record.Entries()) {
    PlainValue v;
    std::visit(
        [&v](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          // Decimals and JSON values become text here, before timing, so the floor pays only for
          // copying them.
          if constexpr (std::is_same_v<T, Decimal>) v = NumberText{x.ToString()};
          else if constexpr (std::is_same_v<T, nlohmann::ordered_json>) v = NumberText{x.dump()};
          else v = x;
        },
        value);
    plain.fields.push_back({key, std::move(v)});
  }
  plain.clientSendTime = log.CreatedTime();
  plain.event = log.Event();
  plain.packageName = NDeviceInfoRepo::PackageName();
  plain.platform = NDeviceInfoRepo::Platform();
  return plain;
}

// The SDK's side of the batch: one DataWrapper per log, then a BatchWrapper over them all. The
// logs themselves already exist.
std::string LandedBatch(const std::vector<NEventLog>& logs) {
  std::vector<DataWrapper> envelopes;
  envelopes.reserve(logs.size());
  for (const auto& log : logs) envelopes.emplace_back(log);
  return BatchWrapper(envelopes).data;
}

// The plain side of the batch: a JSON array whose elements are envelopes escaped as strings. A
// quote around a record's key is thus escaped twice, as \" in the envelope and as \\\" in the
// batch.
std::string PlainBatch(const std::vector<PlainCopy>& logs) {
  std::string out;
  // A starting size, not a limit: 101 logs reserve 141,400 bytes, and the string grows if they
  // need more.
  out.reserve(logs.size() * 1400);
  out += '[';
  std::string envelope;
  for (size_t i = 0; i < logs.size(); ++i) {
    if (i) out += ',';
    envelope.clear();
    PlainEnvelope(envelope, logs[i]);
    PlainEscape(out, envelope);
  }
  out += ']';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  NDeviceFacts facts = norvo_bench::BenchHost::DefaultFacts();
  facts.deviceModel = "bench \"model\"";  // a fact that needs escaping
  norvo_bench::BenchHost host("vexa-record-bench", facts);
  // Snapshot reads the package name and platform from NDeviceInfoRepo, so the SDK is attached and
  // loaded before any log is copied.
  NorvoApp::Attach(host);
  NorvoApp::RunLoadPhase(NLoadPhase::BeforeSplash);

  const NAdLog sample(AdType::Reward, "Button_Jetpack", 12);
  const PlainCopy plainSample = Snapshot(sample);
  std::vector<NEventLog> batch;
  for (int i = 0; i < 101; ++i) batch.emplace_back("bench", nlohmann::ordered_json{{"i", i}, {"where", "hud \"top\""}});
  std::vector<PlainCopy> plainBatch;
  // Taken from the same log objects that LandedBatch wraps, so both sides carry the same created
  // times.
  for (const auto& log : batch) plainBatch.push_back(Snapshot(log));

  // The floor must write exactly what the SDK writes.
  std::string plainOne;
  PlainRecord(plainOne, plainSample);
  const std::string landedBatch = LandedBatch(batch);
  // Checked before any timing: a ratio between writers with different output would mean nothing,
  // so a mismatch ends the program with 1.
  if (DataWrapper(sample).data != plainOne || landedBatch != PlainBatch(plainBatch)) {
    std::fprintf(stderr, "the plain writer's bytes differ from the SDK's:\n%s\n%s\n", DataWrapper(sample).data.c_str(),
                 plainOne.c_str());
    return 1;
  }
  std::printf("one record %zu bytes, batch of %zu logs %zu bytes\n", plainOne.size(), batch.size(), landedBatch.size());

  // Each row gives its budget in microseconds, then its iterations per round. The lambdas hold
  // references to the locals above, which must outlive RunFloorPaths.
  const std::vector<bench_support::FloorPath> rows = {
      {"one analytics log built and written", 3.0, 2000,
       [] {
         // The SDK side constructs its log each time while the floor starts from a finished
         // snapshot, so this row's ratio includes construction.
         const NAdLog log(AdType::Reward, "Button_Jetpack", 12);
         benchmark::DoNotOptimize(DataWrapper(log).data);
       },
       [&plainSample] {
         std::string out;
         out.reserve(2048);
         PlainRecord(out, plainSample);
         benchmark::DoNotOptimize(out);
       }},
      {"batch of 101 logs built and serialised", 900.0, 20, [&batch] { benchmark::DoNotOptimize(LandedBatch(batch)); },
       [&plainBatch] { benchmark::DoNotOptimize(PlainBatch(plainBatch)); }},
  };
  const int rc = bench_support::RunFloorPaths(rows, argc, argv);
  NorvoApp::Shutdown();
  return rc;
}
