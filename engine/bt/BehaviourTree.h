// A behaviour tree as loaded from JSON: the shared, read-only shape that agents run.
//
// {"root": {"type": "selector", "name": "Root", "children": [
//    {"type": "sequence", "children": [{"type": "condition", "query": "IsTargetValid"},
//                                      {"type": "action", "action": "MoveToTarget", "params": {"time": 2}}]},
//    {"type": "repeat", "count": 3, "child": {"type": "wait", "seconds": 1}}]}}
//
// Types: sequence, selector, parallel ("policy": "all" | "one"), repeat ("count"; none or -1 is
// forever; "untilFailure"), inverter ("child"), wait ("seconds"), condition ("query"), action
// ("action", "params"), succeed, fail.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

enum class BtStatus { Running, Success, Failure };

enum class BtNodeType { Sequence, Selector, Parallel, Repeat, Inverter, Wait, Condition, Action, Succeed, Fail };

struct BtNodeDef {
  BtNodeType type = BtNodeType::Sequence;
  /// Where the node stands, for messages: "Root/1:sequence/0:action MoveToTarget".
  std::string path;
  std::vector<BtNodeDef> children;
  int count = -1;
  bool untilFailure = false;
  /// Parallel: succeed when every child has (false: when one has).
  bool requireAll = true;
  float seconds = 0;
  /// The query of a condition or the action of an action node.
  std::string binding;
  nlohmann::json params;
};

class BehaviourTree {
 public:
  /// The tree of a content key ("bt/Enemy" is content/bt/Enemy.json), loaded once and shared.
  /// Null with `error` naming the file and the node at fault; a file nested deeper than
  /// kMaxJsonDepth (Content.h) is refused as broken, which also bounds the depth of the tree.
  static std::shared_ptr<const BehaviourTree> Load(const std::string& key, std::string& error);
  static std::shared_ptr<const BehaviourTree> Parse(const nlohmann::json& j, const std::string& source, std::string& error);
  static void ClearCache();

  /// Names the tree in messages (its file).
  std::string source;
  BtNodeDef root;
};

/// A tree named by content key in a scene file; the scene fails to load when the tree does.
struct BehaviourTreeRef {
  std::string key;
  std::shared_ptr<const BehaviourTree> tree;
};

template <>
struct FieldCodec<BehaviourTreeRef> {
  static std::string Read(const nlohmann::json& j, BehaviourTreeRef& out, FieldContext&) {
    if (!j.is_string()) return "expected a behaviour tree name like \"bt/Enemy\"";
    if (j.get<std::string>().empty()) {  // none (a copy of one set up in code writes no key)
      out = {};
      return {};
    }
    std::string error;
    auto tree = BehaviourTree::Load(j.get<std::string>(), error);
    if (tree == nullptr) return error;
    out.key = j.get<std::string>();
    out.tree = std::move(tree);
    return {};
  }
  static nlohmann::json Write(const BehaviourTreeRef& v, FieldContext&) { return v.key; }
};

}  // namespace engine
