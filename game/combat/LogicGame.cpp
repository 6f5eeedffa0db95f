// LogicGame: the attack pool, its templates and the scene's start.
#include "game/combat/LogicGame.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/ManagerAsset.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/combat/Attack.h"

namespace Lumo {

// Serves attack requests from a pool of attack objects. OnStart registers the listener and
// collects the attacks under nAttack; OnAttack then gets an object from TakeAttack and runs its
// Init as a routine. Objects made from templates, under keys such as "Attack_0012" for id 12, join
// listAttack, so later requests can reuse them.
std::string LogicGame::AttackKey(int32_t id) { return fmt::format("Attack_{:04d}", id); }

void LogicGame::OnStart() {
  ManagerEvent::RegEvent(EventCMD::EVENT_ATTACK, EventCallback::Of(this, &LogicGame::OnAttack));
  if (engine::Node* parent = nAttack.Get()) {
    for (const auto& child : parent->Children()) {
      if (Attack* a = child->GetComponent<Attack>()) listAttack.emplace_back(a);
    }
  }
  // Runs after the collecting, since it switches off just the attacks already in the list.
  Reset();
  ManagerLoading::HideLoadScene(1);
  ManagerSound* sound = ManagerSound::Instance.Get();
  if (sound != nullptr && !sound->aMusic.empty()) ManagerSound::PlayMusic(sound->aMusic);
}

// Names the same object and method as the registration in OnStart, so that this listener is the
// one removed.
void LogicGame::OnDestroyed() { ManagerEvent::RemoveEvent(EventCMD::EVENT_ATTACK, EventCallback::Of(this, &LogicGame::OnAttack)); }

void LogicGame::Reset() { Ez::Refresh(listAttack); }

Attack* LogicGame::TakeAttack(int32_t id) {
  if (Attack* a = Ez::GetCloneByID(listAttack, id, nAttack.Get())) return a;
  const std::string key = AttackKey(id);
  if (ManagerAsset::IsExist(key, "template")) {
    engine::Node* t = GetWorld().GetTemplates().Get(key);
    // Without an attack node, new objects live under the controller itself.
    engine::Node* parent = nAttack.Get() != nullptr ? nAttack.Get() : &GetNode();
    engine::Node* made = t != nullptr ? GetWorld().Instantiate(*t, parent) : nullptr;
    Attack* a = made != nullptr ? made->GetComponent<Attack>() : nullptr;
    if (a != nullptr) {
      made->SetActive(false);
      listAttack.emplace_back(a);
      return a;
    }
    // Reached when the template did not load, could not be copied or has no Attack; a useless copy
    // is destroyed before id 0 is tried.
    engine::log::Error("combat", "template '{}' has no Attack on its root; attack 0 serves id {}", key, id);
    if (made != nullptr) GetWorld().Destroy(made);
  }
  // Id 0 was already looked up at the top, so there is nothing left to fall back to.
  if (id == 0) return nullptr;
  return Ez::GetCloneByID(listAttack, 0, nAttack.Get());
}

void LogicGame::OnAttack(const EventArg& e) {
  const DataEventAttack* request = std::any_cast<DataEventAttack>(&e);
  if (request == nullptr) return;
  Attack* a = TakeAttack(request->ID);
  if (a == nullptr) {
    engine::log::Error("combat", "no attack object serves weapon {} and there is none of id 0; the attack is dropped",
                       request->ID);
    return;
  }
  // The request is copied into the routine, because `e` belongs to the sender and the routine may
  // outlast this call.
  StartRoutine(RunAttack(a, *request));
}

engine::Routine LogicGame::RunAttack(engine::Handle<Attack> attack, DataEventAttack e) {
  Attack* a = attack.Get();
  if (a == nullptr) co_return;
  // The task is a local of the routine, so it stays alive while Init is suspended.
  engine::Task<void> start = a->Init(std::move(e));
  co_await start;
}

}  // namespace Lumo
