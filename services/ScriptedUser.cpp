// ScriptedUser: the services.user answer and the presses it makes a moment after a question.
#include "services/ScriptedUser.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Button.h"

namespace services {
namespace {

constexpr std::string_view kNames[] = {"agree", "disagree", "none"};

}  // namespace

std::string_view UserAnswerName(UserAnswer answer) { return kNames[static_cast<int>(answer)]; }

std::optional<UserAnswer> UserAnswerFromName(std::string_view name) {
  for (int i = 0; i < 3; ++i) {
    if (name == kNames[i]) return static_cast<UserAnswer>(i);
  }
  return std::nullopt;
}

UserAnswer ReadUserAnswer(const engine::GameSettings& settings) {
  if (!settings.Has("services.user")) return UserAnswer::Agree;
  if (auto a = UserAnswerFromName(settings.GetString("services.user", "\x01"))) return *a;
  if (settings.FirstReport("services.user")) engine::log::Error("services", "setting services.user is not one of agree, disagree, none; using agree");
  return UserAnswer::Agree;
}

ScriptedUser::ScriptedUser(engine::World&) : answer(ReadUserAnswer(engine::GameSettings::Global())) {}

ScriptedUser& ScriptedUser::Of(engine::World& world) { return world.GetSystem<ScriptedUser>(); }

void ScriptedUser::AnswerQuestion(engine::Handle<engine::Button> agree, engine::Handle<engine::Button> disagree) {
  if (!enabled || answer == UserAnswer::None) return;
  pending.push_back({answer == UserAnswer::Agree ? agree : disagree, now + kThinkSeconds});
}

void ScriptedUser::Dismiss(engine::Handle<engine::Button> close) {
  if (!enabled || answer == UserAnswer::None) return;
  pending.push_back({close, now + kThinkSeconds});
}

void ScriptedUser::OnFrame(engine::World& w) {
  now += w.Time().unscaledDeltaTime;
  if (pending.empty()) return;
  // Pressing may ask the next question, which lands in `pending`: take the due ones out first.
  std::vector<Pending> due;
  auto split = std::stable_partition(pending.begin(), pending.end(), [this](const Pending& p) { return p.at > now + 1e-9; });
  due.assign(split, pending.end());
  pending.erase(split, pending.end());
  for (const Pending& p : due) {
    engine::Button* b = p.button.Get();
    if (b != nullptr && b->GetNode().ActiveInHierarchy()) b->Press();
  }
}

}  // namespace services
