// Audio sources keep each clip's timing with the silent backend (and the same bookkeeping
// drives OpenAL): is-playing, ends, pitch, loops, one-shots, stops and the shipped clips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Content.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// Plays a half-second clip from a temporary content folder in a world without a window. A default
// step is 1/60 s, so the clip lasts 30 counted frames, and one more Step comes first because the
// frame that starts a sound adds no time.
class AudioTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterAudioComponents();
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // in one process share the name, so each removes the folder when it ends.
    dir = std::filesystem::temp_directory_path() / ("vexa-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "audio");
    engine::WavData half;  // exactly half a second
    half.sampleRate = 8000;
    half.channels = 1;
    // 4000 samples at 8000 a second make 0.5 s. They are all zero because only the length matters
    // to these tests.
    half.samples.assign(4000, 0);
    std::string error;
    ASSERT_TRUE(engine::WriteWavFile(dir / "audio/half.wav", half, error)) << error;
    // The content folder has to be set before a clip is played, as the key "half" stands for
    // audio/half.wav inside it.
    engine::SetContentDir(dir);
    source = world->CreateNode("speaker")->AddComponent<engine::AudioSource>();
    source->clip = "half";
  }
  void TearDown() override {
    // This setting outlives the test, so it is put back before the folder is deleted. The test of
    // the shipped sounds needs the normal content folder.
    engine::SetContentDir({});
    std::filesystem::remove_all(dir);
  }
  engine::AudioSystem& Audio() { return world->GetSystem<engine::AudioSystem>(); }

  testing_support::HeadlessWorld world;
  std::filesystem::path dir;
  engine::AudioSource* source = nullptr;
};

// After 29 counted frames the clip is at 29/60, about 0.483 s, and still playing. The 30th reaches
// 0.5 s, which ends it and gives its voice back.
TEST_F(AudioTiming, AClipPlaysForItsLengthThenEnds) {
  source->Play();
  world.Step(1);  // the frame it started in does not count
  world.Step(29);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 29 / 60.0, 1e-9);
  world.Step(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Audio().VoiceCount(), 0u);
}

// Pitch divides the playing time: 0.5 s at pitch 2 is 0.25 s or 15 frames, and at pitch 0.5 it is
// 1 s or 60 frames. Each row checks the last playing frame and the one after it.
TEST_F(AudioTiming, PitchChangesHowLongItLasts) {
  struct Case {
    float pitch;
    int framesPlaying;
  };
  for (Case c : {Case{2.0f, 15}, Case{0.5f, 60}}) {
    SCOPED_TRACE(c.pitch);
    source->pitch = c.pitch;
    source->Play();
    world.Step(1);
    world.Step(c.framesPlaying - 1);
    EXPECT_TRUE(source->IsPlaying());
    world.Step(1);
    EXPECT_FALSE(source->IsPlaying());
  }
}

TEST_F(AudioTiming, LoopsKeepPlayingAndWrapTheirTime) {
  source->loop = true;
  source->Play();
  world.Step(1);
  world.Step(45);
  EXPECT_TRUE(source->IsPlaying());
  // 45 frames are 0.75 s; less one whole pass of 0.5 s, that leaves 0.25 s.
  EXPECT_NEAR(source->Time(), 45 / 60.0 - 0.5, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  // Stop frees the voice at once, with no frame in between.
  EXPECT_EQ(Audio().VoiceCount(), 0u);
}

// One starting frame and 30 counted ones end the clip even at time scale 0, so voices must run on
// unscaled time.
TEST_F(AudioTiming, SoundKeepsRealTimeWhileTheGameIsPaused) {
  world->SetTimeScale(0);
  source->Play();
  world.Step(31);
  EXPECT_FALSE(source->IsPlaying());
}

// One-shots take voices of their own: two are in use while IsPlaying, which speaks for the
// source's main clip, is false. Both are freed once their 30 frames are up.
TEST_F(AudioTiming, OneShotsOverlapWithoutCountingAsPlaying) {
  source->PlayOneShot("half");
  source->PlayOneShot("half", 0.5f);
  world.Step(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Audio().VoiceCount(), 2u);
  world.Step(30);
  EXPECT_EQ(Audio().VoiceCount(), 0u);
}

// Covers the ways a sound is cut off before its end: a second Play, a deactivated node and a
// destroyed one.
TEST_F(AudioTiming, PlayRestartsAndDisablingOrDestroyingStops) {
  source->Play();
  world.Step(20);
  source->Play();
  world.Step(1);
  EXPECT_NEAR(source->Time(), 0.0, 1e-9) << "Play starts the clip over";
  source->GetNode().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->GetNode().SetActive(true);
  source->Play();
  // A one-shot is added so that destroying the node has to free two voices, not just the main one.
  // `source` must not be used after that.
  source->PlayOneShot("half");
  world->DestroyImmediate(&source->GetNode());
  world.Step(1);
  EXPECT_EQ(Audio().VoiceCount(), 0u);
}

// Play is called twice on the same bad key, yet the message is expected once, so a source that
// tries every frame does not flood the log.
TEST_F(AudioTiming, AMissingClipIsReportedOnceAndNothingPlays) {
  testing_support::LogCapture log;
  source->clip = "not-there";
  source->Play();
  source->Play();
  world.Step(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(log.Count("cannot be loaded"), 1u);
  EXPECT_EQ(Audio().LoadClip("../../etc/passwd"), nullptr) << "clip keys stay inside the content folder";
}

TEST_F(AudioTiming, SceneSourcesCanPlayOnStart) {
  ASSERT_EQ(world.LoadSceneText(R"({"name": "t", "nodes": [{"name": "music", "components": [
    {"type": "AudioSource", "clip": "half", "loop": true, "playOnStart": true, "volume": 0.4}]}]})"), "");
  world.Step(2);
  auto* music = world->FindNode("music")->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(music->IsPlaying());
  // The volume written in the scene has to reach the state made for playback.
  EXPECT_FLOAT_EQ(music->MakeState(1).volume, 0.4f);
}

TEST_F(AudioTiming, OpenAlWithItsNullDriverPlaysTheSameWay) {
  // The last argument 0 keeps a value already set in the environment. The variable has to be there
  // before Configure starts OpenAL, and it lets the test run on machines without a sound device.
  setenv("ALSOFT_DRIVERS", "null", 0);
  ASSERT_TRUE(Audio().Configure({engine::AudioBackendKind::OpenAL, 1}));
  EXPECT_NE(Audio().BackendName().find("openal"), std::string::npos) << Audio().BackendName();
  source->spatial = true;
  world->CreateNode("ears")->AddComponent<engine::AudioListener>();
  source->Play();
  // The first of these frames starts the clip, so 29 count and it still plays; the next one ends
  // it, just as with the silent backend.
  world.Step(30);
  EXPECT_TRUE(source->IsPlaying());
  world.Step(1);
  EXPECT_FALSE(source->IsPlaying());
}

// Checks that each listed clip exists, is longer than 0.04 s and can be heard. A key used by the
// game has to be added here by hand to be covered.
TEST(ShippedSounds, EveryClipTheGameNamesLoads) {
  testing_support::HeadlessWorld world;
  auto& audio = world->GetSystem<engine::AudioSystem>();
  for (const char* key : {"footstep_1", "footstep_2", "footstep_3", "footstep_4", "jump", "landing", "hand_fire",
                          "hand_return", "door_open", "door_electric_open", "alarm", "music_chase", "jump_scare",
                          "button", "reward", "music_normal", "checkpoint", "death", "monster_scream", "enemy_attack",
                          "climb", "ladder", "jetpack_start", "jetpack_loop", "jetpack_end"}) {
    SCOPED_TRACE(key);
    engine::AudioClipPtr clip = audio.LoadClip(key);
    // A fatal check, since the clip is read below. It ends the whole test, so keys after the first
    // failure are not tried.
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.04);
    int peak = 0;
    // The magnitude is taken as an int because that of -32768 is 32768, one more than int16_t can
    // hold.
    for (int16_t s : clip->Data().samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << "not silent";
  }
}

}  // namespace
