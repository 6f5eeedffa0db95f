// AnimatorGraph: JSON loading with errors that name the place, the shared cache, and name ids.
#include "engine/anim/AnimatorGraph.h"

#include <algorithm>
#include <map>

#include "engine/core/Content.h"

namespace engine {

namespace {

// Turns graph JSON into a read-only graph linked by indices, and samples its key-frame tracks.
// Load tries the cache, reads the file and hands it to Parse, which builds parameters, then
// states, then transitions, because transitions refer to the other two by index. The small readers
// throw GraphError through Fail, and Parse turns that into a null graph and an error string. Names
// become ints through one process-wide table, so ids agree between graphs, while the maps from id
// to index belong to each graph.
struct GraphError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw GraphError{where + ": " + what}; }

// Only a missing key yields the fallback; a present null or string is an error. The contains test
// comes first because operator[] on a const json object requires the key to exist.
float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) Fail(where, std::string("'") + key + "' must be a number");
  return j[key].get<float>();
}

bool Flag(const nlohmann::json& j, const char* key, bool fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) Fail(where, std::string("'") + key + "' must be true or false");
  return j[key].get<bool>();
}

// Missing, non-string and empty values fail alike. contains is false for anything but an object,
// so a stray number in the list of states is reported here too.
std::string Text(const nlohmann::json& j, const char* key, const std::string& where) {
  if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
    Fail(where, std::string("needs a '") + key + "' string");
  }
  return j[key].get<std::string>();
}

// Returns a reference into j or to the static empty array, so j must outlive the result, and a
// missing list simply loops zero times.
const nlohmann::json& List(const nlohmann::json& j, const char* key, const std::string& where) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  if (!j.contains(key)) return kEmpty;
  if (!j[key].is_array()) Fail(where, std::string("'") + key + "' must be a list");
  return j[key];
}

Vec3 ReadVec3(const nlohmann::json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
    Fail(where, "'value' must be three numbers");
  }
  return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Leaves times and values equally long, non-empty and in time order, which AnimationTrack::Sample
// relies on without checking.
AnimationTrack ReadTrack(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "must be an object");
  AnimationTrack track;
  track.node = j.value("node", std::string());
  const std::string property = Text(j, "property", where);
  if (property == "position") {
    track.property = TrackProperty::Position;
  } else if (property == "rotation") {
    track.property = TrackProperty::Rotation;
  } else if (property == "scale") {
    track.property = TrackProperty::Scale;
  } else {
    Fail(where, "unknown property '" + property + "' (position, rotation or scale)");
  }
  track.smooth = Flag(j, "smooth", false, where);
  const nlohmann::json& keys = List(j, "keys", where);
  if (keys.empty()) Fail(where, "needs at least one key");
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string at = where + ": key " + std::to_string(k);
    if (!keys[k].is_object() || !keys[k].contains("value")) Fail(at, "needs 'time' and 'value'");
    const float time = Number(keys[k], "time", 0, at);
    // Equal times pass and make a jump: with keys at 0, 1, 1 and 2, Sample blends towards the
    // second key just before 1 and returns the third at 1.
    if (!track.times.empty() && time < track.times.back()) Fail(at, "keys must be in time order");
    track.times.push_back(time);
    track.values.push_back(ReadVec3(keys[k]["value"], at));
  }
  return track;
}

ConditionMode ReadMode(const std::string& text, const std::string& where) {
  static const std::map<std::string, ConditionMode, std::less<>> kModes = {
      {"true", ConditionMode::IsTrue},     {"false", ConditionMode::IsFalse}, {"trigger", ConditionMode::Trigger},
      {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals},
      {"notEquals", ConditionMode::NotEquals}};
  auto it = kModes.find(text);
  if (it == kModes.end()) Fail(where, "unknown condition mode '" + text + "'");
  return it->second;
}

std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>> cache;  // main thread only
  return cache;
}

}  // namespace

// Needs at least one key. The early returns leave only times strictly between the first and last
// key, so hi lies from 1 to size - 1 and lo is valid. With keys at 0 and 2 and time 0.5, hi is 1,
// lo is 0 and f is 0.25; smooth makes that 0.0625 * 2.5 = 0.15625.
Vec3 AnimationTrack::Sample(float time) const {
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  const size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const size_t lo = hi - 1;
  const float span = times[hi] - times[lo];
  float f = span > 0 ? (time - times[lo]) / span : 1.0f;
  if (smooth) f = f * f * (3.0f - 2.0f * f);
  // Components blend separately, for rotation tracks too, so going from 350 to 10 passes through
  // 180 at the midpoint.
  return values[lo] + (values[hi] - values[lo]) * f;
}

namespace {
// An id is the index of its name in names, so entries are only appended. Slot 0 holds the empty
// string that IdToName returns for unknown ids, which makes 1 the first id handed out.
struct NameTable {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names{std::string()};
};
NameTable& Names() {
  static NameTable table;  // main thread only
  return table;
}
}  // namespace

// A name not seen before is added, so there is no not-found result, and asking about a name that
// no graph uses still takes up an id.
int AnimatorGraph::NameToId(std::string_view name) {
  NameTable& table = Names();
  auto it = table.ids.find(name);
  if (it != table.ids.end()) return it->second;
  const int id = static_cast<int>(table.names.size());
  table.ids.emplace(std::string(name), id);
  table.names.emplace_back(name);
  return id;
}

// The reference points into a vector that can reallocate when NameToId adds a name, so copy the
// string to keep it.
const std::string& AnimatorGraph::IdToName(int id) {
  const NameTable& table = Names();
  return id > 0 && static_cast<size_t>(id) < table.names.size() ? table.names[static_cast<size_t>(id)] : table.names[0];
}

// Maps a process-wide id to this graph's own position, or -1 when the graph lacks the name. The
// two numbers are unrelated, so an id must not index parameters directly.
int AnimatorGraph::ParameterIndex(int id) const {
  auto it = parameterById.find(id);
  return it == parameterById.end() ? -1 : it->second;
}

int AnimatorGraph::StateIndex(int id) const {
  auto it = stateById.find(id);
  return it == stateById.end() ? -1 : it->second;
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Parse(const nlohmann::json& j, const std::string& source,
                                                          std::string& error) {
  auto graph = std::make_shared<AnimatorGraph>();
  try {
    if (!j.is_object()) Fail(source, "an animator graph must be a JSON object");
    const nlohmann::json& params = List(j, "parameters", source);
    for (size_t i = 0; i < params.size(); ++i) {
      const std::string where = source + ": parameter " + std::to_string(i);
      AnimatorParameter p;
      p.name = Text(params[i], "name", where);
      const std::string type = Text(params[i], "type", where);
      if (type == "float") {
        p.type = AnimatorParameterType::Float;
      } else if (type == "int") {
        p.type = AnimatorParameterType::Int;
      } else if (type == "bool") {
        p.type = AnimatorParameterType::Bool;
      } else if (type == "trigger") {
        p.type = AnimatorParameterType::Trigger;
      } else {
        Fail(where, "unknown type '" + type + "' (float, int, bool or trigger)");
      }
      if (params[i].contains("default")) {
        const auto& d = params[i]["default"];
        if (d.is_boolean()) {
          p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        } else if (d.is_number()) {
          p.defaultValue = d.get<float>();
        } else {
          Fail(where, "'default' must be a number or true/false");
        }
      }
      p.id = NameToId(p.name);
      if (graph->parameterById.count(p.id) != 0) Fail(where, "parameter '" + p.name + "' is defined twice");
      graph->parameterById[p.id] = static_cast<int>(graph->parameters.size());
      graph->parameters.push_back(std::move(p));
    }

    const nlohmann::json& states = List(j, "states", source);
    if (states.empty()) Fail(source, "needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
      std::string where = source + ": state " + std::to_string(i);
      AnimatorState s;
      s.name = Text(states[i], "name", where);
      where = source + ": state '" + s.name + "'";
      s.length = Number(states[i], "length", 1, where);
      // Normalized time is time over length, so a length of 0 would leave it undefined.
      if (s.length <= 0) Fail(where, "'length' must be above 0");
      s.loop = Flag(states[i], "loop", false, where);
      s.speed = Number(states[i], "speed", 1, where);
      const nlohmann::json& events = List(states[i], "events", where);
      for (size_t e = 0; e < events.size(); ++e) {
        const std::string at = where + ": event " + std::to_string(e);
        AnimationEventKey key;
        key.time = Number(events[e], "time", 0, at);
        key.name = Text(events[e], "name", at);
        if (key.time < 0 || key.time > s.length) Fail(at, "'time' must lie within the state's length");
        s.events.push_back(std::move(key));
      }
      // Stable, so events at the same time keep their file order: A at 0.5, B at 0.2 and C at 0.5
      // become B, A, C.
      std::stable_sort(s.events.begin(), s.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
      const nlohmann::json& tracks = List(states[i], "tracks", where);
      for (size_t t = 0; t < tracks.size(); ++t) s.tracks.push_back(ReadTrack(tracks[t], where + ": track " + std::to_string(t)));
      s.id = NameToId(s.name);
      if (graph->stateById.count(s.id) != 0) Fail(where, "state '" + s.name + "' is defined twice");
      graph->stateById[s.id] = static_cast<int>(graph->states.size());
      graph->states.push_back(std::move(s));
    }
    // Without this key defaultState stays 0, the first state listed, which exists because an empty
    // list was refused above. The lookup needs the states registered, so it follows their loop.
    if (j.contains("defaultState")) {
      const std::string name = Text(j, "defaultState", source);
      graph->defaultState = graph->StateIndex(NameToId(name));
      if (graph->defaultState < 0) Fail(source, "defaultState '" + name + "' is not a state");
    }

    const nlohmann::json& transitions = List(j, "transitions", source);
    for (size_t i = 0; i < transitions.size(); ++i) {
      const std::string where = source + ": transition " + std::to_string(i);
      const nlohmann::json& tj = transitions[i];
      AnimatorTransition t;
      const std::string from = Text(tj, "from", where);
      const std::string to = Text(tj, "to", where);
      // -1 stands for any state as well as for not found, so the check below tests the name too.
      // The word is matched first, so a state called 'any' cannot be picked as a source.
      t.from = from == "any" ? -1 : graph->StateIndex(NameToId(from));
      if (from != "any" && t.from < 0) Fail(where, "'from' state '" + from + "' is not a state");
      t.to = graph->StateIndex(NameToId(to));
      if (t.to < 0) Fail(where, "'to' state '" + to + "' is not a state");
      // An explicit null counts as no exit time; Number would reject it.
      if (tj.contains("exitTime") && !tj["exitTime"].is_null()) {
        t.hasExitTime = true;
        t.exitTime = Number(tj, "exitTime", 1, where);
      }
      t.duration = Number(tj, "duration", 0, where);
      t.fixedDuration = Flag(tj, "fixedDuration", true, where);
      t.offset = Number(tj, "offset", 0, where);
      const nlohmann::json& conditions = List(tj, "conditions", where);
      for (size_t c = 0; c < conditions.size(); ++c) {
        const std::string at = where + ": condition " + std::to_string(c);
        AnimatorCondition cond;
        const std::string param = Text(conditions[c], "parameter", at);
        cond.parameter = graph->ParameterIndex(NameToId(param));
        if (cond.parameter < 0) Fail(at, "parameter '" + param + "' is not defined");
        const AnimatorParameterType type = graph->parameters[static_cast<size_t>(cond.parameter)].type;
        // A trigger condition may leave out its mode. For the other types the default is IsTrue,
        // so a comparison such as greater or less has to be named.
        cond.mode = type == AnimatorParameterType::Trigger ? ConditionMode::Trigger : ConditionMode::IsTrue;
        if (conditions[c].contains("mode")) cond.mode = ReadMode(Text(conditions[c], "mode", at), at);
        cond.value = Number(conditions[c], "value", 0, at);
        t.conditions.push_back(cond);
      }
      if (!t.hasExitTime && t.conditions.empty()) Fail(where, "needs an exit time or at least one condition");
      graph->transitions.push_back(std::move(t));
    }
  } catch (const GraphError& e) {
    error = e.message;
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    error = source + ": " + e.what();
    return nullptr;
  }
  return graph;
}

// A hit returns the shared graph without touching the file or error. Failures are not cached, so
// the next call with that key reads the file again and can succeed once the content is corrected.
std::shared_ptr<const AnimatorGraph> AnimatorGraph::Load(const std::string& key, std::string& error) {
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto path = ContentPath(key + ".json");
  nlohmann::json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  auto graph = Parse(j, path.string(), error);
  if (graph != nullptr) cache[key] = graph;
  return graph;
}

// Holders of a graph keep it alive through their shared_ptr; the next Load of a key parses afresh
// and gives a different object.
void AnimatorGraph::ClearCache() { Cache().clear(); }

}  // namespace engine
