// Primitive generation and the OBJ reader.
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

#include <glm/gtc/constants.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Builds triangle meshes from primitive generators or OBJ text and caches them by name. LoadMesh
// tries the name as a primitive first and as a content file second, and remembers failures as well
// as results. MakePrimitive and ParseObj both fill vertices, indices and groups and compute the
// bounds last, because the bounds are not updated when vertices change. Finished meshes are shared
// as const pointers, so callers can hold the same one.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  // Taken before the corners are added, so the indices refer to the new ones: on a mesh with 8
  // vertices the triangles are 8 9 10 and 8 10 11.
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face brings four vertices of its own, 24 in all, because a corner shared between faces
// could hold only one normal.
Mesh MakeBox() {
  Mesh m;
  const float h = 0.5f;
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

// A sphere of `radius` whose upper half is lifted by `stretch` and lower half lowered by it
// (a capsule when stretch > 0).
Mesh MakeRoundedBody(float radius, float stretch, int rings, int segments) {
  Mesh m;
  const float pi = glm::pi<float>();
  // Rows run from the top pole to the bottom one, both included, which makes rings + 1 rows.
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * pi;
    float y = std::cos(phi);
    float ring = std::sin(phi);
    // With 16 rings, rows 0 to 8 move up and 9 to 16 move down, so the band between rows 8 and 9
    // becomes the straight side. Radius 0.5 and stretch 0.5 give a body from y -1 to 1.
    float offset = r <= rings / 2 ? stretch : -stretch;
    // The last column repeats the positions of the first so that u can reach 1 there instead of
    // jumping back to 0.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 2 * pi;
      Vec3 n(ring * std::sin(theta), y, ring * std::cos(theta));
      m.vertices.push_back({n * radius + Vec3(0, offset, 0), n, {u, 1 - v}});
    }
  }
  auto stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // `a` is a vertex and `b` the one below it in the next row: with 24 segments the stride is
      // 25, so row 1, column 2 gives 27 and 52.
      uint32_t a = r * stride + s;
      uint32_t b = a + stride;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return m;
}

Mesh MakeCylinder(int segments) {
  Mesh m;
  const float pi = glm::pi<float>();
  const float radius = 0.5f;
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / static_cast<float>(segments);
    float t = u * 2 * pi;
    Vec3 n(std::sin(t), 0, std::cos(t));
    m.vertices.push_back({n * radius + Vec3(0, -1, 0), n, {u, 0}});
    m.vertices.push_back({n * radius + Vec3(0, 1, 0), n, {u, 1}});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    // Side vertices were added in pairs, bottom then top, so even indices are at the bottom and `a
    // + 2` is the next bottom one.
    uint32_t a = 2 * s;
    m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  // The caps get vertices of their own, since their normals point along y while those of the side
  // point outwards.
  for (float y : {1.0f, -1.0f}) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, y, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
      float t = static_cast<float>(s) / static_cast<float>(segments) * 2 * pi;
      Vec3 p(std::sin(t) * radius, y, std::cos(t) * radius);
      // The radius is 0.5, so adding 0.5 spreads the disc over the texture range 0 to 1.
      m.vertices.push_back({p, {0, y, 0}, {0.5f + p.x, 0.5f + p.z}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
  }
  return m;
}

struct MeshCache {
  std::mutex lock;  // guards meshes and failed
  std::map<std::string, MeshPtr, std::less<>> meshes;
  // Only the presence of a name counts; the stored bool is not read.
  std::map<std::string, bool, std::less<>> failed;
};

MeshCache& Cache() {
  static MeshCache cache;
  return cache;
}

}  // namespace

void Mesh::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
  // lies away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

int Mesh::FindGroup(std::string_view groupName) const {
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].name == groupName) return static_cast<int>(i);
  }
  return -1;
}

// Names are matched exactly, in lower case, and `out` is left alone when the name is unknown.
bool PrimitiveFromName(std::string_view name, PrimitiveType& out) {
  static const std::map<std::string, PrimitiveType, std::less<>> names{
      {"box", PrimitiveType::Box},           {"cube", PrimitiveType::Box},   {"sphere", PrimitiveType::Sphere},
      {"capsule", PrimitiveType::Capsule},   {"cylinder", PrimitiveType::Cylinder},
      {"plane", PrimitiveType::Plane},       {"quad", PrimitiveType::Quad},
  };
  auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

MeshPtr MakePrimitive(PrimitiveType type) {
  Mesh m;
  switch (type) {
    case PrimitiveType::Box:
      m = MakeBox();
      break;
    case PrimitiveType::Sphere:
      m = MakeRoundedBody(0.5f, 0.0f, 16, 24);
      break;
    case PrimitiveType::Capsule:
      m = MakeRoundedBody(0.5f, 0.5f, 16, 24);
      break;
    case PrimitiveType::Cylinder:
      m = MakeCylinder(24);
      break;
    case PrimitiveType::Plane:
      AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
      break;
    case PrimitiveType::Quad:
      AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
      break;
  }
  // The single group must span the finished index list, so it is added after the switch.
  m.groups.push_back({"default", 0, static_cast<uint32_t>(m.indices.size())});
  m.ComputeBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

// Reads the text in one pass, so a face can refer only to data on earlier lines. On failure `out`
// may hold a partly read mesh, which the caller must discard.
bool ParseObj(const std::string& text, Mesh& out, std::string& error) {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  // Corners with the same position, uv and normal indices share one output vertex; a difference in
  // any of them makes a new one.
  std::map<std::tuple<int, int, int>, uint32_t> unique;
  out = Mesh();
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  auto startGroup = [&](std::string name) {
    // A group that has no faces yet is renamed instead of followed by another: "o body" and then
    // "g arm" leave one group, "arm".
    if (!out.groups.empty() && out.groups.back().indexCount == 0) {
      out.groups.back().name = std::move(name);
      return;
    }
    out.groups.push_back({std::move(name), static_cast<uint32_t>(out.indices.size()), 0});
  };
  // OBJ counts from 1, and negative numbers count back from the latest entry: 1 becomes 0, and -1
  // with 8 entries becomes 7. A 0 becomes -1, which the range check rejects for positions.
  auto resolve = [](int index, size_t count) { return index < 0 ? static_cast<int>(count) + index : index - 1; };
  while (std::getline(lines, line)) {
    ++lineNo;
    std::istringstream in(line);
    std::string tag;
    if (!(in >> tag) || tag[0] == '#') continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (tag == "v" || tag == "vn") {
      Vec3 v;
      if (!(in >> v.x >> v.y >> v.z)) return fail("expected three numbers");
      (tag == "v" ? positions : normals).push_back(v);
    } else if (tag == "vt") {
      Vec2 v;
      if (!(in >> v.x >> v.y)) return fail("expected two numbers");
      uvs.push_back(v);
    } else if (tag == "g" || tag == "o") {
      std::string name;
      in >> name;
      startGroup(name);
    } else if (tag == "f") {
      if (out.groups.empty()) startGroup("default");
      std::vector<uint32_t> face;
      std::string corner;
      while (in >> corner) {
        int vi = 0;
        int ti = 0;
        int ni = 0;
        // The fullest pattern has to come first, as sscanf stops quietly at the first mismatch:
        // "%d" alone would accept "5/2/1" and lose the rest.
        if (std::sscanf(corner.c_str(), "%d/%d/%d", &vi, &ti, &ni) == 3) {
        } else if (std::sscanf(corner.c_str(), "%d//%d", &vi, &ni) == 2) {
          ti = 0;
        } else if (std::sscanf(corner.c_str(), "%d/%d", &vi, &ti) == 2) {
          ni = 0;
        } else if (std::sscanf(corner.c_str(), "%d", &vi) != 1) {
          return fail("bad face corner '" + corner + "'");
        }
        int p = resolve(vi, positions.size());
        // Here -1 stands for a uv the corner did not give; a given index that resolves below zero
        // is caught by the check on `ti`.
        int t = ti == 0 ? -1 : resolve(ti, uvs.size());
        int n = ni == 0 ? -1 : resolve(ni, normals.size());
        if (p < 0 || p >= static_cast<int>(positions.size()) || t >= static_cast<int>(uvs.size()) ||
            n >= static_cast<int>(normals.size()) || (ti != 0 && t < 0) || (ni != 0 && n < 0)) {
          return fail("face refers to a vertex that does not exist");
        }
        auto key = std::make_tuple(p, t, n);
        auto it = unique.find(key);
        if (it == unique.end()) {
          MeshVertex v;
          v.position = positions[static_cast<size_t>(p)];
          if (t >= 0) v.uv = uvs[static_cast<size_t>(t)];
          v.normal = n >= 0 ? normals[static_cast<size_t>(n)] : Vec3(0);
          it = unique.emplace(key, static_cast<uint32_t>(out.vertices.size())).first;
          out.vertices.push_back(v);
        }
        face.push_back(it->second);
      }
      if (face.size() < 3) return fail("a face needs three corners");
      // Splits the face into a fan around its first corner: corners 0 1 2 3 give 0 1 2 and 0 2 3.
      for (size_t i = 1; i + 1 < face.size(); ++i) {
        out.indices.insert(out.indices.end(), {face[0], face[i], face[i + 1]});
        out.groups.back().indexCount += 3;
        // Corners without normals get the face normal.
        for (uint32_t idx : {face[0], face[i], face[i + 1]}) {
          MeshVertex& v = out.vertices[idx];
          // A zero normal marks one still missing. The first triangle with an area fills it in,
          // and later triangles sharing the vertex leave it as it is.
          if (v.normal == Vec3(0)) {
            Vec3 a = out.vertices[face[0]].position;
            Vec3 fn = glm::cross(out.vertices[face[i]].position - a, out.vertices[face[i + 1]].position - a);
            if (glm::length(fn) > 1e-12f) v.normal = glm::normalize(fn);
          }
        }
      }
    }
  }
  if (out.indices.empty()) {
    error = "no faces";
    return false;
  }
  // Only the last group can still be empty here, because startGroup reuses an empty one.
  std::erase_if(out.groups, [](const MeshGroup& g) { return g.indexCount == 0; });
  out.ComputeBounds();
  return true;
}

MeshPtr LoadMesh(const std::string& name) {
  MeshCache& cache = Cache();
  // Held through reading and parsing, so two threads asking for the same name do not both load it;
  // requests for other names wait as well.
  std::lock_guard guard(cache.lock);
  if (auto it = cache.meshes.find(name); it != cache.meshes.end()) return it->second;
  // A failed name is neither read nor logged again, so a file that appears later is not picked up
  // during this run.
  if (cache.failed.count(name) != 0) return nullptr;
  PrimitiveType type;
  MeshPtr mesh;
  // Primitive names win, so a content file called just "box" cannot be reached.
  if (PrimitiveFromName(name, type)) {
    mesh = MakePrimitive(type);
  } else {
    std::string text;
    std::string error;
    Mesh parsed;
    if (name.find("..") != std::string::npos) {
      error = "not a content key";
    } else if (ReadTextFile(ContentPath(name), text, error) && ParseObj(text, parsed, error)) {
      mesh = std::make_shared<const Mesh>(std::move(parsed));
    }
    if (mesh == nullptr) {
      log::Error("render", "mesh '{}' cannot be loaded: {}", name, error);
      cache.failed[name] = true;
      return nullptr;
    }
  }
  cache.meshes[name] = mesh;
  return mesh;
}

}  // namespace engine
