// The cat room in a small level: the rig's hands (fired through the HUD's buttons), a room whose
// one hole lies on the aim ray, the game's banners and its tally bar; the random source is seeded.
#pragma once

#include <string>
#include <vector>

#include "game/minigames/CatMiniGame.h"
#include "game/minigames/CatMiniGameManager.h"
#include "game/minigames/CatMiniGameSpawner.h"
#include "game/minigames/MiniGameCheck.h"
#include "tests/game/hands/HandsFixture.h"

namespace testing_support {

class CatRoomFixture : public HandsFixture {
 protected:
  /// The room with these round targets; the game starts when Close() is called or the room's
  /// trigger is entered.
  void LoadRoom(const std::vector<int>& targets);
  /// Steps until a monster is out; the frames it took, or -1 after `seconds`.
  int UntilCat(double seconds = 15);
  /// Steps until no monster is out; the frames it took, or -1.
  int UntilNoCat(double seconds = 6);
  /// Plays one monster that is out: hit (left hand, once it has popped out) or missed.
  void Play(char move);
  /// Icons marked so far: "D" hit, "M" miss, "." none, from index 0 to 3.
  std::string Icons();
  float GroundY();

  Lumo::MiniGameCheck* room = nullptr;
  Lumo::CatMiniGameManager* manager = nullptr;
  Lumo::CatMiniGameSpawner* spawner = nullptr;
  float groundStart = 0;
};

}  // namespace testing_support
