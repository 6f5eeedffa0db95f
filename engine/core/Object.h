// Base of every scene object, and weak handles that read as null once the object is destroyed.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

/// The slot table behind handles: a slot's generation changes when its object goes. Constant
/// initialised, so it exists before any object and outlives every object made at run time.
struct ObjectTable {
  std::vector<ObjectSlot> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t nextId = 1;
};
inline constinit ObjectTable objectTable;

/// Main thread only: the object in a slot while it still has this generation, else null.
/// Inline because every handle read goes through it.
inline Object* LookupObject(uint32_t slot, uint32_t generation) {
  const std::vector<ObjectSlot>& slots = objectTable.slots;
  if (slot >= slots.size()) return nullptr;
  const ObjectSlot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the whole run and never reused; orders ties deterministically.
  uint64_t Id() const { return id; }
  /// False from the moment the object is destroyed, even before its memory is released.
  bool IsAlive() const { return alive; }

 protected:
  /// Makes every handle to this object read as null.
  void Invalidate();

 private:
  template <class T>
  friend class Handle;
  uint64_t id;
  uint32_t slot;
  uint32_t generation;
  bool alive = true;
};

/// A weak reference to a scene object. Cheap to copy; Get() is null after a destroy.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {  // NOLINT: implicit by design, like a pointer
    if (object != nullptr) {
      const Object* base = object;
      slot = base->slot;
      generation = base->generation;
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    if (generation == 0) return nullptr;
    // A set handle holds a slot that existed, and the table never shrinks: no bounds check.
    const detail::ObjectSlot& s = detail::objectTable.slots[slot];
    return s.generation == generation ? static_cast<T*>(s.object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return slot == other.slot && generation == other.generation; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() { slot = 0; generation = 0; }
  /// True when the handle ever pointed at something, even if that is gone now.
  bool WasSet() const { return generation != 0; }
  uint64_t Key() const { return (uint64_t(slot) << 32) | generation; }

 private:
  template <class U>
  friend class Handle;
  uint32_t slot = 0;
  uint32_t generation = 0;
};

}  // namespace engine
