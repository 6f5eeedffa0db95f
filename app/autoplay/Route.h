// A route for the scripted player: steps of input (keys, mouse, widget clicks and drags, fingers
// kept on widgets across later steps, a line typed into the debug console, waits), each optionally
// waiting for a condition, read from a JSON file. Its seconds are seconds of play (the world's real
// time): they go on while a popup or an ad freezes the game. Two thumbs, the stick held while the
// other presses jump:
//
//   {"name": "stick up", "press": "ControllerMove", "by": [0, 100], "until": {"inBox": ...}},
//   {"name": "jump", "press": "BtnMain"}, {"wait": 0.2}, {"release": "BtnMain"},
//   {"name": "on top", "wait": 0, "until": {"mode": "CLIMB"}}, {"release": "ControllerMove"}
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "framework/core/EventCMD.h"

namespace vexa::autoplay {

/// Press and Release are a finger kept on a widget while later steps run (a second thumb): a
/// press puts it down (and moves it `by`) and the step ends; the release lifts it.
enum class StepKind { Key, KeyDown, KeyUp, Mouse, Click, Drag, Press, Release, Console, Wait, Aim };
enum class MouseAction { Move, Click, Down, Up };

/// What a step waits for after its action.
struct Condition {
  enum class Kind { None, Mode, InBox, NodeInBox, Event, AnyOf };
  Kind kind = Kind::None;
  /// Mode: the control mode's name (RUN, CLIMB_LADDER, CLIMB, DOING, DEAD).
  std::string mode;
  /// InBox: the world-space box the node tagged "Player" must be inside. NodeInBox: the box
  /// another node must be inside (a trap's arm out or back: what a person waits for by eye).
  engine::Vec3 min{0};
  engine::Vec3 max{0};
  /// NodeInBox: the node's path from its scene root ("Z1/Boxing/GloveL").
  std::string node;
  /// Event: the command that must be raised after the step starts.
  Lumo::EventCMD event = Lumo::EventCMD::EVENT_NONE;
  std::string eventName;
  /// AnyOf: met as soon as one of these is (an opening on either side of a wandering enemy).
  std::vector<Condition> anyOf;
};

struct Step {
  std::string name;
  /// The line of the file the step begins on (from 1; 0 when not read from text).
  size_t fileLine = 0;
  StepKind kind = StepKind::Wait;
  engine::Key key = engine::Key::Unknown;
  std::string keyName;
  MouseAction mouse = MouseAction::Move;
  engine::MouseButton button = engine::MouseButton::Left;
  /// Mouse move: relative motion in pixels.
  engine::Vec2 move{0};
  /// Click, drag, press and release: the widget's node name.
  std::string widget;
  /// Aim: the path of the node to turn the camera to, as a person turns it by eye with the mouse,
  /// until the aim marker is on it (the node may come later, within the step's timeout).
  std::string aimNode;
  /// Drag and press: pixels the pointer moves from the widget's centre.
  engine::Vec2 by{0};
  /// Console: the command line typed (the console is opened, the line typed and entered, the
  /// console closed, as at the keyboard).
  std::string line;
  /// Key and drag: seconds held before the release (0: one frame).
  double hold = 0;
  /// Wait: seconds.
  double wait = 0;
  Condition until;
  /// Seconds the condition may take.
  double timeout = 10;
};

struct Route {
  std::string name;
  /// The file it was read from, for messages.
  std::string file;
  /// A zone route (under the content's routes/ folder): it must play as a person would.
  bool zone = false;
  /// The line of its "name" (0: none).
  size_t nameLine = 0;
  std::vector<Step> steps;
};

/// A route, or what was wrong with it (one line naming the file, the step and the field). Besides
/// each step's own fields, a route is refused when it releases a widget no finger holds, presses
/// one a finger already holds, or clicks or drags one while a finger holds it.
struct RouteResult {
  std::optional<Route> route;
  std::string error;
};

/// The level's zones, z0 to z8: the route of zone N plays from checkpoint N to N + 1.
inline constexpr int kZoneCount = 9;

/// The control modes a `mode` condition may name.
inline constexpr std::string_view kModeNames[] = {"RUN", "CLIMB_LADDER", "CLIMB", "DOING", "DEAD"};

/// Reads a route from the file's bytes; `fileName` is used in messages only. Never throws.
RouteResult ReadRoute(std::string_view bytes, const std::string& fileName);
/// Reads a route file; a file under the content's routes/ folder is a zone route and is
/// refused when it uses the debug console (a console step or its key), or names a zone the level
/// does not have (its file z<N>.json, and its name when it has one).
RouteResult LoadRouteFile(const std::filesystem::path& file);
/// The zone route for checkpoint `checkPoint`: <content>/routes/z<N>.json.
std::filesystem::path ZoneRoutePath(int checkPoint);
/// The zone routes from checkpoint `checkPoint` on (z<N>.json, z<N+1>.json … while they exist);
/// false with `error` set when there is none for it or one of them is refused.
bool LoadZoneRoutes(int checkPoint, std::vector<Route>& out, std::string& error);
/// True for a file inside the content's routes/ folder.
bool IsZoneRouteFile(const std::filesystem::path& file);
/// "" when a zone route plays as a person would, else what it uses that a person cannot.
std::string CheckPlaysAsAPerson(const Route& route);

}  // namespace vexa::autoplay
