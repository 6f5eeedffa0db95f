// EnemyFixture: the level pieces, loading, and the record of what changed.
#include "tests/game/enemies/EnemyFixture.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "framework/core/ManagerEvent.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/combat/DataEventAttack.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "tests/support/StepUntil.h"

namespace testing_support {

// Counts notes equal to the whole text. "EVENT_ATTACK E" does not match "EVENT_ATTACK Enemy", so a
// test must give the full node name.
size_t EnemyFixture::Record::Count(const std::string& what) const {
  size_t n = 0;
  for (const auto& note : notes) n += note.what == what ? 1 : 0;
  return n;
}

std::vector<std::string> EnemyFixture::Record::Of(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& note : notes) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty prefix returns every note.
    if (note.what.rfind(prefix, 0) == 0) out.push_back(note.what);
  }
  return out;
}

void EnemyFixture::SetUp() {
  PlayerFixture::SetUp();
  Lumo::RegisterEnemyComponents();
  // A fixed seed makes the random choices drawn from Ez start from the same state in each test.
  Lumo::Ez::SeedRandom(11);
}

std::string EnemyFixture::Vec(engine::Vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }

// Only x and z of the centre and size are used; the height comes from top. The slab is 1 thick and
// hangs below it: with top 0 its centre is at -0.5 and it spans -1 to 0. The NavSurface has the
// same size, so the whole top is offered to the mesh.
std::string EnemyFixture::Floor(const std::string& name, engine::Vec3 c, engine::Vec3 s, float top) {
  const engine::Vec3 centre(c.x, top - 0.5f, c.z);
  const engine::Vec3 size(s.x, 1, s.z);
  return fmt::format(R"({{"name": "{}", "layer": 8, "position": {}, "components": [{{"type": "BoxCollider", "size": {}}},
                        {{"type": "NavSurface", "size": {}}}]}})",
                     name, Vec(centre), Vec(size), Vec(size));
}

// Unlike Floor, this takes the true centre and full size: centre y 1.5 with height 3 stands from 0
// to 3. Its surface is marked not walkable, so it is solid but gives enemies no ground.
std::string EnemyFixture::Block(const std::string& name, engine::Vec3 c, engine::Vec3 s) {
  return fmt::format(R"({{"name": "{}", "layer": 8, "position": {}, "components": [{{"type": "BoxCollider", "size": {}}},
                        {{"type": "NavSurface", "size": {}, "walkable": false}}]}})",
                     name, Vec(c), Vec(s), Vec(s));
}

std::string EnemyFixture::BareGround(const std::string& name, engine::Vec3 c, engine::Vec3 s) {
  return Box(name, 8, c, s);
}

// Returns several nodes separated by commas, without the enclosing brackets, so a caller can
// append more. The clip names given here are the ones that appear in the notes, such as "sound
// enemy_attack".
std::string EnemyFixture::Managers() {
  return R"({"name": "GameController", "components": [{"type": "LogicGame", "nAttack": "Attacks"}]},
    {"name": "Attacks", "children": [{"name": "Attack_0000", "components": [{"type": "AttackInstant", "ID": 0}]},
      {"name": "Attack_1001", "components": [{"type": "AttackInstant", "ID": 1001}]},
      {"name": "Attack_1007", "components": [{"type": "AttackInstant", "ID": 1007}]}]},
    {"name": "Sound", "components": [{"type": "ManagerSound", "music1": "Sound/Music1", "music2": "Sound/Music2",
      "listAudioSource": ["Sound/Fx"], "aMusic": "music_normal", "aMonsterChase": "music_chase",
      "aEnemyAttack": "enemy_attack", "aMonsterScream": "monster_scream", "aJumpScare": "jump_scare", "aDead": "death"}],
     "children": [{"name": "Music1", "components": [{"type": "AudioSource"}]}, {"name": "Music2", "components": [{"type": "AudioSource"}]},
                  {"name": "Fx", "components": [{"type": "AudioSource"}]}]})";
}

// A target that can be hit but has nothing to walk or attack with. Its trigger capsule of height
// 1.8 around y 0.9 reaches from the node's origin up to 1.8.
std::string EnemyFixture::Dummy(const std::string& name, engine::Vec3 at) {
  return fmt::format(R"({{"name": "{}", "layer": 11, "position": {}, "components": [{{"type": "Unit", "ID": 101}},
      {{"type": "UnitIdle"}}, {{"type": "UnitGetHit"}}],
      "children": [{{"name": "nBody", "layer": 11, "components": [{{"type": "CapsuleCollider", "center": [0, 0.9, 0],
        "radius": 0.4, "height": 1.8, "isTrigger": true}}]}}]}})",
                     name, Vec(at));
}

// Overrides are component objects separated by commas, without brackets. When there are none the
// key is left out altogether.
std::string EnemyFixture::Copy(const std::string& templ, const std::string& name, engine::Vec3 at, const std::string& overrides) {
  return fmt::format(R"({{"template": "{}", "name": "{}", "position": {}{}}})", templ, name, Vec(at),
                     overrides.empty() ? "" : R"(, "overrides": [)" + overrides + "]");
}

void EnemyFixture::WaitForUnits() {
  StepUntil(world, [&] {
    for (Lumo::Unit* u : world->FindComponents<Lumo::Unit>()) {
      if (!u->InitDone()) return false;
    }
    return true;
  });
  // A failed ASSERT leaves only this function, so Listen is then skipped while the caller carries
  // on.
  for (Lumo::Unit* u : world->FindComponents<Lumo::Unit>()) ASSERT_TRUE(u->InitSucceeded()) << u->GetNode().Path();
  Listen();
}

void EnemyFixture::LoadWorld(const std::string& nodes) {
  // The comma is added only when there are nodes, as JSON allows none before the closing bracket.
  LoadNodes("[" + Managers() + (nodes.empty() ? "" : ", " + nodes) + "]", kDt);
  WaitForUnits();
}

void EnemyFixture::LoadWithPlayer(const std::string& nodes, engine::Vec3 spawn) {
  LoadLevel(Managers() + (nodes.empty() ? "" : ", " + nodes), spawn);
  WaitForUnits();
}

// Starts the record afresh. Forgetting the last music makes a track that is already playing the
// first note of the next step, whereas the time scale is taken as it is now, so only later changes
// are noted.
void EnemyFixture::Listen() {
  record.notes.clear();
  sources.clear();
  music.clear();
  timeScale = world->TimeScale();
  // Once per test: the bus keeps its listeners across the test's scenes.
  if (listening) return;
  listening = true;
  for (const auto& [name, cmd] : Lumo::kEventCMDNames) {
    if (cmd == Lumo::EventCMD::EVENT_NONE) continue;
    const std::string text(name);
    // The listener outlives this loop, so it keeps its own copy of the event's name.
    Lumo::ManagerEvent::RegEvent(cmd, [this, text](const Lumo::EventArg& e) {
      // The pointer form of any_cast gives null instead of throwing when an event carries other
      // data. Such an event is noted by name alone; an attack with a living user becomes, for
      // example, "EVENT_ATTACK Enemy".
      const auto* attack = std::any_cast<Lumo::DataEventAttack>(&e);
      const Lumo::Unit* user = attack != nullptr ? attack->User.Get() : nullptr;
      Note(user != nullptr ? text + " " + user->GetNode().Name() : text);
    });
  }
}

void EnemyFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Frames run one at a time so that the sounds, music and time scale are looked at after each
    // one.
    world.Step(1, kDt);
    Lumo::ManagerSound* s = Lumo::ManagerSound::Instance.Get();
    if (s == nullptr) continue;
    const engine::AudioSource* current = s->currentMusic.Get();
    const std::string now = current != nullptr && current->IsPlaying() ? current->clip : std::string();
    // Silence is remembered but not noted, so the same track starting again after a pause gets a
    // new note.
    if (now != music) {
      music = now;
      if (!now.empty()) Note("music " + now);
    }
    sources.resize(s->listAudioSource.size());
    for (size_t k = 0; k < s->listAudioSource.size(); ++k) {
      const engine::AudioSource* fx = s->listAudioSource[k].Get();
      if (fx == nullptr) continue;
      SourceSeen& seen = sources[k];
      const bool playing = fx->IsPlaying();
      // A new start: it was silent, it plays another clip, or it went back to its beginning.
      if (playing && (!seen.playing || fx->clip != seen.clip || fx->Time() < seen.time)) Note("sound " + fx->clip);
      // Stored only after the comparison above, which needs the previous frame's state. A clip
      // last seen at 0.30 s and now at 0.02 s has started again.
      seen = {fx->clip, playing, fx->Time()};
    }
    if (world->TimeScale() != timeScale) {
      timeScale = world->TimeScale();
      Note(fmt::format("timescale {}", timeScale));
    }
  }
}

}  // namespace testing_support
