// Templates: loaded once, kept in a scene that is never active.
#include "engine/core/Templates.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"

namespace engine {

// Builds templates into a store scene of their own and answers requests from the `byKey` map. Get
// loads an absent key from its file through Add, which parses the text and builds the tree. A null
// entry stands for a failed load or a build in progress, and Get returns it without trying again.
Templates::Templates(World& world) : world(world) {
  store = std::unique_ptr<Scene>(new Scene(world, "Templates", Scene::Kind::TemplateStore));
}

Templates::~Templates() {
  for (auto& [key, node] : byKey) {
    if (node != nullptr && node->IsAlive()) world.DestroyImmediate(node);
  }
  // Destroyed nodes wait in the world's lists, so they are freed here while the store still
  // exists.
  world.FlushDestroyed();
}

Node* Templates::Get(const std::string& key) {
  if (auto it = byKey.find(key); it != byKey.end()) return it->second;
  const auto path = ContentPath("templates/" + key + ".json");
  std::string text;
  std::string error;
  if (!ReadTextFile(path, text, error)) {
    log::Error("content", "template '{}': {}", key, error);
    // Remembering the failure keeps later calls from reading the file and logging again.
    byKey[key] = nullptr;
    return nullptr;
  }
  error = Add(key, text, path.string());
  if (!error.empty()) {
    log::Error("content", "{}", error);
    byKey[key] = nullptr;
  }
  return byKey[key];
}

Node* Templates::Find(const std::string& key) const {
  auto it = byKey.find(key);
  return it != byKey.end() ? it->second : nullptr;
}

std::string Templates::Add(const std::string& key, const std::string& jsonText, const std::string& sourceName) {
  nlohmann::json desc;
  std::string parseError;
  if (!ParseJsonText(jsonText, sourceName, desc, parseError)) return parseError;
  // Mark the key as in progress so a template that names itself fails instead of recursing.
  auto before = byKey.find(key);
  // Tells a key that holds null from an absent one, so a failed build can restore exactly what was
  // there.
  const bool had = before != byKey.end();
  Node* previous = had ? before->second : nullptr;
  byKey[key] = nullptr;
  std::string error;
  Node* root = BuildNodeTree(world, *store, nullptr, desc, sourceName, error);
  if (root == nullptr) {
    if (had) {
      byKey[key] = previous;
    } else {
      byKey.erase(key);
    }
    return error;
  }
  byKey[key] = root;
  return {};
}

}  // namespace engine
