// The game's component types: one line per subsystem, so a new subsystem is one more line.
#include "app/RegisterAppComponents.h"

#include "ads/RegisterAdsComponents.h"
#include "app/SandboxDemo.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/bt/BtComponents.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/KeyboardMover.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/LoadSceneOnStart.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/RegisterFrameworkComponents.h"
#include "framework/data/RegisterDataComponents.h"
#include "framework/effects/RegisterEffectComponents.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "game/bots/RegisterBotComponents.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "game/hands/RegisterHandComponents.h"
#include "game/level/checkpoints/RegisterCheckpointComponents.h"
#include "game/level/doors/RegisterDoorComponents.h"
#include "game/level/traps/RegisterTrapComponents.h"
#include "game/minigames/RegisterMiniGameComponents.h"
#include "game/meta/RegisterMetaComponents.h"
#include "game/offers/RegisterOfferComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/splash/RegisterSplashComponents.h"
#include "tracking/RegisterTrackingComponents.h"
#include "game/unit/RegisterUnitComponents.h"

namespace vexa {

// Fills the component registry by calling each subsystem's registration function in turn, the
// engine's first, then the game's, then the sandbox's. The calls pass nothing to one another, and
// nothing here depends on a scene or a world. It has to run before the first scene loads, because
// scene files refer to component types by name.
void RegisterAppComponents() {
  engine::RegisterRenderComponents();  // with the particle and light components
  engine::RegisterAudioComponents();
  engine::RegisterInputComponents();
  engine::RegisterCameraComponents();
  engine::RegisterUiComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterNavComponents();
  engine::RegisterAnimComponents();
  engine::RegisterBtComponents();
  engine::RegisterSceneComponents();
  // Autoplay depends on these registrations too. It looks up a popup template's component types by
  // name and skips a name the registry does not know. If a popup's type is left out, its template
  // no longer counts as a popup, and a route that clicks one of its widgets can fail at the start
  // with "unknown widget".
  Lumo::RegisterFrameworkComponents();
  Lumo::RegisterDataComponents();
  Lumo::RegisterServiceComponents();  // scene changes, toasts, popups, sound
  Lumo::RegisterEffectComponents();
  Lumo::RegisterAdsComponents();
  Lumo::RegisterTrackingComponents();
  Lumo::RegisterUnitComponents();
  Lumo::RegisterCombatComponents();
  Lumo::RegisterOfferComponents();
  Lumo::RegisterPlayerComponents();
  Lumo::RegisterHandComponents();
  Lumo::RegisterDoorComponents();
  Lumo::RegisterEnemyComponents();
  Lumo::RegisterBotComponents();
  Lumo::RegisterCheckpointComponents();
  Lumo::RegisterTrapComponents();
  Lumo::RegisterMiniGameComponents();
  Lumo::RegisterMetaComponents();
  Lumo::RegisterSplashComponents();
  // Needs no qualifier: it is declared in this namespace, by app/SandboxDemo.h.
  RegisterSandboxComponents();
}

}  // namespace vexa
