// Primitive sizes and the mesh file reader.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Vec3;

// Loads each built-in shape by its name and compares its bounds on all three axes. The plane has
// no height and the quad no depth, so their lower and upper bounds meet at 0 on that axis.
TEST(Primitives, HaveTheirDocumentedSizesAndOutwardNormals) {
  struct Case {
    const char* name;
    Vec3 min;
    Vec3 max;
  };
  const Case cases[] = {
      {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},  {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},    {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", {-5, 0, -5}, {5, 0, 5}},                   {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MeshPtr mesh = engine::LoadMesh(c.name);
    ASSERT_NE(mesh, nullptr);
    // Three indices make a triangle, so a remainder would mean a broken last one.
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh->boundsMin[axis], c.min[axis], 1e-3f);
      EXPECT_NEAR(mesh->boundsMax[axis], c.max[axis], 1e-3f);
    }
    Vec3 centre = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    for (const auto& v : mesh->vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      // Flat shapes have one face; the others point away from their centre.
      if (std::string(c.name) != "plane" && std::string(c.name) != "quad") {
        // A normal that points inwards gives a negative dot product with the line from the centre;
        // the small allowance is for rounding.
        EXPECT_GE(glm::dot(v.normal, v.position - centre), -1e-4f);
      }
    }
    for (uint32_t i : mesh->indices) EXPECT_LT(i, mesh->vertices.size());
  }
}

TEST(ObjFiles, ReadPositionsNormalsUvsGroupsAndPolygons) {
  // Corners are written as position/uv/normal, counted from 1. Negative numbers count back from
  // the latest vertex: with four vertices, -4 -3 -2 means 1 2 3.
  const std::string obj =
      "# two parts\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 -1\n"
      "g torso\nf 1/1/1 2/2/1 3/2/1 4/1/1\n"
      "g head\nf -4 -3 -2\n";
  engine::Mesh mesh;
  std::string error;
  ASSERT_TRUE(engine::ParseObj(obj, mesh, error)) << error;
  ASSERT_EQ(mesh.groups.size(), 2u);
  EXPECT_EQ(mesh.groups[0].name, "torso");
  EXPECT_EQ(mesh.groups[0].indexCount, 6u);  // a quad is two triangles
  EXPECT_EQ(mesh.groups[1].name, "head");
  // Groups share one index list, so head starts right after torso's six indices.
  EXPECT_EQ(mesh.groups[1].firstIndex, 6u);
  EXPECT_EQ(mesh.FindGroup("head"), 1);
  EXPECT_EQ(mesh.vertices[mesh.indices[0]].normal, Vec3(0, 0, -1));
  // Corners without a normal get the face's.
  EXPECT_NEAR(std::abs(mesh.vertices[mesh.indices[6]].normal.z), 1.0f, 1e-5f);
}

TEST(ObjFiles, MalformedFilesNameTheLine) {
  // In order: a vertex with two numbers, a face with two corners, a position that does not exist,
  // a uv that does not exist, and corners that are not numbers. Lines count from 1. The last file
  // has no line to blame, so its message tells what is absent.
  const std::pair<const char*, const char*> cases[] = {
      {"v 0 0\n", "line 1"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3"},
      {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 9\n", "line 4"},
      {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/5 2 3\n", "line 4"},
      {"v 0 0 0\nf x y z\n", "line 2"},
      {"# nothing\n", "no faces"},
  };
  for (const auto& [text, where] : cases) {
    SCOPED_TRACE(text);
    engine::Mesh mesh;
    std::string error;
    EXPECT_FALSE(engine::ParseObj(text, mesh, error));
    EXPECT_NE(error.find(where), std::string::npos) << error;
  }
}

TEST(MeshFiles, AMissingFileLogsOnceAndYieldsNothing) {
  testing_support::LogCapture log;
  EXPECT_EQ(engine::LoadMesh("meshes/not-there.obj"), nullptr);
  EXPECT_EQ(engine::LoadMesh("meshes/not-there.obj"), nullptr);
  EXPECT_EQ(engine::LoadMesh("../outside.obj"), nullptr);
  // Three calls but two different paths: the repeated request adds no message, while the path
  // outside the content folder logs one of its own.
  EXPECT_EQ(log.Count("cannot be loaded"), 2u);
}

}  // namespace
