// Component: enable flag, routines and delayed calls on top of the world's scheduler.
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

// Looks up the object's dynamic type, so a class derived from a registered one but not registered
// itself gets "", not its base's name. The view points into the registry's entry and owns nothing.
std::string_view Component::TypeName() const {
  const ComponentType* type = ComponentRegistry::Global().Find(std::type_index(typeid(*this)));
  return type != nullptr ? std::string_view(type->name) : std::string_view();
}

void Component::SetEnabled(bool value) { GetWorld().SetComponentEnabled(*this, value); }

RoutineId Component::StartRoutine(Routine routine, std::string key) {
  VEXA_ASSERT(IsAlive(), "StartRoutine on a destroyed component");
  return GetWorld().Routines().Start(std::move(routine), this, std::move(key));
}

void Component::StopRoutine(RoutineId id) { GetWorld().Routines().Stop(id); }

void Component::StopRoutine(std::string_view key) { GetWorld().Routines().StopKey(this, key); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(this); }

bool Component::IsRoutineRunning(RoutineId id) const { return GetWorld().Routines().IsRunning(id); }

namespace {
// The action is taken by value so that it lives in the coroutine's own frame and outlasts the
// caller across the wait.
Routine DelayedCall(double seconds, bool realTime, std::function<void()> action) {
  if (realTime) {
    co_await RealSeconds(seconds);
  } else {
    co_await Seconds(seconds);
  }
  action();
}
Routine RepeatingCall(World& world, double first, double interval, std::function<void()> action) {
  // Each call is due a whole number of intervals after the first, whatever the frames did.
  double due = world.Time().time + first;
  for (;;) {
    // Waits only for what is left until the due time. With first 2 and interval 0.5, started at
    // 10, calls are due at 12, 12.5 and 13; if the first runs at 12.1, the next wait is 0.4, so
    // lateness does not add up.
    co_await Seconds(due - world.Time().time);
    action();
    due += interval;
  }
}
}  // namespace

void Component::InvokeRepeating(std::string key, double first, double interval, std::function<void()> action) {
  VEXA_ASSERT(interval > 0, "InvokeRepeating needs an interval above 0, or it would call every frame for ever");
  StartRoutine(RepeatingCall(GetWorld(), first, interval, std::move(action)), std::move(key));
}

void Component::Invoke(std::string key, double seconds, std::function<void()> action, bool realTime) {
  StartRoutine(DelayedCall(seconds, realTime, std::move(action)), std::move(key));
}

// Delayed calls are ordinary routines of this component, so one begun by StartRoutine under the
// same key counts too.
bool Component::IsInvoking(std::string_view key) const { return GetWorld().Routines().HasKey(this, key); }

void Component::Destroy() { GetWorld().Destroy(this); }

}  // namespace engine
