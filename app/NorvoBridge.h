// Carries the publisher SDK: the host hooks it asks for, and the frame, pause and focus calls
// that drive it, on top of the engine.
#pragma once

#include "engine/core/System.h"
#include "norvo/NorvoHost.h"

namespace engine {
class World;
}

namespace vexa {

/// The SDK's view of the game: data folder, device facts, settings, console, URLs.
class NorvoBridgeHost : public norvo::NorvoHost {
 public:
  std::string PersistentDataPath() override;
  norvo::NDeviceFacts DeviceFacts() override;
  std::string SystemLocale() override;
  std::optional<std::string> Setting(std::string_view key) override;
  void DebugConsole(norvo::NLogLevel level, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  void ShowView(const norvo::NSimpleView& view) override;
  void HideView(const std::string& viewId) override;
  std::optional<std::string> LoadTextResource(const std::string& name) override;
};

/// Gives the SDK its frame each frame and tells it when the app pauses or loses focus.
class NorvoFrameSystem : public engine::System {
 public:
  explicit NorvoFrameSystem(engine::World&) {}
  int Order() const override { return -100; }
  void OnFrame(engine::World&) override;
  void OnAppPause(engine::World&, bool paused) override;
  void OnAppFocus(engine::World&, bool focused) override;
};

}  // namespace vexa
