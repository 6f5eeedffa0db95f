// A scene's bake settings: the first one in the loaded scenes sets how its mesh is baked.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSettings : public Component, public NavBakeSettings {};

}  // namespace engine
