// Hit testing in draw order, blocking, capture per pointer, enter and exit, click rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

using engine::PointerEvent;
using engine::PointerEventKind;
using engine::PointerPhase;
using engine::Vec2;
using ui_test::UiFixture;

namespace {

/// Records every pointer event it gets as "name:kind" (with the pointer id when not 0).
class Spy : public engine::Component, public engine::PointerHandler {
 public:
  // Not owned, and must be set before the first event, since Add writes through it unchecked.
  std::vector<std::string>* log = nullptr;
  void Add(const char* kind, const PointerEvent& e) {
    // The node's name goes in front, so expected logs can be written with the names of the boxes.
    std::string s = GetNode().Name() + ":" + kind;
    if (e.pointerId != 0) s += "#" + std::to_string(e.pointerId);
    log->push_back(s);
  }
  void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Add("click", e); }
  void OnPointerEnter(const PointerEvent& e) override { Add("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Add("exit", e); }
  void OnDrag(const PointerEvent& e) override { Add("drag", e); }
};

// All spies of a fixture write into one log, so tests can compare the order of events across boxes
// and not just within one.
struct SpyFixture : UiFixture {
  std::vector<std::string> log;
  engine::UiRect* SpyBox(const std::string& name, engine::Node* parent, Vec2 size, Vec2 pos = {0, 0}) {
    engine::UiRect* r = Box(name, parent, size, pos);
    r->GetNode().AddComponent<Spy>()->log = &log;
    return r;
  }
};

}  // namespace

TEST(HitTesting, LaterSiblingsAndHigherCanvasesAreOnTop) {
  SpyFixture f;
  f.Box("back", nullptr, {400, 400});              // 760..1160 x 340..740
  f.Box("front", nullptr, {200, 200}, {100, 0});   // 960..1160 x 440..640
  auto* panel = f.Rect("panel", nullptr, {100, 100}, {-300, 0});  // no graphic: not hittable
  f.Box("child", &panel->GetNode(), {50, 50});     // 635..685 x 515..565
  engine::Node* overlay = f.world->CreateNode("Overlay");
  auto* top = overlay->AddComponent<engine::Canvas>();
  // Puts this canvas above the fixture's own, so the popup wins wherever the two overlap.
  top->sortOrder = 5;
  f.Box("popup", overlay, {100, 100}, {-500, 400});  // 410..510 x 890..990
  f.Layout();
  struct Case {
    const char* name;
    Vec2 at;
    const char* hit;
  };
  // The edge case lies at x = 960, where front begins and back (760..1160) continues. Edges count
  // as inside, so both contain the point and draw order decides.
  const Case cases[] = {
      {"only the back", {800, 400}, "back"},
      {"front covers back", {1000, 500}, "front"},
      {"shared edge goes to the later sibling", {960, 500}, "front"},
      {"child of a graphic-less panel", {660, 540}, "child"},
      {"panel area outside the child", {600, 540}, nullptr},
      {"higher canvas", {450, 900}, "popup"},
      {"nothing", {10, 10}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* hit = f.Ui().HitTest(c.at);
    // A miss is turned into the text "null", so hits and misses compare the same way and a failure
    // shows names.
    EXPECT_EQ(hit == nullptr ? std::string("null") : hit->Name(), c.hit == nullptr ? "null" : c.hit);
  }
  // A popup scaled to nothing hides nothing, not even at its pivot.
  f.world->FindNode("popup")->SetLocalScale({0, 0, 1});
  f.Layout();
  EXPECT_EQ(f.Ui().HitTest({460, 940}), nullptr);
  // Moving the back box to the end of its siblings puts it on top.
  f.world->FindNode("back")->SetSiblingIndex(3);
  f.Layout();
  EXPECT_EQ(f.Ui().HitTest({1000, 500})->Name(), "back");
  // Gone at once: hit testing never answers with (or reads) what was destroyed since the layout.
  f.world->DestroyImmediate(f.world->FindNode("back"));
  // No layout runs between the destruction and the next query, yet the answer must already be the
  // box below.
  f.world->FlushDestroyed();
  EXPECT_EQ(f.Ui().HitTest({1000, 500})->Name(), "front");
}

TEST(HitTesting, AlphaGroupsDecideWhetherPointersStopOrPassThrough) {
  struct Case {
    const char* name;
    bool blocksInput;
    bool interactable;
    bool buttonClicked;
    const char* hit;
  };
  // Only blocksInput decides whether the curtain is hit. Turning interactable off does not open
  // it, so the button below gets no click in the second case either.
  const Case cases[] = {
      {"blocking curtain hides the button", true, true, false, "curtain"},
      {"non-interactable curtain still blocks", true, false, false, "curtain"},
      {"pass-through curtain", false, true, true, "button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    int clicks = 0;
    auto* button = f.Box("button", nullptr, {200, 100});
    button->GetNode().AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
    // Created after the button, so it is the later sibling and lies on top of it.
    auto* curtain = f.Rect("curtain", nullptr, {0, 0});
    curtain->Stretch();
    // The image makes the curtain something that can be hit at all; without a graphic even a
    // blocking group would let the pointer through.
    curtain->GetNode().AddComponent<engine::Image>();
    auto* group = curtain->GetNode().AddComponent<engine::AlphaGroup>();
    group->alpha = 0;  // invisible yet present: alpha does not decide hits
    group->blocksInput = c.blocksInput;
    group->interactable = c.interactable;
    f.Layout();
    EXPECT_EQ(f.Ui().HitTest({960, 540})->Name(), c.hit);
    // A press and a lift at the same point, the centre of both widgets, make up one click.
    f.Pointer(0, {960, 540}, PointerPhase::Began);
    f.Pointer(0, {960, 540}, PointerPhase::Ended);
    EXPECT_EQ(clicks, c.buttonClicked ? 1 : 0);
  }
}

TEST(HitTesting, NonInteractableGroupStopsClicksOnItsButtons) {
  UiFixture f;
  int clicks = 0;
  auto* panel = f.Rect("panel", nullptr, {400, 400});
  // The group sits on the parent, so the test also shows that its setting reaches down to the
  // button.
  auto* group = panel->GetNode().AddComponent<engine::AlphaGroup>();
  auto* button = f.Box("button", &panel->GetNode(), {200, 100});
  button->GetNode().AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
  group->interactable = false;
  f.Pointer(0, {960, 540}, PointerPhase::Began);
  f.Pointer(0, {960, 540}, PointerPhase::Ended);
  EXPECT_EQ(clicks, 0);
  // Only the flag changes between the two presses, so the refused press must leave nothing behind
  // that stops the next one.
  group->interactable = true;
  f.Pointer(0, {960, 540}, PointerPhase::Began);
  f.Pointer(0, {960, 540}, PointerPhase::Ended);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerEvents, PressLiftOverTheSameWidgetClicks) {
  SpyFixture f;
  f.SpyBox("a", nullptr, {200, 200}, {-300, 0});  // 560..760
  f.SpyBox("b", nullptr, {200, 200}, {300, 0});   // 1160..1360
  f.Pointer(0, {660, 540}, PointerPhase::Began);
  f.Pointer(0, {660, 540}, PointerPhase::Ended);
  // Enter comes before down and click after up. The exit at the end shows that a lifted pointer no
  // longer hovers over anything.
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));

  // Pressed on a, lifted on b: a hears the lift (it holds the pointer) but nobody clicks.
  f.log.clear();
  f.Pointer(0, {660, 540}, PointerPhase::Began);
  f.Pointer(0, {1260, 540}, PointerPhase::Ended);
  // The lift arrives at a new position, so it first counts as a move: a is left, b is entered and
  // a gets a drag. Only then does a hear the lift, and b is left last.
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:drag", "a:up", "b:exit"}));
}

TEST(PointerEvents, DragStaysWithThePressedWidgetAndExitEnterFollowThePointer) {
  SpyFixture f;
  f.SpyBox("stick", nullptr, {200, 200}, {-300, 0});  // 560..760
  f.SpyBox("other", nullptr, {200, 200}, {300, 0});
  f.Pointer(0, {660, 540}, PointerPhase::Began);
  f.Pointer(0, {700, 540}, PointerPhase::Moved);
  f.Pointer(0, {700, 540}, PointerPhase::Stationary);  // no movement, no drag
  f.Pointer(0, {1000, 540}, PointerPhase::Moved);      // off the stick, over nothing
  f.Pointer(0, {1200, 540}, PointerPhase::Moved);      // over the other box
  f.Pointer(0, {1200, 540}, PointerPhase::Ended);
  // Three moves give three drags, all for the stick, even over nothing or over the other box.
  // Leaving and entering follow the position instead. The lift is over another widget than the
  // press, so there is no click.
  EXPECT_EQ(f.log, (std::vector<std::string>{"stick:enter", "stick:down", "stick:drag", "stick:exit", "stick:drag",
                                             "other:enter", "stick:drag", "stick:up", "other:exit"}));
}

TEST(PointerEvents, EachPointerIdHoldsItsOwnWidget) {
  SpyFixture f;
  f.SpyBox("left", nullptr, {200, 200}, {-300, 0});
  f.SpyBox("right", nullptr, {200, 200}, {300, 0});
  // Both events are fed before a single step, so the two fingers are handled in the same frame.
  f.Ui().FeedPointer({1, {660, 540}, PointerPhase::Began});
  f.Ui().FeedPointer({2, {1260, 540}, PointerPhase::Began});
  f.world.Step();
  EXPECT_TRUE(f.Ui().IsPressed(1));
  EXPECT_TRUE(f.Ui().IsPressed(2));
  f.log.clear();
  // Finger 1 drags over the right box: the right box sees it enter, but the drag stays with the
  // left box, and the right box's click belongs to finger 2.
  f.Ui().FeedPointer({1, {1250, 540}, PointerPhase::Moved});
  f.Ui().FeedPointer({2, {1270, 540}, PointerPhase::Moved});
  f.world.Step();
  // Finger 2 is fed first, so its whole lift, click and exit come before those of finger 1 in the
  // log.
  f.Ui().FeedPointer({2, {1270, 540}, PointerPhase::Ended});
  f.Ui().FeedPointer({1, {1250, 540}, PointerPhase::Ended});
  f.world.Step();
  // Both fingers end over the right box, but only finger 2 also pressed there, so only it clicks.
  // Finger 1 lifts for the left box, which still holds it.
  EXPECT_EQ(f.log, (std::vector<std::string>{"left:exit#1", "right:enter#1", "left:drag#1", "right:drag#2",
                                             "right:up#2", "right:click#2", "right:exit#2", "left:up#1",
                                             "right:exit#1"}));
  EXPECT_FALSE(f.Ui().IsPressed(1));
}

TEST(PointerEvents, CanceledPointerLiftsWithoutClickAndEventsBubbleToTheNearestHandler) {
  SpyFixture f;
  auto* parent = f.SpyBox("parent", nullptr, {400, 400});
  // The plain box covers the pressed point and is what gets hit. Having no handler, it passes the
  // events up to its parent.
  f.Box("plain", &parent->GetNode(), {100, 100});  // a graphic without handlers
  f.Pointer(0, {960, 540}, PointerPhase::Began);
  f.Pointer(0, {960, 540}, PointerPhase::Canceled);
  // The parent still hears the lift, so it can end its pressed state, but a canceled pointer makes
  // no click.
  EXPECT_EQ(f.log, (std::vector<std::string>{"parent:enter", "parent:down", "parent:up", "parent:exit"}));
}

TEST(PointerEvents, HandlerDestroyedDuringPressGetsNothingMore) {
  SpyFixture f;
  auto* box = f.SpyBox("box", nullptr, {200, 200});
  f.Pointer(0, {960, 540}, PointerPhase::Began);
  // The box goes while pointer 0 is still down on it. The pointer keeps moving afterwards, which
  // for a living box would mean a drag, a lift and an exit.
  f.world->Destroy(&box->GetNode());
  f.world.Step();
  f.Pointer(0, {970, 540}, PointerPhase::Moved);
  f.Pointer(0, {970, 540}, PointerPhase::Ended);
  EXPECT_EQ(f.log, (std::vector<std::string>{"box:enter", "box:down"}));
}
