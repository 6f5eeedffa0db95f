// How the menus wire their buttons: a click plays the click sound, then calls the owner's method
// while the owner exists.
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

/// Shows or hides the node of a referenced object, when it exists.
template <class T>
void SetShown(const engine::Handle<T>& h, bool shown) {
  if (T* t = h.Get()) {
    if constexpr (std::is_same_v<T, engine::Node>) {
      t->SetActive(shown);
    } else {
      t->GetNode().SetActive(shown);
    }
  }
}

/// Whole percent of a fraction, halves to the even neighbour (0.125 → 12, 0.375 → 38).
int RoundHalfEven(double value);

/// `id` wrapped into 0 .. count - 1 (−1 with 16 gives 15); 0 for an empty list.
int WrapIndex(int id, int count);

}  // namespace Lumo
