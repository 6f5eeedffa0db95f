// The person in front of a headless run: answers what asks them (the consent notice and form,
// a panel to close) the way the setting services.user says, a moment after it appears, by
// pressing the same buttons a person would. Ads are watched to their end.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {
class Button;
class GameSettings;
class World;
}  // namespace engine

namespace services {

/// "agree" (the default), "disagree", "none" (nobody answers anything).
enum class UserAnswer { Agree, Disagree, None };

std::string_view UserAnswerName(UserAnswer answer);
std::optional<UserAnswer> UserAnswerFromName(std::string_view name);
/// From `services.user`; a value that is not one of the words is an error naming the setting,
/// and gives Agree.
UserAnswer ReadUserAnswer(const engine::GameSettings& settings);

/// Main thread only.
class ScriptedUser : public engine::System {
 public:
  /// Real seconds a question is up before the scripted user answers.
  static constexpr double kThinkSeconds = 0.5;

  /// Reads services.user once. Off until enabled: the app enables it in headless runs.
  explicit ScriptedUser(engine::World& world);
  static ScriptedUser& Of(engine::World& world);

  void SetEnabled(bool value) { enabled = value; }
  bool Enabled() const { return enabled; }
  UserAnswer Answer() const { return answer; }
  void SetAnswer(UserAnswer value) { answer = value; }

  /// A two-answer question is up: when enabled, presses `agree` or `disagree` as the answer says
  /// (nothing for None) after kThinkSeconds of real time, if the button is still there and active.
  void AnswerQuestion(engine::Handle<engine::Button> agree, engine::Handle<engine::Button> disagree);
  /// A panel a person would dismiss (a close button): when enabled and the answer is not None,
  /// presses it after kThinkSeconds.
  void Dismiss(engine::Handle<engine::Button> close);

  void OnFrame(engine::World& world) override;

 private:
  struct Pending {
    engine::Handle<engine::Button> button;
    double at = 0;
  };
  UserAnswer answer = UserAnswer::Agree;
  bool enabled = false;
  double now = 0;
  std::vector<Pending> pending;
};

}  // namespace services
