// A scene's look (ambient light and fog), set on the renderer when the scene starts, and boxes of
// the world with a look of their own (a long level's halls each lit and fogged their own way).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

namespace engine {

/// Put on one node of a scene.
class SceneLighting : public Component {
 public:
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.65f, 0.7f, 1};
  float fogStart = 20;
  float fogEnd = 80;
  void OnActivate() override;
};

/// An axis-aligned box centred on its node: a camera inside it draws with this ambient light and
/// fog in place of the scene's, and a camera that clears with a colour clears with the fog colour
/// (so the far end of the hall and the open space above it match). Where boxes overlap, the
/// smallest one holding the camera wins.
class LightingVolume : public Component {
 public:
  Vec3 size{10, 10, 10};
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  bool fog = true;
  Color fogColor{0.6f, 0.65f, 0.7f, 1};
  float fogStart = 20;
  float fogEnd = 80;

  bool Contains(const Vec3& point) const;
};

/// The look a camera at `eye` draws with: `scene`'s, or that of the smallest enabled volume of
/// `volumes` holding `eye` (`volume`, when given, is set to it or to null).
RenderSettings LookAt(const std::vector<LightingVolume*>& volumes, const Vec3& eye, const RenderSettings& scene,
                      const LightingVolume** volume = nullptr);

}  // namespace engine
