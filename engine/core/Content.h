// Where shipped content lives on disk.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// The content folder: VEXA_CONTENT_DIR when set, else the source tree's content/.
std::filesystem::path ContentDir();
void SetContentDir(std::filesystem::path dir);
/// Path of a content file given relative to the content folder.
std::filesystem::path ContentPath(const std::string& relative);
/// Reads a whole file; false with `error` set when it cannot.
bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error);
/// Where a JSON text failed to parse, for messages: "at byte N", or "with a number out of range"
/// for a number no double holds (1e999). Never quotes the text, which may hold ids.
std::string JsonFault(const nlohmann::json::exception& e);
/// Whether `j` is a whole number an int32_t holds; an unsigned value is compared as one, so a
/// value beyond 63 bits never passes as a negative number.
template <class Json>
bool IsInt32(const Json& j) {
  if (j.is_number_unsigned()) return j.template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (!j.is_number_integer()) return false;
  const int64_t v = j.template get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}
/// Whether `j` is a number a float holds: beyond float range it would read as infinity, which
/// JSON cannot store (it is written as null).
template <class Json>
bool IsFloat(const Json& j) {
  return j.is_number() && std::fabs(j.template get<double>()) <= std::numeric_limits<float>::max();
}

/// The deepest nesting of objects and lists a content or data file may have; deeper text is
/// refused as broken, so that no reader walks an unbounded depth.
inline constexpr int kMaxJsonDepth = 128;
/// Parses JSON text read from `source`; false with `error` as "<source>: broken JSON at line L,
/// column C" (or naming a number out of range, or nesting deeper than kMaxJsonDepth). The parser's
/// own words are left out: they would quote the text, and settings hold ids.
bool ParseJsonText(const std::string& text, const std::string& source, nlohmann::json& out, std::string& error);
/// Reads and parses a JSON file; false with `error` naming the file (and the place for broken JSON).
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error);

}  // namespace engine
