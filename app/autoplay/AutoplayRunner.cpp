// Plays routes from the frame loop; every action goes into engine::Input's queue.
#include "app/ProgressLine.h"
#include "app/autoplay/AutoplayRunner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/ManagerEvent.h"
#include "framework/popup/ManagerPopup.h"
#include "framework/popup/Popup.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/scene/ManagerScene.h"

namespace vexa::autoplay {
namespace {

/// Scenes that only hand over to another one: a route waits until they are gone.
bool HandsOver(const std::string& scene) { return scene == "Boot" || scene == Lumo::ManagerScene::SceneLoadScene; }

bool IsOneOf(const engine::Component& c, const std::vector<std::string>& typeNames) {
  const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(std::type_index(typeid(c)));
  return type != nullptr && std::find(typeNames.begin(), typeNames.end(), type->name) != typeNames.end();
}

engine::Node* FindTagged(engine::Node& node, std::string_view tag) {
  if (!node.ActiveInHierarchy()) return nullptr;
  if (node.CompareTag(tag)) return &node;
  for (const auto& child : node.Children()) {
    if (engine::Node* found = FindTagged(*child, tag)) return found;
  }
  return nullptr;
}

std::string Vec3Text(const engine::Vec3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

/// True when the template's root carries a popup panel.
bool IsPopupTemplate(const nlohmann::json& root) {
  const auto components = root.find("components");
  if (components == root.end() || !components->is_array()) return false;
  for (const auto& c : *components) {
    const auto type = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || type == c.end() || !type->is_string()) continue;
    const engine::ComponentType* t = engine::ComponentRegistry::Global().Find(type->get<std::string>());
    if (t == nullptr || !t->create) continue;
    const std::unique_ptr<engine::Component> probe = t->create();
    if (dynamic_cast<Lumo::Popup*>(probe.get()) != nullptr) return true;
  }
  return false;
}

void CollectNames(const nlohmann::json& node, std::set<std::string>& out) {
  if (!node.is_object()) return;
  if (const auto name = node.find("name"); name != node.end() && name->is_string()) out.insert(name->get<std::string>());
  if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const auto& child : *children) CollectNames(child, out);
  }
}

/// The node names of the content's popup templates: their widgets come with a popup, after a
/// route has begun.
std::set<std::string> PopupWidgetNames() {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(engine::ContentDir() / "templates", ec)) {
    if (entry.path().extension() != ".json") continue;
    nlohmann::json doc;
    std::string error;
    if (engine::ReadJsonFile(entry.path(), doc, error) && IsPopupTemplate(doc)) CollectNames(doc, names);
  }
  return names;
}

}  // namespace

/// The finger that answers menus, apart from the route's own.
constexpr int kMenuFinger = 1;
/// Real seconds between two answers to menus.
constexpr double kMenuPressGap = 0.5;

/// How often one command was raised since the routes began. It owns its listener on the bus, so
/// the bus drops the listener once the count is gone (a new play, the runner's end): runs in one
/// process leave no listeners behind.
struct AutoplayRunner::EventCount : engine::Object {
  uint64_t raised = 0;
  void OnRaised() { ++raised; }
};

/// The engine's input queue, noting that this frame fed it.
struct AutoplayRunner::Feed {
  explicit Feed(AutoplayRunner& runner) : runner(runner), input(engine::Input::Of(runner.world)) {}
  void Inject(engine::InputEvent e) {
    runner.injected = true;
    input.Inject(std::move(e));
  }
  /// The mouse as the window reports it: captured, relative motion and the left button as a
  /// button; free, a moving pointer and the left button as touch 0. The right one is always a button.
  void MouseMove(engine::Vec2 delta) {
    if (input.MouseCaptured()) {
      Inject(engine::InputEvent::MouseMotion(delta));
    } else {
      Inject(engine::InputEvent::PointerMove(0, input.MousePosition() + delta));
    }
  }
  void MouseButton(engine::MouseButton button, bool down) {
    if (button == engine::MouseButton::Right || input.MouseCaptured()) {
      Inject(down ? engine::InputEvent::MouseDown(button) : engine::InputEvent::MouseUp(button));
    } else {
      const engine::Vec2 at = input.MousePosition();
      Inject(down ? engine::InputEvent::PointerDown(0, at) : engine::InputEvent::PointerUp(0, at));
    }
  }
  AutoplayRunner& runner;
  engine::Input& input;
};

engine::Node* FindByPath(engine::World& world, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
    for (const auto& root : scene->Roots()) {
      if (root->Name() != first) continue;
      if (slash == std::string::npos) return root.get();
      if (engine::Node* found = root->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

engine::Node* FindPlayer(engine::World& world) {
  for (engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
    for (const auto& root : scene->Roots()) {
      if (engine::Node* found = FindTagged(*root, "Player")) return found;
    }
  }
  return nullptr;
}

AutoplayRunner::AutoplayRunner(engine::World& world) : world(world) {
  world.OnSceneActivated([this](engine::Scene&) { sceneFrame = this->world.Time().frameCount; });
}

AutoplayRunner::~AutoplayRunner() = default;

void AutoplayRunner::Play(std::vector<Route> list, AutoplayProbes p, std::function<void(const std::string&)> printer) {
  routes = std::move(list);
  probes = std::move(p);
  print = std::move(printer);
  routeIndex = 0;
  stepIndex = 0;
  phase = Phase::Start;
  fingers.clear();
  failure.clear();
  sceneWaitStart = -1;
  state = State::WaitingForScene;
  // One permanent listener per command the routes wait for: it outlives scene changes, and goes
  // with its count (the last play's counts go now).
  events.clear();
  eventsAtStart.clear();
  for (const Route& r : routes) {
    for (const Step& s : r.steps) {
      if (s.until.kind != Condition::Kind::Event) continue;
      std::unique_ptr<EventCount>& count = events[static_cast<int>(s.until.event)];
      if (count != nullptr) continue;
      count = std::make_unique<EventCount>();
      Lumo::ManagerEvent::RegEventCore(s.until.event, Lumo::EventCallback::Of(count.get(), &EventCount::OnRaised));
    }
  }
  if (routes.empty()) {
    state = State::Done;
    Print("autoplay: route done");
    world.RequestQuit();
  }
}

double AutoplayRunner::Now() const { return world.Time().unscaledTime; }

const Step& AutoplayRunner::Current() const { return routes[routeIndex].steps[stepIndex]; }

void AutoplayRunner::Print(const std::string& line) { PrintProgress(print, line); }

bool AutoplayRunner::SceneReady() const {
  if (HandsOver(world.ActiveScene().Name())) return false;
  // A new scene's components start in its first frame, and one may raise the curtain then.
  if (world.Time().frameCount < sceneFrame + 2) return false;
  // The loading curtain takes every pointer until it has faded out entirely.
  Lumo::ManagerLoading* loading = Lumo::ManagerLoading::Live();
  const engine::AlphaGroup* curtain = loading != nullptr ? loading->canvasLoadScene.Get() : nullptr;
  return curtain == nullptr || !curtain->GetNode().ActiveInHierarchy() ||
         (curtain->Alpha() == 0 && !curtain->BlocksInput());
}

std::string AutoplayRunner::CheckBeforeStart() const {
  // A scene with a popup manager shows the popups' widgets later.
  std::set<std::string> later;
  if (!world.FindComponents<Lumo::ManagerPopup>(true).empty()) later = PopupWidgetNames();
  for (const Route& r : routes) {
    for (const Step& s : r.steps) {
      if (s.kind != StepKind::Click && s.kind != StepKind::Drag && s.kind != StepKind::Press) continue;
      engine::Node* node = world.FindNode(s.widget);
      if (node == nullptr && later.count(s.widget) > 0) continue;
      if (node == nullptr || node->GetComponent<engine::UiRect>() == nullptr) {
        return fmt::format("autoplay: {} failed: unknown widget '{}' ({})", s.name, s.widget, r.file);
      }
      if (!r.zone) continue;
      for (engine::Node* n = node; n != nullptr; n = n->Parent()) {
        for (const auto& c : n->Components()) {
          if (IsOneOf(*c, developmentPanels)) {
            return fmt::format("autoplay: {} failed: '{}' is on a development panel; a zone route plays as a person would ({})",
                               s.name, s.widget, r.file);
          }
        }
      }
    }
  }
  return {};
}

void AutoplayRunner::OnInput(engine::World&) {
  if (state == State::WaitingForScene) {
    if (sceneWaitStart < 0) sceneWaitStart = Now();
    if (!SceneReady()) {
      if (Now() - sceneWaitStart > sceneTimeout) {
        Fail(fmt::format("autoplay: route failed: no scene to play in after {:.0f} s", sceneTimeout));
      }
      return;
    }
    const std::string unknown = CheckBeforeStart();
    if (!unknown.empty()) {
      Fail(unknown);
      return;
    }
    state = State::Playing;
  }
  if (state != State::Playing) return;
  if (AnswerMenu()) return;
  // A step that ends at once (a met condition) lets the next one start this frame, unless input
  // went into the queue: a press and a release of one pointer in one frame would merge.
  injected = false;
  while (state == State::Playing && Advance() && !injected) {
  }
}

bool AutoplayRunner::AnswerMenu() {
  Feed feed(*this);
  if (menuPress) {
    feed.Inject(engine::InputEvent::PointerUp(kMenuFinger, *menuPress));
    menuPress.reset();
    return true;
  }
  const bool ad = probes.adUp && probes.adUp();
  const bool up = (probes.menuUp && probes.menuUp()) || (ad && menuAnswered);
  if (!up) {
    menuAnswered = false;
    if (heldByMenu) {
      // The wait does not count against the step.
      const double held = Now() - heldSince;
      waitStart += held;
      actionUntil += held;
      heldByMenu = false;
    }
    return false;
  }
  if (!heldByMenu) {
    heldByMenu = true;
    heldSince = Now();
  }
  const std::string widget = probes.menuAnswer ? probes.menuAnswer() : std::string();
  engine::Vec2 at{0};
  std::string error;
  // A press's answer (an ad, a closing panel) takes a few frames to show.
  if (!widget.empty() && Now() >= nextMenuPress && WidgetPoint(widget, at, error)) {
    nextMenuPress = Now() + kMenuPressGap;
    menuAnswered = true;
    Print(fmt::format("autoplay: menu: pressing {}", widget));
    feed.Inject(engine::InputEvent::PointerDown(kMenuFinger, at));
    menuPress = at;
  }
  return true;
}

bool AutoplayRunner::Advance() {
  if (phase == Phase::Start) {
    // A full-screen ad that came up by itself (a fresh start's first app-open ad) holds the next
    // step back until it closes, as it holds a person; a step under way (one that waits for the
    // ad it asked for) goes on.
    if (probes.adUp && probes.adUp()) return false;
    eventsAtStart.clear();
    for (const auto& [cmd, count] : events) eventsAtStart[cmd] = count->raised;
    StartAction();
    if (state != State::Playing) return false;
    phase = Phase::Acting;
  }
  if (phase == Phase::Acting) {
    if (!ContinueAction()) return false;
    if (state != State::Playing) return false;
    phase = Phase::Waiting;
    waitStart = Now();
  }
  std::string waitingFor;
  const std::string verdict = CheckCondition(waitingFor);
  if (verdict == "ok") {
    Ok();
    return true;
  }
  if (!verdict.empty()) {
    Fail(fmt::format("autoplay: {} failed: {}", Current().name, verdict));
    return false;
  }
  if (Now() - waitStart > Current().timeout) {
    Fail(fmt::format("autoplay: {} failed: timed out after {:g} s waiting for {}", Current().name, Current().timeout,
                     waitingFor));
  }
  return false;
}

bool AutoplayRunner::WidgetPoint(const std::string& name, engine::Vec2& at, std::string& error) const {
  engine::Node* node = world.FindNode(name);
  if (node == nullptr) {
    error = fmt::format("widget '{}' is gone", name);
    return false;
  }
  if (!node->ActiveInHierarchy()) {
    error = fmt::format("widget '{}' is not shown", name);
    return false;
  }
  engine::UiSystem& ui = engine::UiSystem::Of(world);
  ui.Layout();
  auto* rect = node->GetComponent<engine::UiRect>();
  if (rect == nullptr || rect->LaidOutCanvas() == nullptr) {
    error = fmt::format("widget '{}' is not on a canvas", name);
    return false;
  }
  at = rect->ScreenRect().Center();
  // A person's finger lands on whatever is on top at that point.
  engine::Node* hit = ui.HitTest(at);
  if (hit != node && (hit == nullptr || (!hit->IsChildOf(node) && !node->IsChildOf(hit)))) {
    error = fmt::format("widget '{}' is covered at ({:.0f}, {:.0f}) by {}", name, at.x, at.y,
                        hit == nullptr ? std::string("nothing that takes a pointer") : "'" + hit->Path() + "'");
    return false;
  }
  return true;
}

void AutoplayRunner::StartAction() {
  const Step& s = Current();
  Feed input(*this);
  actionFrame = 0;
  switch (s.kind) {
    case StepKind::Key:
      input.Inject(engine::InputEvent::KeyDown(s.key));
      actionUntil = Now() + s.hold;
      return;
    case StepKind::KeyDown:
      input.Inject(engine::InputEvent::KeyDown(s.key));
      return;
    case StepKind::KeyUp:
      input.Inject(engine::InputEvent::KeyUp(s.key));
      return;
    case StepKind::Mouse:
      if (s.mouse == MouseAction::Move) {
        input.MouseMove(s.move);
      } else if (s.mouse != MouseAction::Up) {
        input.MouseButton(s.button, true);
      } else {
        input.MouseButton(s.button, false);
      }
      return;
    case StepKind::Click:
    case StepKind::Drag: {
      std::string error;
      if (!WidgetPoint(s.widget, pointerAt, error)) {
        Fail(fmt::format("autoplay: {} failed: {}", s.name, error));
        return;
      }
      input.Inject(engine::InputEvent::PointerDown(touchId, pointerAt));
      return;
    }
    case StepKind::Press: {
      Finger finger;
      std::string error;
      if (!WidgetPoint(s.widget, finger.down, error)) {
        Fail(fmt::format("autoplay: {} failed: {}", s.name, error));
        return;
      }
      // The lowest id above the clicks' own that no other finger has.
      finger.id = touchId + 1;
      while (std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == finger.id; })) ++finger.id;
      finger.widget = s.widget;
      finger.at = finger.down;
      input.Inject(engine::InputEvent::PointerDown(finger.id, finger.down));
      fingers.push_back(finger);
      return;
    }
    case StepKind::Release: {
      Finger* finger = FingerOn(s.widget);
      if (finger == nullptr) {
        Fail(fmt::format("autoplay: {} failed: no finger holds '{}'", s.name, s.widget));
        return;
      }
      input.Inject(engine::InputEvent::PointerUp(finger->id, finger->at));
      fingers.erase(fingers.begin() + (finger - fingers.data()));
      return;
    }
    case StepKind::Console: {
      // Typed as at the keyboard: the console's key, the line and Enter, the key again.
      auto* console = dynamic_cast<engine::ConsoleOverlay*>(&world.Console());
      if (console == nullptr || !console->IsStarted()) {
        Fail(fmt::format("autoplay: {} failed: the debug console is not running (a development build starts it)", s.name));
        return;
      }
      consoleOpened = !console->Visible();
      if (consoleOpened) input.Inject(engine::InputEvent::KeyDown(engine::Key::Backquote));
      return;
    }
    case StepKind::Wait:
      actionUntil = Now() + s.wait;
      return;
    case StepKind::Aim:
      actionUntil = Now() + s.timeout;
      return;
  }
}

bool AutoplayRunner::AimFrame(const Step& s) {
  // Pixels of mouse motion per pixel the node is off the marker, and the most in one frame: a
  // hand that closes in on the node without overshooting it.
  constexpr float kGain = 0.35f;
  constexpr float kMostPerFrame = 40.0f;
  constexpr float kOnTarget = 6.0f;
  if (Now() > actionUntil) {
    Fail(fmt::format("autoplay: {} failed: could not aim at '{}' within {:g} s", s.name, s.aimNode, s.timeout));
    return false;
  }
  engine::Node* node = FindByPath(world, s.aimNode);
  engine::Camera* cam = engine::Camera::Main(world);
  engine::Node* marker = FindByPath(world, "Hud/target");
  if (node == nullptr || !node->ActiveInHierarchy() || cam == nullptr || marker == nullptr) return false;
  auto* rect = marker->GetComponent<engine::UiRect>();
  if (rect == nullptr) return false;
  engine::UiSystem::Of(world).Layout();
  const engine::Vec2 aim = rect->ScreenRect().Center();
  const engine::Vec3 at = cam->WorldToScreenPoint(node->Position());
  engine::Vec2 off = at.z > 0 ? engine::Vec2(at.x, at.y) - aim : engine::Vec2(kMostPerFrame / kGain, 0.0f);
  if (at.z > 0 && glm::length(off) <= kOnTarget) return true;
  engine::Vec2 move(off.x * kGain, off.y * kGain);
  if (glm::length(move) > kMostPerFrame) move = glm::normalize(move) * kMostPerFrame;
  Feed input(*this);
  input.MouseMove(move);
  return false;
}

AutoplayRunner::Finger* AutoplayRunner::FingerOn(const std::string& widget) {
  for (Finger& f : fingers) {
    if (f.widget == widget) return &f;
  }
  return nullptr;
}

void AutoplayRunner::LiftFingers() {
  Feed input(*this);
  for (const Finger& f : fingers) input.Inject(engine::InputEvent::PointerUp(f.id, f.at));
  fingers.clear();
}

bool AutoplayRunner::ContinueAction() {
  const Step& s = Current();
  Feed input(*this);
  const int frame = actionFrame++;
  switch (s.kind) {
    case StepKind::Key:
      // Held at least one frame, then for `hold` seconds of game time.
      if (frame == 0 || Now() < actionUntil) return false;
      input.Inject(engine::InputEvent::KeyUp(s.key));
      return true;
    case StepKind::Mouse:
      if (s.mouse != MouseAction::Click) return true;
      if (frame == 0) return false;
      input.MouseButton(s.button, false);
      return true;
    case StepKind::Click:
      if (frame == 0) return false;
      input.Inject(engine::InputEvent::PointerUp(touchId, pointerAt));
      return true;
    case StepKind::Drag: {
      if (frame == 0) return false;
      if (frame <= dragFrames) {
        const float part = static_cast<float>(frame) / static_cast<float>(dragFrames);
        input.Inject(engine::InputEvent::PointerMove(touchId, pointerAt + s.by * part));
        if (frame == dragFrames) actionUntil = Now() + s.hold;
        return false;
      }
      if (Now() < actionUntil) return false;
      input.Inject(engine::InputEvent::PointerUp(touchId, pointerAt + s.by));
      return true;
    }
    case StepKind::Press: {
      // Down, then moved `by` over the drag's frames; the finger stays where it arrived.
      if (s.by == engine::Vec2(0)) return true;
      if (frame == 0) return false;
      Finger* finger = FingerOn(s.widget);
      if (finger == nullptr) return true;
      const float part = static_cast<float>(std::min(frame, dragFrames)) / static_cast<float>(dragFrames);
      finger->at = finger->down + s.by * part;
      input.Inject(engine::InputEvent::PointerMove(finger->id, finger->at));
      return frame >= dragFrames;
    }
    case StepKind::Console:
      if (frame == 0) return false;
      if (frame == 1) {
        if (consoleOpened) input.Inject(engine::InputEvent::KeyUp(engine::Key::Backquote));
        input.Inject(engine::InputEvent::Text(s.line));
        input.Inject(engine::InputEvent::KeyDown(engine::Key::Enter));
        return false;
      }
      if (frame == 2) {
        input.Inject(engine::InputEvent::KeyUp(engine::Key::Enter));
        if (consoleOpened) input.Inject(engine::InputEvent::KeyDown(engine::Key::Backquote));
        return false;
      }
      if (consoleOpened) input.Inject(engine::InputEvent::KeyUp(engine::Key::Backquote));
      return true;
    case StepKind::Wait:
      return Now() >= actionUntil;
    case StepKind::Aim:
      return AimFrame(s);
    case StepKind::KeyDown:
    case StepKind::KeyUp:
    case StepKind::Release:
      return true;
  }
  return true;
}

std::string AutoplayRunner::Missing(const std::string& what, std::string& waitingFor) const {
  // While the scene changes (a retry, a skip) the player and the level are not there yet.
  if (SceneReady()) return what;
  waitingFor = "the next scene to come up";
  return {};
}

std::string AutoplayRunner::CheckCondition(std::string& waitingFor) const { return Check(Current().until, waitingFor); }

std::string AutoplayRunner::Check(const Condition& c, std::string& waitingFor) const {
  switch (c.kind) {
    case Condition::Kind::None:
      return "ok";
    case Condition::Kind::AnyOf: {
      std::string all;
      for (const Condition& one : c.anyOf) {
        std::string waiting;
        const std::string verdict = Check(one, waiting);
        if (!verdict.empty()) return verdict;  // met, or a fault (no such node)
        if (!all.empty()) all += " or ";
        all += waiting;
      }
      waitingFor = all;
      return "";
    }
    case Condition::Kind::Mode: {
      const std::string mode = probes.mode ? probes.mode() : std::string();
      if (mode.empty()) return Missing("no player", waitingFor);
      waitingFor = fmt::format("mode {} (mode is {})", c.mode, mode);
      return mode == c.mode ? "ok" : "";
    }
    case Condition::Kind::InBox: {
      engine::Node* player = FindPlayer(world);
      if (player == nullptr) return Missing("no player", waitingFor);
      const engine::Vec3 p = player->Position();
      waitingFor = fmt::format("the player inside {} to {} (player at {})", Vec3Text(c.min), Vec3Text(c.max), Vec3Text(p));
      const bool inside = p.x >= c.min.x && p.x <= c.max.x && p.y >= c.min.y && p.y <= c.max.y && p.z >= c.min.z &&
                          p.z <= c.max.z;
      return inside ? "ok" : "";
    }
    case Condition::Kind::NodeInBox: {
      engine::Node* node = FindByPath(world, c.node);
      if (node == nullptr) return Missing("no node at '" + c.node + "'", waitingFor);
      const engine::Vec3 p = node->Position();
      waitingFor = fmt::format("'{}' inside {} to {} (it is at {})", c.node, Vec3Text(c.min), Vec3Text(c.max), Vec3Text(p));
      const bool inside = p.x >= c.min.x && p.x <= c.max.x && p.y >= c.min.y && p.y <= c.max.y && p.z >= c.min.z &&
                          p.z <= c.max.z;
      return inside ? "ok" : "";
    }
    case Condition::Kind::Event: {
      const int cmd = static_cast<int>(c.event);
      auto before = eventsAtStart.find(cmd);
      const uint64_t b = before == eventsAtStart.end() ? 0 : before->second;
      waitingFor = "event " + c.eventName;
      return Raised(cmd) > b ? "ok" : "";
    }
  }
  return "ok";
}

uint64_t AutoplayRunner::Raised(int cmd) const {
  auto count = events.find(cmd);
  return count == events.end() ? 0 : count->second->raised;
}

void AutoplayRunner::Ok() {
  Print(fmt::format("autoplay: {} ok at {:.2f} s", Current().name, Now()));
  phase = Phase::Start;
  if (++stepIndex < routes[routeIndex].steps.size()) return;
  stepIndex = 0;
  // A route ends with its fingers lifted; the next one starts with free hands.
  LiftFingers();
  if (++routeIndex < routes.size()) return;
  state = State::Done;
  Print("autoplay: route done");
  if (onFinished) onFinished();
  if (quitWhenDone) world.RequestQuit();
}

void AutoplayRunner::Stop() {
  if (state == State::Failed) return;
  const bool finishedBefore = state == State::Done;
  LiftFingers();
  state = State::Done;
  if (!finishedBefore && onFinished) onFinished();
}

void AutoplayRunner::Fail(const std::string& line) {
  LiftFingers();
  state = State::Failed;
  failure = line;
  Print(line);
  if (onFinished) onFinished();
  world.RequestQuit();
}

void AutoplayRunner::StopUnfinished(const std::string& why) {
  if (Finished() || state == State::Idle) return;
  if (state == State::WaitingForScene) {
    Fail("autoplay: route failed: " + why + " before a scene to play in came up");
  } else {
    Fail(fmt::format("autoplay: {} failed: {}", Current().name, why));
  }
}

}  // namespace vexa::autoplay
