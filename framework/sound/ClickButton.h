// Buttons that click: the click sound first, then the owner's method while the owner exists.
#pragma once

#include "engine/core/Object.h"
#include "framework/input/EasyTouch.h"

namespace Lumo {

/// Plays the sound manager's click sound, when there is one.
void PlayClick();

/// `btn` calls `call` on `owner` after the click sound; a click after the owner is gone does nothing.
template <class T>
void WireButton(engine::Handle<EasyButton>& btn, T* owner, void (T::*call)()) {
  EasyButton* b = btn.Get();
  if (b == nullptr) return;
  engine::Handle<T> self(owner);
  b->act = [self, call] {
    PlayClick();
    if (T* t = self.Get()) (t->*call)();
  };
}

}  // namespace Lumo
