// Popups: templates loaded by type name and reused, the backdrop kept while a panel is open, a
// missing template, and the show and hide animation.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/ManagerAsset.h"
#include "framework/popup/ManagerPopup.h"
#include "framework/popup/RegisterPopupComponents.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/framework/data/RunTask.h"
#include "tests/support/TempFolder.h"

namespace {

using Lumo::ManagerPopup;
using Lumo::Popup;

// The fixture writes a small panel template to a temporary folder, registers it in the content
// catalogue and builds a manager with a backdrop node. A panel then goes through fixed steps:
// ShowPopup loads or reuses it and returns it inactive, Init activates and animates it, and Hide
// animates it out before it is deactivated and free for reuse. The members root, shadow and
// manager belong together, and the helpers use whichever manager is current. Animations need
// frames, so tests call Settle before they check a final state.
class ManagerPopupTest : public testing_support::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    engine::RegisterUiComponents();
    Lumo::RegisterPopupComponents();
    // The asset caches are reached through static calls and can outlast a test, so they are
    // cleared before and after each one to keep loaded templates from carrying over.
    Lumo::ManagerAsset::ClearCaches();
    engine::SetContentDir(content.path);
    std::filesystem::create_directories(content / "ui");
    std::ofstream(content / "ui" / "Popup.json")
        << R"({"name": "PopupPanel", "components": [{"type": "AlphaGroup"}, {"type": "Popup"}],
              "children": [{"name": "close", "components": [{"type": "Button"}]}]})";
    ASSERT_EQ(world->GetSystem<engine::ContentCatalog>().LoadCatalogueText(
                  R"({"keys": {"Popup": {"type": "template", "file": "ui/Popup.json"}}})", "test catalogue"),
              "");
    root = world->CreateNode("popups");
    shadow = world->CreateNode("shadow", root);
    // The backdrop starts out active so that a test can see the manager switch it off.
    shadow->SetActive(true);
    manager = root->AddComponent<ManagerPopup>();
    manager->nShadow = shadow;
    manager->OnCreate();  // fields are set after AddComponent created it
  }
  void TearDown() override {
    Lumo::ManagerAsset::ClearCaches();
    engine::SetContentDir("");
    FrameworkFixture::TearDown();
  }
  /// A manager as a scene makes it, on a new root with its backdrop.
  ManagerPopup* MakeManager() {
    root = world->CreateNode("popups");
    shadow = world->CreateNode("shadow", root);
    shadow->SetActive(true);
    // The manager is built first and attached afterwards, so its backdrop is already set when it
    // is created. That is why no separate OnCreate call is needed here, unlike in SetUp.
    auto made = std::make_unique<ManagerPopup>();
    made->nShadow = shadow;
    return static_cast<ManagerPopup*>(root->AttachComponent(std::move(made)));
  }
  Popup* Show(const std::string& type = "Popup") {
    // ShowPopup is a task, so the world is stepped until it gives a result. A task without a
    // result and one that yields null both come back as null.
    auto got = testing_support::RunTask(world, manager->ShowPopup<Popup>(type));
    return got.value_or(nullptr);
  }
  Popup* ShowAndOpen() {
    Popup* p = Show();
    if (p != nullptr) p->Init();
    return p;
  }
  // Thirty frames at 60 per second are half a second, long enough for the show and hide animations
  // here to end.
  void Settle() { world.Step(30, 1.0 / 60.0); }

  testing_support::TempFolder content;
  engine::Node* root = nullptr;
  engine::Node* shadow = nullptr;
  ManagerPopup* manager = nullptr;
};

TEST_F(ManagerPopupTest, ASecondPanelIsMadeWhileTheFirstIsOpenAndClosedPanelsAreReused) {
  EXPECT_FALSE(shadow->ActiveSelf());
  Popup* first = ShowAndOpen();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(shadow->ActiveSelf());
  // The panel is placed directly after the backdrop among its siblings, so the backdrop lies just
  // beneath the newest panel.
  EXPECT_EQ(first->GetNode().SiblingIndex(), shadow->SiblingIndex() + 1);
  // The first panel is still active and so not free, which forces a second one to be made.
  Popup* second = ShowAndOpen();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(manager->listPopup.size(), 2u);
  Settle();
  first->Hide();
  Settle();
  EXPECT_FALSE(first->GetNode().ActiveSelf());
  EXPECT_TRUE(shadow->ActiveSelf()) << "another popup is still open";
  EXPECT_TRUE(manager->IsShowing());
  // Only when the last open panel has closed does the backdrop go off and return to the first
  // sibling position.
  second->Hide();
  Settle();
  EXPECT_FALSE(shadow->ActiveSelf());
  EXPECT_EQ(shadow->SiblingIndex(), 0);
  // Both panels are free now. The first in the list is taken and the list stays at two.
  EXPECT_EQ(Show(), first);
  EXPECT_EQ(manager->listPopup.size(), 2u);
}

TEST_F(ManagerPopupTest, InitFadesAndScalesInAndTheCloseButtonHidesAndRaisesTheCloseEvent) {
  const Popup* closed = nullptr;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_POPUP_CLOSE, Lumo::EventCallback([&](const Lumo::EventArg& e) {
    // The event carries a Popup pointer that is not const, and any_cast needs that exact type
    // although the result is stored as const.
    closed = std::any_cast<Popup*>(e);
  }));
  Popup* p = Show();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->GetNode().ActiveSelf()) << "ready but inactive until Init";
  p->Init();
  auto* group = p->GetComponent<engine::AlphaGroup>();
  EXPECT_TRUE(p->GetNode().ActiveSelf());
  // Nine frames are 0.15 seconds, part-way through the animation, so the alpha must lie between
  // its start and 1.
  world.Step(9, 1.0 / 60.0);
  EXPECT_GT(group->Alpha(), 0.3f);
  EXPECT_LT(group->Alpha(), 1.0f);
  EXPECT_GT(p->GetNode().LocalScale().x, 0.5f);
  Settle();
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
  EXPECT_FLOAT_EQ(p->GetNode().LocalScale().x, 1);
  ASSERT_EQ(p->btnClose.size(), 0u);  // the template wires none; wire one by hand
  p->btnClose.push_back(p->GetNode().Child(0)->GetComponent<engine::Button>());
  // Clearing init makes the next Init repeat its one-time setup, which connects the button that
  // has just been added.
  p->init = false;
  p->Init();
  Settle();
  p->btnClose.front()->Press();
  // About 0.17 seconds after the press the panel is still animating out. It stays active, and the
  // close event has not been raised yet; both change only when the animation ends.
  world.Step(10, 1.0 / 60.0);
  EXPECT_TRUE(p->GetNode().ActiveSelf());
  EXPECT_EQ(closed, nullptr);
  Settle();
  EXPECT_FALSE(p->GetNode().ActiveSelf());
  EXPECT_EQ(closed, p);
}

TEST_F(ManagerPopupTest, AMissingTemplateGivesNothingAndHidesTheBackdrop) {
  // A type without a catalogue entry yields null and leaves no entry in the panel list, and the
  // backdrop must not stay on with nothing above it.
  EXPECT_EQ(Show("PopupMissing"), nullptr);
  EXPECT_FALSE(shadow->ActiveSelf());
  EXPECT_TRUE(manager->listPopup.empty());
}

TEST_F(ManagerPopupTest, TheNextScenesManagerReusesTheTemplateTheFirstOneBuilt) {
  ASSERT_NE(ShowAndOpen(), nullptr);
  engine::Node* built = world->GetTemplates().Find("popup/Popup");
  ASSERT_NE(built, nullptr);
  // The number of stored roots is noted before the scene change, so that a second build of the
  // same template would show up as a larger count.
  const size_t stored = world->GetTemplates().Store().Roots().size();
  ASSERT_EQ(world.LoadSceneText(R"({"name": "Next", "nodes": []})", "Next"), "");
  world.Step(1);
  // The earlier manager belonged to the previous scene, so root, shadow and manager are all
  // replaced before the next panel is shown.
  manager = MakeManager();
  EXPECT_EQ(ManagerPopup::Instance.Get(), manager);
  Popup* again = ShowAndOpen();
  ASSERT_NE(again, nullptr);
  // The panel is a new one under the new manager's root, while the template it is made from is
  // still the node built for the first scene.
  EXPECT_EQ(again->GetNode().Parent(), root);
  EXPECT_EQ(world->GetTemplates().Find("popup/Popup"), built);
  EXPECT_EQ(world->GetTemplates().Store().Roots().size(), stored) << "no second tree in the store";
}

TEST_F(ManagerPopupTest, TheLastManagerIsTheInstanceAndShowingRaisesTheShowEventWithTheType) {
  std::vector<std::string> shown;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_POPUP_SHOW, Lumo::EventCallback([&](const Lumo::EventArg& e) {
    // The event argument must be a std::string; a raise with a plain character pointer would make
    // any_cast throw.
    shown.push_back(std::any_cast<std::string>(e));
  }));
  ManagerPopup* first = manager;
  EXPECT_EQ(ManagerPopup::Instance.Get(), first);
  // The newest manager takes over Instance even though the first one still exists in the same
  // scene.
  manager = MakeManager();
  EXPECT_EQ(ManagerPopup::Instance.Get(), manager);
  Show();
  // The show event is raised for a missing template too, so a listener cannot take it as proof
  // that a panel appeared.
  Show("PopupMissing");
  EXPECT_EQ(shown, (std::vector<std::string>{"Popup", "PopupMissing"}));
}

}  // namespace
