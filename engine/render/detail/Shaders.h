// GLSL sources of the renderer's programs.
#pragma once

namespace engine::detail {

// Holds the GLSL text for three programs: lit meshes, sprites and a depth-only pass. The depth
// shader projects mesh positions with uLightViewProj, and the lit program projects them the same
// way to look the depth up, so both need the same light matrix. The lit and sprite fragment
// shaders share one fog formula, and a change to it belongs in both.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as fully sunlit. Inside it, nine depth comparisons are
// averaged, so six full passes give 6/9 of the sun. The bias grows from 0.0008 facing the sun to
// 0.0025 at a right angle, against surfaces shadowing themselves. Point light fades with the
// square: at half range it is 0.25. Unlit surfaces skip all light but still get emissive and fog.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform vec3 uAmbient;
uniform bool uHasSun;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
// The point light arrays hold kMaxPointLights (engine/render/PointLights.h).
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;

float SunVisibility(vec3 n) {
  if (!uShadows) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, -uSunDirection)), 0.0008);
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
  return sum / 9.0;
}

void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  vec3 c = base.rgb;
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    if (uHasSun) light += uSunColor * max(dot(n, -uSunDirection), 0.0) * SunVisibility(n);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPosition[i] - vWorld;
      float dist = length(d);
      float fade = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
    }
    c *= light;
  }
  c += uEmissive;
  if (uFog) {
    float f = clamp((distance(vWorld, uCameraPosition) - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  fragColor = vec4(c, base.a);
}
)";

// There is no model matrix: sprite corners must arrive in world space, and vWorld passes them on
// for the fog distance.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// With uAlphaFromRed a one-channel texture acts as coverage for the vertex colour. Discarded
// fragments write no depth either, so clear parts of a sprite hide nothing. With fog from 10 to
// 30, a distance of 20 mixes in half the fog colour; alpha stays as it was.
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform bool uAlphaFromRed;
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaFromRed) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = vColor * t;
  if (c.a < 0.004) discard;
  if (uFog) {
    float f = clamp((distance(vWorld, uCameraPosition) - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
)";

// Position sits at location 0 as in the lit vertex shader, so one mesh layout serves both.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The body is empty because the depth value comes from gl_Position without any shader output.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace engine::detail
