// BehaviourTree: JSON loading with errors that name the file and the node.
#include "engine/bt/BehaviourTree.h"

#include <cmath>
#include <map>

#include "engine/core/Content.h"

namespace engine {

namespace {

// Turns behaviour-tree JSON into node definitions that agents can share. Load looks a key up in
// the cache and otherwise reads its file and hands it to Parse, which has ReadNode build the root
// and, by recursion, the nodes below it. A fault found by ReadNode at any depth is thrown as a
// TreeError with the finished message, and Parse turns that into a null result with `error` set.
// Load caches only trees that parsed.
struct TreeError {
  std::string message;
};

// One row of the table that ties a JSON type name to its node type. ReadNode uses `children` to
// choose which check and which JSON key apply to the node's children.
struct Kind {
  const char* name;
  BtNodeType type;
  int children;  // -1: a list, 1: one "child", 0: a leaf
};

constexpr Kind kKinds[] = {
    {"sequence", BtNodeType::Sequence, -1}, {"selector", BtNodeType::Selector, -1}, {"parallel", BtNodeType::Parallel, -1},
    {"repeat", BtNodeType::Repeat, 1},      {"inverter", BtNodeType::Inverter, 1},  {"wait", BtNodeType::Wait, 0},
    {"condition", BtNodeType::Condition, 0}, {"action", BtNodeType::Action, 0},     {"succeed", BtNodeType::Succeed, 0},
    {"fail", BtNodeType::Fail, 0},
};

// Reads one node, then calls itself for each child with the child's path. The type is checked
// first, then the settings of that type, then the children, and the first fault met ends the read.
BtNodeDef ReadNode(const nlohmann::json& j, const std::string& givenPath, const std::string& source) {
  // Worked out before any check, so that even a value that is not an object has a name for the
  // error message.
  std::string label = "node";
  if (j.is_object() && j.contains("name") && j["name"].is_string()) {
    label = j["name"].get<std::string>();
  } else if (j.is_object() && j.contains("type") && j["type"].is_string()) {
    label = j["type"].get<std::string>();
  }
  // The root names itself; every other node gets its path from its parent.
  const std::string path = givenPath.empty() ? label : givenPath;
  // Only builds the error; the caller throws it. It uses `path`, which does not include the
  // binding added to def.path further down.
  auto fail = [&](const std::string& what) -> TreeError { return {source + ": node '" + path + "': " + what}; };
  if (!j.is_object()) throw fail("a node must be a JSON object");
  if (!j.contains("type") || !j["type"].is_string()) throw fail("needs a 'type'");
  const std::string type = j["type"].get<std::string>();
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds) {
    if (type == k.name) kind = &k;
  }
  if (kind == nullptr) throw fail("unknown type '" + type + "'");

  BtNodeDef def;
  def.type = kind->type;
  def.path = path;
  auto number = [&](const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw fail(std::string("'") + key + "' must be a number");
    return j[key].get<float>();
  };
  auto text = [&](const char* key) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
      throw fail(std::string("needs a '") + key + "' name");
    }
    return j[key].get<std::string>();
  };

  switch (def.type) {
    case BtNodeType::Parallel: {
      // A missing policy means "all". One that is not text becomes empty, which the next check
      // refuses.
      const std::string policy = !j.contains("policy") ? "all" : j["policy"].is_string() ? j["policy"].get<std::string>() : "";
      if (policy != "all" && policy != "one") throw fail("'policy' must be \"all\" or \"one\"");
      def.requireAll = policy == "all";
      break;
    }
    case BtNodeType::Repeat: {
      // A missing count means -1, forever. 3 is accepted, while 0, 2.5 and -2 are refused.
      const float count = number("count", -1);
      // Compared as a float first: casting a count beyond int range would be undefined.
      if (count != -1 && (count < 1 || count >= 2147483648.0f || count != std::floor(count))) {
        throw fail("'count' must be a whole number of at least 1, or -1 for forever");
      }
      def.count = static_cast<int>(count);
      if (j.contains("untilFailure")) {
        if (!j["untilFailure"].is_boolean()) throw fail("'untilFailure' must be true or false");
        def.untilFailure = j["untilFailure"].get<bool>();
      }
      break;
    }
    case BtNodeType::Wait:
      def.seconds = number("seconds", 0);
      if (def.seconds < 0) throw fail("'seconds' must not be negative");
      break;
    case BtNodeType::Condition: def.binding = text("query"); break;
    case BtNodeType::Action:
      def.binding = text("action");
      // A missing `params` becomes an empty object, so each action node that loads has an object
      // here.
      def.params = j.contains("params") ? j["params"] : nlohmann::json::object();
      if (!def.params.is_object()) throw fail("'params' must be an object");
      break;
    default: break;
  }
  // Adds what the node is bound to, so "Root/0:action" becomes "Root/0:action MoveToTarget" in
  // later messages.
  if (def.type == BtNodeType::Condition || def.type == BtNodeType::Action) def.path += " " + def.binding;

  if (kind->children == -1) {
    if (!j.contains("children") || !j["children"].is_array() || j["children"].empty()) throw fail("needs a list of 'children'");
    const auto& list = j["children"];
    for (size_t i = 0; i < list.size(); ++i) {
      // A child uses the path it is handed, not its own label, so the label is chosen here: the
      // name, else the type, else "node". The child is not yet checked, hence the tests on each
      // step.
      std::string childLabel = list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()
                                   ? list[i]["name"].get<std::string>()
                                   : (list[i].is_object() && list[i].contains("type") && list[i]["type"].is_string()
                                          ? list[i]["type"].get<std::string>()
                                          : std::string("node"));
      // The index keeps siblings with equal labels apart: an unnamed sequence that is second under
      // Root gets "Root/1:sequence".
      def.children.push_back(ReadNode(list[i], def.path + "/" + std::to_string(i) + ":" + childLabel, source));
    }
  } else if (kind->children == 1) {
    if (!j.contains("child")) throw fail("needs a 'child'");
    const auto& c = j["child"];
    std::string childLabel = c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "node";
    // A name wins over the type, as it does for listed children. A single child needs no index, so
    // an unnamed wait under Root is "Root/wait".
    if (c.is_object() && c.contains("name") && c["name"].is_string()) childLabel = c["name"].get<std::string>();
    def.children.push_back(ReadNode(c, def.path + "/" + childLabel, source));
  } else if (j.contains("children") || j.contains("child")) {
    // Children given to a leaf are reported instead of being dropped unnoticed.
    throw fail("a " + type + " node takes no children");
  }
  return def;
}

std::map<std::string, std::shared_ptr<const BehaviourTree>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const BehaviourTree>, std::less<>> cache;  // main thread only
  return cache;
}

}  // namespace

std::shared_ptr<const BehaviourTree> BehaviourTree::Parse(const nlohmann::json& j, const std::string& source,
                                                          std::string& error) {
  if (!j.is_object() || !j.contains("root")) {
    error = source + ": a behaviour tree needs a 'root' node";
    return nullptr;
  }
  auto tree = std::make_shared<BehaviourTree>();
  tree->source = source;
  try {
    tree->root = ReadNode(j["root"], "", source);
  } catch (const TreeError& e) {
    error = e.message;
    return nullptr;
  }
  return tree;
}

std::shared_ptr<const BehaviourTree> BehaviourTree::Load(const std::string& key, std::string& error) {
  auto& cache = Cache();
  // A hit returns the same shared tree without looking at the file again, so edits on disk show up
  // only after ClearCache.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto path = ContentPath(key + ".json");
  nlohmann::json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  auto tree = Parse(j, path.string(), error);
  // Failures are not stored, so the next Load of the key tries the file again.
  if (tree != nullptr) cache[key] = tree;
  return tree;
}

// Drops only the cache's own references; a tree that is still held elsewhere stays alive.
void BehaviourTree::ClearCache() { Cache().clear(); }

}  // namespace engine
