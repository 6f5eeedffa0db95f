// Reads route files: every field is checked where it enters, and the first fault becomes one
// message naming the file, the step and the field.
#include "app/autoplay/Route.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.h"

namespace vexa::autoplay {
namespace {

using Json = nlohmann::json;

/// A fault found while reading; carries the field it is about.
struct Fault {
  // A dotted path such as "until.inBox.min", or empty when the fault is about the step as a whole;
  // Where then leaves the field part out.
  std::string field;
  std::string what;
};

// Joins the same array that ReadCondition checks against, so the message lists exactly the names
// that are accepted.
std::string ModeList() {
  std::string out;
  for (std::string_view m : kModeNames) {
    if (!out.empty()) out += ", ";
    out += m;
  }
  return out;
}

// The type test comes first because get<double>() throws on a string or null.
bool IsFiniteNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

/// A number that fits a coordinate (pixels, metres).
bool IsCoordinate(const Json& j) {
  // 1e300 is a finite double but lies outside float's range, and ReadNumbers converts to float
  // right after this test.
  return IsFiniteNumber(j) && std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// `out` is written only on success, so a refused value leaves the step's default in place. Zero is
// allowed for `wait` and `hold`, but not for `timeout`.
std::optional<Fault> ReadSeconds(const Json& j, const char* field, bool zeroAllowed, double& out) {
  if (!IsFiniteNumber(j)) return Fault{field, "expected a number of seconds"};
  const double v = j.get<double>();
  if (v < 0 || (!zeroAllowed && v == 0)) {
    return Fault{field, zeroAllowed ? "must be 0 or more" : "must be above 0"};
  }
  out = v;
  return std::nullopt;
}

// N must match the array's length exactly. On a fault `out` may be partly filled, so callers
// return without using it.
template <int N>
std::optional<Fault> ReadNumbers(const Json& j, const std::string& field, float (&out)[N]) {
  if (!j.is_array() || j.size() != N) return Fault{field, fmt::format("expected an array of {} numbers", N)};
  for (int i = 0; i < N; ++i) {
    if (!IsCoordinate(j[static_cast<size_t>(i)])) return Fault{field, fmt::format("expected an array of {} numbers", N)};
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return std::nullopt;
}

std::optional<Fault> ReadKey(const Json& j, const char* field, Step& step) {
  if (!j.is_string()) return Fault{field, "expected a key name"};
  // Stored before the lookup, because the message for an unknown key quotes it.
  step.keyName = j.get<std::string>();
  step.key = engine::KeyFromName(step.keyName);
  if (step.key == engine::Key::Unknown) return Fault{field, fmt::format("unknown key '{}'", step.keyName)};
  return std::nullopt;
}

std::optional<Fault> ReadButton(const Json& j, const std::string& field, engine::MouseButton& out) {
  // Comparing JSON with a string is simply false for a number or an object, so wrong types reach
  // the last branch without a test of their own.
  if (j == "left") {
    out = engine::MouseButton::Left;
  } else if (j == "right") {
    out = engine::MouseButton::Right;
  } else {
    return Fault{field, "expected \"left\" or \"right\""};
  }
  return std::nullopt;
}

std::optional<Fault> ReadMouse(const Json& j, Step& step) {
  // With exactly one entry, begin() below is the action itself and its key can be used without a
  // search.
  if (!j.is_object() || j.size() != 1) return Fault{"mouse", "expected one of move, click, down or up"};
  const std::string what = j.begin().key();
  const Json& value = j.begin().value();
  const std::string field = "mouse." + what;
  if (what == "move") {
    step.mouse = MouseAction::Move;
    float v[2];
    if (auto f = ReadNumbers<2>(value, field, v)) return f;
    step.move = {v[0], v[1]};
    return std::nullopt;
  }
  if (what == "click") {
    step.mouse = MouseAction::Click;
  } else if (what == "down") {
    step.mouse = MouseAction::Down;
  } else if (what == "up") {
    step.mouse = MouseAction::Up;
  } else {
    return Fault{field, "unknown mouse action (move, click, down, up)"};
  }
  // Click, down and up differ only in `step.mouse`; all three take a button name, while move has
  // returned already with its two numbers.
  return ReadButton(value, field, step.button);
}

/// {"min": [x, y, z], "max": [x, y, z]} (and, for a node's box, "node": path) into `c`.
std::optional<Fault> ReadBox(const Json& value, const std::string& field, bool withNode, Condition& c) {
  const char* shape = withNode ? "expected {\"node\": path, \"min\": [x, y, z], \"max\": [x, y, z]}"
                               : "expected {\"min\": [x, y, z], \"max\": [x, y, z]}";
  if (!value.is_object()) return Fault{field, shape};
  // Unknown names are looked for before missing ones, so a misspelt "mni" in an inBox is reported
  // as until.inBox.mni and not as a missing min.
  for (const auto& [k, v] : value.items()) {
    if (k != "min" && k != "max" && !(withNode && k == "node")) {
      return Fault{field + "." + k, withNode ? "unknown field (node, min, max)" : "unknown field (min, max)"};
    }
  }
  // This has to precede the lookups below: operator[] on a const JSON object requires the key to
  // exist.
  if (!value.contains("min") || !value.contains("max")) return Fault{field, "needs min and max"};
  if (withNode) {
    if (!value.contains("node") || !value["node"].is_string() || value["node"].get<std::string>().empty()) {
      return Fault{field + ".node", "expected a node's path from its scene root"};
    }
    c.node = value["node"].get<std::string>();
  }
  float lo[3];
  float hi[3];
  if (auto f = ReadNumbers<3>(value["min"], field + ".min", lo)) return f;
  if (auto f = ReadNumbers<3>(value["max"], field + ".max", hi)) return f;
  for (int i = 0; i < 3; ++i) {
    // Equal edges pass, so a box may be flat. With min [0, 2, 0] and max [5, 1, 5] the second axis
    // fails, since 2 is above 1.
    if (lo[i] > hi[i]) return Fault{field, "min is above max"};
  }
  c.min = {lo[0], lo[1], lo[2]};
  c.max = {hi[0], hi[1], hi[2]};
  return std::nullopt;
}

// Fills `c` from an object whose single key selects the kind. It calls itself for the members of
// anyOf, so such lists may be nested.
std::optional<Fault> ReadCondition(const Json& j, Condition& c) {
  if (!j.is_object() || j.size() != 1) return Fault{"until", "expected one of mode, inBox, nodeInBox, event or anyOf"};
  const std::string what = j.begin().key();
  const Json& value = j.begin().value();
  const std::string field = "until." + what;
  if (what == "anyOf") {
    // A list of one is refused too, since a single condition can be written directly under until.
    if (!value.is_array() || value.size() < 2) return Fault{field, "expected a list of two conditions or more"};
    c.kind = Condition::Kind::AnyOf;
    for (const Json& each : value) {
      Condition one;
      if (auto f = ReadCondition(each, one)) return Fault{field + "." + f->field.substr(std::string("until.").size()), f->what};
      c.anyOf.push_back(std::move(one));
    }
    return std::nullopt;
  }
  if (what == "mode") {
    if (!value.is_string()) return Fault{field, "expected a mode name (" + ModeList() + ")"};
    c.kind = Condition::Kind::Mode;
    c.mode = value.get<std::string>();
    for (std::string_view m : kModeNames) {
      if (m == c.mode) return std::nullopt;
    }
    return Fault{field, fmt::format("unknown mode '{}' ({})", c.mode, ModeList())};
  }
  if (what == "inBox" || what == "nodeInBox") {
    const bool withNode = what == "nodeInBox";
    // ReadBox fills the bounds and, for nodeInBox, the node path; the kind is set only after it
    // succeeds.
    if (auto f = ReadBox(value, field, withNode, c)) return f;
    c.kind = withNode ? Condition::Kind::NodeInBox : Condition::Kind::InBox;
    return std::nullopt;
  }
  if (what == "event") {
    if (!value.is_string()) return Fault{field, "expected an event name such as \"EVENT_END_GAME\""};
    c.eventName = value.get<std::string>();
    const auto cmd = Lumo::EventCMDFromName(c.eventName);
    // EVENT_NONE is refused even when written by name, because it is the value a condition holds
    // when no event has been chosen.
    if (!cmd || *cmd == Lumo::EventCMD::EVENT_NONE) return Fault{field, fmt::format("unknown event '{}'", c.eventName)};
    c.kind = Condition::Kind::Event;
    c.event = *cmd;
    return std::nullopt;
  }
  return Fault{field, "unknown condition (mode, inBox, nodeInBox, event, anyOf)"};
}

// Ties an action's field name in the JSON to its kind. ReadStep searches it by name and ActionOf
// by kind.
struct ActionName {
  const char* name;
  StepKind kind;
};
// A new StepKind needs an entry here to be readable, a case in ReadStep's switch, and its name in
// the "no action" message, which is written out by hand.
constexpr ActionName kActions[] = {{"key", StepKind::Key},         {"keyDown", StepKind::KeyDown}, {"keyUp", StepKind::KeyUp},
                                   {"mouse", StepKind::Mouse},     {"click", StepKind::Click},     {"drag", StepKind::Drag},
                                   {"press", StepKind::Press},     {"release", StepKind::Release}, {"console", StepKind::Console},
                                   {"wait", StepKind::Wait},       {"aim", StepKind::Aim}};

/// Longest console line a route may type.
constexpr size_t kMaxConsoleLine = 200;

std::optional<Fault> ReadConsoleLine(const Json& j, Step& step) {
  // The type is tested first so that get<std::string>() cannot throw; a line of nothing but spaces
  // counts as empty.
  if (!j.is_string() || j.get<std::string>().find_first_not_of(' ') == std::string::npos) {
    return Fault{"console", "expected a command line"};
  }
  step.line = j.get<std::string>();
  // The limit is inclusive: a size of 200 passes and 201 is refused.
  if (step.line.size() > kMaxConsoleLine) return Fault{"console", fmt::format("longer than {} characters", kMaxConsoleLine)};
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative
  // values below 0x20 and refused.
  for (unsigned char c : step.line) {
    if (c < 0x20 || c == 0x7F || c == '`') return Fault{"console", "a command line is one line of printable text without '`'"};
  }
  return std::nullopt;
}

// Turns a kind back into its JSON field name for TrackFingers' messages. The table has an entry
// for every kind, so the empty result is only a fallback.
const char* ActionOf(StepKind kind) {
  for (const ActionName& a : kActions) {
    if (a.kind == kind) return a.name;
  }
  return "";
}

// These are the four kinds for which ReadStep fills `step.widget`, the key TrackFingers works
// with.
bool OnWidget(StepKind kind) {
  return kind == StepKind::Click || kind == StepKind::Drag || kind == StepKind::Press || kind == StepKind::Release;
}

// Works in three passes: field names and the one action, then the action's value, then the
// optional by, hold, until and timeout, whose rules depend on the kind found first.
std::optional<Fault> ReadStep(const Json& j, Step& step) {
  if (!j.is_object()) return Fault{"", "expected an object"};
  const char* action = nullptr;
  for (const auto& [k, v] : j.items()) {
    bool known = k == "name" || k == "by" || k == "hold" || k == "until" || k == "timeout";
    for (const ActionName& a : kActions) {
      if (k != a.name) continue;
      known = true;
      // The JSON library keeps object keys sorted by default, so a step with both "wait" and
      // "click" meets click first and is faulted at wait, with click named in the message.
      if (action != nullptr) return Fault{k, fmt::format("a step has one action; this one also has '{}'", action)};
      action = a.name;
      step.kind = a.kind;
    }
    if (!known) return Fault{k, "unknown field"};
  }
  // `step.kind` defaults to Wait, so only the null pointer tells a step without an action from a
  // real wait.
  if (action == nullptr) return Fault{"", "no action (key, keyDown, keyUp, mouse, click, drag, press, release, console, wait or aim)"};
  const Json& a = j[action];
  switch (step.kind) {
    case StepKind::Key:
    case StepKind::KeyDown:
    case StepKind::KeyUp:
      if (auto f = ReadKey(a, action, step)) return f;
      break;
    case StepKind::Mouse:
      if (auto f = ReadMouse(a, step)) return f;
      break;
    case StepKind::Click:
    case StepKind::Drag:
    case StepKind::Press:
    case StepKind::Release:
      if (!a.is_string() || a.get<std::string>().empty()) return Fault{action, "expected a widget's name"};
      step.widget = a.get<std::string>();
      break;
    case StepKind::Console:
      if (auto f = ReadConsoleLine(a, step)) return f;
      break;
    case StepKind::Wait:
      // Zero is allowed so that a step can do nothing but wait for its until, as in {"wait": 0,
      // "until": ...}.
      if (auto f = ReadSeconds(a, "wait", true, step.wait)) return f;
      break;
    case StepKind::Aim:
      if (!a.is_string() || a.get<std::string>().empty()) return Fault{action, "expected a node's path"};
      step.aimNode = a.get<std::string>();
      break;
  }
  if (j.contains("by")) {
    // A drag must have by and a press may have it; for other kinds it is refused rather than
    // ignored.
    if (step.kind != StepKind::Drag && step.kind != StepKind::Press) return Fault{"by", "only a drag or a press moves by pixels"};
    float v[2];
    if (auto f = ReadNumbers<2>(j["by"], "by", v)) return f;
    step.by = {v[0], v[1]};
  } else if (step.kind == StepKind::Drag) {
    return Fault{"by", "a drag needs by [dx, dy]"};
  }
  if (j.contains("hold")) {
    // Tested ahead of the general rule below so that a press gets a message pointing to its
    // release step.
    if (step.kind == StepKind::Press) {
      return Fault{"hold", "a press is held until its release step; a drag with hold lifts by itself"};
    }
    if (step.kind != StepKind::Key && step.kind != StepKind::Drag) return Fault{"hold", "only a key or a drag is held"};
    if (auto f = ReadSeconds(j["hold"], "hold", true, step.hold)) return f;
  }
  if (j.contains("until")) {
    if (auto f = ReadCondition(j["until"], step.until)) return f;
  }
  if (j.contains("timeout")) {
    // Needs until to have been read already. Aim is the exception because it waits by itself for
    // its node to appear and come under the marker.
    if (step.until.kind == Condition::Kind::None && step.kind != StepKind::Aim) return Fault{"timeout", "a timeout needs an until"};
    if (auto f = ReadSeconds(j["timeout"], "timeout", false, step.timeout)) return f;
  }
  return std::nullopt;
}

/// The line each element of the top object's "steps" list begins on, in order (text that
/// parsed as JSON already), and the line of its "name" in `nameLine`. Messages name the line a
/// person opens the file at.
std::vector<size_t> StepLines(std::string_view text, size_t& nameLine) {
  std::vector<size_t> lines;
  size_t stringLine = 0;
  size_t line = 1;
  // Inside the top object the depth is 1, and directly inside its steps list it is 2, which is
  // where elements begin.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  bool inSteps = false;
  std::string lastKey;
  std::string current;
  for (char c : text) {
    // Counted before anything else, since the string branch below skips the rest of the loop.
    if (c == '\n') ++line;
    // Text inside strings is handled apart, so a brace or bracket in a name does not change the
    // depth.
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
        // String values at this depth land here as well, but when a list opens, the last string
        // read is its key.
        if (depth == 1) lastKey = current;
        // Keeps the first match only, so `nameLine` must come in as 0, which is Route's default.
        if (depth == 1 && current == "name" && nameLine == 0) nameLine = stringLine;
      } else if (depth == 1) {
        current += c;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      stringLine = line;
      current.clear();
      // A string is not a valid step, but its line is recorded so that the refusal can name it and
      // later entries keep their index.
      if (inSteps && depth == 2) lines.push_back(line);
    } else if (c == '{' || c == '[') {
      // The list's own bracket is met at depth 1, so the next line does not record it. In
      // {"steps": [{"by": [1, 2]}]} only the brace at depth 2 is recorded; the bracket of by is at
      // depth 3.
      if (c == '[' && depth == 1 && lastKey == "steps") inSteps = true;
      if (inSteps && depth == 2) lines.push_back(line);
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
      // Back at depth 1 the steps list has closed, and what follows in the top object is no longer
      // a step.
      if (depth == 1) inSteps = false;
    } else if (inSteps && depth == 2 && c != ',' && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      // A bare value (a number, true, null) as a step: its first character.
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
  }
  return lines;
}

std::string Where(const std::string& file, size_t index, const std::string& stepName, const Fault& f, size_t line) {
  std::string out = file + (line > 0 ? ": line " + std::to_string(line) : std::string()) + ": step " + std::to_string(index + 1);
  if (!stepName.empty()) out += " '" + stepName + "'";
  if (!f.field.empty()) out += ": field '" + f.field + "'";
  return out + ": " + f.what;
}

/// The fingers a route keeps on widgets: a press must find its widget free, a release held, and
/// a click or drag free. `held` maps a widget to the step (1-based) that pressed it.
std::optional<Fault> TrackFingers(const Step& step, size_t index, std::map<std::string, size_t>& held) {
  // Key, mouse, console, wait and aim steps neither need nor change the fingers.
  if (!OnWidget(step.kind)) return std::nullopt;
  const auto at = held.find(step.widget);
  const char* field = ActionOf(step.kind);
  if (step.kind == StepKind::Release) {
    if (at == held.end()) return Fault{field, fmt::format("no finger holds '{}' (press it first)", step.widget)};
    // Erased so that a later step may press, click or drag the same widget again.
    held.erase(at);
    return std::nullopt;
  }
  // With BtnMain pressed in step 2, a click on it in step 4 is refused with "since step 2"; other
  // widgets stay free to use.
  if (at != held.end()) {
    return Fault{field, fmt::format("a finger holds '{}' since step {} (release it first)", step.widget, at->second)};
  }
  // Only a press outlives its step, so clicks and drags are checked but not recorded.
  if (step.kind == StepKind::Press) held[step.widget] = index + 1;
  return std::nullopt;
}

}  // namespace

// Reads into a local route and moves it into the result only at the end. The first fault returns
// with `error` set and no route, so callers can test `route` alone.
RouteResult ReadRoute(std::string_view bytes, const std::string& fileName) {
  RouteResult result;
  // The content's one JSON reader: its nesting bound, and broken text named by line and column.
  Json doc;
  // On a parse failure the reader is handed `result.error` to fill, so nothing is added here.
  if (!engine::ParseJsonText(std::string(bytes), fileName, doc, result.error)) return result;
  if (!doc.is_object()) {
    result.error = fileName + ": expected an object with \"steps\"";
    return result;
  }
  Route route;
  route.file = fileName;
  for (const auto& [k, v] : doc.items()) {
    if (k == "name") {
      if (!v.is_string()) {
        result.error = fileName + ": field 'name': expected a string";
        return result;
      }
      route.name = v.get<std::string>();
    } else if (k != "steps") {
      // Unknown fields are refused rather than skipped, so a misspelt "steps" is reported by its
      // own name.
      result.error = fileName + ": field '" + k + "': unknown field (name, steps)";
      return result;
    }
  }
  const auto steps = doc.find("steps");
  if (steps == doc.end() || !steps->is_array() || steps->empty()) {
    result.error = fileName + ": field 'steps': expected a list of at least one step";
    return result;
  }
  // Lives across the whole loop, because a press and its release are different steps.
  std::map<std::string, size_t> held;
  // Relies on the text having parsed, and yields lines by the same index as the steps; where an
  // index has no line, 0 is used and the message omits it.
  const std::vector<size_t> lines = StepLines(bytes, route.nameLine);
  for (size_t i = 0; i < steps->size(); ++i) {
    const Json& j = (*steps)[i];
    Step step;
    std::string name;
    // Read ahead of ReadStep so that a fault in any other field can already quote the step's name.
    if (j.is_object() && j.contains("name")) {
      if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
        result.error = Where(fileName, i, "", {"name", "expected a step name"}, i < lines.size() ? lines[i] : 0);
        return result;
      }
      name = j["name"].get<std::string>();
    }
    std::optional<Fault> f = ReadStep(j, step);
    // Runs only on a step that was read without fault, since it needs the kind and the widget
    // name.
    if (!f) f = TrackFingers(step, i, held);
    if (f) {
      result.error = Where(fileName, i, name, *f, i < lines.size() ? lines[i] : 0);
      return result;
    }
    // An unnamed third step becomes "step 3", so the steps of a route that was read have a name to
    // show.
    step.name = name.empty() ? "step " + std::to_string(i + 1) : name;
    step.fileLine = i < lines.size() ? lines[i] : 0;
    route.steps.push_back(std::move(step));
  }
  result.route = std::move(route);
  return result;
}

namespace {

/// "" when a zone route's file names one of the level's zones (z0 to z8, one a checkpoint before
/// the last) and its name, if it has one, is that zone; else the message.
std::string ZoneProblem(const std::string& stem, const Route& route) {
  const std::string line = route.nameLine > 0 ? ": line " + std::to_string(route.nameLine) : std::string();
  bool known = false;
  // The stem must match exactly, so "z8" is known while "z08" and "z9" are not.
  for (int n = 0; n < kZoneCount; ++n) known = known || stem == "z" + std::to_string(n);
  if (!known) {
    return fmt::format("{}: unknown zone '{}': the zone routes are z0.json to z{}.json", route.file, stem, kZoneCount - 1);
  }
  // A name is optional, but z2.json calling itself "z3" is refused, which catches a file copied
  // without renaming its route.
  if (!route.name.empty() && route.name != stem) {
    return fmt::format("{}{}: field 'name': unknown zone '{}' for the route of zone {}", route.file, line, route.name, stem);
  }
  return {};
}

}  // namespace

// Adds the file's location to ReadRoute: a file in the content's routes folder must also pass
// ZoneProblem and CheckPlaysAsAPerson, while a route kept elsewhere skips both.
RouteResult LoadRouteFile(const std::filesystem::path& file) {
  RouteResult result;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.error = file.string() + ": cannot read the route file";
    return result;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  result = ReadRoute(bytes.str(), file.string());
  if (!result.route) return result;
  result.route->zone = IsZoneRouteFile(file);
  if (result.route->zone) {
    std::string refused = ZoneProblem(file.stem().string(), *result.route);
    // Asked only when the zone itself is in order, so the message is about one problem.
    if (refused.empty()) refused = CheckPlaysAsAPerson(*result.route);
    if (!refused.empty()) {
      result.error = refused;
      // Dropped along with setting the error, since callers take a present route as one they may
      // play.
      result.route.reset();
    }
  }
  return result;
}

std::filesystem::path ZoneRoutePath(int checkPoint) {
  return engine::ContentDir() / "routes" / ("z" + std::to_string(checkPoint) + ".json");
}

// From checkpoint 6 this loads z6, z7 and z8 and ends at the absent z9. A gap ends it too: without
// z7 only z6 is loaded.
bool LoadZoneRoutes(int checkPoint, std::vector<Route>& out, std::string& error) {
  std::error_code ec;
  // Passing an error code makes a failed lookup count as an absent file instead of throwing.
  for (int n = checkPoint; std::filesystem::exists(ZoneRoutePath(n), ec); ++n) {
    RouteResult r = LoadRouteFile(ZoneRoutePath(n));
    // Routes appended before the refused one stay in `out`, so a caller should not use it after
    // false.
    if (!r.route) {
      error = r.error;
      return false;
    }
    out.push_back(std::move(*r.route));
  }
  // Looks at the whole vector, so `out` has to be passed in empty for this test to mean that
  // nothing was found.
  if (out.empty()) {
    error = fmt::format("no zone route for the stored checkpoint {} ({})", checkPoint, ZoneRoutePath(checkPoint).string());
    return false;
  }
  return true;
}

bool IsZoneRouteFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Both paths are made canonical, so relative spellings, ".." parts and links compare by where
  // they really lead; the weak form also accepts a path whose end does not exist.
  const auto routes = std::filesystem::weakly_canonical(engine::ContentDir() / "routes", ec);
  if (ec) return false;
  const auto path = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  const auto rel = path.lexically_relative(routes);
  // Inside the folder the relative path is like "z3.json", outside it begins with "..", and the
  // folder itself gives ".". It is empty when no relative path can be formed.
  return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

std::string CheckPlaysAsAPerson(const Route& route) {
  for (size_t i = 0; i < route.steps.size(); ++i) {
    const Step& s = route.steps[i];
    const bool keyStep = s.kind == StepKind::Key || s.kind == StepKind::KeyDown || s.kind == StepKind::KeyUp;
    // Falls through to "keyUp" for kinds that are not keys as well, but is used only where
    // `keyStep` holds.
    const char* field = s.kind == StepKind::Key ? "key" : s.kind == StepKind::KeyDown ? "keyDown" : "keyUp";
    // Checked for all three key kinds, so a route cannot get around it by splitting the press into
    // keyDown and keyUp.
    if (keyStep && s.key == engine::Key::Backquote) {
      return Where(route.file, i, s.name, {field, "a zone route plays as a person would: it may not open the debug console"}, s.fileLine);
    }
    if (keyStep && s.key == engine::Key::M) {
      return Where(route.file, i, s.name, {field, "a zone route plays as a person would: it may not open the level chooser"}, s.fileLine);
    }
    // A console step types its line without a key step, so the key test above would not catch it.
    if (s.kind == StepKind::Console) {
      return Where(route.file, i, s.name, {"console", "a zone route plays as a person would: it may not use the debug console"}, s.fileLine);
    }
  }
  return {};
}

}  // namespace vexa::autoplay
