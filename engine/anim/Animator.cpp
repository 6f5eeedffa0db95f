// Animator: parameter values, the state machine, events and pose blending.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Plays a graph of states on a node. Setters store parameters as floats in `values`, while Play
// and the cross-fades change the `current` and `next` runs at once. Advance() then does the work
// of a frame: it moves the clocks, fires the events they passed, ends a finished blend, looks for
// a transition and writes the poses to the nodes. `values` and `bindings` are indexed by the
// loaded graph, so SetGraph() rebuilds them together.
const std::string kNoState;
// A frame spanning more loops than this (a huge time step) fires each event only this often.
constexpr int kMaxLoopsPerFrame = 64;
}  // namespace

void Animator::OnCreate() {
  // A graph that was set before creation wins over the one in the `graph` field.
  if (loaded == nullptr && graph.graph != nullptr) SetGraph(graph.graph);
}

bool Animator::SetGraph(const std::string& key) {
  std::string error;
  auto g = AnimatorGraph::Load(key, error);
  // On failure nothing has been changed yet, so a graph already loaded keeps playing.
  if (g == nullptr) {
    log::Error("anim", "animator on '{}' has no graph: {}", GetNode().Path(), error);
    return false;
  }
  graph.key = key;
  graph.graph = g;
  SetGraph(std::move(g));
  return true;
}

void Animator::OnActivate() { GetWorld().GetSystem<AnimatorSystem>().Add(*this); }

void Animator::OnDeactivate() {
  // FindSystem may return null, in which case there is nothing to be removed from.
  if (auto* system = GetWorld().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> value) {
  loaded = std::move(value);
  // The old values, bindings and runs hold indices into the previous graph, so none may survive
  // the change.
  values.clear();
  bindings.clear();
  inTransition = false;
  current = Run{};
  next = Run{};
  if (loaded == nullptr) return;
  for (const AnimatorParameter& p : loaded->parameters) values.push_back(p.defaultValue);
  bindings.resize(loaded->states.size());
  for (size_t i = 0; i < loaded->states.size(); ++i) bindings[i].resize(loaded->states[i].tracks.size());
  // Entering marks the run as fresh, so events at time 0 fire on the first advance.
  Enter(current, loaded->defaultState, 0);
}

// Turns a parameter id into an index into `values`, or -1 without a graph or for an unknown id.
// Setters then do nothing and getters return zero or false. insert().second is true just the first
// time, which limits the warning to one per id.
int Animator::ParamIndexFor(int id, const char* what) const {
  if (loaded == nullptr) return -1;
  const int index = loaded->ParameterIndex(id);
  if (index < 0 && warned.insert(id).second) {
    log::Warn("anim", "{} on '{}': the graph '{}' has no parameter '{}'", what, GetNode().Path(), graph.key,
              AnimatorGraph::IdToName(id));
  }
  return index;
}

void Animator::SetFloat(int id, float value) {
  if (int i = ParamIndexFor(id, "SetFloat"); i >= 0) values[static_cast<size_t>(i)] = value;
}
void Animator::SetInt(int id, int value) {
  // A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
  if (int i = ParamIndexFor(id, "SetInt"); i >= 0) values[static_cast<size_t>(i)] = static_cast<float>(value);
}
void Animator::SetBool(int id, bool value) {
  if (int i = ParamIndexFor(id, "SetBool"); i >= 0) values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(int id) {
  // The trigger stays set until a transition uses it or ResetTrigger clears it, so one set during
  // a blend waits for the blend to end.
  if (int i = ParamIndexFor(id, "SetTrigger"); i >= 0) values[static_cast<size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(int id) {
  if (int i = ParamIndexFor(id, "ResetTrigger"); i >= 0) values[static_cast<size_t>(i)] = 0.0f;
}
float Animator::GetFloat(int id) const {
  const int i = ParamIndexFor(id, "GetFloat");
  return i < 0 ? 0.0f : values[static_cast<size_t>(i)];
}
int Animator::GetInt(int id) const {
  const int i = ParamIndexFor(id, "GetInt");
  // Rounds to the nearest whole number: a parameter set to 2.6 reads as 3.
  return i < 0 ? 0 : static_cast<int>(std::lround(values[static_cast<size_t>(i)]));
}
bool Animator::GetBool(int id) const {
  const int i = ParamIndexFor(id, "GetBool");
  return i >= 0 && values[static_cast<size_t>(i)] != 0.0f;
}

int Animator::StateFor(std::string_view name, const char* what) const {
  if (loaded == nullptr) return -1;
  const int id = NameToId(name);
  const int index = loaded->StateIndex(id);
  if (index < 0 && warned.insert(id).second) {
    log::Warn("anim", "{} on '{}': the graph '{}' has no state '{}'", what, GetNode().Path(), graph.key, name);
  }
  return index;
}

void Animator::Enter(Run& run, int state, float time) {
  run.state = state;
  run.time = time;
  run.fresh = true;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = StateFor(state, "Play");
  if (index < 0) return;
  inTransition = false;
  // The start is a share of the state's length: 0.5 in a state of 2 s starts at 1 s.
  Enter(current, index, normalizedTime * loaded->states[static_cast<size_t>(index)].length);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, float normalizedOffset) {
  const int index = StateFor(state, "CrossFade");
  if (index < 0) return;
  const float from = loaded->states[static_cast<size_t>(current.state)].length;
  // Both shares become seconds, the duration by the current state's length and the offset by the
  // target's. From a 2 s state to a 4 s one, 0.25 and 0.5 give a blend of 0.5 s that starts 2 s
  // into the target.
  StartTransition(index, normalizedDuration * from, normalizedOffset * loaded->states[static_cast<size_t>(index)].length);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, float offsetSeconds) {
  const int index = StateFor(state, "CrossFadeInFixedTime");
  if (index < 0) return;
  StartTransition(index, seconds, offsetSeconds);
}

void Animator::StartTransition(int to, float duration, float offsetSeconds) {
  // A new blend replaces one under way; the state being blended into becomes the source.
  if (inTransition) current = next;
  // Switching at once also keeps a zero duration out of the division in TransitionWeight().
  if (duration <= 0.0f) {
    inTransition = false;
    Enter(current, to, offsetSeconds);
    return;
  }
  Enter(next, to, offsetSeconds);
  inTransition = true;
  transitionElapsed = 0;
  transitionDuration = duration;
}

const std::string& Animator::CurrentStateName() const {
  // The return type is a reference, so the empty case needs a string that outlives the call.
  return loaded == nullptr || current.state < 0 ? kNoState : loaded->states[static_cast<size_t>(current.state)].name;
}

bool Animator::IsInState(std::string_view state) const { return CurrentStateName() == state; }

const std::string& Animator::NextStateName() const {
  return loaded == nullptr || !inTransition ? kNoState : loaded->states[static_cast<size_t>(next.state)].name;
}

float Animator::NormalizedTime() const {
  if (loaded == nullptr || current.state < 0) return 0.0f;
  // Not wrapped for loops: 5 s into a 2 s state gives 2.5.
  return current.time / loaded->states[static_cast<size_t>(current.state)].length;
}

float Animator::TransitionWeight() const {
  return inTransition ? std::min(1.0f, transitionElapsed / transitionDuration) : 0.0f;
}

void Animator::Advance(float dt) {
  if (loaded == nullptr || current.state < 0) return;
  // The animator's speed scales the blend's progress as well as both clocks.
  dt *= speed;
  AdvanceRun(current, dt);
  if (inTransition) {
    AdvanceRun(next, dt);
    transitionElapsed += dt;
    if (transitionElapsed >= transitionDuration) {
      // The target keeps the time it reached while blending in, so its motion goes on without a
      // jump.
      current = next;
      inTransition = false;
    }
  }
  // Transitions wait while a blend runs, but one that ended just above can be followed by another
  // in the same frame. Poses come last, so they show the outcome.
  if (!inTransition) TakeTransitions();
  ApplyPoses();
}

void Animator::AdvanceRun(Run& run, float dt) {
  const AnimatorState& s = loaded->states[static_cast<size_t>(run.state)];
  const float from = run.time;
  run.time += dt * s.speed;
  const bool fresh = run.fresh;
  // Cleared before events fire, so that a handler that calls Play() can mark the run as fresh
  // again without losing the mark.
  run.fresh = false;
  FireEvents(s, from, run.time, fresh);
}

void Animator::FireEvents(const AnimatorState& s, float from, float to, bool includeFrom) {
  if (s.events.empty() || to < from) return;
  // The start is left out unless the state was just entered, so an event on a frame boundary fires
  // once: at 0.5 s it belongs to the frame from 0 to 0.5, not to the next.
  auto inWindow = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
  const std::shared_ptr<const AnimatorGraph> keep = loaded;  // a handler may swap the graph
  auto fire = [&](const AnimationEventKey& e) {
    auto* events = GetNode().GetComponent<AnimationEvents>();
    // The negated id keeps this warning apart from one about a parameter or state of the same
    // name.
    if ((events == nullptr || !events->Dispatch(e.name)) && warned.insert(-NameToId(e.name)).second) {
      log::Warn("anim", "animation event '{}' of state '{}' on '{}' has no handler", e.name, s.name, GetNode().Path());
    }
  };
  if (!s.loop) {
    for (const AnimationEventKey& e : s.events) {
      if (inWindow(e.time)) fire(e);
    }
    return;
  }
  // Checks the event in each loop the frame touches. From 1.5 to 3.2 s in a 2 s state, loops 0 and
  // 1 put an event at 1.0 s at 1.0 and 3.0; the second lies in the window and fires.
  const int first = static_cast<int>(std::floor(from / s.length));
  const int last = std::min(static_cast<int>(std::floor(to / s.length)), first + kMaxLoopsPerFrame);
  for (int c = first; c <= last; ++c) {
    for (const AnimationEventKey& e : s.events) {
      if (inWindow(static_cast<float>(c) * s.length + e.time)) fire(e);
    }
  }
}

// All conditions must hold, so a transition without conditions passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::IsTrue:
      case ConditionMode::Trigger: ok = v != 0.0f; break;
      case ConditionMode::IsFalse: ok = v == 0.0f; break;
      case ConditionMode::Greater: ok = v > c.value; break;
      case ConditionMode::Less: ok = v < c.value; break;
      case ConditionMode::Equals: ok = v == c.value; break;
      case ConditionMode::NotEquals: ok = v != c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::TakeTransitions() {
  const AnimatorState& s = loaded->states[static_cast<size_t>(current.state)];
  for (const AnimatorTransition& t : loaded->transitions) {
    // A negative `from` matches any current state except the transition's own target, which stops
    // such a transition from restarting the state it leads to.
    if (t.from != current.state && !(t.from < 0 && t.to != current.state)) continue;
    // Exit time counts in state lengths on the unwrapped clock, so once 0.9 has been passed it
    // stays passed in later loops.
    if (t.hasExitTime && current.time / s.length < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are cleared after the whole transition has been accepted; one that fails another
    // test leaves them set for later.
    for (const AnimatorCondition& c : t.conditions) {
      if (loaded->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
        values[static_cast<size_t>(c.parameter)] = 0.0f;
      }
    }
    const AnimatorState& target = loaded->states[static_cast<size_t>(t.to)];
    StartTransition(t.to, t.fixedDuration ? t.duration : t.duration * s.length, t.offset * target.length);
    // The first match in graph order wins, and at most one transition is taken per call.
    return;
  }
}

Node* Animator::TrackNode(int state, size_t track) {
  Binding& b = bindings[static_cast<size_t>(state)][track];
  if (!b.resolved) {
    // Set before the lookup, so a missing node isn't searched for again until SetGraph() resets
    // the bindings.
    b.resolved = true;
    const std::string& path = loaded->states[static_cast<size_t>(state)].tracks[track].node;
    b.node = path.empty() ? &GetNode() : GetNode().Find(path);
    // Gives each state and track pair its own key while a state has fewer than 1000 tracks: state
    // 2, track 3 is -1002003.
    if (!b.node && warned.insert(-1000000 - state * 1000 - static_cast<int>(track)).second) {
      log::Warn("anim", "animator on '{}': no node '{}' for a track of state '{}'", GetNode().Path(), path,
                loaded->states[static_cast<size_t>(state)].name);
    }
  }
  return b.node.Get();
}

namespace {

float TrackTime(const AnimatorState& s, float time) {
  // At 5 s, a 2 s state is sampled at 1 s if it loops and held at its end, 2 s, if it doesn't.
  return s.loop ? std::fmod(time, s.length) : std::min(time, s.length);
}

void SetTrackValue(Node& node, TrackProperty property, const Vec3& v) {
  switch (property) {
    case TrackProperty::Position: node.SetLocalPosition(v); break;
    case TrackProperty::Rotation: node.SetLocalEulerAngles(v); break;
    case TrackProperty::Scale: node.SetLocalScale(v); break;
  }
}

const AnimationTrack* Matching(const AnimatorState& s, const AnimationTrack& t) {
  for (const AnimationTrack& other : s.tracks) {
    if (other.node == t.node && other.property == t.property) return &other;
  }
  return nullptr;
}

}  // namespace

// The first pass writes the current state's tracks, mixed with the target's where both drive the
// same property of the same node. The second adds the tracks found in the target alone, at full
// strength.
void Animator::ApplyPoses() {
  const AnimatorState& a = loaded->states[static_cast<size_t>(current.state)];
  const float ta = TrackTime(a, current.time);
  const AnimatorState* b = inTransition ? &loaded->states[static_cast<size_t>(next.state)] : nullptr;
  const float tb = b != nullptr ? TrackTime(*b, next.time) : 0.0f;
  const float w = TransitionWeight();
  for (size_t i = 0; i < a.tracks.size(); ++i) {
    Node* n = TrackNode(current.state, i);
    if (n == nullptr) continue;
    Vec3 v = a.tracks[i].Sample(ta);
    if (b != nullptr) {
      // Moves from the current value towards the target's by the weight: from 2 to 6 at 0.25 gives
      // 3.
      if (const AnimationTrack* other = Matching(*b, a.tracks[i])) v += (other->Sample(tb) - v) * w;
    }
    SetTrackValue(*n, a.tracks[i].property, v);
  }
  if (b == nullptr) return;
  for (size_t i = 0; i < b->tracks.size(); ++i) {
    // Shared tracks were mixed above; writing them again would replace the blend with the target's
    // plain value.
    if (Matching(a, b->tracks[i]) != nullptr) continue;
    if (Node* n = TrackNode(next.state, i)) SetTrackValue(*n, b->tracks[i].property, b->tracks[i].Sample(tb));
  }
}

}  // namespace engine
