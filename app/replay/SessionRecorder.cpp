// The session recorder.
#include "app/replay/SessionRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace vexa::replay {

// Writes the header before anything else, then sets two hooks that only collect events in
// `pending`; OnFrame turns those into the frame's line. The hooks hold `this`, so the recorder has
// to stay alive until Finish takes them off.
bool SessionRecorder::Start(const std::string& file, const ReplayHeader& header, std::string& error) {
  out.open(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = file + ": cannot write the replay file";
    return false;
  }
  path = file;
  keyboard = header.keyboard;
  Write(HeaderLine(header));
  engine::Input::Of(world).SetQueueHook([this](std::vector<engine::InputEvent>& events) {
    pending.frame = world.Time().frameCount;
    for (const engine::InputEvent& e : events) {
      // A key the engine has no name for changes nothing; a recording leaves it out.
      const bool keyEvent = e.kind == engine::InputEvent::Kind::KeyDown || e.kind == engine::InputEvent::Kind::KeyUp;
      if (keyEvent && e.key == engine::Key::Unknown) continue;
      pending.input.push_back(e);
    }
  });
  world.SetAppEventHook([this](std::vector<engine::World::AppEvent>& events) {
    pending.frame = world.Time().frameCount;
    // Appended rather than assigned, so several calls before OnFrame all end up in the frame's
    // line.
    pending.app.insert(pending.app.end(), events.begin(), events.end());
  });
  return ok;
}

void SessionRecorder::OnFrame(engine::World&) {
  if (!out.is_open()) return;
  pending.frame = world.Time().frameCount;
  const double dt = world.Time().unscaledDeltaTime;
  // `frameTime` starts unset, so the first frame always records its time. After that only a change
  // is written: at a steady 1/60 nothing more appears until a frame takes, say, 0.02.
  if (!frameTime || *frameTime != dt) pending.frameTime = frameTime = dt;
  const bool hasKeyboard = engine::Input::Of(world).HasKeyboard();
  if (hasKeyboard != keyboard) pending.keyboard = keyboard = hasKeyboard;
  const std::string line = FrameLine(pending);
  if (!line.empty()) Write(line);
  // Without this reset the next frame would record the same events again.
  pending = ReplayFrame{};
}

void SessionRecorder::CheckPointReached(int id) {
  // This line may land before the frame's own line, which OnFrame writes; both carry the same
  // number, and the reader accepts that.
  if (out.is_open()) Write(CheckPointLine({world.Time().frameCount, id}));
}

void SessionRecorder::Finish() {
  if (!out.is_open()) return;
  Write(EndLine(world.Time().frameCount));
  // Closing the file is also what makes later calls to OnFrame, CheckPointReached and Finish do
  // nothing.
  out.close();
  engine::Input::Of(world).SetQueueHook({});
  world.SetAppEventHook({});
  if (ok) engine::log::Info("replay", "session recorded to {}", path);
}

void SessionRecorder::Write(const std::string& line) {
  out << line << '\n';
  // Each line reaches the file at once: a session that ends badly keeps what it recorded.
  out.flush();
  // A failed stream stays failed, so testing `ok` keeps the error to one log entry instead of one
  // a line.
  if (!out && ok) {
    ok = false;
    engine::log::Error("replay", "cannot write the replay file {}", path);
  }
}

}  // namespace vexa::replay
