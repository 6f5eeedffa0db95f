// An animator graph as loaded from JSON: parameters, states (length, loop, timed events, key-frame
// tracks on node transforms) and transitions with conditions, exit time and duration.
//
// {"parameters": [{"name": "IsMoving", "type": "bool|int|float|trigger", "default": false}],
//  "defaultState": "Idle",
//  "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//              "events": [{"time": 0.5, "name": "OnFootStep"}],
//              "tracks": [{"node": "Hinge", "property": "position|rotation|scale", "smooth": false,
//                          "keys": [{"time": 0, "value": [0, 0, 0]}]}]}],
//  "transitions": [{"from": "Idle" or "any", "to": "Walk", "exitTime": 0.9, "duration": 0.1,
//                   "fixedDuration": true, "offset": 0,
//                   "conditions": [{"parameter": "IsMoving", "mode": "true|false|trigger|greater|less|equals|notEquals",
//                                   "value": 0}]}]}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int id = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;
};

struct AnimationEventKey {
  float time = 0;
  std::string name;
};

enum class TrackProperty { Position, Rotation, Scale };

struct AnimationTrack {
  /// Path of the node below the animator's node ("" is the animator's node itself).
  std::string node;
  TrackProperty property = TrackProperty::Position;
  /// Smoothstep between keys instead of straight lines.
  bool smooth = false;
  std::vector<float> times;
  std::vector<Vec3> values;
  /// The value at `time` seconds, holding the first and last keys beyond the ends.
  Vec3 Sample(float time) const;
};

struct AnimatorState {
  std::string name;
  int id = 0;
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::vector<AnimationEventKey> events;  // sorted by time
  std::vector<AnimationTrack> tracks;
};

enum class ConditionMode { IsTrue, IsFalse, Trigger, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  int parameter = -1;  // index into the graph's parameters
  ConditionMode mode = ConditionMode::IsTrue;
  float value = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = 0;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool fixedDuration = true;
  float offset = 0;
  std::vector<AnimatorCondition> conditions;
};

class AnimatorGraph {
 public:
  /// The graph of a content key ("anim/Door" is content/anim/Door.json), loaded once and shared.
  /// Null with `error` naming the file and what is wrong (also for a file nested deeper than
  /// kMaxJsonDepth, Content.h).
  static std::shared_ptr<const AnimatorGraph> Load(const std::string& key, std::string& error);
  /// Parses graph JSON; `source` names it in errors.
  static std::shared_ptr<const AnimatorGraph> Parse(const nlohmann::json& j, const std::string& source, std::string& error);
  /// Drops cached graphs (after content changes).
  static void ClearCache();

  /// A stable id for a parameter or state name, the same across graphs; look it up once and keep it.
  static int NameToId(std::string_view name);
  /// The name behind an id from NameToId, or "" for an unknown id.
  static const std::string& IdToName(int id);

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int ParameterIndex(int id) const;
  int StateIndex(int id) const;

 private:
  std::unordered_map<int, int> parameterById;
  std::unordered_map<int, int> stateById;
};

/// A graph named by content key in a scene file; the scene fails to load when the graph does.
struct AnimatorGraphRef {
  std::string key;
  std::shared_ptr<const AnimatorGraph> graph;
};

template <>
struct FieldCodec<AnimatorGraphRef> {
  static std::string Read(const nlohmann::json& j, AnimatorGraphRef& out, FieldContext&) {
    if (!j.is_string()) return "expected an animator graph name like \"anim/Door\"";
    if (j.get<std::string>().empty()) {  // none (a copy of one set up in code writes no key)
      out = {};
      return {};
    }
    std::string error;
    auto graph = AnimatorGraph::Load(j.get<std::string>(), error);
    if (graph == nullptr) return error;
    out.key = j.get<std::string>();
    out.graph = std::move(graph);
    return {};
  }
  static nlohmann::json Write(const AnimatorGraphRef& v, FieldContext&) { return v.key; }
};

}  // namespace engine
