// The game's save-data store: typed values under string keys in one JSON file, rewritten
// atomically on every change.
//
// A missing file gives an empty store. A broken or truncated one gives an empty store too: it is
// moved aside under a new name, reported once, and the next change writes a fresh file. A file
// nested deeper than kMaxJsonDepth (Content.h) counts as broken, so a record stays bounded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// Main thread only.
class SaveStore {
 public:
  /// Writes `bytes` to `path` so that a failure leaves the previous file whole; "" or the error.
  using Writer = std::function<std::string(const std::filesystem::path& path, std::string_view bytes)>;

  static constexpr const char* kFileName = "save.json";

  /// Opens (or starts) `folder`/save.json. `writer` defaults to WriteFileAtomically.
  explicit SaveStore(std::filesystem::path folder, Writer writer = {});

  // A key holds one type. Getting a missing key, or a key stored with another type, gives
  // `fallback`; setting replaces whatever the key held and writes the file if anything changed.
  int32_t GetInt(const std::string& key, int32_t fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;
  float GetFloat(const std::string& key, float fallback) const;
  std::vector<int32_t> GetIntList(const std::string& key, std::vector<int32_t> fallback) const;
  /// A record is a JSON object whose members its owner reads and writes.
  nlohmann::json GetRecord(const std::string& key, nlohmann::json fallback) const;

  void SetInt(const std::string& key, int32_t value);
  void SetBool(const std::string& key, bool value);
  /// A value that is not finite cannot be stored; it is refused with an error line.
  void SetFloat(const std::string& key, float value);
  void SetIntList(const std::string& key, std::vector<int32_t> value);
  /// `value` must be a JSON object.
  void SetRecord(const std::string& key, nlohmann::json value);

  bool Has(const std::string& key) const { return values.count(key) > 0; }
  void Delete(const std::string& key);

  const std::filesystem::path& File() const { return file; }
  /// Where a broken file was moved when the store opened, or "".
  const std::filesystem::path& KeptAside() const { return keptAside; }
  /// False while the last write failed (the values are kept in memory and written next change).
  bool Saved() const { return !writeFailing; }

 private:
  using Value = std::variant<int32_t, bool, float, std::vector<int32_t>, nlohmann::json>;

  void Load();
  /// "" with `loaded` filled, or what is wrong with the text.
  static std::string Parse(const std::string& text, std::map<std::string, Value>& loaded);
  void RemoveStaleTemporaries() const;
  void Put(const std::string& key, Value value);
  void Write();
  template <class T>
  const T* Find(const std::string& key) const;

  std::filesystem::path file;
  Writer writer;
  std::map<std::string, Value> values;
  std::filesystem::path keptAside;
  bool writeFailing = false;
};

}  // namespace engine
