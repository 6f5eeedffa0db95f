// The player's components and their scene fields, with the checks that refuse bad values.
#include "game/player/RegisterPlayerComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/data/GlobalData.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/offers/RegisterOfferComponents.h"
#include "game/player/CameraObstacles.h"
#include "game/player/ControlCenter.h"
#include "game/player/ControlClimb.h"
#include "game/player/ControlGravity.h"
#include "game/player/Controls.h"
#include "game/player/DesktopControls.h"
#include "game/player/Player.h"
#include "game/player/Tutorial.h"

namespace Lumo {

namespace {
/// The climbers probe from the unit's face point.
std::string NeedsFace(const engine::Component& climber) {
  // The returned text is the reason for refusal; an empty string passes.
  const Unit* u = climber.GetComponent<Unit>();
  if (u == nullptr) return "a climber needs a Unit on its node";
  // Either the unit's field is wired or a child called nFace can be found from the climber's node;
  // one of the two is enough.
  if (u->nFace.Get() == nullptr && climber.GetNode().FindChild("nFace") == nullptr) return "a climber's unit needs an nFace";
  return {};
}
}  // namespace

void RegisterPlayerComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // ControlCenter is the first type registered below, so finding it means this function has
  // already run and a second call changes nothing.
  if (r.Find("ControlCenter") != nullptr) return;
  RegisterCombatComponents();
  RegisterOfferComponents();
  // What the player's template and the HUD are made of.
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterUiComponents();
  engine::RegisterCameraComponents();
  // The strings are the names used by scene files, and the member pointers say where each value
  // goes. Renaming a member is harmless to scenes, while changing a string breaks those that use
  // it.
  r.Register<ControlCenter>("ControlCenter")
      .Field("LayerGround", &ControlCenter::LayerGround)
      .Field("LayerLadder", &ControlCenter::LayerLadder);
  // PlayerGetHit::OnStart reads BtnShield from this component to wire the shield button, and warns
  // when it is missing.
  r.Register<LogicControl>("LogicControl")
      .Field("ControllerMove", &LogicControl::ControllerMove)
      .Field("ControllerCam", &LogicControl::ControllerCam)
      .Field("ControllerAim", &LogicControl::ControllerAim)
      .Field("BtnMain", &LogicControl::BtnMain)
      .Field("BtnOption1", &LogicControl::BtnOption1)
      .Field("BtnFly", &LogicControl::BtnFly)
      .Field("BtnShield", &LogicControl::BtnShield)
      .Field("BtnHandL", &LogicControl::BtnHandL)
      .Field("BtnHandR", &LogicControl::BtnHandR);
  // Has no scene fields: its stick and capture state is private and starts from the defaults in
  // the class.
  r.Register<DesktopControls>("DesktopControls");
  r.Register<ControlMove>("ControlMove").Field("Is3D", &ControlMove::Is3D);
  // Two classes are called ControlMove, so the one in the Osk namespace needs a prefixed name to
  // stay distinct in the registry.
  r.Register<Osk::ControlMove>("Osk.ControlMove").Field("Is3D", &Osk::ControlMove::Is3D).Field("imgDrag", &Osk::ControlMove::imgDrag);
  r.Register<ControlJump>("ControlJump");
  // ControlAim and Osk::ControlRotate have these fields in common. The lambda takes the component
  // type from the builder it is given, so one list serves both, and a field added here must exist
  // in both classes.
  auto aimFields = [](auto builder) {
    using T = typename decltype(builder)::Type;
    builder.Field("camOffAim", &T::camOffAim)
        .Field("camOnAim", &T::camOnAim)
        .Field("nFullTouch", &T::nFullTouch)
        .Field("nCrosshair", &T::nCrosshair)
        .Field("TargetLook", &T::TargetLook)
        .Field("SpeedCamX", &T::SpeedCamX)
        .Field("SpeedCamY", &T::SpeedCamY);
    // Handing the builder back lets the caller go on with fields of its own, as ControlRotate does
    // with imgRotate.
    return builder;
  };
  aimFields(r.Register<ControlAim>("ControlAim"));
  aimFields(r.Register<Osk::ControlRotate>("ControlRotate")).Field("imgRotate", &Osk::ControlRotate::imgRotate);
  r.Register<ControlAttack>("ControlAttack");
  r.Register<LogicCamera>("LogicCamera")
      .Field("CamOffAim", &LogicCamera::CamOffAim)
      .Field("CamOnAim", &LogicCamera::CamOnAim)
      .Field("targetLook", &LogicCamera::targetLook)
      .Field("targetAim", &LogicCamera::targetAim)
      .Field("target", &LogicCamera::target);
  r.Register<CameraObstacles>("CameraObstacles").Field("layers", &CameraObstacles::layers);
  r.Register<CameraFollow3D>("CameraFollow3D").Field("target", &CameraFollow3D::target).Field("offSet", &CameraFollow3D::offSet);
  r.Register<CameraFollow2D>("CameraFollow2D").Field("target", &CameraFollow2D::target);
  r.Register<EasyKeyboardController>("EasyKeyboardController").Field("value", &EasyKeyboardController::value);

  // GravityTime and CheckRadius must be above zero; GravitySpeed is accepted without a check.
  r.Register<ControlGravity>("ControlGravity")
      .Field("GravitySpeed", &ControlGravity::GravitySpeed)
      .Field("GravityTime", &ControlGravity::GravityTime, engine::AboveZero())
      .Field("LayerGround", &ControlGravity::LayerGround)
      .Field("CheckRadius", &ControlGravity::CheckRadius, engine::AboveZero());
  // The first four fields repeat those of ControlGravity with the same checks. A limit changed in
  // one list does not carry over to the other.
  r.Register<PlayerGravity>("PlayerGravity")
      .Field("GravitySpeed", &PlayerGravity::GravitySpeed)
      .Field("GravityTime", &PlayerGravity::GravityTime, engine::AboveZero())
      .Field("LayerGround", &PlayerGravity::LayerGround)
      .Field("CheckRadius", &PlayerGravity::CheckRadius, engine::AboveZero())
      .Field("sprJump", &PlayerGravity::sprJump)
      .Field("sprFlyUp", &PlayerGravity::sprFlyUp)
      .Field("imgFlyActive", &PlayerGravity::imgFlyActive)
      .Field("imgFlyFill", &PlayerGravity::imgFlyFill)
      .Field("shoesJetpack", &PlayerGravity::shoesJetpack)
      .Field("fxJetpackL", &PlayerGravity::fxJetpackL)
      .Field("fxJetpackR", &PlayerGravity::fxJetpackR);
  r.Register<JumpZone>("JumpZone")
      .Field("GravitySpeed", &JumpZone::GravitySpeed)
      .Field("GravityTime", &JumpZone::GravityTime, engine::AboveZero());
  // The check is reported under nFace although that field belongs to the Unit on the node, not to
  // the climber.
  r.Register<ControlClimb>("ControlClimb").Field("range", &ControlClimb::range, engine::AboveZero()).Check("nFace", NeedsFace);
  // Speed may be zero here, unlike the range above, which must be greater than zero.
  r.Register<ControlClimbLadder>("ControlClimbLadder")
      .Field("Speed", &ControlClimbLadder::Speed, engine::NotNegative())
      .Check("nFace", NeedsFace);

  // The skin list must hold exactly kSkins entries. Player::ChangeSkin wraps by the list's own
  // length, so a list of another size would map the same id to a different skin.
  r.Register<Player>("Player")
      .Field("ID", &Player::ID)
      .Field("nFace", &Player::nFace)
      .Field("listSkins", &Player::listSkins, engine::Exactly(GlobalData::kSkins))
      .Field("camOrbit", &Player::camOrbit);
  // camCine, nBuffPanel and the two images may be left empty, as the player's OnStart searches the
  // scene for them. nShield and nTarget come only from here; without them the shield shows no node
  // and the camera's target is not reset.
  r.Register<PlayerGetHit>("PlayerGetHit")
      .Field("nBuffPanel", &PlayerGetHit::nBuffPanel)
      .Field("nShield", &PlayerGetHit::nShield)
      .Field("imgShieldActive", &PlayerGetHit::imgShieldActive)
      .Field("imgShieldFill", &PlayerGetHit::imgShieldFill)
      .Field("camCine", &PlayerGetHit::camCine)
      .Field("nTarget", &PlayerGetHit::nTarget);
  // May be left empty: OnDoneDead then searches the parents for the unit.
  r.Register<PlayerListerner>("PlayerListerner").Field("unit", &PlayerListerner::unit);
  r.Register<DeadObject>("DeadObject");
  // Buttons and pictures left empty are skipped by the tutorial's code, so a panel may leave some
  // out.
  r.Register<LogicTutorial>("LogicTutorial")
      .Field("btnClose", &LogicTutorial::btnClose)
      .Field("btnLeft", &LogicTutorial::btnLeft)
      .Field("btnRight", &LogicTutorial::btnRight)
      .Field("nHandTut", &LogicTutorial::nHandTut)
      .Field("nLTut", &LogicTutorial::nLTut)
      .Field("nRTut", &LogicTutorial::nRTut)
      .Field("nMoveTut", &LogicTutorial::nMoveTut)
      .Field("nBG", &LogicTutorial::nBG)
      .Field("img_1", &LogicTutorial::img_1)
      .Field("img_2", &LogicTutorial::img_2);
  // An empty imageRect falls back to the rect on the same node. centerPosition is not listed
  // because OnStart reads it from that rect.
  r.Register<HandTutorial>("HandTutorial")
      .Field("imageRect", &HandTutorial::imageRect)
      .Field("width", &HandTutorial::width)
      .Field("height", &HandTutorial::height)
      .Field("speed", &HandTutorial::speed);
}

}  // namespace Lumo
