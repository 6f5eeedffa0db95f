// The toast banner: message codes, de-duplication, fade timing, wrapping, and a missing manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/data/ManagerAsset.h"
#include "framework/toast/ManagerToast.h"
#include "framework/toast/RegisterToastComponents.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::ManagerToast;

// Queues texts through the static Show and steps frames while the manager on the banner node fades
// its alpha group in and out. A toast stays at the front of listToast until its fade-out ends, so
// an empty queue means that everything has been shown. Components are registered before
// MakeManager builds the banner, and the first manager made becomes the instance that Show
// reaches. The instance and the asset manager's toast hook are static, so TearDown clears both
// before the world goes.
class ManagerToastTest : public testing_support::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    Lumo::RegisterToastComponents();
    toast = MakeManager("toast");
  }
  void TearDown() override {
    ManagerToast::Instance = nullptr;
    Lumo::ManagerAsset::actShowToast = {};
    FrameworkFixture::TearDown();
  }
  // Builds a banner with a text child and returns the manager on it, owned by the node. The name
  // tells banners apart when a test makes more than one.
  ManagerToast* MakeManager(const std::string& name) {
    engine::Node* node = world->CreateNode(name);
    node->AddComponent<engine::UiRect>();
    auto* group = node->AddComponent<engine::AlphaGroup>();
    engine::Node* textNode = world->CreateNode("text", node);
    textNode->AddComponent<engine::UiRect>();
    auto* text = textNode->AddComponent<engine::Text>();
    auto* element = textNode->AddComponent<engine::LayoutElement>();
    auto* manager = node->AddComponent<ManagerToast>();
    manager->canvas = group;
    manager->txtContent = text;
    manager->layoutElement = element;
    return manager;
  }
  // Reads through toast, so it cannot be used once a test has destroyed that banner.
  float Alpha() const { return toast->canvas->Alpha(); }
  /// Steps 1/60 s frames until the queue is empty, noting each text as it becomes fully visible.
  std::vector<std::string> RunQueue() {
    std::vector<std::string> shown;
    bool visible = false;
    // The limit of 5000 frames, about 83 s, ends the loop if the queue never drains.
    for (int i = 0; i < 5000 && !toast->listToast.empty(); ++i) {
      Frame(1.0 / 60.0);
      // Only the step from below 1 to 1 is noted, so a toast held for many frames counts once; two
      // toasts count as two because the alpha dips between them.
      if (Alpha() == 1 && !visible) shown.push_back(toast->txtContent->GetText());
      visible = Alpha() == 1;
    }
    return shown;
  }
  ManagerToast* toast = nullptr;
};

TEST_F(ManagerToastTest, OnlyATextEqualToTheLastQueuedOneIsDropped) {
  struct Case {
    std::vector<std::string> queued;
    std::vector<std::string> shown;
  };
  // In the first case the second A follows an A and is dropped. In the second case the last queued
  // text is B, so the A after it is kept.
  const std::vector<Case> cases{
      {{"A", "A", "B"}, {"A", "B"}},
      {{"A", "B", "A"}, {"A", "B", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queued.size());
    for (const auto& text : c.queued) ManagerToast::Show(text, 0.1f);
    // Draining the queue also lets the next case's first A in, as no earlier A is left to compare
    // it with.
    EXPECT_EQ(RunQueue(), c.shown);
    EXPECT_EQ(Alpha(), 0);
  }
}

TEST_F(ManagerToastTest, CodesBecomeTheirTextsAndOtherTextsPassUnchanged) {
  EXPECT_EQ(ManagerToast::TextOf("SPIN_ERROR"), " SPIN FAILED, PLEASE TRY AGAIN! ");
  EXPECT_EQ(ManagerToast::TextOf("NOT_ENOUGH_BALANCE_COIN"), " NOT ENOUGH COIN ");
  EXPECT_EQ(ManagerToast::TextOf("ITEM_NOT_REACH_MAX_LEVEL"),
            " BUILDING'S TIER IS NOT SUFFICIENT FOR ISLAND UPGRADE.\nLEVEL UP ALL BUILDING TO LEVEL 5 TO UPGRADE ISLAND ");
  EXPECT_EQ(ManagerToast::TextOf("TOKEN_IS_INVALID"), " Session has expired. Please reload the game ");
  EXPECT_EQ(ManagerToast::TextOf("NETWORK ERROR!"), "NETWORK ERROR!");
  ManagerToast::Show("SPIN_ERROR", 1);
  ASSERT_EQ(toast->listToast.size(), 1u);
  // The queue holds the translated text, not the code.
  EXPECT_EQ(toast->listToast.front().mess, " SPIN FAILED, PLEASE TRY AGAIN! ");
}

TEST_F(ManagerToastTest, AOneSecondToastHoldsOneSecondBetweenTwoFadesOfAboutThirtyFourFrames) {
  ManagerToast::Show("hello", 1);
  EXPECT_EQ(Alpha(), 0);
  int rising = 0, full = 0, falling = 0;
  float last = 0;
  // At most 400 frames, several times the roughly 128 that one toast takes.
  for (int i = 0; i < 400 && !toast->listToast.empty(); ++i) {
    Frame(1.0 / 60.0);
    const float a = Alpha();
    // The frame that reaches 1 counts as full, so a fade-in of 34 frames shows 33 rising ones. The
    // frame that reaches 0 still counts as falling, which gives 34 there.
    if (a == 1) ++full;
    else if (a > last) ++rising;
    else if (a < last) ++falling;
    last = a;
  }
  EXPECT_TRUE(toast->listToast.empty());
  EXPECT_NEAR(rising, 33, 1);
  EXPECT_NEAR(falling, 34, 1);
  EXPECT_NEAR(full, 60, 2);
}

TEST_F(ManagerToastTest, ATextWiderThanTheLimitIsLaidOutAtTheLimitAndWraps) {
  // A banner as a scene would build it: a canvas, a horizontal group that fits its text, and a
  // group that starts out not controlling its child's width, so only the routine's setting sizes it.
  engine::Node& banner = toast->GetNode();
  banner.AddComponent<engine::Canvas>();
  auto* group = banner.AddComponent<engine::LayoutGroup>();
  group->direction = engine::LayoutDirection::Horizontal;
  group->fitWidth = true;
  group->controlChildWidth = false;
  toast->layoutGroup = group;
  // A starting width that fits neither case, so a correct width can only come from the layout.
  toast->txtContent->Rect()->sizeDelta = {100, 40};
  engine::UiSystem& ui = engine::UiSystem::Of(world.Get());
  ui.SetScreenSize(1920, 1080);

  struct Case {
    std::string text;
    bool wraps;
  };
  // The long text goes first, so the short one also proves that the limit set for it is lifted
  // again.
  const std::vector<Case> cases{
      {std::string(200, 'W'), true},
      {"ok", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    ManagerToast::Show(c.text, 0.1f);
    for (int i = 0; i < 400 && Alpha() < 1; ++i) Frame(1.0 / 60.0);
    ASSERT_EQ(Alpha(), 1);
    // The layout is run by hand so that the rectangle read below belongs to the text now showing.
    ui.Layout();
    engine::Text* text = toast->txtContent.Get();
    const float natural = text->MeasureUnwrapped().x;
    const float laidOut = text->Rect()->CanvasRect().Width();
    if (c.wraps) {
      // Guards the case itself: if the font made 200 letters narrower than 800, nothing would need
      // to wrap.
      ASSERT_GT(natural, 800);
      EXPECT_EQ(toast->layoutElement->PreferredWidth(), 800);
      EXPECT_FLOAT_EQ(laidOut, 800);
      EXPECT_GT(text->Layout().lineCount, 1);
    } else {
      // A preferred width of -1 means no preference, so the text keeps its natural width.
      EXPECT_EQ(toast->layoutElement->PreferredWidth(), -1);
      EXPECT_FLOAT_EQ(laidOut, natural);
      EXPECT_EQ(text->Layout().lineCount, 1);
    }
    EXPECT_TRUE(group->controlChildWidth);
    // Empties the queue so that the next case starts with a hidden banner.
    RunQueue();
  }
}

TEST_F(ManagerToastTest, ABannerDeactivatedMidToastShowsTheRestOnceActiveAgain) {
  ManagerToast::Show("A", 0.1f);
  ManagerToast::Show("B", 0.1f);
  // Ten frames end in the middle of the fade-in of about 34 frames.
  for (int i = 0; i < 10; ++i) Frame(1.0 / 60.0);
  ASSERT_GT(Alpha(), 0);
  toast->GetNode().SetActive(false);
  // Far longer than A would need, so a routine that still ran would have shortened the queue.
  for (int i = 0; i < 200; ++i) Frame(1.0 / 60.0);
  ASSERT_EQ(toast->listToast.size(), 2u) << "nothing is shown while the banner is away";
  // Show still accepts texts while the banner is inactive; they wait behind the others.
  ManagerToast::Show("C", 0.1f);
  Frame(1.0 / 60.0);
  EXPECT_EQ(toast->listToast.size(), 3u);

  toast->GetNode().SetActive(true);
  EXPECT_EQ(Alpha(), 0) << "the interrupted toast starts again from its fade-in";
  EXPECT_EQ(RunQueue(), (std::vector<std::string>{"A", "B", "C"}));
  // A toast queued after the interrupted run has drained shows that the banner's routine can still
  // be started again.
  ManagerToast::Show("D", 0.1f);
  EXPECT_EQ(RunQueue(), (std::vector<std::string>{"D"}));
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(ManagerToastTest, TheBannerCarriesOnWhenItsTextGoesMidToast) {
  ManagerToast::Show(std::string(200, 'W'), 0.1f);
  // The node is fetched first, since the handle used to reach it leads to the text destroyed next.
  engine::Node& textNode = toast->txtContent->GetNode();
  world->DestroyImmediate(toast->txtContent.Get());
  world->DestroyImmediate(textNode.GetComponent<engine::LayoutElement>());
  // Completes the removal before the next frame, so the running toast meets missing parts rather
  // than dying ones.
  world->FlushDestroyed();
  int frames = 0;
  // Without its text the toast must still run through its fades and leave the queue, or later
  // toasts would be stuck behind it.
  while (!toast->listToast.empty() && frames < 400) {
    Frame(1.0 / 60.0);
    ++frames;
  }
  EXPECT_TRUE(toast->listToast.empty());
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(ManagerToastTest, TheNextManagerTakesOverOnceTheFirstIsGoneAndNoManagerOnlyLogs) {
  ManagerToast* second = MakeManager("second");
  EXPECT_EQ(ManagerToast::Instance.Get(), toast);
  world->DestroyImmediate(&toast->GetNode());
  toast = nullptr;
  // The second manager is still in the world but is not promoted; only a manager that wakes while
  // the slot is empty takes it.
  EXPECT_EQ(ManagerToast::Instance.Get(), nullptr);
  {
    testing_support::LogCapture log;
    ManagerToast::Show("SPIN_ERROR", 1);
    // With no manager the message goes to the log, already translated from its code.
    EXPECT_EQ(log.Count("SPIN FAILED"), 1u);
  }
  ManagerToast* third = MakeManager("third");
  EXPECT_EQ(ManagerToast::Instance.Get(), third);
  // The hook lets the asset manager raise toasts, and it reaches whichever manager is the instance
  // now.
  Lumo::ManagerAsset::actShowToast("NETWORK ERROR!", 3);
  ASSERT_EQ(third->listToast.size(), 1u);
  EXPECT_EQ(third->listToast.front().mess, "NETWORK ERROR!");
  EXPECT_TRUE(second->listToast.empty());
}

}  // namespace
