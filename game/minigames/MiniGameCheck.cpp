// MiniGameCheck: the room's doors, floor and kill zone.
#include "game/minigames/MiniGameCheck.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/minigames/CatMiniGameManager.h"

namespace Lumo {

namespace {
// Shuts the room when the player enters, moves its floor between rounds and opens it after a win.
// Close sets the traps and starts the manager's game once the floor has made its first step. The
// manager then calls back: LoseRound moves the floor the opposite way and passes on what comes
// next, LoseGame starts the game over, and WinGame removes the traps and lifts the door. Floor
// steps go through MoveGround, which keeps the running move in groundMove.
void ShowAll(const std::vector<engine::Handle<engine::Node>>& nodes, bool on) {
  for (const auto& h : nodes) {
    if (engine::Node* n = h.Get()) n->SetActive(on);
  }
}
void Show(const engine::Handle<engine::Node>& h, bool on) {
  if (engine::Node* n = h.Get()) n->SetActive(on);
}
}  // namespace

void MiniGameCheck::OnTriggerBegin(engine::Collider& other) {
  // The tag is looked for on the collider's parent, so a collider on a node without a parent is
  // ignored.
  const engine::Node* parent = other.GetNode().Parent();
  if (parent == nullptr || !parent->CompareTag("Player")) return;
  Close();
}

void MiniGameCheck::Close() {
  if (isClosed) return;
  // Set before the floor starts moving, so further triggers during the move don't close the room
  // twice.
  isClosed = true;
  engine::log::Info("minigame", "cat room: closed");
  Show(nDeadZone, true);
  ShowAll(listTrap, true);
  ShowAll(listTrapColl, true);
  engine::Handle<MiniGameCheck> self(this);
  MoveGround(GroundStep, [self] {
    MiniGameCheck* room = self.Get();
    if (room == nullptr) return;
    // Runs when the floor's move is complete, or at once if the room has no floor node.
    room->isStart = true;
    if (CatMiniGameManager* manager = CatMiniGameManager::Instance.Get()) manager->Init();
    Show(room->vsual, false);
  });
}

void MiniGameCheck::LoseRound(std::function<void()> action) { MoveGround(-GroundStep, std::move(action)); }

void MiniGameCheck::LoseGame() {
  engine::log::Info("minigame", "cat room: restart");
  if (CatMiniGameManager* manager = CatMiniGameManager::Instance.Get()) manager->Init();
}

void MiniGameCheck::WinGame() {
  engine::log::Info("minigame", "cat room: won");
  ShowAll(listTrap, false);
  ShowAll(listTrapColl, false);
  Show(nDeadZone, false);
  if (engine::Node* door = nDoor.Get()) {
    engine::tween::Move(*door, door->Position() + engine::Vec3(0.0f, DoorRise, 0.0f), DoorTime).SetEase(engine::Ease::Linear);
  }
}

void MiniGameCheck::MoveGround(float dy, std::function<void()> then) {
  engine::Node* ground = nGround.Get();
  // The follow-up still runs without a floor; otherwise a lost round would never be completed.
  if (ground == nullptr) {
    if (then) then();
    return;
  }
  // A move that starts while another runs goes on from where that one would have ended, so the
  // floor's steps never drift.
  engine::Vec3 from = ground->Position();
  if (groundMove.IsActive()) {
    groundMove.Kill(true);
    // Read again because the first reading was taken in the middle of the move.
    from = ground->Position();
  }
  groundMove = engine::tween::Move(*ground, from + engine::Vec3(0.0f, dy, 0.0f), GroundTime).SetEase(engine::Ease::Linear);
  if (then) groundMove.OnComplete(std::move(then));
}

}  // namespace Lumo
