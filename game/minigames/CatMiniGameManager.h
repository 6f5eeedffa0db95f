// The cat room's game: the title, a five-second countdown, four rounds each with its banner and
// its hit target, the tally bar, and the verdict (two won rounds win; otherwise it starts over).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Lumo {

class CatMiniGameSpawner;
class MiniGameCheck;
class Monster;

/// One per scene. Main thread only.
class CatMiniGameManager : public engine::Component {
 public:
  static constexpr int Rounds = 4;
  /// The last manager created.
  static inline engine::Handle<CatMiniGameManager> Instance;

  // Scene fields.
  engine::Handle<CatMiniGameSpawner> spawner;
  engine::Handle<engine::Node> nTitle;
  engine::Handle<engine::Node> nCountDown;
  engine::Handle<engine::Node> nRound;
  engine::Handle<engine::Node> nRoundCompleted;
  engine::Handle<engine::Node> nListMonster;
  /// The countdown ring: its radial fill shows `arc2` degrees of 360.
  engine::Handle<engine::Image> sprite;
  engine::Handle<engine::Text> txtTimer;
  engine::Handle<engine::Text> txtRound;
  engine::Handle<engine::Text> txtCountMonster;
  /// The hit target of each round.
  std::vector<int32_t> countMonsters{1, 2, 2, 3};
  /// The tally bar's four icons, filled from the last to the first as the monsters come.
  std::vector<engine::Handle<Monster>> monsters;
  engine::Handle<MiniGameCheck> minigame;
  float scale = 1.3f;
  /// Seconds per countdown step.
  float duration = 1;
  /// Sound clips for a round won and a round lost.
  std::string aRoundWon;
  std::string aRoundLost;

  // State.
  int32_t indexRound = 0;
  int32_t countRoundWin = 0;
  /// Degrees of the countdown ring shown, 0 to 360.
  int32_t arc2 = 0;

  /// Starts (or starts over) the game: title, countdown, round 1.
  void Init();
  /// Starts round `index`: banner, goal, tally bar, then the spawner's monsters.
  void PlayGame(int32_t index);
  /// Marks tally icon `index` (0 to 3) as hit or missed.
  void SetMonsterStatus(int32_t index, bool isHit);
  /// The round is won: counted, then completed.
  void ActionIfWinRound();
  /// The round is lost: the floor drops a step, then the round is completed.
  void ActionIfLoseRound();
  /// Hides the round's bar and banner and goes on to the next round or the verdict.
  void ActiveRoundCompleted();

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  engine::Routine CountDown();
  engine::Routine RoundIntro(int32_t index, int32_t target);
  void SetArc(int32_t degrees);
  void Sound(const std::string& clip) const;
};

/// The round goal's text, with the target's number enlarged and coloured.
std::string GoalText(int32_t target);

}  // namespace Lumo
