// Enemies in small levels of our own, with the shipped tables, templates and trees: floors that
// carry the navigation mesh, obstacles that cut holes in it, the sound manager, and a record of
// what a player would notice (music, effects, bus commands, time scale) frame by frame.
#pragma once

#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "framework/core/EventCMD.h"
#include "tests/game/player/PlayerFixture.h"

namespace testing_support {

class EnemyFixture : public PlayerFixture {
 protected:
  static constexpr double kDt = 0.02;

  struct Note {
    double time;
    std::string what;
  };
  /// What changed, in order: music as "music <clip>", effects as "sound <clip>", bus commands
  /// as their names, the time scale as "timescale <value>".
  struct Record {
    std::vector<Note> notes;
    std::vector<std::string> Music() const { return Of("music "); }
    std::vector<std::string> Sounds() const { return Of("sound "); }
    std::vector<std::string> Events() const { return Of("EVENT_"); }
    size_t Count(const std::string& what) const;
    std::vector<std::string> Of(const std::string& prefix) const;
  };

  void SetUp() override;

  /// A walkable floor (its top at `top`), a physics box with a navigation surface.
  static std::string Floor(const std::string& name, engine::Vec3 centre, engine::Vec3 size, float top = 0);
  /// A box that stands on the floors, solid, and cuts its footprint out of the mesh.
  static std::string Block(const std::string& name, engine::Vec3 centre, engine::Vec3 size);
  /// Ground that carries the player but not the mesh.
  static std::string BareGround(const std::string& name, engine::Vec3 centre, engine::Vec3 size);
  /// The scene's controller with the enemies' attack objects, and the sound manager.
  static std::string Managers();
  /// A unit on the bots' layer that enemies may go for: its hit box, and nothing that moves it.
  static std::string Dummy(const std::string& name, engine::Vec3 at);
  /// A template's copy at `at`, with overrides (a JSON list body, may be empty).
  static std::string Copy(const std::string& templ, const std::string& name, engine::Vec3 at,
                          const std::string& overrides = "");
  static std::string Vec(engine::Vec3 v);

  /// Loads `nodes` (a JSON list body) with the managers, no player; runs until every unit is up.
  void LoadWorld(const std::string& nodes);
  /// Loads `nodes` with the managers, the player at `spawn` and the HUD; runs until every unit is up.
  void LoadWithPlayer(const std::string& nodes, engine::Vec3 spawn);
  void WaitForUnits();

  /// Frames of kDt, noting what changed after each.
  void Step(int frames = 1);
  void Run(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }
  /// Steps until `done` holds or `seconds` pass; true when it held.
  template <class F>
  bool RunUntil(double seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  double Now() { return world->Time().time; }

  template <class T>
  T* Get(const std::string& path) {
    engine::Node* n = NodeNamed(path);
    return n != nullptr ? n->GetComponent<T>() : nullptr;
  }
  engine::NavAgent* AgentOf(const std::string& path) { return Get<engine::NavAgent>(path); }

  Record record;

 private:
  void Listen();
  void Note(const std::string& what) { record.notes.push_back({Now(), what}); }
  struct SourceSeen {
    std::string clip;
    bool playing = false;
    double time = 0;
  };
  std::vector<SourceSeen> sources;
  std::string music;
  double timeScale = 1;
  bool listening = false;
};

}  // namespace testing_support
