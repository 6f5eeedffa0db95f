// The player: placement and skins; hits, the shield and death; animation events; kill volumes.
#include "game/player/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "ads/AdPlacement.h"
#include "framework/data/GlobalData.h"
#include "framework/popup/Popup.h"
#include "framework/sound/ManagerSound.h"
#include "game/combat/Attack.h"
#include "game/offers/BuffAds.h"
#include "game/offers/PopupShield.h"
#include "game/player/ControlCenter.h"
#include "game/player/Controls.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

namespace {
// C++'s % keeps the sign of the left operand, so a negative id needs n added: with n = 4, id 5
// gives 1, and id -1 gives -1 and then 3. n must not be zero; ChangeSkin returns early on an empty
// list.
int32_t Wrap(int32_t id, int32_t n) {
  const int32_t m = id % n;
  return m < 0 ? m + n : m;
}
}  // namespace

void Player::OnCreate() {
  Unit::OnCreate();
  for (auto& skin : listSkins) {
    if (engine::Node* n = skin.Get()) n->SetActive(false);
  }
  // The stored index goes through the same wrap as an event's id, so one outside the list is
  // corrected and written back here.
  ChangeSkin(GlobalData::SkinSelected());
  ManagerEvent::RegEvent(EventCMD::EVENT_CHANGE_SKIN, EventCallback::Of(this, &Player::OnChangeSkin));
}

void Player::OnStart() {
  // At the stored checkpoint, whatever the scene says; the camera behind the saved heading.
  GetNode().SetPosition(GlobalData::CheckPoint().Position);
  // A camera wired in the scene wins; the search is the fallback. The camera's xAxis takes
  // Direction.y, the turn about the vertical, from the same checkpoint direction that
  // OnInitialized gives the visual.
  if (camOrbit.Get() == nullptr) camOrbit = SceneOrbitCamera(GetWorld());
  if (engine::FreeLookCamera* cam = camOrbit.Get()) cam->xAxis = GlobalData::CheckPoint().Direction.y;
  Unit::OnStart();
}

void Player::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_CHANGE_SKIN, EventCallback::Of(this, &Player::OnChangeSkin));
}

void Player::OnInitialized() {
  Unit::OnInitialized();
  Visual()->SetEulerAngles(GlobalData::CheckPoint().Direction);
}

void Player::OnChangeSkin(const EventArg& e) {
  // The pointer form of any_cast gives null instead of throwing when the event carries another
  // type. The match is exact, so the sender must pass an int32_t.
  if (const auto* id = std::any_cast<int32_t>(&e)) ChangeSkin(*id);
}

void Player::ChangeSkin(int32_t id) {
  const auto n = static_cast<int32_t>(listSkins.size());
  if (n == 0) return;
  // All skins go off before the chosen one goes on, so nothing here depends on which one was
  // showing.
  for (auto& skin : listSkins) {
    if (engine::Node* s = skin.Get()) s->SetActive(false);
  }
  const int32_t index = Wrap(id, n);
  // Stores only a changed index, so applying the saved skin at start normally writes nothing.
  if (GlobalData::SkinSelected() != index) GlobalData::SetSkinSelected(index);
  if (engine::Node* s = listSkins[static_cast<size_t>(index)].Get()) s->SetActive(true);
}

int Player::ShownSkin() const {
  // Reads the nodes rather than the stored index, and gives -1 when no skin is active or the list
  // is empty.
  for (size_t i = 0; i < listSkins.size(); ++i) {
    if (engine::Node* s = listSkins[i].Get(); s != nullptr && s->ActiveSelf()) return static_cast<int>(i);
  }
  return -1;
}

// Hits, shield and death.

bool PlayerGetHit::IsPlayer() {
  // The type is written Lumo::Unit because inside this class the plain name Unit finds the member
  // function.
  Lumo::Unit* u = Unit();
  return u != nullptr && dynamic_cast<Player*>(u) != nullptr;
}

void PlayerGetHit::OnCreate() {
  UnitGetHit::OnCreate();
}

void PlayerGetHit::OnStart() {
  // A bot shares this component but none of the player's buttons, cameras or events.
  if (!IsPlayer()) return;
  LogicControl* lc = LogicControl::Instance(GetWorld());
  if (EasyButton* btn = lc != nullptr ? lc->BtnShield.Get() : nullptr) {
    // The button's action holds a handle, not this, so a click after the component is gone does
    // nothing.
    engine::Handle<PlayerGetHit> self(this);
    btn->act = [self] {
      if (PlayerGetHit* h = self.Get()) h->BtnShield_OnClick();
    };
  } else {
    WarnMissingWidget("BtnShield", "the player's shield");
  }
  // The lookups by scene or name fill only the fields that were left empty. nShield and nTarget
  // have no such fallback.
  if (camCine.Get() == nullptr) camCine = SceneOrbitCamera(GetWorld());
  if (imgShieldActive.Get() == nullptr) imgShieldActive = SceneImage(GetWorld(), "imgShieldActive");
  if (imgShieldFill.Get() == nullptr) imgShieldFill = SceneImage(GetWorld(), "imgShieldFill");
  if (engine::FreeLookCamera* cam = camCine.Get()) cam->minDistance = 0.1f;
  if (nBuffPanel.Get() == nullptr) nBuffPanel = GetWorld().FindNode("BuffPanel");
  ManagerEvent::RegEvent(EventCMD::EVENT_SHIELD_UP, EventCallback::Of(this, &PlayerGetHit::OnShieldUp));
  ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Of(this, &PlayerGetHit::OnCheck));
  engine::Handle<PlayerGetHit> self(this);
  GetWorld().Console().AddCommand("hit", "hit: the player takes an enemy's hit with no attacker (development aid)",
                                  [self](const std::vector<std::string>&) {
                                    PlayerGetHit* h = self.Get();
                                    return h != nullptr ? h->ConsoleHit() : std::string("no player to hit");
                                  });
}

void PlayerGetHit::OnDestroyed() {
  // Runs for a bot too, although its OnStart returned before registering either callback.
  ManagerEvent::RemoveEvent(EventCMD::EVENT_SHIELD_UP, EventCallback::Of(this, &PlayerGetHit::OnShieldUp));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Of(this, &PlayerGetHit::OnCheck));
}

std::string PlayerGetHit::ConsoleHit() {
  Lumo::Unit* u = Unit();
  // Repeats the conditions under which OnHit ignores a hit, so the console can say why nothing
  // would happen.
  if (u == nullptr || u->Stats == nullptr) return "no player to hit";
  if (u->Stats->HP() <= 0) return "the player is already down";
  if (u->Stats->GOD_MODE) return "the shield takes the hit";
  OnHit(nullptr);
  return "the player is hit";
}

void PlayerGetHit::LookAtOwnTarget() {
  if (engine::FreeLookCamera* cam = camCine.Get()) {
    // Undoes the camera change made in OnHit: back to nTarget, and the minimum distance from 4 to
    // 0.1. Without an nTarget the distance is still reset.
    if (nTarget.Get() != nullptr) cam->lookAt = nTarget;
    cam->minDistance = 0.1f;
  }
}

void PlayerGetHit::OnHit(Attack* attack) {
  Lumo::Unit* u = Unit();
  if (u == nullptr || u->Stats == nullptr) return;
  // HP is already 0 while the shield offer is open, so further hits in that time are dropped here
  // and cannot open a second offer.
  if (u->Stats->HP() <= 0 || u->Stats->GOD_MODE) return;
  if (!IsPlayer()) {
    // A bot: one hit kills at once, with no freeze and no offer.
    u->Stats->SetHP(0);
    OnDead(attack);
    return;
  }
  // The camera turns to whoever hit; with the attacker gone it stays on the player.
  Lumo::Unit* attacker = attack != nullptr ? attack->attackInfo.dataEventAttack.User.Get() : nullptr;
  engine::FreeLookCamera* cam = camCine.Get();
  if (cam != nullptr && attacker != nullptr) {
    cam->lookAt = attacker->Body();
    cam->minDistance = 4;
  }
  // Time stops and HP drops to 0 before the offer opens. OnCheck relies on that 0: if it is still
  // there when the popup closes, no shield was taken.
  GetWorld().SetTimeScale(0);
  u->Stats->SetHP(0);
  // An offer that cannot be shown counts as declined: the game goes on and the death plays.
  engine::Handle<PlayerGetHit> self(this);
  PopupShield::Show([self] {
    PlayerGetHit* h = self.Get();
    if (h == nullptr) return;
    h->GetWorld().SetTimeScale(1);
    h->PlayAnimDead();
  });
}

void PlayerGetHit::OnCheck(const EventArg& e) {
  // The event carries a Popup pointer for whichever popup closed; the casts let through only the
  // shield offer. If the shield was taken, OnShieldUp has set HP to 1 and no death is played.
  const auto* popup = std::any_cast<Popup*>(&e);
  if (popup == nullptr || dynamic_cast<PopupShield*>(*popup) == nullptr) return;
  Lumo::Unit* u = Unit();
  if (u != nullptr && u->Stats != nullptr && u->Stats->HP() <= 0) PlayAnimDead();
}

bool PlayerGetHit::ShieldRunning() {
  Lumo::Unit* u = Unit();
  if (u == nullptr) return false;
  for (const auto& t : u->Timers().ListTimer()) {
    // The timer must be running with time left, so a finished one still in the list does not count
    // as a shield.
    if (t != nullptr && t->Key() == SHIELD_UP && t->IsRunning() && t->Remain() > 0) return true;
  }
  return false;
}

void PlayerGetHit::OnDead(Attack* attack) {
  // A running shield stops the death before the base class handles it. The test is the timer, not
  // GOD_MODE.
  if (ShieldRunning()) return;
  UnitGetHit::OnDead(attack);
}

void PlayerGetHit::PlayAnimDead() {
  Lumo::Unit* u = Unit();
  if (u == nullptr) return;
  // Both the offer's callback and OnCheck can lead here, so the death must play once. With a
  // ControlCenter its DEAD type is the marker; deadPlayed decides only for a unit that has none.
  ControlCenter* c = u->GetComponent<ControlCenter>();
  if (c != nullptr) {
    if (c->GetControlType() == ControlType::DEAD) return;
  } else if (deadPlayed) {
    return;
  }
  deadPlayed = true;
  if (u->Stats != nullptr) u->Stats->SetHP(0);
  if (c != nullptr) c->SetControlType(ControlType::DEAD);
  if (UnitAnimation* a = u->UnitAnim(); a != nullptr && a->Anim() != nullptr) a->Anim()->CrossFadeInFixedTime("Dead", 0.1f);
  // The player's end of game waits for the animation event handled in PlayerListerner::OnDoneDead.
  // A bot's unit is told of its death at once.
  if (IsPlayer()) {
    LookAtOwnTarget();
  } else {
    u->OnDead();
  }
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aDead.empty()) ManagerSound::PlaySound(s->aDead);
}

void PlayerGetHit::OnShieldUp(const EventArg& /*e*/) {
  Lumo::Unit* u = Unit();
  if (u == nullptr || u->Stats == nullptr) return;
  ControlCenter* c = u->GetComponent<ControlCenter>();
  // The shield can save a unit at 0 HP, but not once the death has begun to play.
  if (c != nullptr && c->GetControlType() == ControlType::DEAD) return;
  // HP must leave 0 here, or OnCheck would play the death when the offer closes.
  u->Stats->SetHP(1);
  u->Stats->GOD_MODE = true;
  LookAtOwnTarget();
  if (engine::Node* n = nShield.Get()) n->SetActive(true);
  if (engine::Image* i = imgShieldActive.Get()) i->GetNode().SetActive(true);
  engine::Handle<PlayerGetHit> self(this);
  // The first callback ends the shield and turns off what was switched on above; HP is left alone.
  // The second drives the fill: with 7.5 of 30 seconds left it shows 0.25, and a total of 0 gives
  // 0 instead of a division by zero.
  u->Timers().Set(
      SHIELD_UP, ShieldTime,
      [self] {
        PlayerGetHit* h = self.Get();
        Lumo::Unit* me = h != nullptr ? h->Unit() : nullptr;
        if (me == nullptr) return;
        if (me->Stats != nullptr) me->Stats->GOD_MODE = false;
        if (engine::Node* n = h->nShield.Get()) n->SetActive(false);
        if (engine::Image* i = h->imgShieldActive.Get()) i->GetNode().SetActive(false);
      },
      [self](float remaining, float total) {
        PlayerGetHit* h = self.Get();
        if (engine::Image* fill = h != nullptr ? h->imgShieldFill.Get() : nullptr) fill->SetFillAmount(total > 0 ? remaining / total : 0);
      },
      0);
}

void PlayerGetHit::BtnShield_OnClick() {
  Lumo::Unit* u = Unit();
  ControlCenter* c = u != nullptr ? u->GetComponent<ControlCenter>() : nullptr;
  if (u == nullptr || (c != nullptr && c->GetControlType() == ControlType::DEAD)) return;
  // FirstShield turns true once the free shield has been used. The first click therefore gives the
  // shield outright, and later clicks go through the buff ad, whose callback calls the same
  // OnShieldUp.
  if (GlobalData::FirstShield()) {
    AskBuffAdFor(*this, AdPlacement::BuffNormal, AdWhere::ButtonShield, [](PlayerGetHit& h) { h.OnShieldUp({}); });
    return;
  }
  OnShieldUp({});
  GlobalData::SetFirstShield(true);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_FIRST_USE_ITEM);
}

// Animation events.

void PlayerListerner::OnDoneDead() {
  // The wired unit wins, else the nearest one found through the parents. A unit that is not a
  // Player raises nothing, so a bot's animation cannot end the game.
  Lumo::Unit* u = unit.Get() != nullptr ? unit.Get() : GetNode().GetComponentInParent<Lumo::Unit>();
  if (u == nullptr || dynamic_cast<Player*>(u) == nullptr) return;
  ManagerEvent::RaiseEvent(EventCMD::EVENT_END_GAME);
}

// Kill volumes.

void DeadObject::Kill(engine::Node* playerNode) {
  if (playerNode == nullptr || !playerNode->CompareTag("Player")) return;
  if (UnitGetHit* hit = playerNode->GetComponent<UnitGetHit>()) hit->SetDead();
}

// The player's colliders sit on children of its node, so the tag is looked for on the collider's
// parent.
void DeadObject::OnTriggerBegin(engine::Collider& other) { Kill(other.GetNode().Parent()); }
void DeadObject::OnTriggerStay(engine::Collider& other) { Kill(other.GetNode().Parent()); }

void DeadObject::OnContactBegin(const engine::Collision& contact) {
  if (contact.collider != nullptr) Kill(contact.collider->GetNode().Parent());
  // The rigidbody is checked on its own node, not its parent, so one contact can reach Kill by
  // both ways.
  if (contact.rigidbody != nullptr) Kill(&contact.rigidbody->GetNode());
}

void DeadObject::OnContactStay(const engine::Collision& contact) { OnContactBegin(contact); }

}  // namespace Lumo
