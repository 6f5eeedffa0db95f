// CatMiniGameManager: the game's texts, countdown, rounds and verdict.
#include "game/minigames/CatMiniGameManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/sound/ManagerSound.h"
#include "game/minigames/CatMiniGameSpawner.h"
#include "game/minigames/MiniGameCheck.h"
#include "game/minigames/Monster.h"
#include "game/minigames/Pulse.h"

namespace Lumo {

namespace {
// Runs the game as a chain: Init shows the title, CountDown counts five steps, PlayGame picks the
// target, and RoundIntro shows the banners and hands over to the spawner. The spawner answers
// through ActionIfWinRound, ActionIfLoseRound or ActiveRoundCompleted, and the last of these
// starts the next round or asks the room for the verdict. indexRound and countRoundWin carry the
// progress between rounds, and Init clears them when the game starts over.
void Show(const engine::Handle<engine::Node>& h, bool on) {
  if (engine::Node* n = h.Get()) n->SetActive(on);
}
void ShowText(const engine::Handle<engine::Text>& t, bool on) {
  if (engine::Text* text = t.Get()) text->GetNode().SetActive(on);
}
}  // namespace

std::string GoalText(int32_t target) {
  return fmt::format("Whack <size=12><color=#FFF800>{0}</color></size> monster", target);
}

void CatMiniGameManager::OnCreate() { Instance = this; }

void CatMiniGameManager::OnDestroyed() {
  // A newer manager may have taken the slot already; it is cleared only if it still names this
  // one.
  if (Instance.Get() == this) Instance = nullptr;
}

void CatMiniGameManager::Sound(const std::string& clip) const {
  // An empty clip name means no sound, and a scene without a sound manager stays silent.
  if (!clip.empty() && ManagerSound::Instance.Get() != nullptr) ManagerSound::PlaySound(clip);
}

void CatMiniGameManager::Init() {
  if (CatMiniGameSpawner* s = spawner.Get()) s->isFirst = true;
  indexRound = 0;
  countRoundWin = 0;
  // Init also serves as the restart after a lost game, so a countdown or intro still running has
  // to stop before new ones start.
  StopRoutine("countdown");
  StopRoutine("round");
  Show(nRoundCompleted, false);
  Show(nCountDown, false);
  engine::Node* title = nTitle.Get();
  engine::Handle<CatMiniGameManager> self(this);
  auto countDown = [self] {
    // The title's animation can outlast the manager or its active state, so both are tested before
    // the countdown starts.
    if (CatMiniGameManager* m = self.Get(); m != nullptr && m->IsActiveAndEnabled()) m->StartRoutine(m->CountDown(), "countdown");
  };
  if (title == nullptr) {
    countDown();
    return;
  }
  title->SetActive(true);
  ActionScale(*title, scale, countDown);
}

void CatMiniGameManager::SetArc(int32_t degrees) {
  arc2 = degrees;
  // The division is done in float: 90 degrees fill 0.25 of the ring, where integer division would
  // give 0.
  if (engine::Image* ring = sprite.Get()) ring->SetFillAmount(static_cast<float>(degrees) / 360.0f);
}

engine::Routine CatMiniGameManager::CountDown() {
  Show(nTitle, false);
  Show(nCountDown, true);
  // Each step's time is counted from the countdown's start, so frame lengths do not add up.
  const double start = GetWorld().Time().time;
  for (int step = 0; step < 5; ++step) {
    // Steps 0 to 4 show 5, 4, 3, 2, 1.
    if (engine::Text* t = txtTimer.Get()) t->SetText(std::to_string(5 - step));
    const double stepStart = start + step * static_cast<double>(duration);
    for (;;) {
      const double elapsed = GetWorld().Time().time - stepStart;
      // The small tolerance ends a step that falls short only by rounding. The test also stands
      // before the division below, so a duration of 0 leaves the loop without dividing by it.
      if (elapsed >= duration - 1e-6) break;
      // Halfway through a step, 0.5 / 1 * 360 gives 180 degrees; the fraction is cut off.
      SetArc(static_cast<int32_t>(elapsed / duration * 360.0));
      co_await engine::NextFrame();
    }
  }
  SetArc(360);
  PlayGame(0);
}

// `index` only sets the number on the banner, while the target comes from indexRound. The callers
// here keep the two equal: CountDown passes 0 after Init has cleared indexRound, and later rounds
// pass indexRound itself.
void CatMiniGameManager::PlayGame(int32_t index) {
  for (const auto& h : monsters) {
    if (Monster* m = h.Get()) m->Clear();
  }
  // A round beyond the end of countMonsters uses the first target, and an empty list gives target
  // 0.
  const int32_t round = indexRound >= 0 && indexRound < static_cast<int32_t>(countMonsters.size()) ? indexRound : 0;
  const int32_t target = countMonsters.empty() ? 0 : countMonsters[static_cast<size_t>(round)];
  StopRoutine("round");
  StartRoutine(RoundIntro(index, target), "round");
}

engine::Routine CatMiniGameManager::RoundIntro(int32_t index, int32_t target) {
  Show(nCountDown, false);
  ShowText(txtRound, false);
  ShowText(txtCountMonster, false);
  Show(nRound, true);
  // The texts are filled while hidden, so the last round's words don't flash up.
  if (engine::Text* t = txtRound.Get()) t->SetText(fmt::format("Round {0}", index + 1));
  if (engine::Text* t = txtCountMonster.Get()) t->SetText(GoalText(target));
  if (engine::Text* t = txtRound.Get()) {
    t->GetNode().SetActive(true);
    ActionScale(t->GetNode(), scale);
  }
  co_await engine::Seconds(0.75);
  if (engine::Text* t = txtCountMonster.Get()) {
    t->GetNode().SetActive(true);
    ActionScale(t->GetNode(), scale);
  }
  co_await engine::Seconds(0.75);
  Show(nListMonster, true);
  co_await engine::Seconds(1.0);
  // Spawning starts 0.75 + 0.75 + 1.0 = 2.5 seconds after the intro began.
  if (CatMiniGameSpawner* s = spawner.Get()) s->StartSpawnLoop(target);
}

void CatMiniGameManager::SetMonsterStatus(int32_t index, bool isHit) {
  if (index < 0 || index >= static_cast<int32_t>(monsters.size())) return;
  if (Monster* m = monsters[static_cast<size_t>(index)].Get()) m->Mark(isHit);
}

void CatMiniGameManager::ActionIfWinRound() {
  // Counted before the round is completed, because after the last round that call reads the number
  // for the verdict.
  countRoundWin += 1;
  engine::log::Info("minigame", "cat room: round {} won", indexRound + 1);
  Sound(aRoundWon);
  ActiveRoundCompleted();
}

void CatMiniGameManager::ActionIfLoseRound() {
  engine::log::Info("minigame", "cat room: round {} lost", indexRound + 1);
  Sound(aRoundLost);
  engine::Handle<CatMiniGameManager> self(this);
  auto completed = [self] {
    if (CatMiniGameManager* m = self.Get()) m->ActiveRoundCompleted();
  };
  if (MiniGameCheck* room = minigame.Get()) {
    // The round is completed from the callback given to the floor's move, so the next banner waits
    // for the floor. Without a room the callback runs directly, or the game would stop here.
    room->LoseRound(completed);
  } else {
    completed();
  }
}

void CatMiniGameManager::ActiveRoundCompleted() {
  Show(nListMonster, false);
  Show(nRound, false);
  // With four rounds, indexes 0 to 2 lead to another round and index 3 to the verdict. Two early
  // wins don't cut the game short.
  if (indexRound < Rounds - 1) {
    indexRound += 1;
    engine::Handle<CatMiniGameManager> self(this);
    auto next = [self] {
      CatMiniGameManager* m = self.Get();
      if (m == nullptr) return;
      Show(m->nRoundCompleted, false);
      m->PlayGame(m->indexRound);
    };
    if (engine::Node* banner = nRoundCompleted.Get()) {
      banner->SetActive(true);
      ActionScale(*banner, scale, next);
    } else {
      next();
    }
    return;
  }
  MiniGameCheck* room = minigame.Get();
  if (room == nullptr) return;
  if (countRoundWin > 1) {
    room->WinGame();
  } else {
    room->LoseGame();
  }
}

}  // namespace Lumo
