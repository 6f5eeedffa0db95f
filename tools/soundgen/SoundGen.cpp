// Writes the game's sound effects and music loops, synthesised, as 16-bit mono WAV files.
//
//   vexa_soundgen <output folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"
#include "engine/audio/WavFile.h"

using namespace soundgen;

namespace {

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Seed and cutoff are the only differences between the four footsteps: the seed changes the noise
// pattern, the cutoff how bright the step sounds.
Buffer Footstep(uint32_t seed, double cutoff) {
  Buffer b(0.16);
  AddNoise(b, 0, 0.16, 1.0f, cutoff, 0.004, 0.035, seed);
  AddTone(b, 0, 0.08, 120, 70, Wave::Sine, 0.5f, 0.002, 0.03);
  // Normalise comes last in each sound here, so the gains above only set the balance between
  // layers; this peak decides the loudness in the file.
  Normalise(b, 0.6f);
  return b;
}

Buffer Landing() {
  Buffer b(0.35);
  AddNoise(b, 0, 0.35, 1.0f, 600, 0.003, 0.08, 11);
  AddTone(b, 0, 0.3, 90, 45, Wave::Sine, 0.9f, 0.002, 0.09);
  Normalise(b, 0.8f);
  return b;
}

Buffer Jump() {
  Buffer b(0.22);
  AddTone(b, 0, 0.22, 220, 520, Wave::Triangle, 0.7f, 0.01, 0.12);
  AddNoise(b, 0, 0.1, 0.3f, 2500, 0.002, 0.04, 12);
  Normalise(b, 0.6f);
  return b;
}

Buffer HandFire() {
  Buffer b(0.35);
  AddNoise(b, 0, 0.35, 0.8f, 3500, 0.01, 0.12, 13);
  AddTone(b, 0, 0.3, 900, 300, Wave::Saw, 0.4f, 0.005, 0.1);
  Normalise(b, 0.7f);
  return b;
}

Buffer HandReturn() {
  Buffer b(0.35);
  AddNoise(b, 0, 0.35, 0.6f, 2000, 0.05, 0.2, 14);
  AddTone(b, 0, 0.32, 250, 800, Wave::Saw, 0.35f, 0.04, 0.2);
  // A short latch at the end of the pull: it starts at 0.28 s and stops at 0.34 s, just inside the
  // 0.35 s buffer.
  AddTone(b, 0.28, 0.06, 1500, 1200, Wave::Square, 0.3f, 0.001, 0.02);
  Normalise(b, 0.7f);
  return b;
}

Buffer DoorOpen() {
  Buffer b(0.9);
  // Nine ratchet clicks 0.09 s apart and 0.08 s long, leaving 0.01 s between them; the last runs
  // from 0.72 to 0.80 s.
  for (int i = 0; i < 9; ++i) {
    double t = i * 0.09;
    // sin(i) takes i in radians, which scatters the starting pitch within 25 Hz of 180 without a
    // random source: i = 1 gives about 201 Hz.
    AddTone(b, t, 0.08, 180 + 25 * std::sin(i), 160, Wave::Saw, 0.35f, 0.01, 0.05);
  }
  AddNoise(b, 0, 0.9, 0.3f, 400, 0.1, 0.5, 15);
  AddTone(b, 0.75, 0.15, 80, 60, Wave::Sine, 0.8f, 0.002, 0.05);
  Normalise(b, 0.7f);
  return b;
}

Buffer ElectricDoorOpen() {
  Buffer b(0.9);
  AddTone(b, 0, 0.9, 100, 100, Wave::Square, 0.3f, 0.05, 0);
  AddTone(b, 0, 0.9, 200, 420, Wave::Saw, 0.3f, 0.05, 0.6);
  AddNoise(b, 0, 0.9, 0.4f, 5000, 0.01, 0.3, 16);
  FadeOut(b, 0.15);
  Normalise(b, 0.65f);
  return b;
}

Buffer Alarm() {
  // Two seconds that loop: high-low siren.
  Buffer b(2.0);
  // Four pairs of 0.5 s fill the 2 s exactly. Both tones complete whole cycles in their 0.25 s
  // (880 Hz makes 220, 660 Hz makes 165), and there is no FadeOut, which would leave a dip at
  // every repeat.
  for (int i = 0; i < 4; ++i) {
    AddTone(b, i * 0.5, 0.25, 880, 880, Wave::Square, 0.5f, 0.005, 0);
    AddTone(b, i * 0.5 + 0.25, 0.25, 660, 660, Wave::Square, 0.5f, 0.005, 0);
  }
  Normalise(b, 0.55f);
  return b;
}

Buffer JumpScare() {
  Buffer b(1.3);
  AddNoise(b, 0, 1.3, 1.0f, 6000, 0.001, 0.35, 17);
  // Neighbouring semitones (-21 with -20, -14 with -13) clash on purpose. Each voice sinks to 90%
  // of its pitch, so the intervals between them hold while the whole cluster slides down.
  for (int semis : {-21, -20, -14, -13, -8}) AddTone(b, 0, 1.3, Note(semis), Note(semis) * 0.9, Wave::Saw, 0.35f, 0.001, 0.5);
  FadeOut(b, 0.2);
  Normalise(b, 0.95f);
  return b;
}

Buffer Button() {
  Buffer b(0.06);
  AddTone(b, 0, 0.06, 1800, 1200, Wave::Square, 0.6f, 0.0005, 0.015);
  Normalise(b, 0.5f);
  return b;
}

Buffer Reward() {
  Buffer b(0.9);
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  // The notes start 0.12 s apart but last 0.5 s, so they overlap into a chord; the last ends at
  // 0.86 s, within the 0.9 s buffer.
  for (int i = 0; i < 4; ++i) AddTone(b, i * 0.12, 0.5, Note(notes[i]), Note(notes[i]), Wave::Triangle, 0.5f, 0.005, 0.2);
  Normalise(b, 0.6f);
  return b;
}

Buffer Checkpoint() {
  Buffer b(0.6);
  AddTone(b, 0, 0.35, Note(7), Note(7), Wave::Sine, 0.6f, 0.005, 0.15);
  // The second note enters while the first still sounds and ends at 0.15 + 0.45 = 0.6 s, exactly
  // the buffer's length.
  AddTone(b, 0.15, 0.45, Note(14), Note(14), Wave::Sine, 0.6f, 0.005, 0.2);
  Normalise(b, 0.6f);
  return b;
}

// A bang: a sharp crack, a low thump falling away and a long rumble of filtered noise.
Buffer Explosion() {
  Buffer b(1.4);
  AddNoise(b, 0, 0.08, 1.0f, 6000, 0.001, 0.05, 40);
  AddTone(b, 0, 0.5, 95, 28, Wave::Sine, 1.0f, 0.002, 0.35);
  // The rumble begins 0.01 s after the crack and fills the rest: 0.01 + 1.39 = 1.4 s. Change its
  // length together with the buffer's.
  AddNoise(b, 0.01, 1.39, 0.9f, 500, 0.01, 1.1, 41);
  AddNoise(b, 0.05, 0.6, 0.4f, 1500, 0.02, 0.4, 42);
  FadeOut(b, 0.3);
  Normalise(b, 0.9f);
  return b;
}

// A trap striking: a short crack and inharmonic metal partials ringing away.
Buffer TrapHit() {
  Buffer b(0.6);
  AddNoise(b, 0, 0.06, 1.0f, 7000, 0.001, 0.02, 43);
  // The ratios to the lowest partial are about 2.27 and 3.31, not whole numbers, which makes the
  // ring sound like metal rather than a musical note.
  for (double hz : {523.0, 1187.0, 1731.0}) AddTone(b, 0, 0.6, hz, hz * 0.98, Wave::Sine, 0.35f, 0.001, 0.18);
  AddTone(b, 0, 0.2, 160, 70, Wave::Square, 0.3f, 0.001, 0.05);
  FadeOut(b, 0.1);
  Normalise(b, 0.8f);
  return b;
}

Buffer Death() {
  Buffer b(1.1);
  AddTone(b, 0, 1.1, 440, 90, Wave::Saw, 0.5f, 0.01, 0.6);
  // A second voice slightly off the first makes the sound waver: 5 beats a second at the start
  // (445 against 440 Hz), slowing to 2 at the end (92 against 90 Hz).
  AddTone(b, 0, 1.1, 445, 92, Wave::Saw, 0.4f, 0.01, 0.6);
  FadeOut(b, 0.2);
  Normalise(b, 0.7f);
  return b;
}

Buffer MonsterScream() {
  Buffer b(1.0);
  AddNoise(b, 0, 1.0, 0.7f, 1800, 0.05, 0.5, 18);
  // 310 and 330 Hz beat 20 times a second, which gives the scream its roughness; all three voices
  // fall to 70% of their pitch.
  for (double hz : {310.0, 330.0, 470.0}) AddTone(b, 0, 1.0, hz, hz * 0.7, Wave::Saw, 0.3f, 0.05, 0.5);
  FadeOut(b, 0.2);
  Normalise(b, 0.85f);
  return b;
}

Buffer EnemyAttack() {
  Buffer b(0.4);
  AddNoise(b, 0, 0.25, 0.8f, 2500, 0.02, 0.08, 19);
  // The blow lands at 0.18 s, while the swish of noise is still dying away.
  AddTone(b, 0.18, 0.2, 110, 50, Wave::Sine, 0.9f, 0.002, 0.06);
  Normalise(b, 0.8f);
  return b;
}

Buffer Scrape(uint32_t seed) {
  Buffer b(0.18);
  AddNoise(b, 0, 0.18, 1.0f, 1200, 0.02, 0.06, seed);
  Normalise(b, 0.5f);
  return b;
}

Buffer JetpackStart() {
  Buffer b(0.6);
  AddNoise(b, 0, 0.6, 1.0f, 900, 0.3, 0, 20);
  // The slide ends on 140 Hz, the pitch JetpackLoop holds and JetpackEnd starts from, and all
  // three filter their noise at 900 Hz. Change these values together or the joins will be heard.
  AddTone(b, 0, 0.6, 60, 140, Wave::Saw, 0.3f, 0.3, 0);
  Normalise(b, 0.7f);
  return b;
}

Buffer JetpackLoop() {
  Buffer b(1.0);
  AddNoise(b, 0, 1.0, 1.0f, 900, 0, 0, 21);
  // 140 Hz over 1 s is a whole number of cycles, so the tone meets its own start when the file
  // repeats. Another length or pitch must keep that product whole.
  AddTone(b, 0, 1.0, 140, 140, Wave::Saw, 0.3f, 0, 0);
  Normalise(b, 0.6f);
  return b;
}

Buffer JetpackEnd() {
  Buffer b(0.5);
  AddNoise(b, 0, 0.5, 1.0f, 900, 0, 0.15, 22);
  AddTone(b, 0, 0.5, 140, 50, Wave::Saw, 0.3f, 0, 0.15);
  Normalise(b, 0.6f);
  return b;
}

// Eight seconds of calm arpeggios over a pad, looping cleanly.
Buffer NormalMusic() {
  Buffer b(8.0);
  const int chords[4][3] = {{-9, -5, -2}, {-12, -8, -5}, {-7, -4, 0}, {-10, -7, -3}};  // C Am F G
  for (int bar = 0; bar < 4; ++bar) {
    double start = bar * 2.0;
    for (int n : chords[bar]) AddTone(b, start, 2.0, Note(n), Note(n), Wave::Triangle, 0.12f, 0.3, 0);
    for (int step = 0; step < 8; ++step) {
      // The arpeggio walks the chord an octave up; eight steps over three notes give 0 1 2 0 1 2 0
      // 1. The last note ends 1.99 s into the bar, so none crosses the loop point.
      int n = chords[bar][step % 3] + 12;
      AddTone(b, start + step * 0.25, 0.24, Note(n), Note(n), Wave::Sine, 0.2f, 0.005, 0.12);
    }
    AddTone(b, start, 1.9, Note(chords[bar][0] - 12), Note(chords[bar][0] - 12), Wave::Sine, 0.25f, 0.02, 0.8);
  }
  Normalise(b, 0.5f);
  return b;
}

// 6.4 seconds (four bars) of driving minor bass, kick and hats at 150 beats a minute.
Buffer ChaseMusic() {
  Buffer b(6.4);
  const double beat = 0.4;
  const int bass[] = {-24, -24, -12, -24, -20, -20, -8, -20, -17, -17, -5, -17, -19, -19, -7, -19};
  // Sixteen beats of 0.4 s make the 6.4 s buffer; bass, beat and length must change together. Each
  // beat has two bass notes, a kick on the beat and a hat half a beat later.
  for (int i = 0; i < 16; ++i) {
    double start = i * beat;
    AddTone(b, start, beat * 0.5, Note(bass[i]), Note(bass[i]), Wave::Saw, 0.35f, 0.003, 0.12);
    AddTone(b, start + beat * 0.5, beat * 0.5, Note(bass[i]), Note(bass[i]), Wave::Saw, 0.3f, 0.003, 0.1);
    AddTone(b, start, 0.15, 130, 40, Wave::Sine, 0.9f, 0.001, 0.06);
    AddNoise(b, start + beat * 0.5, 0.05, 0.25f, 8000, 0.001, 0.015, static_cast<uint32_t>(100 + i));
    // A snare-like burst on the third beat of each bar (i = 2, 6, 10, 14). Its seeds start at 200
    // and the hats' at 100, so no two hits share a noise pattern.
    if (i % 4 == 2) AddNoise(b, start, 0.15, 0.45f, 3000, 0.001, 0.05, static_cast<uint32_t>(200 + i));
  }
  for (int i = 0; i < 4; ++i) AddTone(b, i * 1.6, 1.6, Note(-9 + (i % 2)), Note(-9 + (i % 2)), Wave::Square, 0.08f, 0.05, 0);
  Normalise(b, 0.6f);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  std::filesystem::path out(argv[1]);
  std::error_code ec;
  // The error code overload does not throw on a failed creation; an unusable folder then shows up
  // as a write error for each sound below.
  std::filesystem::create_directories(out, ec);
  // The first member becomes the file name. The lambdas bind arguments so that every entry can be
  // called without any.
  const std::vector<std::pair<const char*, std::function<Buffer()>>> sounds = {
      {"footstep_1", [] { return Footstep(1, 900); }},
      {"footstep_2", [] { return Footstep(2, 1100); }},
      {"footstep_3", [] { return Footstep(3, 800); }},
      {"footstep_4", [] { return Footstep(4, 1300); }},
      {"jump", Jump},
      {"landing", Landing},
      {"hand_fire", HandFire},
      {"hand_return", HandReturn},
      {"door_open", DoorOpen},
      {"door_electric_open", ElectricDoorOpen},
      {"alarm", Alarm},
      {"jump_scare", JumpScare},
      {"button", Button},
      {"reward", Reward},
      {"checkpoint", Checkpoint},
      {"explosion", Explosion},
      {"trap_hit", TrapHit},
      {"death", Death},
      {"monster_scream", MonsterScream},
      {"enemy_attack", EnemyAttack},
      {"climb", [] { return Scrape(30); }},
      {"ladder", [] { return Scrape(31); }},
      {"jetpack_start", JetpackStart},
      {"jetpack_loop", JetpackLoop},
      {"jetpack_end", JetpackEnd},
      {"music_normal", NormalMusic},
      {"music_chase", ChaseMusic},
  };
  int failures = 0;
  for (const auto& [name, make] : sounds) {
    Buffer b = make();
    engine::WavData wav;
    // Must be kRate, since Buffer turns seconds into samples at that rate; another value would
    // shift pitch and length.
    wav.sampleRate = kRate;
    wav.channels = 1;
    wav.samples = ToPcm(b);
    std::string error;
    std::filesystem::path file = out / (std::string(name) + ".wav");
    // One failed file is reported and counted, and the rest are still written; the exit code is
    // then 1, while 2 means wrong arguments.
    if (!engine::WriteWavFile(file, wav, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
      continue;
    }
    std::printf("%-22s %6.2f s\n", name, b.Seconds());
  }
  return failures == 0 ? 0 : 1;
}
