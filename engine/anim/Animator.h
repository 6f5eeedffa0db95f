// Plays an animator graph on its node: parameters, transitions, cross-fades, timed events and the
// key-frame tracks that move the node and its children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorGraph.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  // Settings (scene fields).
  /// The graph by content key ("anim/Door"), loaded with the scene; code calls SetGraph instead.
  AnimatorGraphRef graph;
  /// Runs on real time, so it goes on while the time scale is 0.
  bool unscaledTime = false;
  float speed = 1.0f;

  /// Same as AnimatorGraph::NameToId: look names up once and keep the id.
  static int NameToId(std::string_view name) { return AnimatorGraph::NameToId(name); }

  /// Uses a graph directly (tests, generated content); restarts at its default state.
  void SetGraph(std::shared_ptr<const AnimatorGraph> value);
  /// Loads and uses the graph of a content key; false (reported in the log) when it does not load.
  bool SetGraph(const std::string& key);
  const AnimatorGraph* Graph() const { return loaded.get(); }

  void SetFloat(int id, float value);
  void SetInt(int id, int value);
  void SetBool(int id, bool value);
  void SetTrigger(int id);
  void ResetTrigger(int id);
  float GetFloat(int id) const;
  int GetInt(int id) const;
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(NameToId(name), value); }
  void SetInt(std::string_view name, int value) { SetInt(NameToId(name), value); }
  void SetBool(std::string_view name, bool value) { SetBool(NameToId(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(NameToId(name)); }
  bool GetBool(std::string_view name) const { return GetBool(NameToId(name)); }
  int GetInt(std::string_view name) const { return GetInt(NameToId(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(NameToId(name)); }

  /// Switches to a state at once, `normalizedTime` into it.
  void Play(std::string_view state, float normalizedTime = 0);
  /// Blends into a state over `normalizedDuration` of the current state's length.
  void CrossFade(std::string_view state, float normalizedDuration, float normalizedOffset = 0);
  /// Blends into a state over `seconds`, starting `offsetSeconds` into it.
  void CrossFadeInFixedTime(std::string_view state, float seconds, float offsetSeconds = 0);

  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view state) const;
  /// Time in the current state over its length; grows past 1 as a state loops or holds its end.
  float NormalizedTime() const;
  bool IsInTransition() const { return inTransition; }
  /// The state being blended into, or "" outside a transition.
  const std::string& NextStateName() const;
  /// 0 at the start of a transition, 1 at its end.
  float TransitionWeight() const;

  /// Advances by `dt` seconds (the AnimatorSystem calls it each frame).
  void Advance(float dt);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  struct Run {
    int state = -1;
    float time = 0;
    bool fresh = true;  // events at the very start still to fire
  };
  struct Binding {
    Handle<Node> node;
    bool resolved = false;
  };
  float Value(int id, AnimatorParameterType& type, bool& found) const;
  int ParamIndexFor(int id, const char* what) const;
  int StateFor(std::string_view name, const char* what) const;
  void Enter(Run& run, int state, float time);
  void AdvanceRun(Run& run, float dt);
  void FireEvents(const AnimatorState& s, float from, float to, bool includeFrom);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void TakeTransitions();
  void StartTransition(int to, float duration, float offsetSeconds);
  void ApplyPoses();
  Node* TrackNode(int state, size_t track);

  std::shared_ptr<const AnimatorGraph> loaded;
  std::vector<float> values;
  Run current;
  Run next;
  bool inTransition = false;
  float transitionElapsed = 0;
  float transitionDuration = 0;
  std::vector<std::vector<Binding>> bindings;  // per state, per track
  mutable std::unordered_set<int> warned;
};

}  // namespace engine
