// Key-driven movement along the world axes.
#include "engine/input/KeyboardMover.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

// Sums the held keys into one direction vector each frame and translates the node by it, scaled by
// speed and frame time; a registration function exposes speed by name.
void KeyboardMover::OnFrame() {
  const Input& in = Input::Of(GetWorld());
  Vec3 move{0};
  // W and Up together still add only 1, while W and S cancel to 0.
  if (in.GetKey(Key::W) || in.GetKey(Key::Up)) move.z += 1;
  if (in.GetKey(Key::S) || in.GetKey(Key::Down)) move.z -= 1;
  if (in.GetKey(Key::D) || in.GetKey(Key::Right)) move.x += 1;
  if (in.GetKey(Key::A) || in.GetKey(Key::Left)) move.x -= 1;
  if (in.GetKey(Key::E)) move.y += 1;
  if (in.GetKey(Key::Q)) move.y -= 1;
  if (move == Vec3(0)) return;
  GetNode().Translate(move * (speed * static_cast<float>(GetWorld().Time().deltaTime)));
}

void RegisterInputComponents() {
  auto& r = ComponentRegistry::Global();
  if (r.Find("KeyboardMover") != nullptr) return;
  r.Register<KeyboardMover>("KeyboardMover").Field("speed", &KeyboardMover::speed);
}

}  // namespace engine
