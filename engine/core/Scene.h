// A scene: a named tree of nodes, loaded from a file or built in code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class World;

class Scene {
 public:
  enum class Kind { Loaded, Kept, TemplateStore };

  ~Scene();
  const std::string& Name() const { return name; }
  /// The file the scene came from, or "".
  const std::string& SourcePath() const { return sourcePath; }
  void SetSourcePath(std::string path) { sourcePath = std::move(path); }
  Kind GetKind() const { return kind; }
  World& GetWorld() const { return *world; }
  /// Nodes here are activated: the active scene and the kept scene.
  bool IsLive() const { return live; }

  const std::vector<std::unique_ptr<Node>>& Roots() const { return roots; }
  /// A new root node. In a scene that is not active yet the node is not activated until the scene is.
  Node* CreateRoot(std::string nodeName);
  /// First node with the name, depth first.
  Node* Find(std::string_view nodeName) const;
  size_t NodeCount() const;

 private:
  friend class World;
  friend class SceneBuilder;
  friend class Templates;
  friend class Node;
  Scene(World& world, std::string name, Kind kind);
  std::unique_ptr<Node> Detach(Node& root);
  void AttachRoot(std::unique_ptr<Node> root, int index = -1);

  World* world;
  std::string name;
  std::string sourcePath;
  Kind kind;
  bool live = false;  // nodes here are activated (active scene or kept scene)
  std::vector<std::unique_ptr<Node>> roots;
};

}  // namespace engine
