// The slot table behind handles: a slot's generation changes when its object goes.
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t nextId = 1;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

namespace detail {
Object* LookupObject(uint32_t slot, uint32_t generation) {
  Table& table = GetTable();
  if (slot >= table.slots.size()) return nullptr;
  const Slot& s = table.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

Object::Object() {
  Table& table = GetTable();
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
  Table& table = GetTable();
  Slot& s = table.slots[slot];
  s.object = nullptr;
  // Generation 0 is the empty handle, so skip it on wrap-around.
  if (++s.generation == 0) s.generation = 1;
  table.freeSlots.push_back(slot);
}

}  // namespace engine
