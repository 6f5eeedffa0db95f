// Route files: the accepted form, every refused one (one message naming file, step and field),
// and the zone routes' rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay/Route.h"
#include "engine/core/Content.h"
#include "tests/support/TempFolder.h"

using namespace vexa::autoplay;

namespace {

TEST(RouteReaderTest, ReadsEveryStepKindAndCondition) {
  // The checks below go by position in this list, counted from 0, so a step added in the middle
  // shifts every index after it. New steps are best put at the end, with the expected count
  // raised.
  const RouteResult r = ReadRoute(R"({
    "name": "all",
    "steps": [
      { "name": "walk", "key": "W", "hold": 1.5 },
      { "keyDown": "Space", "until": { "mode": "CLIMB_LADDER" }, "timeout": 5 },
      { "name": "up", "keyUp": "Space" },
      { "name": "look", "mouse": { "move": [120, -4] } },
      { "name": "hand", "mouse": { "click": "left" } },
      { "name": "press", "mouse": { "down": "left" } },
      { "name": "fly", "click": "BtnFly" },
      { "name": "stick", "drag": "ControllerMove", "by": [0, 100], "hold": 2 },
      { "name": "top", "wait": 0, "until": { "inBox": { "min": [-2, 3, 0], "max": [2, 6, 4] } }, "timeout": 8 },
      { "name": "dead", "wait": 1, "until": { "event": "EVENT_END_GAME" } },
      { "name": "thumb on the stick", "press": "ControllerMove", "by": [0, 100], "until": { "mode": "CLIMB" } },
      { "name": "thumb on jump", "press": "BtnMain" },
      { "name": "thumb off jump", "release": "BtnMain" },
      { "name": "thumb off the stick", "release": "ControllerMove" },
      { "name": "hit", "console": "ads rewarded noFill" }
    ]})",
                                  "all.json");
  // The route is dereferenced next, so a refused text has to end the test here, with the reader's
  // message.
  ASSERT_TRUE(r.route) << r.error;
  const Route& route = *r.route;
  EXPECT_EQ(route.name, "all");
  // This too must stop the test, because the checks below index up to steps[14].
  ASSERT_EQ(route.steps.size(), 15u);
  EXPECT_EQ(route.steps[0].kind, StepKind::Key);
  EXPECT_EQ(route.steps[0].key, engine::Key::W);
  EXPECT_DOUBLE_EQ(route.steps[0].hold, 1.5);
  // A step without a name is called after its place counted from 1, so steps[1] becomes "step 2".
  // Error messages count steps the same way.
  EXPECT_EQ(route.steps[1].name, "step 2");
  EXPECT_EQ(route.steps[1].until.kind, Condition::Kind::Mode);
  EXPECT_EQ(route.steps[1].until.mode, "CLIMB_LADDER");
  EXPECT_DOUBLE_EQ(route.steps[1].timeout, 5);
  EXPECT_EQ(route.steps[2].key, engine::Key::Space);
  // A mouse step holds one of several actions: a move carries its offset in the move field, while
  // click and down are told apart by the mouse field alone.
  EXPECT_EQ(route.steps[3].mouse, MouseAction::Move);
  EXPECT_EQ(route.steps[3].move, engine::Vec2(120, -4));
  EXPECT_EQ(route.steps[4].mouse, MouseAction::Click);
  EXPECT_EQ(route.steps[5].mouse, MouseAction::Down);
  EXPECT_EQ(route.steps[6].widget, "BtnFly");
  // A drag and a press share the fields widget and by. The drag also takes a hold, which a press
  // refuses, because a press lasts until its release step.
  EXPECT_EQ(route.steps[7].by, engine::Vec2(0, 100));
  EXPECT_DOUBLE_EQ(route.steps[7].hold, 2);
  EXPECT_EQ(route.steps[8].until.min, engine::Vec3(-2, 3, 0));
  EXPECT_EQ(route.steps[8].until.max, engine::Vec3(2, 6, 4));
  EXPECT_EQ(route.steps[9].until.event, Lumo::EventCMD::EVENT_END_GAME);
  // The step has a condition but gives no timeout, so it gets 10. A timeout without a condition is
  // refused for a wait, as the refusal cases show.
  EXPECT_DOUBLE_EQ(route.steps[9].timeout, 10) << "the default timeout";
  EXPECT_EQ(route.steps[10].kind, StepKind::Press);
  EXPECT_EQ(route.steps[10].widget, "ControllerMove");
  EXPECT_EQ(route.steps[10].by, engine::Vec2(0, 100));
  EXPECT_EQ(route.steps[10].until.mode, "CLIMB");
  EXPECT_EQ(route.steps[11].by, engine::Vec2(0)) << "a press stays where it went down";
  EXPECT_EQ(route.steps[12].kind, StepKind::Release);
  EXPECT_EQ(route.steps[12].widget, "BtnMain");
  EXPECT_EQ(route.steps[13].kind, StepKind::Release);
  EXPECT_EQ(route.steps[14].kind, StepKind::Console);
  // The command line is kept as one string, spaces included, and is not split into words by the
  // reader.
  EXPECT_EQ(route.steps[14].line, "ads rewarded noFill");
}

// The box of a node fills the same min and max fields as the box of the player. The kind and the
// node's path tell the two conditions apart.
TEST(RouteReaderTest, ReadsANodesBoxWithThePathOfTheNode) {
  const RouteResult r = ReadRoute(R"({"steps": [{"name": "arm back", "wait": 0,
      "until": {"nodeInBox": {"node": "Z1/Boxing/GloveL", "min": [-4, 1, 63], "max": [-2, 3, 65]}}, "timeout": 4}]})",
                                  "arm.json");
  ASSERT_TRUE(r.route) << r.error;
  const Condition& c = r.route->steps[0].until;
  EXPECT_EQ(c.kind, Condition::Kind::NodeInBox);
  EXPECT_EQ(c.node, "Z1/Boxing/GloveL");
  EXPECT_EQ(c.min, engine::Vec3(-4, 1, 63));
  EXPECT_EQ(c.max, engine::Vec3(-2, 3, 65));
}

// An aim may carry a timeout without an "until", unlike a wait: here 16 is taken from the file,
// and the second step falls back to 10.
TEST(RouteReaderTest, ReadsAnAimAtANodeWithTheTimeItMayTake) {
  const RouteResult r = ReadRoute(R"({"steps": [{"name": "find it", "aim": "Z5/CatHoles/CatMonster", "timeout": 16},
      {"name": "again", "aim": "Z6/Chair"}]})",
                                  "aim.json");
  ASSERT_TRUE(r.route) << r.error;
  EXPECT_EQ(r.route->steps[0].kind, vexa::autoplay::StepKind::Aim);
  EXPECT_EQ(r.route->steps[0].aimNode, "Z5/CatHoles/CatMonster");
  EXPECT_EQ(r.route->steps[0].timeout, 16);
  EXPECT_EQ(r.route->steps[1].timeout, 10) << "the default";
}

TEST(RouteReaderTest, RefusesBadFilesNamingFileStepAndField) {
  struct Case {
    const char* name;
    // A std::string and not a literal, since some texts are put together at run time, such as 200
    // opening brackets followed by 200 closing ones.
    std::string text;
    /// Parts the one error line must hold, besides the file name.
    std::vector<std::string> says;
  };
  // The cases run from the file as a whole, through its steps and conditions, to the fields that
  // do not fit an action. The ones on press and release depend on earlier steps: the reader tracks
  // which widgets are held, so press, release, release fails at step 3, and a second press names
  // the step that began the hold. The long console line has 201 characters, one above the bound of
  // 200 that its message must name.
  const std::vector<Case> cases = {
      {"broken JSON", R"({"steps": [)", {"broken JSON at line 1, column"}},
      {"nested past the bound", std::string(200, '[') + std::string(200, ']'), {"nested deeper than"}},
      {"not an object", R"([1, 2])", {"expected an object"}},
      {"no steps", R"({"name": "x"})", {"field 'steps'"}},
      {"empty steps", R"({"steps": []})", {"field 'steps'"}},
      {"unknown top field", R"({"steps": [{"wait": 1}], "speed": 3})", {"field 'speed'"}},
      {"step not an object", R"({"steps": [3]})", {"step 1", "expected an object"}},
      {"unknown step kind", R"({"steps": [{"wait": 0}, {"name": "hop", "teleport": [0, 0, 0]}]})",
       {"step 2 'hop'", "field 'teleport'", "unknown field"}},
      {"no action", R"({"steps": [{"name": "idle"}]})", {"step 1 'idle'", "no action"}},
      {"two actions", R"({"steps": [{"name": "both", "key": "W", "wait": 1}]})", {"step 1 'both'", "one action"}},
      {"unknown key", R"({"steps": [{"name": "k", "key": "Hyper"}]})", {"field 'key'", "unknown key 'Hyper'"}},
      {"key not a string", R"({"steps": [{"name": "k", "keyDown": 7}]})", {"field 'keyDown'"}},
      {"unknown mode", R"({"steps": [{"name": "m", "wait": 0, "until": {"mode": "FLY"}}]})",
       {"field 'until.mode'", "unknown mode 'FLY'", "CLIMB_LADDER"}},
      {"unknown event", R"({"steps": [{"name": "e", "wait": 0, "until": {"event": "EVENT_PARTY"}}]})",
       {"field 'until.event'", "unknown event 'EVENT_PARTY'"}},
      {"unknown condition", R"({"steps": [{"name": "c", "wait": 0, "until": {"health": 3}}]})", {"field 'until.health'"}},
      {"two conditions", R"({"steps": [{"name": "c", "wait": 0, "until": {"mode": "RUN", "event": "EVENT_STOP"}}]})",
       {"field 'until'"}},
      {"box short", R"({"steps": [{"name": "b", "wait": 0, "until": {"inBox": {"min": [0, 0], "max": [1, 1, 1]}}}]})",
       {"field 'until.inBox.min'", "3 numbers"}},
      {"box inside out", R"({"steps": [{"name": "b", "wait": 0, "until": {"inBox": {"min": [0, 5, 0], "max": [1, 1, 1]}}}]})",
       {"field 'until.inBox'", "min is above max"}},
      {"box beyond any coordinate",
       R"({"steps": [{"name": "b", "wait": 0, "until": {"inBox": {"min": [0, 0, 0], "max": [1e300, 1, 1]}}}]})",
       {"field 'until.inBox.max'"}},
      {"node box without its node", R"({"steps": [{"name": "n", "wait": 0, "until": {"nodeInBox": {"min": [0, 0, 0], "max": [1, 1, 1]}}}]})",
       {"field 'until.nodeInBox.node'", "node's path"}},
      {"node box with an empty node", R"({"steps": [{"name": "n", "wait": 0, "until": {"nodeInBox": {"node": "", "min": [0, 0, 0], "max": [1, 1, 1]}}}]})",
       {"field 'until.nodeInBox.node'"}},
      {"any of one condition", R"({"steps": [{"name": "n", "wait": 0, "until": {"anyOf": [{"mode": "RUN"}]}}]})",
       {"field 'until.anyOf'", "two conditions or more"}},
      {"any of with a bad one", R"({"steps": [{"name": "n", "wait": 0, "until": {"anyOf": [{"mode": "RUN"}, {"mode": "FLY"}]}}]})",
       {"field 'until.anyOf.mode'", "unknown mode 'FLY'"}},
      {"node box inside out", R"({"steps": [{"name": "n", "wait": 0, "until": {"nodeInBox": {"node": "A", "min": [2, 0, 0], "max": [1, 1, 1]}}}]})",
       {"field 'until.nodeInBox'", "min is above max"}},
      {"a player's box naming a node", R"({"steps": [{"name": "n", "wait": 0, "until": {"inBox": {"node": "A", "min": [0, 0, 0], "max": [1, 1, 1]}}}]})",
       {"field 'until.inBox.node'", "unknown field (min, max)"}},
      {"negative hold", R"({"steps": [{"name": "h", "key": "W", "hold": -1}]})", {"field 'hold'"}},
      {"hold on a click", R"({"steps": [{"name": "h", "click": "BtnFly", "hold": 1}]})", {"field 'hold'"}},
      {"zero timeout", R"({"steps": [{"name": "t", "wait": 0, "until": {"mode": "RUN"}, "timeout": 0}]})",
       {"field 'timeout'", "above 0"}},
      {"timeout without until", R"({"steps": [{"name": "t", "wait": 0, "timeout": 3}]})", {"field 'timeout'"}},
      {"wait not a number", R"({"steps": [{"name": "w", "wait": "long"}]})", {"field 'wait'"}},
      {"aim at no node", R"({"steps": [{"name": "a", "aim": ""}]})", {"step 1 'a'", "field 'aim'", "a node's path"}},
      {"aim at a number", R"({"steps": [{"name": "a", "aim": 3}]})", {"field 'aim'"}},
      {"aim for no time", R"({"steps": [{"name": "a", "aim": "Z6/Chair", "timeout": 0}]})", {"field 'timeout'", "above 0"}},
      {"drag without by", R"({"steps": [{"name": "d", "drag": "ControllerMove"}]})", {"field 'by'"}},
      {"by on a key", R"({"steps": [{"name": "d", "key": "W", "by": [1, 1]}]})", {"field 'by'"}},
      {"empty widget", R"({"steps": [{"name": "c", "click": ""}]})", {"field 'click'"}},
      {"unknown mouse action", R"({"steps": [{"name": "m", "mouse": {"wheel": 3}}]})", {"field 'mouse.wheel'"}},
      {"unknown button", R"({"steps": [{"name": "m", "mouse": {"click": "middle"}}]})", {"field 'mouse.click'"}},
      {"empty step name", R"({"steps": [{"name": "", "wait": 1}]})", {"step 1", "field 'name'"}},
      {"release with no press", R"({"steps": [{"name": "up", "release": "BtnMain"}]})",
       {"step 1 'up'", "field 'release'", "no finger holds 'BtnMain'"}},
      {"released twice",
       R"({"steps": [{"press": "BtnMain"}, {"release": "BtnMain"}, {"name": "again", "release": "BtnMain"}]})",
       {"step 3 'again'", "field 'release'"}},
      {"pressed twice", R"({"steps": [{"press": "BtnMain"}, {"wait": 1}, {"name": "again", "press": "BtnMain"}]})",
       {"step 3 'again'", "field 'press'", "holds 'BtnMain' since step 1"}},
      {"click on a held widget", R"({"steps": [{"press": "BtnFly"}, {"name": "tap", "click": "BtnFly"}]})",
       {"step 2 'tap'", "field 'click'", "since step 1"}},
      {"drag of a held widget",
       R"({"steps": [{"press": "ControllerMove"}, {"name": "d", "drag": "ControllerMove", "by": [1, 1]}]})",
       {"step 2 'd'", "field 'drag'"}},
      {"hold on a press", R"({"steps": [{"name": "p", "press": "BtnMain", "hold": 1}]})", {"field 'hold'", "release"}},
      {"by on a release", R"({"steps": [{"press": "BtnMain"}, {"name": "r", "release": "BtnMain", "by": [1, 0]}]})",
       {"step 2 'r'", "field 'by'"}},
      {"press of no widget", R"({"steps": [{"name": "p", "press": 3}]})", {"field 'press'", "widget's name"}},
      {"console line not a string", R"({"steps": [{"name": "c", "console": ["hit"]}]})", {"field 'console'"}},
      {"blank console line", R"({"steps": [{"name": "c", "console": "   "}]})", {"field 'console'", "command line"}},
      {"console line of two lines", R"({"steps": [{"name": "c", "console": "hit\nclear"}]})", {"field 'console'", "one line"}},
      {"console line with the console's key", R"({"steps": [{"name": "c", "console": "hit`"}]})", {"field 'console'"}},
      {"console line too long", R"({"steps": [{"name": "c", "console": ")" + std::string(201, 'x') + R"("}]})",
       {"field 'console'", "200"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument is only the name used in messages; the text itself comes from the case,
    // and no file of that name is needed.
    const RouteResult r = ReadRoute(c.text, "routes/bad.json");
    EXPECT_FALSE(r.route);
    // rfind with a start of 0 can match only at the very beginning, so 0 means that the message
    // starts with the file name, and anything else comes back as npos.
    EXPECT_EQ(r.error.rfind("routes/bad.json: ", 0), 0u) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    // Each part may stand anywhere in the message and in any order, so the wording between the
    // parts can change without touching the cases.
    for (const std::string& part : c.says) EXPECT_NE(r.error.find(part), std::string::npos) << part << " in: " << r.error;
  }
}

TEST(RouteReaderTest, AFaultNamesTheLineItsStepBeginsOn) {
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  // Here each expected text is one unbroken piece, so the order of file, line, step and field is
  // fixed as well. The brackets inside the name "a [b] {c}" must not count as nesting, or the next
  // step would be given a wrong line. Broken JSON has no step to name and reports the line where
  // the text breaks off, 3 in the last case.
  const std::vector<Case> cases = {
      {"an unknown action on line 4",
       "{\"name\": \"z3\",\n \"steps\": [\n  {\"name\": \"walk\", \"key\": \"W\"},\n  {\"name\": \"hop\", \"fly\": 1}\n]}",
       "bad.json: line 4: step 2 'hop': field 'fly': unknown field"},
      {"a step over two lines", "{\"steps\": [{\"wait\": 1},\n{\"name\": \"k\",\n \"key\": \"Hyper\"}]}",
       "bad.json: line 2: step 2 'k': field 'key'"},
      {"a string in a step's name does not move the count", "{\"steps\": [\n{\"name\": \"a [b] {c}\", \"wait\": 1},\n{\"wait\": -1}]}",
       "bad.json: line 3: step 2: field 'wait'"},
      {"a file that ends early", "{\"steps\": [\n  {\"wait\": 1},\n  {\"wait\"", "broken JSON at line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RouteResult r = ReadRoute(c.text, "bad.json");
    EXPECT_FALSE(r.route);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST(RouteReaderTest, AZoneRouteNamesAZoneOfTheLevel) {
  testing_support::TempFolder content;
  // The content folder is a setting shared by the whole process, so it is kept here and put back
  // at the end, or later tests would look for their content in a deleted folder. The checks in
  // this test are all EXPECT, so a failing one still reaches that last line.
  const auto previous = engine::ContentDir();
  engine::SetContentDir(content.path);
  std::filesystem::create_directories(content / "routes");
  // Without a "name" field the zone is taken from the file name, so this message names no line or
  // field. z3.json has a fitting file name but calls itself z9 on its second line, and there the
  // field is blamed.
  testing_support::TempFolder::Write(content / "routes" / "z12.json", R"({"steps": [{"wait": 1}]})");
  testing_support::TempFolder::Write(content / "routes" / "z3.json", "{\"steps\": [{\"wait\": 1}],\n \"name\": \"z9\"}");
  testing_support::TempFolder::Write(content / "routes" / "z8.json", R"({"name": "z8", "steps": [{"wait": 1}]})");
  const RouteResult beyond = LoadRouteFile(content / "routes" / "z12.json");
  EXPECT_FALSE(beyond.route);
  EXPECT_NE(beyond.error.find("z12.json: unknown zone 'z12'"), std::string::npos) << beyond.error;
  const RouteResult misnamed = LoadRouteFile(content / "routes" / "z3.json");
  EXPECT_FALSE(misnamed.route);
  EXPECT_NE(misnamed.error.find("z3.json: line 2: field 'name': unknown zone 'z9'"), std::string::npos) << misnamed.error;
  // z8 is accepted while z9 and z12 are not, which marks the upper end of the zones.
  const RouteResult last = LoadRouteFile(content / "routes" / "z8.json");
  EXPECT_TRUE(last.route) << last.error;
  engine::SetContentDir(previous);
}

TEST(RouteReaderTest, ZoneRoutesAreRefusedWhenTheyUseTheConsoleAndFoundFromTheCheckpointOn) {
  testing_support::TempFolder content;
  const auto previous = engine::ContentDir();
  engine::SetContentDir(content.path);
  std::filesystem::create_directories(content / "routes");
  const std::string console = R"({"steps": [{"name": "console", "key": "Backquote"}]})";
  testing_support::TempFolder::Write(content / "routes" / "z4.json", console);
  testing_support::TempFolder::Write(content / "routes" / "z1.json", R"({"name": "z1", "steps": [{"wait": 1}]})");
  testing_support::TempFolder::Write(content / "routes" / "z2.json", R"({"name": "z2", "steps": [{"wait": 1}]})");
  // The same text as z4.json, outside the routes folder. One is refused and the other accepted, so
  // the place of the file decides and not its steps.
  testing_support::TempFolder::Write(content / "elsewhere.json", console);
  testing_support::TempFolder::Write(content / "routes" / "z6.json", R"({"steps": [{"name": "chooser", "keyDown": "M"}]})");

  testing_support::TempFolder::Write(content / "routes" / "z5.json", R"({"steps": [{"name": "typed", "console": "hit"}]})");
  // Three ways to a forbidden tool are tried: the console's key, a console step, and the chooser's
  // key. The last uses "keyDown", so the rule has to cover more than the plain "key" action.
  const RouteResult zone = LoadRouteFile(content / "routes" / "z4.json");
  EXPECT_FALSE(zone.route);
  EXPECT_NE(zone.error.find("z4.json: line 1: step 1 'console': field 'key'"), std::string::npos) << zone.error;
  EXPECT_NE(zone.error.find("debug console"), std::string::npos) << zone.error;
  const RouteResult typed = LoadRouteFile(content / "routes" / "z5.json");
  EXPECT_FALSE(typed.route);
  EXPECT_NE(typed.error.find("z5.json: line 1: step 1 'typed': field 'console'"), std::string::npos) << typed.error;
  const RouteResult chooser = LoadRouteFile(content / "routes" / "z6.json");
  EXPECT_FALSE(chooser.route);
  EXPECT_NE(chooser.error.find("z6.json: line 1: step 1 'chooser': field 'keyDown'"), std::string::npos) << chooser.error;
  EXPECT_NE(chooser.error.find("may not open the level chooser"), std::string::npos) << chooser.error;
  const RouteResult test = LoadRouteFile(content / "elsewhere.json");
  ASSERT_TRUE(test.route) << "a route outside the zone routes may use the console: " << test.error;
  // The zone flag is false here and true for the routes loaded below; it follows the place of the
  // file as well.
  EXPECT_FALSE(test.route->zone);

  std::vector<Route> routes;
  std::string error;
  // Loading begins at the zone with the checkpoint's number and goes up by one until a file is
  // missing. From 1 that gives z1 and z2, and the gap at z3 ends the list without an error.
  ASSERT_TRUE(LoadZoneRoutes(1, routes, error)) << error;
  ASSERT_EQ(routes.size(), 2u) << "z1 and z2; z3 is missing, so z4 is not reached";
  EXPECT_EQ(routes[0].name, "z1");
  EXPECT_EQ(routes[1].name, "z2");
  EXPECT_TRUE(routes[0].zone);
  // Emptied so that the two routes found above do not carry over into the next calls.
  routes.clear();
  // A gap is an error when it is at the start: nothing can be played from checkpoint 3, and the
  // message says which checkpoint that was.
  EXPECT_FALSE(LoadZoneRoutes(3, routes, error));
  EXPECT_NE(error.find("checkpoint 3"), std::string::npos) << error;
  // A bad route fails the whole load, with the reason given for the file itself, and is not taken
  // for the end of the list.
  EXPECT_FALSE(LoadZoneRoutes(4, routes, error));
  EXPECT_NE(error.find("debug console"), std::string::npos) << error;
  EXPECT_FALSE(LoadRouteFile(content / "missing.json").route);
  engine::SetContentDir(previous);
}

TEST(RouteReaderTest, TheTouchRouteOfTheFirstZoneUsesOnlyWidgetsAndChecksTheModesTheKeysRouteChecks) {
  // The folder and the file name are joined as neighbouring literals, so VEXA_ROUTES_DIR has to be
  // defined as a quoted string.
  const RouteResult keys = LoadRouteFile(VEXA_ROUTES_DIR "/z0-moves.json");
  const RouteResult touch = LoadRouteFile(VEXA_ROUTES_DIR "/z0-moves-touch.json");
  ASSERT_TRUE(keys.route) << keys.error;
  ASSERT_TRUE(touch.route) << touch.error;
  // Lists, in step order, the modes that steps wait for. Steps with another kind of condition, or
  // with none, add nothing, so the two routes may differ freely in their other steps.
  const auto modes = [](const Route& r) {
    std::vector<std::string> out;
    for (const Step& s : r.steps) {
      if (s.until.kind == Condition::Kind::Mode) out.push_back(s.until.mode);
    }
    return out;
  };
  for (const Step& s : touch.route->steps) {
    SCOPED_TRACE(s.name);
    // Click, drag, press and release work on widgets, and a wait gives no input. A key, aim or
    // console step in the touch route fails here under its own name.
    EXPECT_TRUE(s.kind == StepKind::Click || s.kind == StepKind::Drag || s.kind == StepKind::Press ||
                s.kind == StepKind::Release || s.kind == StepKind::Wait);
  }
  const std::vector<std::string> keyModes = modes(*keys.route);
  // The lists are compared whole, so the order and the repeats must agree too: a mode checked
  // twice with keys must be checked twice by touch.
  EXPECT_EQ(modes(*touch.route), keyModes);
  // This also keeps the comparison above from passing on two empty lists.
  EXPECT_EQ(std::count(keyModes.begin(), keyModes.end(), "CLIMB"), 2) << "the ladder's top and the wall";
}

}  // namespace
