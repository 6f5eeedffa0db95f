// Opening and closing the window, renderer and audio together.
#include "engine/render/Presentation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/KeyboardMover.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/window/WindowSystem.h"

namespace engine {

// Brings up a world's window, renderer and audio from one settings struct, and releases the GL
// objects and the window again. Open registers the component types, opens the window or offscreen
// context, configures audio and stores the world last; the other methods test that pointer to tell
// open from closed. The destructor goes through Close, so the world must still be alive then.
Presentation::~Presentation() { Close(); }

bool Presentation::Open(World& w, const PresentationSettings& settings, std::string& error) {
  Close();
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterInputComponents();
  WindowSettings ws;
  ws.title = settings.title;
  ws.width = settings.width;
  ws.height = settings.height;
  ws.vsync = settings.vsync;
  WindowSystem& window = w.GetSystem<WindowSystem>();
  if (settings.headless) {
    if (settings.offscreen) {
      if (!window.OpenOffscreen(ws, error)) return false;
    } else {
      // No context is made here, but the screen size is still set for code that reads it.
      window.SetScreenSize(settings.width, settings.height);
    }
  } else if (!window.Open(ws, error)) {
    return false;
  }
  w.GetSystem<Renderer>().drawOnlyScreenshots = settings.headless && settings.offscreen && settings.drawOnlyScreenshots;
  AudioSettings audio;
  audio.backend = settings.headless ? AudioBackendKind::Null : settings.audio;
  if (!w.GetSystem<AudioSystem>().Configure(audio)) {
    log::Warn("audio", "going on without sound");
  }
  world = &w;
  return true;
}

void Presentation::Close() {
  if (world == nullptr) return;
  // GL objects are deleted while their context still exists, so this comes before the window
  // closes.
  if (Renderer* r = world->FindSystem<Renderer>()) r->ReleaseGpu();
  if (WindowSystem* win = world->FindSystem<WindowSystem>()) win->Close();
  world = nullptr;
}

void Presentation::Screenshot(const std::string& path, uint64_t frame, bool quitAfter) {
  VEXA_ASSERT(world != nullptr, "open the presentation before asking for screenshots");
  world->GetSystem<Renderer>().RequestScreenshot({path, frame, quitAfter});
}

bool Presentation::ScreenshotsSucceeded() const {
  if (world == nullptr) return false;
  Renderer* r = world->FindSystem<Renderer>();
  // A request still waiting counts as not succeeded; with none made the result is true.
  return r != nullptr && r->ScreenshotFailures().empty() && !r->ScreenshotPending();
}

}  // namespace engine
