// Reading and writing replay files: every line is checked where it enters, and the first fault
// becomes one message naming the file and the line.
#include "app/replay/ReplayFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.h"

namespace vexa::replay {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;
using Kind = engine::InputEvent::Kind;

// One table serves both directions: EventJson takes the name for a kind from it and ReadEvent the
// kind for a name, so the two cannot drift apart. A new kind needs a row here and a case in both
// of their switches.
struct EventName {
  const char* name;
  Kind kind;
};
constexpr EventName kEvents[] = {{"keyDown", Kind::KeyDown},         {"keyUp", Kind::KeyUp},
                                 {"pointerDown", Kind::PointerDown}, {"pointerMove", Kind::PointerMove},
                                 {"pointerUp", Kind::PointerUp},     {"pointerCancel", Kind::PointerCancel},
                                 {"text", Kind::Text},               {"mouseDown", Kind::MouseDown},
                                 {"mouseUp", Kind::MouseUp},         {"mouseMotion", Kind::MouseMotion}};

// A kind without a row gives "", which ReadEvent would refuse as an unknown event if it were
// written as a key.
const char* NameOf(Kind kind) {
  for (const EventName& e : kEvents) {
    if (e.kind == kind) return e.name;
  }
  return "";
}

// The range is tested as a double because converting a value outside float's range is undefined:
// 1e39 is a finite double but above the largest float (about 3.4e38), so it is refused. is_number
// has to come first, since get throws on other types.
bool IsCoordinate(const Json& j) {
  return j.is_number() && std::isfinite(j.get<double>()) &&
         std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Compared as 64-bit so that nothing is cut off before the test: 2147483648 is refused rather than
// wrapped into an int. An unsigned value too large for int64_t turns negative and fails the lower
// bound.
bool IsPointerId(const Json& j) {
  return j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= std::numeric_limits<int>::max();
}

// Builds the one-key object that ReadEvent takes back, such as {"pointerDown": [1, 640.5, 80]}.
// The shape of the value depends on the kind, so a change here needs the same change there.
Ordered EventJson(const engine::InputEvent& e) {
  Ordered j = Ordered::object();
  const char* name = NameOf(e.kind);
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      j[name] = engine::KeyName(e.key);
      break;
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      j[name] = Ordered::array({e.pointer, e.position.x, e.position.y});
      break;
    case Kind::PointerCancel:
      j[name] = e.pointer;
      break;
    case Kind::Text:
      j[name] = e.text;
      break;
    case Kind::MouseDown:
    case Kind::MouseUp:
      // For mouse buttons the `pointer` field holds the button, not a pointer id; ReadEvent stores
      // it back the same way.
      j[name] = e.pointer == static_cast<int>(engine::MouseButton::Right) ? "right" : "left";
      break;
    case Kind::MouseMotion:
      // For this kind `position` holds the movement (dx, dy), not a place on the screen.
      j[name] = Ordered::array({e.position.x, e.position.y});
      break;
  }
  return j;
}

/// "" or what is wrong with one recorded input event.
std::string ReadEvent(const Json& j, engine::InputEvent& e) {
  // Exactly one key is required because only the first entry is looked at below; a second one
  // would otherwise be dropped silently.
  if (!j.is_object() || j.size() != 1) return "an input event is one of {\"keyDown\": key}, {\"pointerDown\": [id, x, y]} ...";
  const std::string what = j.begin().key();
  const Json& v = j.begin().value();
  const EventName* found = nullptr;
  for (const EventName& n : kEvents) {
    if (what == n.name) found = &n;
  }
  if (found == nullptr) return fmt::format("unknown input event '{}'", what);
  e.kind = found->kind;
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (!v.is_string()) return what + ": expected a key name";
      e.key = engine::KeyFromName(v.get<std::string>());
      if (e.key == engine::Key::Unknown) return fmt::format("{}: unknown key '{}'", what, v.get<std::string>());
      return {};
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      // The order of the tests matters: the size is known to be 3 before v[0] to v[2] are touched,
      // as indexing a const array past its end is undefined.
      if (!v.is_array() || v.size() != 3 || !IsPointerId(v[0]) || !IsCoordinate(v[1]) || !IsCoordinate(v[2])) {
        return what + ": expected [pointer id, x, y]";
      }
      e.pointer = v[0].get<int>();
      e.position = {v[1].get<float>(), v[2].get<float>()};
      return {};
    case Kind::PointerCancel:
      if (!IsPointerId(v)) return what + ": expected a pointer id";
      e.pointer = v.get<int>();
      return {};
    case Kind::Text:
      if (!v.is_string()) return what + ": expected the typed text";
      e.text = v.get<std::string>();
      return {};
    case Kind::MouseDown:
    case Kind::MouseUp:
      // Comparing the JSON value itself also refuses numbers, lists and null, so no separate
      // string check is needed before this.
      if (v != "left" && v != "right") return what + ": expected \"left\" or \"right\"";
      e.pointer = static_cast<int>(v == "right" ? engine::MouseButton::Right : engine::MouseButton::Left);
      return {};
    case Kind::MouseMotion:
      if (!v.is_array() || v.size() != 2 || !IsCoordinate(v[0]) || !IsCoordinate(v[1])) return what + ": expected [dx, dy]";
      e.position = {v[0].get<float>(), v[1].get<float>()};
      return {};
  }
  return {};
}

std::string ReadAppEvent(const Json& j, engine::World::AppEvent& e) {
  // The value's type is checked before the name: {"pause": 1} gets the general message, while
  // {"mute": true} is named as unknown.
  if (!j.is_object() || j.size() != 1 || !j.begin().value().is_boolean()) {
    return "an application event is {\"pause\": true|false} or {\"focus\": true|false}";
  }
  const std::string what = j.begin().key();
  if (what != "pause" && what != "focus") return fmt::format("unknown application event '{}'", what);
  e.kind = what == "pause" ? engine::World::AppEvent::Kind::Pause : engine::World::AppEvent::Kind::Focus;
  e.value = j.begin().value().get<bool>();
  return {};
}

// The JSON parser stores whole numbers without a minus sign as unsigned, so 212 passes while -1
// and 212.0 do not; 0 is refused because frames count from 1.
bool IsFrameNumber(const Json& j) { return j.is_number_unsigned() && j.get<uint64_t>() >= 1; }

// Format and version are settled before the other fields, so a file of another version is told so
// instead of being blamed for a field this one does not know. Fields that are absent keep the
// defaults of ReplayHeader.
std::string ReadHeader(const Json& j, ReplayHeader& h) {
  if (!j.is_object() || !j.contains("format") || j["format"] != kReplayFormat) {
    return fmt::format("not a replay file (the first line names the format \"{}\")", kReplayFormat);
  }
  if (!j.contains("version") || !j["version"].is_number_integer()) return "field 'version': expected a whole number";
  const int64_t version = j["version"].get<int64_t>();
  if (version != kReplayVersion) {
    return fmt::format("field 'version': this game plays replays of version {}, not {}", kReplayVersion, version);
  }
  for (const auto& [k, v] : j.items()) {
    if (k == "format" || k == "version") continue;
    if (k == "scene") {
      if (!v.is_string() || v.get<std::string>().empty()) return "field 'scene': expected a scene name";
      h.scene = v.get<std::string>();
    } else if (k == "width" || k == "height") {
      // The bounds are checked at 64 bits, before the value is narrowed to int below; both 16 and
      // 8192 are allowed.
      if (!v.is_number_integer() || v.get<int64_t>() < 16 || v.get<int64_t>() > 8192) return "field '" + k + "': expected 16 to 8192";
      (k == "width" ? h.width : h.height) = v.get<int>();
    } else if (k == "keyboard") {
      if (!v.is_boolean()) return "field 'keyboard': expected true or false";
      h.keyboard = v.get<bool>();
    } else if (k == "seeds") {
      if (!v.is_object()) return "field 'seeds': expected {\"source\": seed, ...}";
      for (const auto& [name, seed] : v.items()) {
        // Seeds are 32-bit, so a larger number is refused here instead of losing its upper bits in
        // the get below.
        if (!seed.is_number_unsigned() || seed.get<uint64_t>() > UINT32_MAX) {
          return "field 'seeds." + name + "': expected a whole number from 0 to 4294967295";
        }
        h.seeds[name] = seed.get<uint32_t>();
      }
    } else if (k == "files") {
      if (!v.is_object()) return "field 'files': expected {\"file name\": \"its text\", ...}";
      for (const auto& [name, text] : v.items()) {
        // Only plain names: the files are written into the replay's data folder.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
          return "field 'files': '" + name + "' is not a plain file name";
        }
        if (!text.is_string()) return "field 'files." + name + "': expected the file's text";
        h.files[name] = text.get<std::string>();
      }
    } else {
      return "field '" + k + "': unknown field (format, version, scene, width, height, keyboard, seeds, files)";
    }
  }
  return {};
}

/// Reads one line after the header into `out`; "" or what is wrong.
std::string ReadBody(const Json& j, Replay& out, uint64_t& lastFrame) {
  if (!j.is_object()) return "expected an object";
  // The end line has no "frame", so it has to be recognised before the frame number is demanded.
  if (j.contains("end")) {
    if (j.size() != 1 || !j["end"].is_number_unsigned()) return "the end line is {\"end\": last frame}";
    const uint64_t end = j["end"].get<uint64_t>();
    // An end equal to the last recorded frame is fine: {"frame": 5301, "checkPoint": 9} may be
    // followed by {"end": 5301}.
    if (end < lastFrame) return fmt::format("the session ends at frame {}, before frame {} it recorded", end, lastFrame);
    out.end = end;
    return {};
  }
  if (!j.contains("frame") || !IsFrameNumber(j["frame"])) return "field 'frame': expected a frame number from 1 on";
  const uint64_t frame = j["frame"].get<uint64_t>();
  // Equal numbers are allowed because a frame's events and its checkpoints stand on separate
  // lines. `lastFrame` counts both sorts, so it can be ahead of the last entry in `out.frames`.
  if (frame < lastFrame) return fmt::format("frame {} comes after frame {}: the lines go in frame order", frame, lastFrame);
  lastFrame = frame;
  if (j.contains("checkPoint")) {
    if (j.size() != 2 || !j["checkPoint"].is_number_integer()) return "a checkpoint line is {\"frame\": n, \"checkPoint\": id}";
    out.checkPoints.push_back({frame, j["checkPoint"].get<int>()});
    return {};
  }
  // Lines for the same frame are merged into one entry, and their events are appended in file
  // order. This keeps `frames` strictly ascending with one entry a frame, which SessionReplay's
  // lookup relies on.
  if (out.frames.empty() || out.frames.back().frame != frame) out.frames.push_back(ReplayFrame{frame, {}, {}, {}, {}});
  ReplayFrame& f = out.frames.back();
  for (const auto& [k, v] : j.items()) {
    if (k == "frame") continue;
    if (k == "frameTime") {
      if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0 || v.get<double>() > 1) {
        return "field 'frameTime': expected seconds above 0, at most 1";
      }
      f.frameTime = v.get<double>();
    } else if (k == "keyboard") {
      if (!v.is_boolean()) return "field 'keyboard': expected true or false";
      f.keyboard = v.get<bool>();
    } else if (k == "input" || k == "app") {
      if (!v.is_array()) return "field '" + k + "': expected a list of events";
      for (size_t i = 0; i < v.size(); ++i) {
        std::string why;
        if (k == "input") {
          engine::InputEvent e;
          why = ReadEvent(v[i], e);
          if (why.empty()) f.input.push_back(std::move(e));
        } else {
          engine::World::AppEvent e{};
          why = ReadAppEvent(v[i], e);
          if (why.empty()) f.app.push_back(e);
        }
        // Events are counted from 1 in messages, so a fault in v[0] is reported as event 1.
        if (!why.empty()) return fmt::format("field '{}', event {}: {}", k, i + 1, why);
      }
    } else {
      return "field '" + k + "': unknown field (frame, frameTime, keyboard, input, app, checkPoint)";
    }
  }
  return {};
}

}  // namespace

// Goes through the text line by line, sends each parsed line to ReadHeader or ReadBody, and stops
// at the first message that is not empty. The replay is built in a local and moved into the result
// only after the end line was seen, so a refused file never hands out a half-read one.
ReplayResult ReadReplay(std::string_view text, const std::string& fileName) {
  ReplayResult result;
  Replay replay;
  size_t lineNumber = 0;
  size_t at = 0;
  bool ended = false;
  uint64_t lastFrame = 0;
  // Captures by reference, so the message carries the line number current at the time of the call.
  auto refuse = [&](const std::string& why) {
    result.error = fmt::format("{}: line {}: {}", fileName, lineNumber, why);
    return result;
  };
  while (at < text.size()) {
    const size_t eol = text.find('\n', at);
    // The last line may lack its line break: for "a\nb" the second pass finds no '\n', takes "b"
    // up to the end and sets `at` to the size, which ends the loop.
    const std::string line(text.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at));
    at = eol == std::string_view::npos ? text.size() : eol + 1;
    ++lineNumber;
    // Blank lines are skipped but already counted, so messages keep the file's own numbering. They
    // are also allowed after the end line, as this test comes before the one for `ended`.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (ended) return refuse("a line after the end line");
    Json j;
    std::string error;
    if (!engine::ParseJsonText(line, "text", j, error)) {
      // The parser names the column within the line; the line is ours.
      const size_t column = error.find("column");
      return refuse(column == std::string::npos ? "not valid JSON" : "not valid JSON at " + error.substr(column));
    }
    const std::string why = lineNumber == 1 ? ReadHeader(j, replay.header) : ReadBody(j, replay, lastFrame);
    if (!why.empty()) return refuse(why);
    // ReadBody accepts "end" only as the sole key, so its presence in an accepted line is enough
    // to mark the end.
    ended = lineNumber > 1 && j.contains("end");
  }
  if (lineNumber == 0) {
    // The loop never ran, so the count is set to 1 to give the message a real line. Text made only
    // of blank lines does not come here; it is refused for having no end line.
    lineNumber = 1;
    return refuse("the file is empty");
  }
  if (!ended) return refuse("the file ends early: there is no end line (was the recording cut short?)");
  result.replay = std::move(replay);
  return result;
}

ReplayResult LoadReplayFile(const std::string& path) {
  // Binary mode keeps the bytes as they are on every platform, without line break translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReplayResult r;
    r.error = path + ": cannot read the replay file";
    return r;
  }
  std::ostringstream bytes;
  // An empty file inserts nothing and leaves `bytes` empty, so ReadReplay reports it as empty.
  bytes << in.rdbuf();
  return ReadReplay(bytes.str(), path);
}

std::string HeaderLine(const ReplayHeader& h) {
  // The ordered JSON type keeps fields in the order they are set, so each header starts with its
  // format and version.
  Ordered j;
  j["format"] = kReplayFormat;
  j["version"] = kReplayVersion;
  j["scene"] = h.scene;
  j["width"] = h.width;
  j["height"] = h.height;
  j["keyboard"] = h.keyboard;
  // Set before the loop so that a header without seeds still shows an empty object instead of null
  // or no field.
  j["seeds"] = Ordered::object();
  for (const auto& [name, seed] : h.seeds) j["seeds"][name] = seed;
  j["files"] = Ordered::object();
  for (const auto& [name, text] : h.files) j["files"][name] = text;
  // Stored files may hold any bytes; a replay keeps them as they were.
  return j.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

std::string FrameLine(const ReplayFrame& f) {
  // The optionals are tested for being set, not for their value: a keyboard that went away
  // (`false`) still makes a line.
  if (!f.frameTime && !f.keyboard && f.input.empty() && f.app.empty()) return {};
  Ordered j;
  j["frame"] = f.frame;
  if (f.frameTime) j["frameTime"] = *f.frameTime;
  if (f.keyboard) j["keyboard"] = *f.keyboard;
  if (!f.input.empty()) {
    j["input"] = Ordered::array();
    for (const engine::InputEvent& e : f.input) j["input"].push_back(EventJson(e));
  }
  if (!f.app.empty()) {
    j["app"] = Ordered::array();
    for (const engine::World::AppEvent& e : f.app) {
      // Gives a one-key object such as {"pause": true}, the form ReadAppEvent takes back.
      j["app"].push_back({{e.kind == engine::World::AppEvent::Kind::Pause ? "pause" : "focus", e.value}});
    }
  }
  return j.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

std::string CheckPointLine(const ReplayCheckPoint& c) {
  Ordered j;
  j["frame"] = c.frame;
  // ReadBody demands exactly these two keys on a checkpoint line, so a further field here would
  // make the file unreadable.
  j["checkPoint"] = c.id;
  return j.dump();
}

std::string EndLine(uint64_t frame) { return Ordered{{"end", frame}}.dump(); }

}  // namespace vexa::replay
