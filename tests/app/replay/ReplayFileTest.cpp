// Replay files: what a recording writes reads back the same, and a bad or cut-short file is
// refused with the line that is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/replay/RandomSources.h"
#include "app/replay/ReplayFile.h"

namespace {

using namespace vexa::replay;
using engine::InputEvent;

// Sends a recording through text and back, then gives the reader damaged text. The first test
// builds a header and frames in memory, turns each into a line, joins the lines and hands the
// whole to ReadReplay, which yields either a replay or an error. The table test puts most of its
// faults behind the valid header line below, so the expected line number can be counted from the
// text. The last test checks seed tables alone, without a file.
const std::string kHeader = R"({"format": "vexa-replay", "version": 1, "seeds": {"picks": 1, "rolls": 2}})";

TEST(ReplayFileTest, WhatARecordingWritesReadsBackTheSame) {
  ReplayHeader header;
  header.scene = "SceneGameVexa";
  header.width = 640;
  header.height = 360;
  header.keyboard = true;
  // Above 2147483647, the largest signed 32-bit value, so a seed that passed through a signed int
  // would come back changed.
  header.seeds = SameSeedForAll(4000000000u);
  // The byte 0xff cannot occur in UTF-8, which JSON text has to be, so the writer must cope with
  // it and still produce a line that parses. Only the 15 characters before it are compared below.
  header.files = {{"save.json", "{\"values\": {}}\n\xff broken bytes stay text"}, {"settings.json", "{}"}};
  // 1/144 has no finite binary or decimal form, so the exact comparison below holds only if the
  // writer puts out enough digits.
  ReplayFrame first{1, 1.0 / 144, false, {}, {}};
  // The text event holds a line break and a two-byte letter: unescaped, the break would split the
  // frame's line in two. The position 1e-7 would turn to zero if coordinates were written with a
  // fixed few decimals.
  ReplayFrame busy{7, std::nullopt, std::nullopt,
                   {InputEvent::KeyDown(engine::Key::W), InputEvent::KeyUp(engine::Key::Backquote),
                    InputEvent::PointerDown(3, {640.125f, 0.1f}), InputEvent::PointerMove(3, {1e-7f, 719.9f}),
                    InputEvent::PointerUp(3, {-2.5f, 3}), InputEvent::PointerCancel(0), InputEvent::Text("é`\n"),
                    InputEvent::MouseDown(engine::MouseButton::Right), InputEvent::MouseUp(engine::MouseButton::Left),
                    InputEvent::MouseMotion({0.333333f, -12})},
                   {{engine::World::AppEvent::Kind::Focus, false}, {engine::World::AppEvent::Kind::Pause, true}}};
  // The reader refuses frames that go backwards and an end that lies before them, so the numbers
  // rise here: 1, 7, 9, end 12. The gaps between them are allowed.
  const std::string text = HeaderLine(header) + "\n" + FrameLine(first) + "\n" + FrameLine(busy) + "\n" +
                           CheckPointLine({7, 3}) + "\n" + FrameLine(ReplayFrame{9, 0.02, true, {}, {}}) + "\n" + EndLine(12) + "\n";
  const ReplayResult r = ReadReplay(text, "session.replay");
  // Has to be an ASSERT, since the next line dereferences the replay. The size checks further down
  // guard their indexing in the same way.
  ASSERT_TRUE(r.replay) << r.error;
  const Replay& read = *r.replay;
  EXPECT_EQ(read.header.scene, "SceneGameVexa");
  EXPECT_EQ(read.header.width, 640);
  EXPECT_TRUE(read.header.keyboard);
  EXPECT_EQ(read.header.seeds, header.seeds);
  EXPECT_EQ(read.header.files.at("settings.json"), "{}");
  EXPECT_EQ(read.header.files.at("save.json").substr(0, 15), "{\"values\": {}}\n");
  ASSERT_EQ(read.frames.size(), 3u);
  EXPECT_EQ(read.frames[0].frameTime, 1.0 / 144) << "frame times read back to the bit";
  ASSERT_EQ(read.frames[1].input.size(), busy.input.size());
  // One comparison fits all kinds of event, because a field that a kind does not use has the same
  // default on both sides.
  for (size_t i = 0; i < busy.input.size(); ++i) {
    SCOPED_TRACE(i);
    const InputEvent& a = read.frames[1].input[i];
    const InputEvent& b = busy.input[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.pointer, b.pointer);
    EXPECT_EQ(a.position, b.position) << "positions read back to the bit";
    EXPECT_EQ(a.text, b.text);
  }
  ASSERT_EQ(read.frames[1].app.size(), 2u);
  EXPECT_EQ(read.frames[1].app[1].kind, engine::World::AppEvent::Kind::Pause);
  EXPECT_TRUE(read.frames[1].app[1].value);
  EXPECT_EQ(read.frames[2].keyboard, true);
  // The checkpoint's line stands between two frames but goes into a list of its own, which is why
  // three frames were counted above.
  EXPECT_EQ(read.checkPoints, (std::vector<ReplayCheckPoint>{{7, 3}}));
  EXPECT_EQ(read.end, 12u);
  EXPECT_TRUE(FrameLine(ReplayFrame{5, {}, {}, {}, {}}).empty()) << "a frame with nothing to say writes no line";
}

TEST(ReplayFileTest, ABadOrCutShortFileIsRefusedWithItsLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  // Starts with a line break, so it also closes the line it is appended to. Its frame 9 is low
  // enough for the case with frame 30 to overshoot it.
  const std::string end = "\n{\"end\": 9}\n";
  const std::vector<Case> cases = {
      {"empty", "", "line 1: the file is empty"},
      {"not JSON", "hello\n", "line 1: not valid JSON at column"},
      {"another format", R"({"format": "vexa-save", "version": 1})" + end, "line 1: not a replay file"},
      {"a newer version", R"({"format": "vexa-replay", "version": 2})" + end, "line 1: field 'version'"},
      {"unknown header field", R"({"format": "vexa-replay", "version": 1, "speed": 2})" + end, "line 1: field 'speed'"},
      {"a seed out of range", R"({"format": "vexa-replay", "version": 1, "seeds": {"picks": -1}})" + end,
       "line 1: field 'seeds.picks'"},
      {"a stored file with a path", R"({"format": "vexa-replay", "version": 1, "files": {"../save.json": "{}"}})" + end,
       "line 1: field 'files': '../save.json' is not a plain file name"},
      {"broken JSON", kHeader + "\n{\"frame\": 1}\n{\"frame\": 2, \"input\": [\n" + end, "line 3: not valid JSON"},
      {"cut short", kHeader + "\n{\"frame\": 1, \"input\": [{\"keyDown\": \"W\"}]}\n{\"frame\": 2, \"inp",
       "line 3: not valid JSON"},
      {"no end line", kHeader + "\n{\"frame\": 1, \"input\": [{\"keyDown\": \"W\"}]}\n", "line 2: the file ends early"},
      {"unknown event", kHeader + "\n{\"frame\": 4, \"input\": [{\"keyDown\": \"W\"}, {\"teleport\": 1}]}" + end,
       "line 2: field 'input', event 2: unknown input event 'teleport'"},
      {"unknown key", kHeader + "\n\n{\"frame\": 4, \"input\": [{\"keyUp\": \"Hyper\"}]}" + end, "line 3: field 'input', event 1"},
      {"a pointer without a place", kHeader + "\n{\"frame\": 4, \"input\": [{\"pointerDown\": [1, 2]}]}" + end,
       "line 2: field 'input', event 1: pointerDown: expected [pointer id, x, y]"},
      {"an unknown application event", kHeader + "\n{\"frame\": 4, \"app\": [{\"sleep\": true}]}" + end, "line 2: field 'app'"},
      {"frames out of order", kHeader + "\n{\"frame\": 5, \"keyboard\": true}\n{\"frame\": 4, \"keyboard\": false}" + end,
       "line 3: frame 4 comes after frame 5"},
      {"frame zero", kHeader + "\n{\"frame\": 0, \"keyboard\": true}" + end, "line 2: field 'frame'"},
      {"no frame time", kHeader + "\n{\"frame\": 3, \"frameTime\": 0}" + end, "line 2: field 'frameTime'"},
      {"an end before its frames", kHeader + "\n{\"frame\": 30, \"keyboard\": true}" + end, "line 3: the session ends at frame 9"},
      {"a line after the end", kHeader + end + "{\"frame\": 10, \"keyboard\": true}\n", "line 3: a line after the end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayResult r = ReadReplay(c.text, "bug.replay");
    EXPECT_FALSE(r.replay);
    // The expected text is only the start of the message after the file name, so the wording that
    // follows it may change freely.
    EXPECT_NE(r.error.find("bug.replay: " + c.says), std::string::npos) << r.error;
    // The message must stay on one line even when the faulty text itself has line breaks.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(ReplayFileTest, EveryRandomSourceNeedsItsSeed) {
  EXPECT_EQ(SeedsProblem(SameSeedForAll(7)), "");
  // Each table starts again from a complete one, so it has a single fault: one source too few
  // here, one unknown source below.
  auto missing = SameSeedForAll(7);
  missing.erase("rolls");
  EXPECT_NE(SeedsProblem(missing).find("no seed for the random source 'rolls'"), std::string::npos);
  auto extra = SameSeedForAll(7);
  extra["weather"] = 1;
  EXPECT_NE(SeedsProblem(extra).find("'weather'"), std::string::npos);
}

}  // namespace
