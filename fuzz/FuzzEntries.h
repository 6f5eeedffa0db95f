// The readers the fuzzers drive: one entry per file or reply the game and the SDK read. The same
// entries run under libFuzzer (the fuzz preset) and replay the corpora in the normal test run.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa_fuzz {

/// A reader broke a promise it makes about bad input (for example it refused the input without
/// saying why). Thrown out of the entry, so libFuzzer reports the input and the replay test fails.
struct BrokenPromise : std::logic_error {
  using std::logic_error::logic_error;
};

struct FuzzEntry {
  const char* name;
  /// Feeds one input to the reader the way the program does.
  void (*run)(std::string_view bytes);
};

/// Every entry, by name.
const std::vector<FuzzEntry>& Entries();
const FuzzEntry* FindEntry(std::string_view name);

/// A folder of this process for readers that open files; emptied by Scratch() each call.
std::filesystem::path Scratch();
/// Writes `bytes` to `path` (creating its folder); throws when it cannot.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
/// Throws BrokenPromise with `what` unless `ok`.
void Expect(bool ok, const std::string& what);

// One list of entries per layer, gathered by Entries().
std::vector<FuzzEntry> EngineEntries();
std::vector<FuzzEntry> FrameworkEntries();
std::vector<FuzzEntry> NorvoEntries();
std::vector<FuzzEntry> GameEntries();

}  // namespace vexa_fuzz
