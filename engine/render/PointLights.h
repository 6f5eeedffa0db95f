// Which point and spot lights a view is drawn with: the shader takes a handful, so a long level
// with a lamp in every hall hands it the ones that reach nearest the camera.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Light;

/// How many point and spot lights one draw is lit by (the lit shader's arrays).
inline constexpr size_t kMaxPointLights = 8;

/// The enabled non-directional lights of `lights` that reach nearest `eye` (lights whose range
/// takes in the eye first, then by how far their reach falls short of it, then by distance), at
/// most `max` of them.
std::vector<const Light*> PointLightsFor(const std::vector<Light*>& lights, const Vec3& eye,
                                         size_t max = kMaxPointLights);

}  // namespace engine
