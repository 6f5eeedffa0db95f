// Objects take a slot in the handle table when made and free it when destroyed.
#include "engine/core/Object.h"

#include <vector>

namespace engine {

Object::Object() {
  detail::ObjectTable& table = detail::objectTable;
  id = table.nextId++;
  if (!table.freeSlots.empty()) {
    slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back({});
  }
  table.slots[slot].object = this;
  generation = table.slots[slot].generation;
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
  if (!alive) return;
  alive = false;
  detail::ObjectSlot& s = detail::objectTable.slots[slot];
  s.object = nullptr;
  // Generation 0 is the empty handle, so skip it on wrap-around.
  if (++s.generation == 0) s.generation = 1;
  detail::objectTable.freeSlots.push_back(slot);
}

}  // namespace engine
