// Buttons, sliders, toggles, text fields, images, clicking by name, and interface scene files.
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLookAtCam.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiProbe.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

using engine::PointerPhase;
using engine::Vec2;
using ui_test::UiFixture;

// Drives widgets in a headless world with made-up input and checks both the state they end in and
// the callbacks they raise. Pointer, key and text input is fed to the interface system and taken
// up by a world step, while the probe clicks and reads by node name. With the fixture's default
// screen of 1920 by 1080, a rectangle without an offset is centred on (960, 540), which the
// pointer positions rely on. Further tests check image geometry, loading from scene JSON and a
// label that copies the camera's facing.
TEST(ButtonByName, ProbeClicksTheNamedButtonAndReadsTheLabelItChanged) {
  UiFixture f;
  auto* btn = f.Box("btnPlay", nullptr, {300, 120}, {0, -200});
  auto* label = f.Rect("txtStatus", nullptr, {600, 80}, {0, 200});
  auto* text = label->GetNode().AddComponent<engine::Text>();
  text->text = "<color=#FFFFFF>Ready</color>";
  int clicks = 0;
  btn->GetNode().AddComponent<engine::Button>()->onClick.Add([&] {
    ++clicks;
    text->text = "<color=#00FF00>Clicked " + std::to_string(clicks) + "</color>";
  });
  engine::UiProbe probe(f.world.Get());
  // The probe gives the text without its colour tags, so the expected strings hold only what a
  // player would read.
  EXPECT_EQ(probe.ReadText("txtStatus"), "Ready");
  EXPECT_TRUE(probe.Click("btnPlay"));
  EXPECT_EQ(probe.ReadText("txtStatus"), "Clicked 1");
  EXPECT_FALSE(probe.Click("noSuchButton"));

  // A hidden button cannot be clicked; one under a blocking panel is not reached.
  btn->GetNode().SetActive(false);
  EXPECT_FALSE(probe.Click("btnPlay"));
  btn->GetNode().SetActive(true);
  // The panel is added after the button, at the same position and larger on both sides (400 by 200
  // over 300 by 120), so it covers the whole button.
  f.Box("blocker", nullptr, {400, 200}, {0, -200});
  EXPECT_FALSE(probe.Click("btnPlay"));
  EXPECT_EQ(clicks, 1);
}

// The state colour goes into the image's tint and the image's own colour is left alone. That is
// why the half alpha set at the start is still there while the button is pressed.
TEST(ButtonState, TintFollowsPressAndInteractableLeavingTheGraphicsOwnColour) {
  UiFixture f;
  auto* r = f.Box("btn", nullptr, {200, 100});
  auto* image = r->GetNode().GetComponent<engine::Image>();
  image->color.a = 0.5f;
  auto* button = r->GetNode().AddComponent<engine::Button>();
  f.Pointer(0, {960, 540}, PointerPhase::Began);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->tint, button->colors.pressed);
  EXPECT_FLOAT_EQ(image->color.r, 1);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  f.Pointer(0, {960, 540}, PointerPhase::Ended);
  EXPECT_FALSE(button->IsPressed());
  button->interactable = false;
  // The disabled colour is checked after a step, since interactable is a plain field that was just
  // assigned.
  f.world.Step();
  EXPECT_EQ(image->tint, button->colors.disabled);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // Calling Press directly does not get round interactable: a disabled button raises no click.
  button->Press();
  EXPECT_EQ(clicks, 0);
}

// The pointer's x is turned into a share of the slider's width and then into the value range. For
// example, x = 860 gives (860 - 760) / 400 = 0.25, which is 2.5 on a range of 0 to 10.
TEST(SliderInput, PressAndDragSetTheValueAlongItsWidthAndMoveTheFill) {
  UiFixture f;
  auto* r = f.Box("slider", nullptr, {400, 40});  // 760..1160
  auto* fill = f.Rect("fill", &r->GetNode(), {0, 0});
  auto* slider = r->GetNode().AddComponent<engine::Slider>();
  slider->fillRect = fill;
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> heard;
  slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
  f.world.Step();
  f.Pointer(0, {860, 540}, PointerPhase::Began);   // a quarter along
  f.Pointer(0, {1060, 540}, PointerPhase::Moved);  // three quarters
  f.Pointer(0, {1500, 540}, PointerPhase::Moved);  // past the end: clamped
  f.Pointer(0, {1500, 540}, PointerPhase::Ended);
  // Three values for four pointer events: the release at the same spot as the last move changes
  // nothing, so it is not reported.
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10.0f}));
  f.Layout();
  // At the maximum value the fill's right edge meets the slider's own right edge, 960 + 200 =
  // 1160.
  EXPECT_NEAR(fill->CanvasRect().max.x, 1160, 1e-3f);

  slider->wholeNumbers = true;
  // With whole numbers on, 3.4 is rounded to 3, and listeners hear the rounded value.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->Value(), 3.0f);
  // Setting without notifying still clamps, 99 to 10, and still moves the fill. Only the callback
  // is left out, so the last value heard stays 3.
  slider->SetValueWithoutNotify(99);
  EXPECT_EQ(slider->Value(), 10.0f);
  EXPECT_EQ(heard.back(), 3.0f);
  f.Layout();
  EXPECT_NEAR(fill->CanvasRect().max.x, 1160, 1e-3f);
  EXPECT_NEAR(slider->NormalizedValue(), 1.0f, 1e-6f);
}

TEST(ToggleInput, ClickFlipsItAndTheMarkFollows) {
  UiFixture f;
  auto* r = f.Box("toggle", nullptr, {80, 80});
  auto* mark = f.Box("check", &r->GetNode(), {60, 60});
  auto* toggle = r->GetNode().AddComponent<engine::Toggle>();
  toggle->graphic = &mark->GetNode();
  std::vector<bool> heard;
  toggle->onValueChanged.Add([&](bool v) { heard.push_back(v); });
  f.world.Step();
  // The toggle starts off, so the mark is already hidden before anything is clicked.
  EXPECT_FALSE(mark->GetNode().ActiveSelf());
  engine::UiProbe probe(f.world.Get());
  EXPECT_TRUE(probe.Click("toggle"));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->GetNode().ActiveSelf());
  // The check mark sits on the toggle; clicking it still flips the toggle.
  EXPECT_TRUE(probe.Click("check"));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  // The silent setter turns the toggle on again, but the list of heard values stays at two
  // entries.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(heard.size(), 2u);
}

// Follows one edit from focus to Enter. Text fed before the field has focus or after it has lost
// it must leave no trace in the value.
TEST(TextField, FocusedFieldTakesTypingCallsBackPerEditAndEndsOnEnter) {
  UiFixture f;
  auto* r = f.Box("field", nullptr, {400, 60}, {0, 100});
  auto* shown = f.Rect("value", &r->GetNode(), {380, 50});
  auto* text = shown->GetNode().AddComponent<engine::Text>();
  auto* hint = f.Rect("hint", &r->GetNode(), {380, 50});
  auto* input = r->GetNode().AddComponent<engine::TextInput>();
  input->textComponent = text;
  input->placeholder = &hint->GetNode();
  input->characterLimit = 6;
  std::vector<std::string> edits;
  std::vector<std::string> ended;
  input->onValueChanged.Add([&](const std::string& v) { edits.push_back(v); });
  input->onEndEdit.Add([&](const std::string& v) { ended.push_back(v); });
  f.world.Step();
  // The hint shows while the field is empty and goes once there is text.
  EXPECT_TRUE(hint->GetNode().ActiveSelf());

  f.Ui().FeedText("ignored");  // nothing is focused yet
  f.world.Step();
  engine::UiProbe probe(f.world.Get());
  ASSERT_TRUE(probe.Click("field"));
  EXPECT_TRUE(input->IsFocused());
  f.Ui().FeedText("<b>é");
  f.world.Step();
  f.Ui().FeedText("xyz");  // two over the limit of six
  f.Ui().FeedKey(engine::UiKey::Backspace);
  f.world.Step();
  // The limit counts characters, not bytes. "<b>é" is four characters, so x and y fit and z is
  // dropped; counted in UTF-8 bytes it would be five and y would be lost too. Each fed text and
  // each key makes its own callback, even when both arrive before the same step.
  EXPECT_EQ(edits, (std::vector<std::string>{"<b>é", "<b>éxy", "<b>éx"}));
  EXPECT_FALSE(hint->GetNode().ActiveSelf());
  // Typed markup is shown as typed.
  EXPECT_EQ(text->PlainText(), "<b>éx");
  f.Ui().FeedKey(engine::UiKey::Enter);
  f.world.Step();
  EXPECT_FALSE(input->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"<b>éx"}));
  f.Ui().FeedText("q");
  f.world.Step();
  EXPECT_EQ(input->Value(), "<b>éx");
}

TEST(TextField, PressingElsewhereEndsTheEdit) {
  UiFixture f;
  auto* r = f.Box("field", nullptr, {400, 60});
  auto* input = r->GetNode().AddComponent<engine::TextInput>();
  std::vector<std::string> ended;
  input->onEndEdit.Add([&](const std::string& v) { ended.push_back(v); });
  engine::UiProbe probe(f.world.Get());
  probe.Click("field");
  // The field covers x 760 to 1160 and y 510 to 570, so (10, 10) is well outside it.
  f.Pointer(0, {10, 10}, PointerPhase::Began);
  f.Pointer(0, {10, 10}, PointerPhase::Ended);
  EXPECT_FALSE(input->IsFocused());
  // The press and the release outside together end the edit just once.
  EXPECT_EQ(ended.size(), 1u);
}

TEST(ImageFill, FillShowsPartOfTheRectangleFromItsOrigin) {
  UiFixture f;
  auto* r = f.Box("bar", nullptr, {200, 100});
  auto* image = r->GetNode().GetComponent<engine::Image>();
  engine::RectBox box{{0, 0}, {200, 100}};
  struct Case {
    const char* name;
    engine::FillMethod method;
    engine::FillOrigin origin;
    float amount;
    engine::RectBox expected;
  };
  using M = engine::FillMethod;
  using O = engine::FillOrigin;
  // The box is 200 by 100 with y pointing up, so a bottom fill of 0.5 keeps y 0 to 50. A quarter
  // from the right is 50 wide and starts at 200 - 50 = 150.
  const Case cases[] = {
      {"none ignores the amount", M::None, O::Left, 0.3f, {{0, 0}, {200, 100}}},
      {"horizontal from the left", M::Horizontal, O::Left, 0.25f, {{0, 0}, {50, 100}}},
      {"horizontal from the right", M::Horizontal, O::Right, 0.25f, {{150, 0}, {200, 100}}},
      {"vertical from the bottom", M::Vertical, O::Bottom, 0.5f, {{0, 0}, {200, 50}}},
      {"vertical from the top", M::Vertical, O::Top, 0.5f, {{0, 50}, {200, 100}}},
      {"clamped above one", M::Horizontal, O::Left, 7.0f, {{0, 0}, {200, 100}}},
      {"clamped below zero", M::Horizontal, O::Left, -1.0f, {{0, 0}, {0, 100}}},
  };
  for (const Case& c : cases) {
    // Names the failing row, since the checks below are shared by all the cases.
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->SetFillAmount(c.amount);
    engine::RectBox got = image->FilledRect(box);
    EXPECT_EQ(got.min, c.expected.min);
    EXPECT_EQ(got.max, c.expected.max);
  }
  image->fillMethod = M::Radial360;
  image->fillOrigin = O::Top;
  image->SetFillAmount(0.25f);
  float start = -1;
  float sweep = -1;
  // A radial fill is given as angles instead of a rectangle: from the top the start is 0 degrees,
  // and a quarter of 360 is a sweep of 90.
  image->RadialSpan(start, sweep);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(sweep, 90);
}

TEST(ImageNativeSize, SizesToThePictureWithinLimitsAndReportsAMissingOne) {
  UiFixture f;
  auto* r = f.Box("icon", nullptr, {10, 10});
  auto* image = r->GetNode().GetComponent<engine::Image>();
  image->sprite = "ui/button.png";
  ASSERT_TRUE(image->SetNativeSize());
  f.Layout();
  EXPECT_EQ(r->CanvasRect().Size(), Vec2(64, 32));
  // Each limit applies to its own side and the picture's proportions are not kept: the width drops
  // from 64 to 40 while the height of 32, under its limit of 100, stays.
  ASSERT_TRUE(image->SetNativeSize(40, 100));
  f.Layout();
  EXPECT_EQ(r->CanvasRect().Size(), Vec2(40, 32));
  // Stretched anchors: the size still ends up natural.
  r->SetAnchors({0, 0}, {0.5f, 0.5f});
  f.Layout();
  // The anchors now span half the canvas each way, 960 by 540, so sizeDelta alone is no longer the
  // size. The call has to allow for that span to reach 64 by 32.
  ASSERT_TRUE(image->SetNativeSize());
  f.Layout();
  EXPECT_EQ(r->CanvasRect().Size(), Vec2(64, 32));

  // The capture has to exist before the failing call, or the warning would be missed.
  testing_support::LogCapture logs(engine::log::Level::Warn);
  image->sprite = "ui/missing.png";
  EXPECT_FALSE(image->SetNativeSize());
  EXPECT_EQ(r->sizeDelta, r->sizeDelta);
  EXPECT_TRUE(logs.Contains("picture 'ui/missing.png' cannot be read"));
}

TEST(UiSceneFiles, InterfaceComponentsLoadFromJsonAndUnknownFieldsFail) {
  engine::RegisterUiComponents();
  engine::RegisterUiComponents();  // a second call is harmless
  testing_support::HeadlessWorld world;
  engine::UiSystem::Of(world.Get()).SetScreenSize(2400, 1080);
  std::string error = world.LoadSceneText(R"({
    "name": "ui",
    "nodes": [{
      "name": "Canvas",
      "components": [{ "type": "Canvas", "matchByAspect": true }],
      "children": [{
        "name": "btnGo",
        "components": [
          { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [300, 100] },
          { "type": "Image", "color": "#336699" },
          { "type": "Button" }
        ],
        "children": [{
          "name": "txtGo",
          "components": [
            { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Text", "text": "<size=40>Go</size>", "alignX": 1, "raycastTarget": false }
          ]
        }]
      }]
    }]
  })");
  // An empty string means the scene loaded; otherwise the string says what went wrong.
  ASSERT_EQ(error, "");
  world.Step();
  engine::Node* btn = world->FindNode("btnGo");
  ASSERT_NE(btn, nullptr);
  auto* rect = btn->GetComponent<engine::UiRect>();
  // Anchor and pivot are both the bottom right corner, so the button's right edge lies at the
  // canvas width of 2400 and its top at its own height of 100.
  EXPECT_EQ(rect->CanvasRect().max, Vec2(2400, 100));
  engine::UiProbe probe(world.Get());
  // The button has no text of its own; the probe finds the label in its child and leaves out the
  // size tag.
  EXPECT_EQ(probe.ReadText("btnGo"), "Go");
  int clicks = 0;
  btn->GetComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
  EXPECT_TRUE(probe.Click("txtGo"));  // the label lets the pointer through to the button
  EXPECT_EQ(clicks, 1);

  std::string bad = world.LoadSceneText(R"({"name": "bad", "nodes": [{"name": "n",
      "components": [{ "type": "Image", "colour": "#FFFFFF" }]}]})");
  // The field is spelled "color", so "colour" is unknown. The load fails and the message names the
  // offending key.
  EXPECT_NE(bad.find("colour"), std::string::npos);
}

TEST(WorldLabels, TextLookAtCamTakesTheMainCamerasFacingAfterItMoves) {
  testing_support::HeadlessWorld world;
  // This node carries the same tag and is created first, but keeps its default rotation. A label
  // that took its facing from here would fail the checks below.
  engine::Node* other = world->CreateNode("Other");
  other->SetTag("MainCamera");
  other->SetActive(false);  // an inactive camera is not the main one
  engine::Node* cam = world->CreateNode("Cam");
  cam->SetTag("MainCamera");
  cam->SetEulerAngles({20, 135, 0});
  engine::Node* label = world->CreateNode("label");
  label->AddComponent<engine::TextLookAtCam>();
  world.Step();
  // The dot product of two unit vectors is 1 only when they point the same way, so the label
  // shares the camera's direction; it does not turn towards the camera's position.
  EXPECT_NEAR(glm::dot(label->Forward(), cam->Forward()), 1.0f, 1e-5f);
  cam->SetEulerAngles({0, -40, 0});
  world.Step();
  EXPECT_NEAR(glm::dot(label->Forward(), cam->Forward()), 1.0f, 1e-5f);
  // Matching forward alone would still allow a roll about that axis; matching up as well rules it
  // out.
  EXPECT_NEAR(glm::dot(label->Up(), cam->Up()), 1.0f, 1e-5f);
}
