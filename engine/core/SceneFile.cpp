// Reading and writing node trees as JSON through the component registry.
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

// Turns JSON descriptions into node trees and writes trees back to JSON, which is also how a
// template is copied. Build creates nodes and components and leaves path lookups as fixups,
// RunFixups resolves them once the whole tree exists, and Commit hands the finished top nodes to
// their parent or scene. Until Commit the builder owns the tops, so a failed build goes away with
// the builder. The first error stays in `error` while null or false travels up the calls.
// BuildNodeTree and LoadSceneText drive these steps in this order and differ in how they resolve
// paths.
class SceneBuilder {
 public:
  SceneBuilder(World& world, Scene& scene, std::string source) : world(world), scene(scene), source(std::move(source)) {}

  /// Builds one node (and its subtree); null with `error` set on failure.
  Node* Build(const json& desc, Node* parent, const std::string& parentPath, bool top) {
    // An empty parentPath means a top node, which has no name to show yet, so the message says
    // "(root)".
    if (!desc.is_object()) return Fail(parentPath.empty() ? "(root)" : parentPath, "", "", "a node must be a JSON object");
    std::string name = "Node";
    if (desc.contains("name")) {
      if (!desc["name"].is_string()) return Fail(parentPath + "/?", "", "name", "expected a string");
      name = desc["name"].get<std::string>();
    }
    // Used for messages and passed down as the parentPath of the children: "Lid" under "Box"
    // becomes "Box/Lid".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    if (desc.contains("template")) {
      if (!desc["template"].is_string()) return Fail(path, "", "template", "expected a template name");
      const std::string key = desc["template"].get<std::string>();
      // Get may load the template's file here. It also returns null for a template that is still
      // being built, which ends a template that names itself.
      Node* t = world.GetTemplates().Get(key);
      if (t == nullptr) return Fail(path, "", "template", "no template '" + key + "'");
      // The template is written out in full and the keys of `desc` are laid over it. A template
      // with layer 3 and a `desc` that gives only a position yields layer 3 at the new position.
      // The written form has no "template" key on its root, so the Build call below takes the
      // plain path.
      json merged = WriteNodeTree(*t);
      // nlohmann::json iterates keys in sorted order, so "children" and "components" are merged
      // before "overrides" is applied.
      for (auto it = desc.begin(); it != desc.end(); ++it) {
        if (it.key() == "template") continue;
        if (it.key() == "overrides") {
          if (!Override(merged, it.value(), path, key)) return nullptr;
        } else if (it.key() == "components" || it.key() == "children") {
          if (!it.value().is_array()) return Fail(path, "", it.key(), "expected a list");
          // Lists are extended, not replaced: a template with two children and one more given here
          // makes three. The added entries come last, so a search for the first match meets the
          // template's own entries before them.
          for (const auto& item : it.value()) merged[it.key()].push_back(item);
        } else {
          // Other keys replace the template's value whole; a "name" here renames the copy.
          merged[it.key()] = it.value();
        }
      }
      buildingTemplateCopy = true;
      // Passes parentPath rather than `path`, because the call adds the name from `merged` itself.
      return Build(merged, parent, parentPath, top);
    }

    // Reached only without a "template" key, since that branch returns above.
    if (desc.contains("overrides")) return Fail(path, "", "overrides", "only a template's copy has overrides");
    static const std::set<std::string> kKeys = {"name",     "tag",   "layer",      "treeLayer", "active",  "position",
                                                "rotation", "scale", "components", "children",  "template"};
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      // An unknown key fails the build, so a misspelt one is reported instead of being silently
      // ignored.
      if (!kKeys.count(it.key())) return Fail(path, "", it.key(), "unknown key");
    }

    auto owned = std::unique_ptr<Node>(new Node(world, &scene, name));
    // The raw pointer stays valid when `owned` is moved into its list below.
    Node* node = owned.get();
    // A template's copy resolves the template's own paths against itself, whatever it is named.
    Node* const outerScope = context.scope;
    // The flag is cleared at once, so the children of the copy share its scope instead of becoming
    // scopes of their own. A copy nested deeper sets its own scope and puts this one back when it
    // is done.
    if (buildingTemplateCopy) {
      context.scope = node;
      buildingTemplateCopy = false;
    }
    // Set for a top node too, although the parent does not list it until Commit. The node can look
    // up at its ancestors during the build while the parent's child list stays untouched if the
    // build fails.
    node->parent = parent;
    // The node gets its owner before the rest is read, so the early returns below leave nothing
    // loose.
    if (top) {
      tops.push_back(std::move(owned));
    } else {
      parent->children.push_back(std::move(owned));
    }

    FieldContext& ctx = context;
    // Read returns an empty string on success. In the conditions below, `contains` comes first, so
    // an absent key skips the read and keeps the node's default.
    std::string err;
    if (desc.contains("tag") && !(err = FieldCodec<std::string>::Read(desc["tag"], node->tag, ctx)).empty())
      return Fail(path, "", "tag", err);
    if (desc.contains("layer")) {
      // Read into a local, so the node gets the value only after the range check.
      int layer = 0;
      if (!(err = FieldCodec<int>::Read(desc["layer"], layer, ctx)).empty()) return Fail(path, "", "layer", err);
      if (layer < 0 || layer > 31) return Fail(path, "", "layer", "a layer is 0..31");
      node->layer = layer;
    }
    // -1 means that no tree layer was given; it is applied only after the children exist.
    int treeLayer = -1;
    if (desc.contains("treeLayer")) {
      if (!(err = FieldCodec<int>::Read(desc["treeLayer"], treeLayer, ctx)).empty()) return Fail(path, "", "treeLayer", err);
      if (treeLayer < 0 || treeLayer > 31) return Fail(path, "", "treeLayer", "a layer is 0..31");
    }
    if (desc.contains("active") && !(err = FieldCodec<bool>::Read(desc["active"], node->activeSelf, ctx)).empty())
      return Fail(path, "", "active", err);
    if (desc.contains("position") &&
        !(err = FieldCodec<Vec3>::Read(desc["position"], node->localPosition, ctx)).empty())
      return Fail(path, "", "position", err);
    if (desc.contains("rotation") &&
        !(err = FieldCodec<Quat>::Read(desc["rotation"], node->localRotation, ctx)).empty())
      return Fail(path, "", "rotation", err);
    if (desc.contains("scale") && !(err = FieldCodec<Vec3>::Read(desc["scale"], node->localScale, ctx)).empty())
      return Fail(path, "", "scale", err);

    if (desc.contains("components")) {
      if (!desc["components"].is_array()) return Fail(path, "", "components", "expected a list");
      for (const json& cd : desc["components"]) {
        if (!BuildComponent(*node, cd, path)) return nullptr;
      }
    }
    if (desc.contains("children")) {
      if (!desc["children"].is_array()) return Fail(path, "", "children", "expected a list");
      for (const json& child : desc["children"]) {
        // The child has already recorded the error, so null is just passed on and the remaining
        // children are not built.
        if (Build(child, node, path, false) == nullptr) return nullptr;
      }
    }
    // Runs last, so it overwrites any "layer" set on this node or below it. Children finish first,
    // so the outermost tree layer wins: a child with treeLayer 5 inside a node with treeLayer 8
    // ends up on 8.
    if (treeLayer >= 0) SetTreeLayer(*node, treeLayer);
    // Siblings built next must see the scope that was in force before this node. The failing
    // returns skip this, which is fine as a failed build is dropped whole.
    context.scope = outerScope;
    return node;
  }

  /// The layer of `node` and of every node below it, template copies included.
  static void SetTreeLayer(Node& node, int layer) {
    node.layer = layer;
    for (const auto& child : node.children) SetTreeLayer(*child, layer);
  }

  /// Sets fields of components the template already has, on its root or on the node that an
  /// entry's "node" path names: [{"type": "Spinner", "speed": 2}, {"node": "Lid", "type": ...}].
  bool Override(json& merged, const json& list, const std::string& path, const std::string& key) {
    if (!list.is_array()) return Refuse(path, "", "overrides", "expected a list");
    for (const json& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        return Refuse(path, "", "overrides", "each override names the \"type\" of a component of the template");
      }
      const std::string typeName = entry["type"].get<std::string>();
      // Without a "node" key the override applies to the root of the template.
      json* target = &merged;
      std::string where = path;
      if (entry.contains("node")) {
        if (!entry["node"].is_string()) return Refuse(path, typeName, "node", "expected a path inside the template");
        const std::string inner = entry["node"].get<std::string>();
        // The path starts below the template's root, so the root's own name is not part of it.
        target = FindChildDesc(merged, inner);
        where = path + "/" + inner;
        if (target == nullptr) return Refuse(path, typeName, "node", "the template '" + key + "' has no node '" + inner + "'");
      }
      // If a node has two components of this type, the first one is changed.
      json* component = FindEntry(*target, "components", "type", typeName);
      if (component == nullptr) {
        return Refuse(where, typeName, "", "the template '" + key + "' has no such component here to override");
      }
      // "type" and "node" only address the component. The other keys are copied in unchecked;
      // BuildComponent refuses an unknown field when the merged description is built.
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() != "type" && it.key() != "node") (*component)[it.key()] = it.value();
      }
    }
    return true;
  }

  // The bool form of Fail, so that Override can report and return in one statement.
  bool Refuse(const std::string& path, const std::string& type, const std::string& field, const std::string& what) {
    Fail(path, type, field, what);
    return false;
  }

  /// The first object of `desc[list]` whose `key` is `value`, or null.
  static json* FindEntry(json& desc, const char* list, const char* key, const std::string& value) {
    if (!desc.contains(list)) return nullptr;
    for (json& entry : desc[list]) {
      // The pointer leads into `desc` itself, which lets Override write through it. It holds only
      // as long as the list is not resized.
      if (entry.is_object() && entry.value(key, std::string()) == value) return &entry;
    }
    return nullptr;
  }

  /// The description of the node at `inner` ("Lid/Hinge") below `desc`, or null.
  static json* FindChildDesc(json& desc, const std::string& inner) {
    json* at = &desc;
    size_t start = 0;
    // Goes down one name per pass. For "Lid/Hinge" the first slash is at 3, so pass one looks for
    // "Lid" and moves start to 4; pass two finds no slash, looks for "Hinge" and returns the
    // result. A missing part returns null at once.
    for (;;) {
      const size_t slash = inner.find('/', start);
      at = FindEntry(*at, "children", "name", inner.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (at == nullptr || slash == std::string::npos) return at;
      start = slash + 1;
    }
  }

  bool BuildComponent(Node& node, const json& cd, const std::string& path) {
    if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
      Fail(path, "", "components", "each component needs a \"type\" name");
      return false;
    }
    const std::string typeName = cd["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (type == nullptr) {
      Fail(path, "", "", "unknown component type '" + typeName + "'");
      return false;
    }
    std::unique_ptr<Component> component = type->create();
    // The owner is linked before any field is read. The node's active state is copied too, as
    // ForEachLive tests the component's own nodeActive.
    component->node = &node;
    component->nodeActive = node.ActiveInHierarchy();
    Component& c = *component;
    node.components.push_back(std::move(component));
    // Walks the keys that are given, so fields left out keep the values that create() gave them.
    for (auto it = cd.begin(); it != cd.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      std::string err;
      // "enabled" belongs to every component and is read straight into it, without a lookup among
      // the type's registered fields.
      if (key == "enabled") {
        err = FieldCodec<bool>::Read(it.value(), c.enabled, context);
      } else {
        const FieldInfo* field = type->FindField(key);
        if (field == nullptr) {
          Fail(path, typeName, key, "unknown field");
          return false;
        }
        // Reading a field may queue fixups. Those from this index on belong to the field: with 3
        // before and 5 after, entries 3 and 4 get wrapped so that a late error can still name the
        // node, component and field.
        const size_t before = context.fixups.size();
        err = field->read(c, it.value(), context);
        // Paths are resolved once the whole tree exists; keep where each came from for messages.
        for (size_t i = before; i < context.fixups.size(); ++i) {
          // The original fixup moves into the new closure, which takes over its slot, so the order
          // of fixups is unchanged.
          auto inner = std::move(context.fixups[i]);
          context.fixups[i] = [this, inner, path, typeName, key]() {
            std::string e = inner();
            return e.empty() ? e : Message(path, typeName, key, e);
          };
        }
      }
      if (!err.empty()) {
        Fail(path, typeName, key, err);
        return false;
      }
    }
    if (!type->checks.empty()) {
      // After the paths above and the rest of the tree.
      context.fixups.push_back([this, cp = &c, type, path, typeName]() {
        // The first failing check ends the loop. The captured component pointer holds because
        // fixups run before Commit, while the builder still owns the tree.
        for (const ComponentType::WholeCheck& check : type->checks) {
          std::string e = check.check(*cp);
          if (!e.empty()) return Message(path, typeName, check.field, e);
        }
        return std::string();
      });
    }
    if (type->checkAcross) {
      // Groups are found by type and added on first use, so they stay in the order in which the
      // types first appear.
      auto it = std::find_if(across.begin(), across.end(), [type](const Across& a) { return a.type == type; });
      Across& group = it != across.end() ? *it : across.emplace_back(Across{type, {}, {}});
      group.components.push_back(&c);
      group.paths.push_back(path);
    }
    return true;
  }

  /// Puts the finished top nodes in place: under `parent`, or as roots of the scene.
  void Commit(Node* parent) {
    for (auto& top : tops) {
      // The parent pointer was already set in Build; only ownership moves here.
      if (parent != nullptr) {
        parent->children.push_back(std::move(top));
      } else {
        scene.AttachRoot(std::move(top));
      }
    }
    // The moved-from pointers are dropped, so the builder no longer owns any node.
    tops.clear();
    world.MarkStructureChanged();
  }

  bool RunFixups() {
    // Runs in queue order and stops at the first error. A fixup may look up any node of the build,
    // since the tree is complete by now.
    for (auto& fixup : context.fixups) {
      std::string e = fixup();
      if (!e.empty()) {
        error = e;
        return false;
      }
    }
    // Once every component of the file is built and resolved: the checks across a type.
    for (const Across& group : across) {
      // The check reports the offending component as an index into the group. An index out of
      // range falls back to 0, which exists because a group is created together with its first
      // component.
      size_t culprit = 0;
      std::string e = group.type->checkAcross(group.components, culprit);
      if (e.empty()) continue;
      if (culprit >= group.paths.size()) culprit = 0;
      error = Message(group.paths[culprit], group.type->name, group.type->checkAcrossField, e);
      return false;
    }
    return true;
  }

  std::string Message(const std::string& path, const std::string& type, const std::string& field,
                      const std::string& what) const {
    // With all parts given the result reads: a.json: node 'Box/Lid', component 'Spinner', field
    // 'speed': the problem. An empty type or field leaves its part out.
    std::string m = source + ": node '" + path + "'";
    if (!type.empty()) m += ", component '" + type + "'";
    if (!field.empty()) m += ", field '" + field + "'";
    return m + ": " + what;
  }

  Node* Fail(const std::string& path, const std::string& type, const std::string& field, const std::string& what) {
    // Only the first error is kept, so a later report cannot hide the original cause.
    if (error.empty()) error = Message(path, type, field, what);
    return nullptr;
  }

  World& world;
  Scene& scene;
  std::string source;
  // Shared by all reads of one build. The caller must set its resolve functions before RunFixups.
  FieldContext context;
  /// Set just before a template's merged description is built: the next node made is its copy.
  bool buildingTemplateCopy = false;
  std::string error;
  /// Top nodes of the build, held here until the whole build succeeds; dropping them undoes it.
  std::vector<std::unique_ptr<Node>> tops;
  /// The components of each type with a check across the file, in build order, with their paths.
  struct Across {
    const ComponentType* type;
    // Parallel to `paths`: the same index gives a component and the node path used in messages
    // about it.
    std::vector<const Component*> components;
    std::vector<std::string> paths;
  };
  std::vector<Across> across;
};

namespace {
constexpr char kStandInMark = '/';

/// The root of `roots` named by the first part of `path`, then the rest of the path under it.
template <class Roots>
Node* FindUnderRoots(const Roots& roots, const std::string& path) {
  const size_t slash = path.find('/');
  // Without a slash the position is npos, and substr then takes the whole path.
  const std::string first = path.substr(0, slash);
  for (const auto& root : roots) {
    if (root == nullptr || root->Name() != first || !root->IsAlive()) continue;
    // The first living root with this name decides the result, and later roots of the same name
    // are not tried. `&*root` works for both unique_ptr and plain pointers.
    return slash == std::string::npos ? &*root : root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

/// A template's stand-in for the scene node at `path`: one per path, kept in the template store.
Node* StandIn(Scene& store, const std::string& path) {
  const std::string name = kStandInMark + path;
  for (const auto& root : store.Roots()) {
    if (root->Name() == name) return root.get();
  }
  Node* n = store.CreateRoot(name);
  n->SetActive(false);
  return n;
}
}  // namespace

bool IsScenePathStandIn(const Node& node) {
  const Scene* scene = node.GetScene();
  return scene != nullptr && scene->GetKind() == Scene::Kind::TemplateStore && node.Parent() == nullptr &&
         !node.Name().empty() && node.Name().front() == kStandInMark;
}

Node* BuildNodeTree(World& world, Scene& scene, Node* parent, const json& desc, const std::string& sourceName,
                    std::string& error) {
  SceneBuilder builder(world, scene, sourceName);
  Node* root = nullptr;
  // Captures `root` by reference. It is still null while Build runs and gets its value when Build
  // returns, so lookups work only from RunFixups on. Paths start below the root.
  builder.context.resolve = [&root](const std::string& path) -> Node* { return root == nullptr ? nullptr : root->Find(path); };
  builder.context.resolveInScene = [&root, &scene, parent](const std::string& path) -> Node* {
    if (scene.GetKind() == Scene::Kind::TemplateStore) return StandIn(scene, path);
    if (Node* n = FindUnderRoots(scene.Roots(), path)) return n;
    // The tree being built is not in the scene yet; as a root it can be named too.
    if (parent == nullptr && root != nullptr) {
      const std::vector<Node*> self{root};
      return FindUnderRoots(self, path);
    }
    return nullptr;
  };
  root = builder.Build(desc, parent, "", true);
  // On failure the builder goes out of scope and takes the unattached tree with it.
  if (root == nullptr || !builder.RunFixups()) {
    error = builder.error;
    return nullptr;
  }
  // The tree takes its place first, so ActivateBuiltTree works on a tree that its parent or scene
  // already holds.
  builder.Commit(parent);
  world.ActivateBuiltTree(*root);
  return root;
}

std::unique_ptr<Scene> LoadSceneText(World& world, const std::string& text, const std::string& sourceName,
                                     std::string& error) {
  json doc;
  if (!ParseJsonText(text, sourceName, doc, error)) return nullptr;
  if (!doc.is_object()) {
    error = sourceName + ": a scene file must be a JSON object with \"name\" and \"nodes\"";
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "name" && it.key() != "nodes") {
      error = sourceName + ": unknown key '" + it.key() + "' (a scene has \"name\" and \"nodes\")";
      return nullptr;
    }
  }
  // A missing name, or one that is not a string, is replaced by the source name.
  std::string name = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : sourceName;
  if (!doc.contains("nodes") || !doc["nodes"].is_array()) {
    error = sourceName + ": a scene needs \"nodes\", a list of nodes";
    return nullptr;
  }
  // The new scene is not live, so no lifecycle callbacks run here; they wait for
  // World::ReplaceActiveScene.
  std::unique_ptr<Scene> scene = world.NewScene(name);
  SceneBuilder builder(world, *scene, sourceName);
  // Searches the builder's tops because the scene has no roots until Commit. The first part names
  // a top node and the rest is found under it: "Hud/target" finds "Hud", then "target" below it.
  builder.context.resolve = [&builder](const std::string& path) -> Node* {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& root : builder.tops) {
      if (root->Name() != first) continue;
      return slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
  };
  // The file is the whole scene, so both kinds of path start at the same top nodes.
  builder.context.resolveInScene = builder.context.resolve;
  // All nodes are built before any fixup runs, so a node may refer to one that comes later in the
  // list.
  for (const json& nd : doc["nodes"]) {
    if (builder.Build(nd, nullptr, "", true) == nullptr) {
      error = builder.error;
      return nullptr;
    }
  }
  if (!builder.RunFixups()) {
    error = builder.error;
    return nullptr;
  }
  builder.Commit(nullptr);
  return scene;
}

std::unique_ptr<Scene> LoadSceneFile(World& world, const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text, error)) return nullptr;
  auto scene = LoadSceneText(world, text, path.string(), error);
  if (scene != nullptr) scene->SetSourcePath(path.string());
  return scene;
}

namespace {
// Writes keys that Build accepts. There is no "treeLayer", because its effect is already in the
// layer of each node.
json WriteNode(const Node& n, FieldContext& ctx) {
  json out;
  out["name"] = n.Name();
  out["tag"] = n.Tag();
  out["layer"] = n.Layer();
  out["active"] = n.ActiveSelf();
  out["position"] = FieldCodec<Vec3>::Write(n.LocalPosition(), ctx);
  out["rotation"] = FieldCodec<Quat>::Write(n.LocalRotation(), ctx);
  out["scale"] = FieldCodec<Vec3>::Write(n.LocalScale(), ctx);
  json comps = json::array();
  for (const auto& c : n.Components()) {
    if (!c->IsAlive()) continue;
    // typeid of the dereferenced pointer gives the concrete class, which is what the registry is
    // searched for.
    const ComponentType* type = ComponentRegistry::Global().Find(std::type_index(typeid(*c)));
    if (type == nullptr) {
      // The component is left out and the rest is still written, so a copy can have fewer
      // components than its original.
      log::Warn("scene", "node '{}': a component of an unregistered type is not copied", n.Path());
      continue;
    }
    json cd;
    cd["type"] = type->name;
    cd["enabled"] = c->Enabled();
    for (const FieldInfo& f : type->fields) cd[f.name] = f.write(*c, ctx);
    comps.push_back(std::move(cd));
  }
  out["components"] = std::move(comps);
  json children = json::array();
  for (const auto& child : n.Children()) {
    if (child->IsAlive()) children.push_back(WriteNode(*child, ctx));
  }
  out["children"] = std::move(children);
  return out;
}
}  // namespace

json WriteNodeTree(const Node& root) {
  FieldContext ctx;
  // Climbs from the node to the root and then joins the names in reverse: Hinge in Lid collects
  // Hinge, Lid and gives "Lid/Hinge". The root itself gives an empty path with `inside` true and
  // an outside node an empty path with `inside` false, so callers must look at `inside`.
  ctx.pathOf = [&root](const Node& node, bool& inside) -> std::string {
    std::vector<std::string> parts;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
      if (n == &root) {
        inside = true;
        std::string path;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
        return path;
      }
      parts.push_back(n->Name());
    }
    inside = false;
    return {};
  };
  return WriteNode(root, ctx);
}

bool IsSceneFilePath(const std::string& nameOrFile) {
  const std::string_view json = ".json";
  // The size test keeps the subtraction from wrapping on names shorter than ".json". "Boot" is a
  // name; "Boot.json" and "maps/Boot" are files.
  return nameOrFile.find('/') != std::string::npos ||
         (nameOrFile.size() >= json.size() && nameOrFile.compare(nameOrFile.size() - json.size(), json.size(), json) == 0);
}

std::filesystem::path ResolveScenePath(const std::string& nameOrFile) {
  if (IsSceneFilePath(nameOrFile)) return nameOrFile;
  return ContentPath("scenes/" + nameOrFile + ".json");
}

}  // namespace engine
