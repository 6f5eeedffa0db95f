// Which of the engine's frame and contact calls a component type overrides, worked out from the
// type when it is registered or added, so the frame loop and the physics visit only the
// components that do something with a call.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

/// Bits of the calls a component type overrides.
namespace ComponentCall {
inline constexpr uint8_t Step = 1u << 0;
inline constexpr uint8_t Frame = 1u << 1;
inline constexpr uint8_t AfterFrame = 1u << 2;
/// Any of OnTriggerBegin, OnTriggerStay, OnTriggerEnd.
inline constexpr uint8_t Trigger = 1u << 3;
/// Any of OnContactBegin, OnContactStay, OnContactEnd.
inline constexpr uint8_t Contact = 1u << 4;
/// What a component of a type the engine does not know is assumed to override.
inline constexpr uint8_t All = Step | Frame | AfterFrame | Trigger | Contact;
}  // namespace ComponentCall

namespace detail {
template <class M>
struct MemberOwner {
  using type = void;
};
template <class C, class R, class... Args>
struct MemberOwner<R (C::*)(Args...)> {
  using type = C;
};
}  // namespace detail

// A call counts as overridden unless T's member is plainly Component's own: an override in T or
// in any class between, or a member the engine cannot name (private, overloaded), counts.
#define VEXA_OVERRIDES_CALL(member)                                                                      \
  [] {                                                                                                   \
    if constexpr (requires { &T::member; }) {                                                            \
      return !std::is_same_v<typename detail::MemberOwner<decltype(&T::member)>::type, Component>;       \
    } else {                                                                                             \
      return true;                                                                                       \
    }                                                                                                    \
  }()

/// The ComponentCall bits of the calls component type T overrides.
template <class T>
constexpr uint8_t CallsOverriddenBy() {
  uint8_t calls = 0;
  if (VEXA_OVERRIDES_CALL(OnStep)) calls |= ComponentCall::Step;
  if (VEXA_OVERRIDES_CALL(OnFrame)) calls |= ComponentCall::Frame;
  if (VEXA_OVERRIDES_CALL(OnAfterFrame)) calls |= ComponentCall::AfterFrame;
  if (VEXA_OVERRIDES_CALL(OnTriggerBegin) || VEXA_OVERRIDES_CALL(OnTriggerStay) || VEXA_OVERRIDES_CALL(OnTriggerEnd)) {
    calls |= ComponentCall::Trigger;
  }
  if (VEXA_OVERRIDES_CALL(OnContactBegin) || VEXA_OVERRIDES_CALL(OnContactStay) || VEXA_OVERRIDES_CALL(OnContactEnd)) {
    calls |= ComponentCall::Contact;
  }
  return calls;
}

#undef VEXA_OVERRIDES_CALL

}  // namespace engine
