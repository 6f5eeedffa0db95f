// Gathering renderers, lights and cameras, and the GL calls of a frame.
#include "engine/render/detail/FrameDrawer.h"

#include <GL/glew.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/fx/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/PointLights.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"

namespace engine::detail {

// Turns the world's components into the GL calls of one frame. Draw collects lights and cameras,
// renders one shadow map around the main camera's view, then runs DrawCamera for each camera into
// its own texture or the screen. DrawCamera sets the shared uniforms, draws meshes opaque first,
// then lines, particles and labels as camera-dependent quads built on the CPU. The shadow matrix
// and map are members set once per frame and reused by all its cameras. GL state carries over
// between passes, so each pass restores the depth mask and blending the next one relies on.
struct FrameDrawer::Lights {
  const Light* sun = nullptr;
  Vec3 sunDirection{0, -1, 0};
  /// Every enabled point and spot light; each camera is lit by those reaching nearest it.
  std::vector<Light*> points;
};

namespace {

// One mesh or mesh part to draw. The material pointer belongs to a component or to
// DefaultMaterial, so items are gathered afresh for each pass and not kept across frames.
struct DrawItem {
  MeshPtr mesh;
  int group = -1;  // -1: the whole mesh
  Mat4 model{1};
  const Material* material = nullptr;
  int layer = 0;
  bool castShadows = true;
};

// A single static instance, because draw items hold its address after this returns.
const Material& DefaultMaterial() {
  static Material m;
  return m;
}

// The program must already be in use, as glUniform calls act on the current one. No transpose is
// asked for because glm stores matrices column by column, as GL expects.
void SetMat4(unsigned program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(Uniform(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(unsigned program, const char* name, const Vec3& v) { glUniform3fv(Uniform(program, name), 1, glm::value_ptr(v)); }

// A group of -1 or one past the end of the list draws the whole mesh. The last argument of
// glDrawElements is a byte offset into the index buffer: a firstIndex of 36 becomes 144.
void DrawMesh(const GpuMesh& gpu, const Mesh& mesh, int group) {
  glBindVertexArray(gpu.vao);
  uint32_t first = 0;
  auto count = static_cast<uint32_t>(mesh.indices.size());
  if (group >= 0 && group < static_cast<int>(mesh.groups.size())) {
    first = mesh.groups[static_cast<size_t>(group)].firstIndex;
    count = mesh.groups[static_cast<size_t>(group)].indexCount;
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

// Runs once for the shadow pass and again for each camera. It drops disabled renderers and missing
// meshes; layers and transparency are left to the callers, since the two passes filter
// differently.
std::vector<DrawItem> GatherItems(World& world) {
  std::vector<DrawItem> items;
  for (MeshRenderer* r : world.CachedComponents<MeshRenderer>()) {
    if (!r->IsActiveAndEnabled()) continue;
    MeshPtr mesh = r->GetMesh();
    if (mesh == nullptr) continue;
    const Material* m = r->GetComponent<Material>();
    items.push_back({mesh, -1, r->GetNode().LocalToWorld(), m != nullptr ? m : &DefaultMaterial(), r->GetNode().Layer(),
                     r->castShadows});
  }
  for (SkinnedMeshRenderer* r : world.CachedComponents<SkinnedMeshRenderer>()) {
    if (!r->IsActiveAndEnabled()) continue;
    const Material* m = r->GetComponent<Material>();
    for (auto& part : r->Parts()) {
      items.push_back({part.mesh, part.group, part.model, m != nullptr ? m : &DefaultMaterial(), r->GetNode().Layer(),
                       r->castShadows});
    }
  }
  return items;
}

// Corners go round the quad, giving the triangles a-b-c and a-c-d that share the diagonal a-c.
void PushQuad(std::vector<SpriteVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td, Vec4 col) {
  out.push_back({a, ta, col});
  out.push_back({b, tb, col});
  out.push_back({c, tc, col});
  out.push_back({a, ta, col});
  out.push_back({c, tc, col});
  out.push_back({d, td, col});
}

void SetFog(unsigned program, const RenderSettings& s, const Vec3& cameraPos) {
  glUniform1i(Uniform(program, "uFog"), s.fog ? 1 : 0);
  SetVec3(program, "uFogColor", Vec3(s.fogColor));
  glUniform1f(Uniform(program, "uFogStart"), s.fogStart);
  glUniform1f(Uniform(program, "uFogEnd"), s.fogEnd);
  SetVec3(program, "uCameraPosition", cameraPos);
}

// A layer outside 0 to 31 has no bit in the mask, so it counts as visible to every camera.
bool Visible(LayerMask cullingMask, int layer) { return layer < 0 || layer > 31 || cullingMask.Contains(layer); }

}  // namespace

FrameDrawer::FrameDrawer() = default;

// Deletes GL objects, so the context must still be current; Renderer::ReleaseGpu destroys the
// drawer for that reason.
FrameDrawer::~FrameDrawer() {
  GlDevice::DestroyTarget(screenTarget);
  for (auto& [key, t] : cameraTargets) GlDevice::DestroyTarget(t);
}

RenderStats FrameDrawer::Draw(World& world, const RenderSettings& settings, const QualityLevel& quality,
                              int screenWidth, int screenHeight, bool offscreen) {
  RenderStats stats;
  Lights lights;
  for (Light* l : world.CachedComponents<Light>()) {
    if (!l->IsActiveAndEnabled()) continue;
    // The first enabled directional light becomes the sun; further directional ones are left out
    // and do not fall through to the point lights.
    if (l->kind == LightKind::Directional && lights.sun == nullptr) {
      lights.sun = l;
      lights.sunDirection = glm::normalize(l->GetNode().Forward());
    } else if (l->kind != LightKind::Directional) {
      lights.points.push_back(l);
    }
  }

  std::vector<Camera*> cameras;
  for (Camera* c : world.CachedComponents<Camera>()) {
    if (c->IsActiveAndEnabled()) cameras.push_back(c);
  }
  // Texture cameras first (the interface may show them), then the screen in depth order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    // Texture cameras at depth 3 and screen cameras at depths 5 and 0 run as texture 3, screen 0,
    // screen 5. Equal depths keep their gathered order.
    if (a->renderToTexture != b->renderToTexture) return a->renderToTexture;
    return a->depth < b->depth;
  });

  // Shadows from the sun, in a box around where the main camera looks.
  shadowsOn = false;
  Camera* main = Camera::Main(world);
  // The Low level has a shadow map size of 0 and so skips the pass, as does a world without a main
  // camera to centre it on.
  if (lights.sun != nullptr && lights.sun->shadows && quality.shadowMapSize > 0 && main != nullptr) {
    shadowMap = device.EnsureShadowMap(quality.shadowMapSize);
    // High has a shadow distance of 40, so the radius is 20: the box is centred 20 units ahead of
    // the camera and is 40 wide. The light's eye sits 60 units back from the centre and the far
    // plane is at 120, so casters well outside the box towards the sun still count.
    float radius = quality.shadowDistance * 0.5f;
    Vec3 centre = main->GetNode().Position() + main->GetNode().Forward() * radius;
    Vec3 dir = lights.sunDirection;
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses Z instead of Y.
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAt(centre - dir * (radius * 3), centre, up);
    Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 6);
    lightViewProj = proj * view;
    glBindFramebuffer(GL_FRAMEBUFFER, device.ShadowFbo());
    glViewport(0, 0, quality.shadowMapSize, quality.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(device.depthProgram);
    SetMat4(device.depthProgram, "uLightViewProj", lightViewProj);
    const int uDepthModel = Uniform(device.depthProgram, "uModel");
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so lit surfaces do not shadow
    // themselves in speckles.
    glPolygonOffset(1.5f, 2.0f);
    for (const DrawItem& item : GatherItems(world)) {
      // The depth pass knows no partial cover, so a transparent item would throw a solid shadow.
      // Layers are not tested, as one map serves all cameras.
      if (!item.castShadows || item.material->transparent) continue;
      glUniformMatrix4fv(uDepthModel, 1, GL_FALSE, glm::value_ptr(item.model));
      DrawMesh(device.Upload(item.mesh), *item.mesh, item.group);
      ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowsOn = true;
  }

  if (offscreen) device.EnsureTarget(screenTarget, screenWidth, screenHeight, false);
  bool screenCleared = false;
  for (Camera* camera : cameras) {
    if (camera->renderToTexture) {
      // The first use creates an empty entry that EnsureTarget then fills. TextureOf looks it up
      // by the same handle key.
      RenderTarget& t = cameraTargets[Handle<Camera>(camera).Key()];
      // GL cannot build a usable framebuffer with a zero side, so sizes are raised to at least 1.
      device.EnsureTarget(t, std::max(1, camera->textureWidth), std::max(1, camera->textureHeight), true);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glViewport(0, 0, t.width, t.height);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? screenTarget.fbo : 0);
      glViewport(0, 0, screenWidth, screenHeight);
      // Cameras that clear depth alone do not count, as they leave the old colours in place.
      screenCleared = screenCleared || camera->clear == ClearMode::Color;
    }
    DrawCamera(world, *camera, settings, lights, stats);
    ++stats.cameras;
  }
  if (!screenCleared) {
    // No camera painted the screen: show black rather than last frame's leftovers.
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? screenTarget.fbo : 0);
    // Black is painted when no camera drew to the screen at all; a screen camera that did not
    // clear colour keeps what it drew.
    if (stats.cameras == 0 || std::none_of(cameras.begin(), cameras.end(), [](Camera* c) { return !c->renderToTexture; })) {
      glViewport(0, 0, screenWidth, screenHeight);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }
  // Targets of cameras that are gone.
  for (auto it = cameraTargets.begin(); it != cameraTargets.end();) {
    // The list holds enabled cameras, so switching a camera off also frees its texture, and
    // switching it on again makes a new one.
    bool alive = std::any_of(cameras.begin(), cameras.end(), [&](Camera* c) { return Handle<Camera>(c).Key() == it->first; });
    if (!alive) {
      GlDevice::DestroyTarget(it->second);
      it = cameraTargets.erase(it);
    } else {
      ++it;
    }
  }
  // Leaves the screen image bound, so the overlays that Renderer draws next land in the same
  // picture.
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? screenTarget.fbo : 0);
  return stats;
}

void FrameDrawer::DrawCamera(World& world, Camera& camera, const RenderSettings& sceneSettings, const Lights& lights,
                             RenderStats& stats) {
  const LightingVolume* volume = nullptr;
  // Chosen per camera, so two cameras in different volumes get different light and fog within one
  // frame.
  const RenderSettings settings =
      LookAt(world.FindComponents<LightingVolume>(), camera.GetNode().Position(), sceneSettings, &volume);
  if (camera.clear == ClearMode::Color) {
    // Inside a fogged volume the backdrop takes the fog colour, so distant geometry fades into it
    // without an edge. Alpha still comes from the camera's own background.
    const Color background = volume != nullptr && volume->fog ? volume->fogColor : camera.background;
    glClearColor(background.r, background.g, background.b, camera.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  Mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
  Vec3 cameraPos = camera.GetNode().Position();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides of a triangle are drawn, so quads from PushQuad may wind either way.
  glDisable(GL_CULL_FACE);

  unsigned p = device.litProgram;
  glUseProgram(p);
  SetMat4(p, "uViewProj", viewProj);
  SetMat4(p, "uLightViewProj", lightViewProj);
  SetVec3(p, "uAmbient", Vec3(settings.ambient));
  glUniform1i(Uniform(p, "uHasSun"), lights.sun != nullptr ? 1 : 0);
  if (lights.sun != nullptr) {
    SetVec3(p, "uSunDirection", lights.sunDirection);
    SetVec3(p, "uSunColor", Vec3(lights.sun->color) * lights.sun->intensity);
  }
  glUniform1i(Uniform(p, "uShadows"), shadowsOn ? 1 : 0);
  glUniform1i(Uniform(p, "uTexture"), 0);
  glUniform1i(Uniform(p, "uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  // The shadow map sits on unit 1. Unit 0 is made active again straight after, because the later
  // texture binds go to whichever unit is active.
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowMap : 0);
  glActiveTexture(GL_TEXTURE0);
  // Picked for this camera's position, so the set of lights can differ between cameras.
  const std::vector<const Light*> points = PointLightsFor(lights.points, cameraPos);
  glUniform1i(Uniform(p, "uPointCount"), static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    std::string idx = "[" + std::to_string(i) + "]";
    SetVec3(p, ("uPointPosition" + idx).c_str(), points[i]->GetNode().Position());
    SetVec3(p, ("uPointColor" + idx).c_str(), Vec3(points[i]->color) * points[i]->intensity);
    // Keeps the range above zero even when the light's own value is zero or negative.
    glUniform1f(Uniform(p, ("uPointRange" + idx).c_str()), std::max(0.01f, points[i]->range));
  }
  SetFog(p, settings, cameraPos);

  std::vector<DrawItem> items = GatherItems(world);
  std::erase_if(items, [&](const DrawItem& i) { return !Visible(camera.cullingMask, i.layer); });
  // Opaque first; transparent after, far to near.
  std::stable_partition(items.begin(), items.end(), [](const DrawItem& i) { return !i.material->transparent; });
  auto firstTransparent = std::find_if(items.begin(), items.end(), [](const DrawItem& i) { return i.material->transparent; });
  // Far to near, so nearer surfaces blend over those behind them. The distance is measured to the
  // item's origin, the fourth column of its matrix, not to its nearest face.
  std::sort(firstTransparent, items.end(), [&](const DrawItem& a, const DrawItem& b) {
    return glm::distance(Vec3(a.model[3]), cameraPos) > glm::distance(Vec3(b.model[3]), cameraPos);
  });
  // Looked up once per camera: these are set for every object.
  const int uModel = Uniform(p, "uModel");
  const int uNormalMatrix = Uniform(p, "uNormalMatrix");
  const int uColor = Uniform(p, "uColor");
  const int uEmissive = Uniform(p, "uEmissive");
  const int uUvOffset = Uniform(p, "uUvOffset");
  const int uUvScale = Uniform(p, "uUvScale");
  const int uUnlit = Uniform(p, "uUnlit");
  for (const DrawItem& item : items) {
    const Material& m = *item.material;
    if (m.transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces are still tested against the opaque depth but do not write their own,
      // so they cannot hide what is drawn after them.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // multiplies a normal's x by 0.5, where the model matrix would double it.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor, 1, glm::value_ptr(m.color));
    Vec3 emissive(m.emissive);
    glUniform3fv(uEmissive, 1, glm::value_ptr(emissive));
    glUniform2fv(uUvOffset, 1, glm::value_ptr(m.textureOffset));
    glUniform2fv(uUvScale, 1, glm::value_ptr(m.textureScale));
    glUniform1i(uUnlit, m.unlit ? 1 : 0);
    unsigned tex = m.texture.empty() ? 0 : device.Texture(m.texture);
    // The white texture stands in both when the material names none and when the lookup gives 0.
    glBindTexture(GL_TEXTURE_2D, tex != 0 ? tex : device.WhiteTexture());
    DrawMesh(device.Upload(item.mesh), *item.mesh, item.group);
    ++stats.drawCalls;
    ++stats.objects;
  }
  // The last item may have been transparent; the lines below write depth, and so does the next
  // camera's clear.
  glDepthMask(GL_TRUE);

  // Camera-facing things: lines, particles, labels.
  Vec3 right = camera.GetNode().Right();
  Vec3 up = camera.GetNode().Up();
  unsigned s = device.spriteProgram;
  glUseProgram(s);
  SetMat4(s, "uViewProj", viewProj);
  glUniform1i(Uniform(s, "uTexture"), 0);
  SetFog(s, settings, cameraPos);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::vector<SpriteVertex> verts;
  for (LineRenderer* line : world.CachedComponents<LineRenderer>()) {
    if (!line->IsActiveAndEnabled() || !Visible(camera.cullingMask, line->GetNode().Layer())) continue;
    std::vector<Vec3> pts = line->WorldPoints();
    // A line needs two points to have a direction.
    if (pts.size() < 2) continue;
    float half = line->width * 0.5f;
    auto sideAt = [&](size_t i) {
      // The direction at a point runs from its previous to its next neighbour; the two ends use
      // the one neighbour they have.
      Vec3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
      Vec3 toCamera = cameraPos - pts[i];
      Vec3 side = glm::cross(tangent, toCamera);
      float len = glm::length(side);
      // The cross product vanishes when the line points straight at the camera or neighbouring
      // points coincide, so the camera's right stands in and no division by zero occurs.
      return len > 1e-8f ? side / len * half : right * half;
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Vec3 sa = sideAt(i);
      Vec3 sb = sideAt(i + 1);
      // Both quads that meet at a point use the same offset from sideAt, so the strip has no gap
      // at a bend.
      PushQuad(verts, pts[i] - sa, pts[i + 1] - sb, pts[i + 1] + sb, pts[i] + sa, {0, 0}, {1, 0}, {1, 1}, {0, 1},
               line->color);
    }
    ++stats.objects;
  }
  if (!verts.empty()) {
    glUniform1i(Uniform(s, "uAlphaFromRed"), 0);
    glBindTexture(GL_TEXTURE_2D, device.WhiteTexture());
    device.DrawSprites(verts);
    ++stats.drawCalls;
  }

  // Particles and labels blend without writing depth, so overlapping quads do not cut holes in one
  // another.
  glDepthMask(GL_FALSE);
  for (ParticleRenderer* pr : world.CachedComponents<ParticleRenderer>()) {
    if (!pr->IsActiveAndEnabled() || !Visible(camera.cullingMask, pr->GetNode().Layer())) continue;
    const ParticleSource* source = pr->Source();
    if (source == nullptr) continue;
    verts.clear();
    size_t count = source->ParticleCount();
    for (size_t i = 0; i < count; ++i) {
      ParticleView v = source->Particle(i);
      float half = v.size * 0.5f;
      float a = glm::radians(v.rotation);
      // Turns the camera's axes by the particle's rotation in degrees: at 90, r becomes up and u
      // becomes minus right, each times half the size.
      Vec3 r = (right * std::cos(a) + up * std::sin(a)) * half;
      Vec3 u = (up * std::cos(a) - right * std::sin(a)) * half;
      Vec4 col = v.color * pr->tint;
      PushQuad(verts, v.position - r - u, v.position + r - u, v.position + r + u, v.position - r + u, {0, 0}, {1, 0},
               {1, 1}, {0, 1}, col);
    }
    if (verts.empty()) continue;
    // The dot covers both an empty texture name and one that gives 0.
    unsigned tex = pr->texture.empty() ? device.DotTexture() : device.Texture(pr->texture);
    glBindTexture(GL_TEXTURE_2D, tex != 0 ? tex : device.DotTexture());
    glUniform1i(Uniform(s, "uAlphaFromRed"), 0);
    // Additive particles add their light to the picture, so their order does not matter; the mode
    // is set per renderer and put back after the loop.
    glBlendFunc(GL_SRC_ALPHA, pr->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    device.DrawSprites(verts);
    ++stats.drawCalls;
    ++stats.objects;
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  if (device.FontTexture() != 0) {
    verts.clear();
    for (TextLabel* label : world.CachedComponents<TextLabel>()) {
      if (!label->IsActiveAndEnabled() || label->text.empty() || !Visible(camera.cullingMask, label->GetNode().Layer()))
        continue;
      // Glyph measures are in font units: with a line height of 40, a size of 0.5 gives a scale of
      // 0.0125.
      float scale = label->size / device.FontLineHeight();
      Vec3 lr = label->billboard ? right : label->GetNode().Right();
      Vec3 lu = label->billboard ? up : label->GetNode().Up();
      float width = 0;
      for (char c : label->text) {
        if (const Glyph* g = device.FindGlyph(c)) width += g->advance;
      }
      // Starts half the text's width to the left, which centres the label on its node, and drops
      // the baseline by 0.3 of the size.
      Vec3 origin = label->GetNode().Position() - lr * (width * 0.5f * scale) - lu * (label->size * 0.3f);
      float x = 0;
      for (char c : label->text) {
        const Glyph* g = device.FindGlyph(c);
        // A character without a glyph takes no space, matching the width summed above.
        if (g == nullptr) continue;
        // Glyph y grows downward while lu points up, so y is subtracted and the lower corners a
        // and b take t1.
        Vec3 a = origin + lr * ((x + g->x0) * scale) - lu * (g->y1 * scale);
        Vec3 b = origin + lr * ((x + g->x1) * scale) - lu * (g->y1 * scale);
        Vec3 cc = origin + lr * ((x + g->x1) * scale) - lu * (g->y0 * scale);
        Vec3 d = origin + lr * ((x + g->x0) * scale) - lu * (g->y0 * scale);
        PushQuad(verts, a, b, cc, d, {g->s0, g->t1}, {g->s1, g->t1}, {g->s1, g->t0}, {g->s0, g->t0}, label->color);
        x += g->advance;
      }
      ++stats.objects;
    }
    if (!verts.empty()) {
      glUniform1i(Uniform(s, "uAlphaFromRed"), 1);
      glBindTexture(GL_TEXTURE_2D, device.FontTexture());
      // The labels of this camera share the font texture, so they go out in one call.
      device.DrawSprites(verts);
      ++stats.drawCalls;
    }
  }
  // The next camera's depth clear needs writing switched on.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

bool FrameDrawer::ReadScreen(int width, int height, bool offscreen, std::vector<uint8_t>& pixels) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen ? screenTarget.fbo : 0);
  // The frame has not been presented yet, so it is still in the back buffer. An offscreen frame is
  // read from its own target instead.
  if (!offscreen) glReadBuffer(GL_BACK);
  // Four bytes a pixel: 1280 by 720 takes 3,686,400 bytes.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  // Rows come without padding, which the screenshot code relies on when it steps by width times 4.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

CameraTexture FrameDrawer::TextureOf(const Camera& camera) const {
  // The cast serves the handle's constructor; the camera is not changed. A camera with no target
  // yet gives texture 0 with size 0.
  auto it = cameraTargets.find(Handle<Camera>(const_cast<Camera*>(&camera)).Key());
  if (it == cameraTargets.end()) return {};
  return {it->second.color, it->second.width, it->second.height};
}

}  // namespace engine::detail
