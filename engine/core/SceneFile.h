// Scenes and templates as JSON files: build node trees through the component registry, and
// write them back (which is also how nodes are cloned).
//
// A node: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//          "template" (clone this template first), "components": [{"type", "enabled", fields...}],
//          "children": [nodes], "treeLayer" (the layer of the node and every node below it)}
// A scene file: {"name": "...", "nodes": [nodes]}; a template file is one node. Text nested deeper
// than kMaxJsonDepth (Content.h: 128 levels of objects and lists, about 60 levels of nodes) is
// refused as broken JSON.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Node;
class Scene;
class World;

/// Loads a scene file into a new scene that is not active yet. On failure returns null and
/// sets `error` to one line naming the file, the node and the field.
std::unique_ptr<Scene> LoadSceneFile(World& world, const std::filesystem::path& path, std::string& error);
/// The same from JSON text; `sourceName` names it in messages.
std::unique_ptr<Scene> LoadSceneText(World& world, const std::string& text, const std::string& sourceName,
                                     std::string& error);

/// Builds one node tree from its description under `parent` (or as a root of `scene`), unactivated.
/// Returns null and sets `error` on failure, leaving nothing behind.
Node* BuildNodeTree(World& world, Scene& scene, Node* parent, const nlohmann::json& desc,
                    const std::string& sourceName, std::string& error);

/// True for a template's stand-in for a scene node: a template names a node of the scene its
/// copies are placed in by a path from the scene's roots that starts with '/' ("/Hud/target").
/// The template itself holds a stand-in; each copy looks the path up in its scene, and a scene
/// without that node refuses the copy like any other missing path.
bool IsScenePathStandIn(const Node& node);

/// The description of a node tree with every registered field of its components.
nlohmann::json WriteNodeTree(const Node& root);

/// True for a scene file path: it holds a '/' or ends in ".json". Anything else is a scene name.
bool IsSceneFilePath(const std::string& nameOrFile);
/// "content/scenes/Boot.json" for the name "Boot"; a file path is returned as it is.
std::filesystem::path ResolveScenePath(const std::string& nameOrFile);

}  // namespace engine
