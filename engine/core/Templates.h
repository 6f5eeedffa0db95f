// Templates: node trees from content/templates/*.json, kept unactivated, to be cloned.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class Node;
class Scene;
class World;

class Templates {
 public:
  explicit Templates(World& world);
  ~Templates();
  /// The template named `key` (file content/templates/<key>.json), loaded on first use; null
  /// with one logged error when it cannot be loaded.
  Node* Get(const std::string& key);
  /// The template already held under `key`, or null; loads nothing and logs nothing.
  Node* Find(const std::string& key) const;
  /// Builds a template from JSON text already in hand (tests, tools). Returns "" or the error;
  /// on an error what `key` held before is kept.
  std::string Add(const std::string& key, const std::string& jsonText, const std::string& sourceName);
  Scene& Store() { return *store; }

 private:
  World& world;
  std::unique_ptr<Scene> store;
  std::map<std::string, Node*> byKey;
};

}  // namespace engine
