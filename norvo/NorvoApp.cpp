// The SDK's start-up hooks and lifecycle entry points.
#include "norvo/NorvoApp.h"

#include <chrono>
#include <string>

#include "norvo/NorvoHostAccess.h"
#include "norvo/abtest/NConfigRepo.h"
#include "norvo/abtest/NorvoConfig.h"
#include "norvo/NorvoSettings.h"
#include "norvo/core/NReachability.h"
#include "norvo/action/NAction.h"
#include "norvo/action/NThreadService.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NPlayerInfoRepo.h"
#include "norvo/core/NorvoAdvertisingId.h"
#include "norvo/core/NorvoMain.h"
#include "norvo/util/NFile.h"

namespace norvo {

// Passes the app's lifecycle calls on to the SDK's process-wide services. Attach stores the host
// pointer through which settings are read, and the load phases start the services in three stages.
// Frame, Pause, Focus and Quit go to the one NGameObj instance. Shutdown undoes it all by
// resetting the services and then clearing the host pointer.
void NorvoApp::Attach(NorvoHost& host) { NorvoHostAccess::Set(&host); }

void NorvoApp::RunLoadPhase(NLoadPhase phase) {
  switch (phase) {
    case NLoadPhase::BeforeSplash:
      NFile::OnStart();
      NDeviceInfoRepo::Init();
      break;
    case NLoadPhase::BeforeFirstScene:
      NorvoMain::Init();
      break;
    case NLoadPhase::AfterFirstScene:
      NThreadService::Init();
      NAction::InitFAction();
      break;
  }
}

void NorvoApp::Frame() { NGameObj::Instance().Update(); }

void NorvoApp::Pause(bool paused) { NGameObj::Instance().Pause(paused); }

void NorvoApp::Focus(bool focused) { NGameObj::Instance().Focus(focused); }

void NorvoApp::Quit() {
  // Number yields a finite value from 0 to 60000, so the cast only drops a fraction: 1500.7
  // becomes 1500 ms.
  const auto limit = static_cast<int64_t>(NorvoHostAccess::Number(settings::kQuitJoinMs));
  NGameObj::Instance().Quit(std::chrono::milliseconds(limit));
}

void NorvoApp::Shutdown() {
  NAction::Reset();  // workers finish their current work first
  NThreadService::Reset();
  NGameObj::Reset();
  NorvoMain::Reset();
  NorvoConfig::Reset();
  NConfigRepo::Reset();
  NPlayerInfoRepo::Reset();
  NDeviceInfoRepo::Reset();
  NorvoAdvertisingId::Reset();
  NSingleton<NDataPool>::Reset();
  NFile::Reset();
  NReachability::Reset();
  // Detached last, so the host stays reachable while the resets above run. This also clears the
  // record of settings already warned about.
  NorvoHostAccess::Set(nullptr);
}

}  // namespace norvo
