// Sound: the effect pool grows to the largest number of simultaneous effects, music cross-fades,
// the keyed fades end where they should, and the player's two switches each govern one channel.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/savedata/SaveStore.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ManagerSound.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using Lumo::ManagerSound;

// Drives the sound manager through its static calls and reads the result from the volumes and
// playing state of the audio sources it was handed. SetUp puts a save store in a temp folder, so
// the music and sound switches a test writes stay inside that test. MakeManager builds the sources
// and wakes a manager on them, and Run steps frames so the fades can progress. The static Instance
// links the calls to the manager, so it has to be cleared between tests and wherever a fresh
// manager must take over.
class ManagerSoundTest : public testing_support::FrameworkFixture {
 protected:
  void SetUp() override {
    // The store goes in before the base fixture starts, so settings read during that start already
    // come from the temp folder.
    Lumo::GlobalData::UseStore(std::make_shared<engine::SaveStore>(data.path));
    FrameworkFixture::SetUp();
    engine::RegisterAudioComponents();
  }
  void TearDown() override {
    // The static would outlive this test's world, and the next test's manager could then not
    // become the instance.
    ManagerSound::Instance = nullptr;
    FrameworkFixture::TearDown();
    Lumo::GlobalData::UseStore(nullptr);
  }
  ManagerSound* MakeManager() {
    engine::Node* node = world->CreateNode("sound");
    auto* m1 = world->CreateNode("music1", node)->AddComponent<engine::AudioSource>();
    auto* m2 = world->CreateNode("music2", node)->AddComponent<engine::AudioSource>();
    auto* fx = world->CreateNode("fx", node)->AddComponent<engine::AudioSource>();
    // Fields as a scene sets them, before the manager wakes.
    auto made = std::make_unique<ManagerSound>();
    made->music1 = m1;
    made->music2 = m2;
    made->listAudioSource = {fx};
    // The node takes ownership here; the returned pointer is only borrowed and dies with the node.
    return static_cast<ManagerSound*>(node->AttachComponent(std::move(made)));
  }
  // Adding 0.5 rounds to the nearest whole frame, so a product just under an integer does not lose
  // one: 0.25 s gives 15 frames, 0.6 s gives 36.
  void Run(double seconds) { world.Step(static_cast<int>(seconds * 60 + 0.5), 1.0 / 60.0); }

  testing_support::TempFolder data;
};

TEST_F(ManagerSoundTest, WithoutAManagerEveryOperationIsSkipped) {
  EXPECT_EQ(ManagerSound::PlaySound("jump"), nullptr);
  ManagerSound::PlayMusic("music_normal");
  ManagerSound::StopMusic();
  ManagerSound::ResumeSound();
  ManagerSound::ClearSound();
}

TEST_F(ManagerSoundTest, ThePoolGrowsOnlyWhenEverySourceIsBusy) {
  // The pool starts with one source, so three sounds at once need two more.
  ManagerSound* m = MakeManager();
  engine::AudioSource* a = ManagerSound::PlaySound("jump");
  engine::AudioSource* b = ManagerSound::PlaySound("jump");
  engine::AudioSource* c = ManagerSound::PlaySound("landing", true);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(m->listAudioSource.size(), 3u);
  EXPECT_TRUE(c->loop);
  ManagerSound::ClearSound();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(c->IsPlaying());
  // With the whole pool idle again, the first source in the list is reused and the list stays at
  // three.
  EXPECT_EQ(ManagerSound::PlaySound("jump"), a);
  EXPECT_EQ(m->listAudioSource.size(), 3u);
}

TEST_F(ManagerSoundTest, MusicCrossFadesToAnotherClipAndIgnoresTheSameOne) {
  ManagerSound* m = MakeManager();
  ManagerSound::PlayMusic("music_normal");
  EXPECT_EQ(m->currentMusic, m->music1);
  EXPECT_TRUE(m->music1->IsPlaying());
  ManagerSound::PlayMusic("music_normal");
  // A cross-fade would have moved the current track to music2, so staying on music1 shows the
  // repeated request was ignored.
  EXPECT_EQ(m->currentMusic, m->music1);
  // Set by hand so the cross-fade starts from full volume and not from wherever the first fade-in
  // stands.
  m->music1->volume = ManagerSound::MusicVolume;
  ManagerSound::PlayMusic("music_chase");
  EXPECT_EQ(m->currentMusic, m->music2);
  EXPECT_EQ(m->music2->clip, "music_chase");
  Run(0.25);
  EXPECT_LT(m->music1->volume, 0.25f);
  EXPECT_GT(m->music1->volume, 0.1f);
  // The incoming track mirrors the outgoing one, so after 15 frames it lies between 0.75 and 0.9.
  EXPECT_FLOAT_EQ(m->music2->volume, 1 - m->music1->volume);
  Run(0.5);
  EXPECT_FLOAT_EQ(m->music1->volume, 0);
  EXPECT_FLOAT_EQ(m->music2->volume, 1);
}

TEST_F(ManagerSoundTest, FadesEndAtSilenceOrFullAndANewFadeOfAKindReplacesTheRunningOne) {
  ManagerSound* m = MakeManager();
  ManagerSound::PlayMusic("music_normal");
  ManagerSound::StopMusic();
  // Music and effects fade under separate keys: resuming the music below leaves this fade running
  // to silence.
  ManagerSound::StopSound();
  Run(0.25);
  ManagerSound::ResumeMusic();  // replaces the running stop: volume only rises from here
  Run(0.6);
  EXPECT_FLOAT_EQ(m->music1->volume, ManagerSound::MusicVolume);
  EXPECT_FLOAT_EQ(m->listAudioSource[0]->volume, 0);
  ManagerSound::ResumeSound();
  Run(0.6);
  EXPECT_FLOAT_EQ(m->listAudioSource[0]->volume, 1);
}

TEST_F(ManagerSoundTest, EachSwitchSilencesOnlyItsOwnChannelAtStartUp) {
  struct Case {
    bool music, sound;
    float musicVolume, soundVolume;
  };
  const Case cases[] = {{false, true, 0, 1}, {true, false, 1, 0}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
    // The switches are stored before the manager is made because its start-up fades depend on
    // them.
    Lumo::GlobalData::SetMusic(c.music);
    Lumo::GlobalData::SetSound(c.sound);
    // A manager that wakes while another is the instance does nothing, so each case needs the slot
    // empty.
    ManagerSound::Instance = nullptr;
    ManagerSound* m = MakeManager();
    EXPECT_EQ(ManagerSound::Instance.Get(), m);
    Run(0.6);
    EXPECT_FLOAT_EQ(m->music1->volume, c.musicVolume);
    EXPECT_FLOAT_EQ(m->listAudioSource[0]->volume, c.soundVolume);
    world->DestroyImmediate(&m->GetNode());
  }
}

TEST_F(ManagerSoundTest, ASecondManagerDoesNothingMore) {
  // With sound off, a working manager fades its effect source to 0 at start-up. The second one's
  // source is raised to 1 below, so a fade of its own would show.
  Lumo::GlobalData::SetSound(false);
  ManagerSound* first = MakeManager();
  Run(0.6);
  ManagerSound* second = MakeManager();
  second->music1->volume = ManagerSound::MusicVolume;
  second->listAudioSource[0]->volume = 1;
  Run(0.6);
  EXPECT_EQ(ManagerSound::Instance.Get(), first);
  EXPECT_EQ(second->currentMusic.Get(), nullptr);
  EXPECT_FLOAT_EQ(second->music1->volume, ManagerSound::MusicVolume) << "it starts no fades of its own";
  EXPECT_FLOAT_EQ(second->listAudioSource[0]->volume, 1);
  EXPECT_EQ(ManagerSound::PlaySound("jump"), first->listAudioSource[0].Get());
}

}  // namespace
