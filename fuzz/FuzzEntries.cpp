// The list of fuzz entries and the small helpers they share.
#include "fuzz/FuzzEntries.h"

#include <fstream>
#include <system_error>

#include <unistd.h>

namespace vexa_fuzz {

const std::vector<FuzzEntry>& Entries() {
  static const std::vector<FuzzEntry> all = [] {
    std::vector<FuzzEntry> list;
    // The order of the parts is the search order of FindEntry, so if two entries shared a name the
    // earlier one would win.
    for (auto part : {EngineEntries(), FrameworkEntries(), NorvoEntries(), GameEntries()}) list.insert(list.end(), part.begin(), part.end());
    return list;
  }();
  return all;
}

const FuzzEntry* FindEntry(std::string_view name) {
  for (const FuzzEntry& e : Entries()) {
    // Compares the text, not the pointer. The address stays valid because the list is static and
    // const.
    if (name == e.name) return &e;
  }
  return nullptr;
}

namespace {
// Removes the scratch folder when the process ends.
struct ScratchFolder {
  // The process id keeps fuzzers running side by side out of each other's folder.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vexa-fuzz-" + std::to_string(::getpid()));
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

std::filesystem::path Scratch() {
  static ScratchFolder folder;
  std::error_code ec;
  // A failure here is not reported, since the next call overwrites ec; only a folder that cannot
  // be created throws.
  std::filesystem::remove_all(folder.path, ec);
  std::filesystem::create_directories(folder.path, ec);
  if (ec) throw std::runtime_error("cannot make the scratch folder " + folder.path.string() + ": " + ec.message());
  return folder.path;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void Expect(bool ok, const std::string& what) {
  if (!ok) throw BrokenPromise(what);
}

}  // namespace vexa_fuzz
