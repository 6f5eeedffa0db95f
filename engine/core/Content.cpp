// Locating content files.
#include "engine/core/Content.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Finds the content folder and reads text or JSON from it, reporting failure as false plus an
// error string and leaving the output unassigned. The folder is looked up again on each request:
// the override held in a function-local static comes first, then the environment, then the
// built-in default. JSON files pass through the text reader and then the parser, whose exceptions
// are turned into messages that give a position but do not quote the text.
std::filesystem::path& OverrideDir() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

std::filesystem::path ContentDir() {
  if (!OverrideDir().empty()) return OverrideDir();
  // An empty variable counts as unset and falls through to the default.
  if (const char* env = std::getenv("VEXA_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
  return VEXA_DEFAULT_CONTENT_DIR;
}

void SetContentDir(std::filesystem::path dir) { OverrideDir() = std::move(dir); }

// If `relative` is an absolute path, the `/` operator drops the content folder and yields that
// path alone.
std::filesystem::path ContentPath(const std::string& relative) { return ContentDir() / relative; }

bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is not an error here: inserting nothing sets the fail bit on `text`, not on
  // `in`, so `out` becomes "".
  if (in.bad()) {
    error = "cannot read " + path.string();
    return false;
  }
  out = text.str();
  return true;
}

namespace {
struct NestedTooDeep {};

/// "line L, column C" of the byte the parser stopped at (it counts bytes from 1).
std::string LineAndColumn(const std::string& text, size_t byte) {
  const size_t stop = std::min(byte == 0 ? 0 : byte - 1, text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < stop; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(stop - lineStart + 1);
}
}  // namespace

bool ParseJsonText(const std::string& text, const std::string& source, nlohmann::json& out, std::string& error) {
  using Event = nlohmann::json::parse_event_t;
  try {
    out = nlohmann::json::parse(text, [](int depth, Event event, nlohmann::json&) {
      // The outermost object or list starts at depth 0, so 128 levels pass and the 129th throws,
      // which abandons the parse at once.
      if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth) throw NestedTooDeep{};
      return true;
    });
  } catch (const NestedTooDeep&) {
    error = source + ": broken JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  } catch (const nlohmann::json::parse_error& e) {
    error = source + ": broken JSON at " + LineAndColumn(text, e.byte);
    return false;
  } catch (const nlohmann::json::exception& e) {
    error = source + ": broken JSON " + JsonFault(e);
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text, error)) return false;
  return ParseJsonText(text, path.string(), out, error);
}

std::string JsonFault(const nlohmann::json::exception& e) {
  if (const auto* p = dynamic_cast<const nlohmann::json::parse_error*>(&e)) return "at byte " + std::to_string(p->byte);
  if (dynamic_cast<const nlohmann::json::out_of_range*>(&e) != nullptr) return "with a number out of range";
  return "(error " + std::to_string(e.id) + ")";
}

}  // namespace engine
