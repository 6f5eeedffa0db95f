// ControlHand: firing along the aim ray, the trips out and home, the unlock by stored progress,
// and the right hand's charge.
#include "game/hands/ControlHand.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/data/GlobalData.h"
#include "framework/input/EasyTouch.h"
#include "framework/sound/ManagerSound.h"
#include "game/hands/HandInteractive.h"
#include "game/player/ControlCenter.h"
#include "game/player/Controls.h"
#include "game/unit/Unit.h"

namespace Lumo {

namespace {
void Play(const std::string ManagerSound::*clip) {
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !(s->*clip).empty()) ManagerSound::PlaySound(s->*clip);
}

void Show(engine::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}
}  // namespace

Lumo::Unit* ControlHand::Unit() {
  if (unit.Get() == nullptr) unit = GetComponent<Lumo::Unit>();
  return unit.Get();
}

ControlCenter* ControlHand::Center() {
  if (controlCenter.Get() == nullptr) controlCenter = GetComponent<ControlCenter>();
  return controlCenter.Get();
}

void ControlHand::OnStart() {
  if (parentHand.Get() == nullptr) {
    if (engine::Node* h = Hand.Get()) parentHand = h->Parent();
  }
  if (EasyButton* btn = Button()) {
    engine::Handle<ControlHand> self(this);
    btn->act = [self] {
      if (ControlHand* h = self.Get()) h->OnFire();
    };
  } else {
    WarnMissingWidget(Slot(), "a grab hand");
  }
  ShowParts(false);
  SetUpHand();
}

void ControlHand::ShowParts(bool on) {
  Show(Arm.Get(), on);
  Show(Hand.Get(), on);
  if (EasyButton* btn = Button()) Show(&btn->GetNode(), on);
}

void ControlHand::SetUpHand() {
  if (GlobalData::StatusHand() >= UnlockedFrom()) ShowParts(true);
}

engine::Camera* ControlHand::AimCamera() {
  // The main camera rarely changes; finding it walks the whole scene.
  engine::Camera* cam = aimCamera.Get();
  if (cam == nullptr || !cam->IsActiveAndEnabled() || !cam->GetNode().CompareTag("MainCamera")) {
    cam = engine::Camera::Main(GetWorld());
    aimCamera = cam;
  }
  return cam;
}

void ControlHand::OnFire() {
  if (isFiring) return;
  engine::Node* hand = Hand.Get();
  engine::Camera* cam = AimCamera();
  // No hand to throw or no view to aim from: nothing leaves the arm.
  if (hand == nullptr || cam == nullptr) return;
  isFiring = true;

  engine::Vec2 screen(static_cast<float>(cam->PixelWidth()) / 2, static_cast<float>(cam->PixelHeight()) / 2);
  engine::Node* marker = target.Get();
  if (const engine::UiRect* r = marker != nullptr ? marker->GetComponent<engine::UiRect>() : nullptr) {
    screen = r->ScreenRect().Center();
  }
  ray = cam->ScreenPointToRay(screen);
  engine::QueryFilter filter;
  filter.mask = layerCheck;
  if (Lumo::Unit* u = Unit()) filter.skipBody = u->Rigidbody();
  // The ray before the hand leaves the arm: a change to the tree makes the next query take in
  // the whole scene, which the next physics step does anyway.
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics.Raycast(ray.origin, ray.direction, Range, raycastHit, filter)) {
    HitPos = raycastHit.point;
  } else {
    raycastHit = {};
    HitPos = ray.origin + ray.direction * Range;
  }
  hand->SetParent(nullptr, true);
  const engine::Vec3 start = hand->Position();
  if (glm::length(HitPos - start) > 1e-6f) hand->LookAt(HitPos);
  const engine::Vec3 end = HitPos;
  Play(&ManagerSound::aPush);
  Travel(start, [end] { return end; }, [this] { Arrive(); });
}

void ControlHand::Arrive() {
  engine::Collider* hit = raycastHit.GetCollider();
  HandInteractive* object = hit != nullptr ? hit->GetComponent<HandInteractive>() : nullptr;
  // Nothing to act on, or an object still busy with the other hand: straight home.
  if (object == nullptr || !object->IsActiveAndEnabled() || object->IsBusy()) {
    HandReturn();
    return;
  }
  const engine::Vec3 normal = raycastHit.normal;
  object->OnInteractive(*this);
  // Facing into the surface, unless it is already back on its arm (a way home of no length).
  if (engine::Node* hand = Hand.Get(); hand != nullptr && isFiring) {
    hand->SetEulerAngles({0.0f, glm::degrees(std::atan2(normal.x, normal.z)) + 180.0f, 0.0f});
  }
}

void ControlHand::HandReturn() {
  engine::Node* hand = Hand.Get();
  if (hand == nullptr) {
    isFiring = false;
    return;
  }
  // Off whatever it rode on, so that object's fate is not the hand's.
  hand->SetParent(nullptr, true);
  HitPos = hand->Position();
  engine::Handle<engine::Node> home = parentHand;
  const engine::Vec3 from = HitPos;
  Play(&ManagerSound::aPull);
  Travel(
      from,
      [home, from] {
        engine::Node* h = home.Get();
        return h != nullptr ? h->Position() : from;
      },
      [this, home] {
        if (engine::Node* hand = Hand.Get()) {
          if (engine::Node* h = home.Get()) hand->SetParent(h, true);
          hand->SetLocalEulerAngles(engine::Vec3(0.0f));
        }
        isFiring = false;
      });
}

void ControlHand::Travel(engine::Vec3 from, std::function<engine::Vec3()> to, std::function<void()> arrive) {
  engine::Handle<engine::Node> hand = Hand;
  const float distance = glm::length(to() - from);
  // A trip of no length takes no time: there is nothing to divide by.
  if (!(distance > 1e-6f) || !(Speed > 0)) {
    Timers().Stop(MOVE);
    if (engine::Node* h = hand.Get()) h->SetPosition(to());
    arrive();
    return;
  }
  engine::Handle<ControlHand> self(this);
  Timers().Set(
      MOVE, distance / Speed,
      [self, arrive] {
        if (self.Get() != nullptr) arrive();
      },
      [hand, from, to](float remaining, float total) {
        const float t = total > 0 ? std::clamp((total - remaining) / total, 0.0f, 1.0f) : 1.0f;
        if (engine::Node* h = hand.Get()) h->SetPosition(from + (to() - from) * t);
      });
}

EasyButton* ControlHandL::Button() {
  LogicControl* lc = LogicControl::Instance(GetWorld());
  return lc != nullptr ? lc->BtnHandL.Get() : nullptr;
}

EasyButton* ControlHandR::Button() {
  LogicControl* lc = LogicControl::Instance(GetWorld());
  return lc != nullptr ? lc->BtnHandR.Get() : nullptr;
}

void ControlHandR::OnStart() {
  if (imgFillElectric.Get() == nullptr) imgFillElectric = SceneImage(GetWorld(), "imgFillElectric");
  Show(nFxElectric.Get(), false);
  ControlHand::OnStart();
}

void ControlHandR::OnElectric(float time) {
  Show(nFxElectric.Get(), true);
  engine::Handle<ControlHandR> self(this);
  Timers().Set(
      ELECTRIC, time,
      [self] {
        ControlHandR* h = self.Get();
        if (h == nullptr) return;
        Show(h->nFxElectric.Get(), false);
        if (engine::Image* fill = h->imgFillElectric.Get()) fill->SetFillAmount(0);
      },
      [self](float remaining, float total) {
        ControlHandR* h = self.Get();
        if (engine::Image* fill = h != nullptr ? h->imgFillElectric.Get() : nullptr) {
          fill->SetFillAmount(total > 0 ? remaining / total : 0);
        }
      });
}

bool ControlHandR::IsCharged() const {
  for (const auto& t : managerTimer->ListTimer()) {
    if (t != nullptr && t->Key() == ELECTRIC && t->IsRunning()) return true;
  }
  return false;
}

}  // namespace Lumo
