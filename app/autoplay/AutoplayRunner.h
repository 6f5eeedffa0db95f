// The scripted player: plays routes step by step from the frame loop, feeding the engine's input
// queue as a person at the keyboard, mouse or touch screen would, and checks each step's condition.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Route.h"
#include "engine/core/System.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace vexa::autoplay {

/// What the runner reads from the game. Each probe is optional; the app wires them.
struct AutoplayProbes {
  /// The player's control mode by name ("RUN", "DEAD" …), or "" when there is no player.
  std::function<std::string()> mode;
  /// A menu holds the screen: the route waits (its timeouts too) while it is answered.
  std::function<bool()> menuUp;
  /// A full-screen ad is on screen; the route waits for one that answering a menu brought.
  std::function<bool()> adUp;
  /// The widget that answers the menu on screen, or "" while there is nothing to press.
  std::function<std::string()> menuAnswer;
};

class AutoplayRunner : public engine::System {
 public:
  enum class State { Idle, WaitingForScene, Playing, Done, Failed };

  explicit AutoplayRunner(engine::World& world);
  ~AutoplayRunner() override;

  /// Before the input system applies the frame's queue, so what a step injects counts this frame.
  int Order() const override { return -950; }
  void OnInput(engine::World& world) override;

  /// Plays the routes in turn once a playable scene is up. `print` gets each progress line
  /// (default: standard output); the world is asked to quit when the routes end or fail.
  void Play(std::vector<Route> routes, AutoplayProbes probes, std::function<void(const std::string&)> print = {});
  /// Fails the running step because the run ended before the routes did (a bound was reached).
  void StopUnfinished(const std::string& why);
  /// Ends the routes where they are, fingers lifted, with nothing more said (the level run ends
  /// at its last checkpoint or when it is stuck), as if they had ended (onFinished is called);
  /// a failed run stays failed.
  void Stop();

  State GetState() const { return state; }
  bool Finished() const { return state == State::Done || state == State::Failed; }
  /// What failed, as printed; "" unless failed.
  const std::string& Failure() const { return failure; }

  /// Seconds of game time a route waits for its scene before it fails.
  double sceneTimeout = 30;
  /// Frames a widget drag takes to move its full distance.
  int dragFrames = 4;
  /// Pointer id the widget clicks and drags use (a finger; the mouse is 0). Fingers kept on
  /// widgets by press steps take the ids above it, one each.
  int touchId = 1;
  /// Called once when the routes end or fail, in the frame they do (before the quit).
  std::function<void()> onFinished;
  /// The world is asked to quit when the routes end (the level run goes on to its checkpoint).
  bool quitWhenDone = true;
  /// Component types of the development aids (level chooser, cheat panel): a zone route may not
  /// click or drag a widget on them.
  std::vector<std::string> developmentPanels = {"ChoseMapPanel", "CheatPanel"};

 private:
  enum class Phase { Start, Acting, Waiting };
  struct EventCount;
  struct Feed;
  /// A finger a press step keeps on a widget until its release step.
  struct Finger {
    std::string widget;
    int id = 0;
    /// Where it was put down, and where it is now.
    engine::Vec2 down{0};
    engine::Vec2 at{0};
  };

  const Step& Current() const;
  bool SceneReady() const;
  /// `what` went missing: the failure, or "" (wait on) while a scene change is under way.
  std::string Missing(const std::string& what, std::string& waitingFor) const;
  /// What makes the routes unplayable in this scene (an unknown widget …), as the failure line.
  std::string CheckBeforeStart() const;
  /// Runs the current step as far as it goes this frame; true when it finished (ok or failed).
  bool Advance();
  void StartAction();
  /// True when the action is over.
  bool ContinueAction();
  /// "" while unmet, "ok" when met, else why it can never be met.
  std::string CheckCondition(std::string& waitingFor) const;
  std::string Check(const Condition& c, std::string& waitingFor) const;
  bool WidgetPoint(const std::string& name, engine::Vec2& at, std::string& error) const;
  /// One frame of aiming at the step's node: true once the aim marker is on it.
  bool AimFrame(const Step& s);
  Finger* FingerOn(const std::string& widget);
  /// Lifts every finger still down (a route's end, a failure).
  void LiftFingers();
  void Ok();
  void Fail(const std::string& what);
  void Print(const std::string& line);
  double Now() const;

  engine::World& world;
  std::vector<Route> routes;
  AutoplayProbes probes;
  std::function<void(const std::string&)> print;
  State state = State::Idle;
  std::string failure;
  size_t routeIndex = 0;
  size_t stepIndex = 0;
  Phase phase = Phase::Start;
  double sceneWaitStart = -1;
  double waitStart = 0;
  double actionUntil = 0;
  int actionFrame = 0;
  engine::Vec2 pointerAt{0};
  std::vector<Finger> fingers;
  /// Per command the routes wait for: its count, and the owner of its listener on the bus.
  std::map<int, std::unique_ptr<EventCount>> events;
  std::map<int, uint64_t> eventsAtStart;
  /// How often `cmd` was raised since the routes began.
  uint64_t Raised(int cmd) const;
  bool injected = false;
  /// The running console step opened the console (and closes it again).
  bool consoleOpened = false;
  /// The frame the active scene became active in.
  uint64_t sceneFrame = 0;
  /// A menu's answer pressed last frame, to be lifted this frame.
  std::optional<engine::Vec2> menuPress;
  /// True while the route waits for a menu.
  bool heldByMenu = false;
  double heldSince = 0;
  double nextMenuPress = 0;
  /// A menu was answered and the screen has not been free since (its ad counts as the menu).
  bool menuAnswered = false;
  /// Answers the menu on screen; true while one holds the route.
  bool AnswerMenu();
};

/// The node tagged "Player" that is active in the loaded scenes, or null.
engine::Node* FindPlayer(engine::World& world);
/// The node at `path` ("Z1/Boxing/GloveL": a root's name, then names below it) in the loaded
/// scenes, or null.
engine::Node* FindByPath(engine::World& world, const std::string& path);

}  // namespace vexa::autoplay
