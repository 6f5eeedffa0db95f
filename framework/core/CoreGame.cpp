// CoreGame: boot once, then pump.
#include "framework/core/CoreGame.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/ManagerGame.h"

namespace Lumo {

void CoreGame::RunOnMainThread(std::function<void()> act) { ManagerGame::ListAction().push_back(std::move(act)); }

void CoreGame::OnCreate() {
  // The first boot object wins; copies (the first scene loaded again) do nothing.
  if (instance.Get() != nullptr) {
    GetNode().SetActive(false);
    return;
  }
  instance = this;
  GetWorld().KeepAcrossScenes(&GetNode());
  GetWorld().SetTargetFrameRate(144);
  DEV = dev;
  Local = local;
  if (dev) GetWorld().Console().Start();
  if (initSDK) {
    ManagerGame::InitSDK();
  } else {
    ManagerGame::InitAdsIAP();
  }
  engine::log::Info("boot", "CoreGame booted: frame rate 144, dev {}, local {}", dev ? "on" : "off",
                    local ? "on" : "off");
}

void CoreGame::OnFrame() {
  if (instance.Get() == this) ManagerGame::Pump();
}

void CoreGame::OnDestroyed() {
  if (instance.Get() == this) instance.Reset();
}

}  // namespace Lumo
