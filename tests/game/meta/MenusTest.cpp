// The wardrobe, the menu model, the HUD's buttons and keys, the pause panel and the rating prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/device/Device.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/AlphaGroup.h"
#include "game/level/checkpoints/DevPanels.h"
#include "game/level/checkpoints/LosePanel.h"
#include "game/meta/BlindBox.h"
#include "game/player/Controls.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/data/GlobalData.h"
#include "tests/game/meta/MetaFixture.h"
#include "tracking/Config.h"

namespace testing_support {
namespace {

using Lumo::GlobalData;

// Plays the menus by clicks, keys and raised events, and checks what the player sees against what
// is stored. LoadMeta's small level serves for behaviour, the shipped scene where links between
// the menus and the rest of the scene matter. Stored values that a menu reads on load are set
// before the level is loaded. Opening the wardrobe or the pause panel stops the world with a time
// scale of 0, and closing it brings back 1. Cells turns the wardrobe into one line of text, so a
// single comparison covers order and state.
class MenusTest : public MetaFixture {
 protected:
  void TearDown() override {
    // The service is held in a static, so one left here would still be in place for the next test.
    Lumo::PopUpRateUs::review.reset();
    MetaFixture::TearDown();
  }
  /// The shown cells' ids in order, with 'U' (in use), 'L' (locked) or '-' after each.
  std::string Cells() {
    std::string out;
    for (Lumo::SkinItem* c : Wardrobe()->ShownCells()) {
      out += std::to_string(c->ID);
      // In use wins over locked, so a worn skin that is not owned reads as 7U and not 7L.
      out += c->nUsing->ActiveSelf() ? "U" : c->nLock->ActiveSelf() ? "L" : "-";
      // A worn skin must not offer its use button; no expected text holds '!', so a cell that gets
      // one fails the comparison.
      if (c->nUsing->ActiveSelf() && c->btnUse->GetNode().ActiveSelf()) out += "!";
      out += " ";
    }
    return out;
  }
  Lumo::SkinItem* Cell(int id) {
    for (Lumo::SkinItem* c : Wardrobe()->ShownCells()) {
      if (c->ID == id) return c;
    }
    return nullptr;
  }
  int Count(const std::string& name) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == name; }));
  }
  Lumo::ControlAim* Aim() { return Pause()->aim.Get(); }
};

TEST_F(MenusTest, TheWardrobeListsOwnedSkinsFirstThenTheLockedOnes) {
  struct Case {
    const char* name;
    std::vector<int> owned;
    int worn;
    std::string cells;
  };
  // Owned ids come first and the rest follow, both rising. In the second row 7 is worn but not
  // owned: it keeps its place among the locked ones, between 6 and 8, and is marked as in use.
  const Case cases[] = {
      {"worn 3 of 0, 3, 7", {0, 3, 7}, 3, "0- 3U 7- 1L 2L 4L 5L 6L 8L 9L 10L 11L 12L 13L 14L 15L "},
      {"worn 7, owned only 0", {0}, 7, "0- 1L 2L 3L 4L 5L 6L 7U 8L 9L 10L 11L 12L 13L 14L 15L "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalData::Reset();
    for (int id : c.owned) GlobalData::AddSkin(id);
    GlobalData::SetSkinSelected(c.worn);
    LoadMeta();
    Click("btnInventory");
    EXPECT_TRUE(Wardrobe()->IsShown());
    EXPECT_EQ(Cells(), c.cells);
    EXPECT_TRUE(GlobalData::isShowPopUp);
    EXPECT_EQ(world->TimeScale(), 0.0);
    Click("btnBack");
    EXPECT_FALSE(Wardrobe()->IsShown());
    EXPECT_FALSE(GlobalData::isShowPopUp);
    EXPECT_EQ(world->TimeScale(), 1.0);
  }
}

TEST_F(MenusTest, UsingASkinAnnouncesItThenPreviewsItAndAPreviewAnnouncesOnce) {
  for (int id : {0, 3, 7}) GlobalData::AddSkin(id);
  GlobalData::SetSkinSelected(3);
  LoadMeta();
  auto* preview = world->FindComponents<Lumo::PlayerPreview>(true).front();
  Click("btnInventory");
  EXPECT_EQ(preview->Shown(), 3);
  events.clear();
  Lumo::SkinItem* seven = Cell(7);
  ASSERT_NE(seven, nullptr);
  seven->Preview();
  seven->Preview();
  // Two calls, one event: asking for the model already shown announces nothing.
  EXPECT_EQ(Count("EVENT_CHANGE_PREVIEW_SKIN"), 1);
  EXPECT_EQ(preview->Shown(), 7);
  events.clear();
  seven->UseSkin();
  // Using the skin sends the preview event even though 7 is already on show, so the once-only rule
  // holds for Preview and not here. The change of skin comes first.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], std::make_pair(std::string("EVENT_CHANGE_SKIN"), 7));
  EXPECT_EQ(events[1], std::make_pair(std::string("EVENT_CHANGE_PREVIEW_SKIN"), 7));
  EXPECT_EQ(GlobalData::SkinSelected(), 7);
  EXPECT_EQ(player->ShownSkin(), 7);
  EXPECT_EQ(Cells(), "0- 3- 7U 1L 2L 4L 5L 6L 8L 9L 10L 11L 12L 13L 14L 15L ");
  EXPECT_TRUE(Cell(3)->btnUse->GetNode().ActiveSelf());
}

TEST_F(MenusTest, TheMenuModelWrapsAnyIdIntoItsModels) {
  LoadMeta();
  auto* preview = world->FindComponents<Lumo::PlayerPreview>(true).front();
  struct Case {
    int id;
    int shown;
  };
  // With 16 models an id is taken modulo 16 into 0 to 15: -17 % 16 is -1 in C++, and adding 16
  // gives 15. The plain remainder would leave a negative index.
  for (const Case& c : {Case{-1, 15}, Case{16, 0}, Case{-17, 15}, Case{5, 5}}) {
    SCOPED_TRACE(c.id);
    preview->OnChangeSkin(Lumo::EventArg(static_cast<int32_t>(c.id)));
    EXPECT_EQ(preview->Shown(), c.shown);
  }
}

TEST_F(MenusTest, KeysOpenAndCloseThePanels) {
  LoadMeta();
  Tap(engine::Key::I);
  Frame();
  EXPECT_TRUE(Wardrobe()->IsShown());
  Tap(engine::Key::Escape);
  Frame();
  EXPECT_FALSE(Wardrobe()->IsShown());
  // One press does one thing: the Escape that closes the wardrobe must not open the pause panel as
  // well.
  EXPECT_FALSE(Pause()->IsShown());
  Tap(engine::Key::Escape);
  Frame();
  EXPECT_TRUE(Pause()->IsShown());
  EXPECT_EQ(world->TimeScale(), 0.0);
  Tap(engine::Key::I);
  Frame();
  EXPECT_FALSE(Wardrobe()->IsShown());
  Tap(engine::Key::Escape);
  Frame();
  EXPECT_FALSE(Pause()->IsShown());
  EXPECT_EQ(world->TimeScale(), 1.0);
  EXPECT_FALSE(GlobalData::isShowPopUp);
}

TEST_F(MenusTest, HideHudFlipsOnlyAFullyShownHud) {
  LoadMeta();
  auto* group = Ui()->cvGroup.Get();
  ASSERT_NE(group, nullptr);
  struct Case {
    float before;
    float after;
  };
  // Full alpha goes to 0, while both lower values go to 1, so a HUD caught halfway through a fade
  // at 0.5 comes back instead of vanishing.
  for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{0.5f, 1}}) {
    SCOPED_TRACE(c.before);
    group->SetAlpha(c.before);
    Click("btnOffUI");
    EXPECT_EQ(group->Alpha(), c.after);
  }
}

TEST_F(MenusTest, TheSliderSetsTheCameraSpeedsAndIsStoredOnlyOnTheWayOut) {
  GlobalData::SetSensitivity(0.9f);
  LoadMeta();
  // Speed is 50 + 300 times the sensitivity: 0.9 gives 320, and it is applied on load, before the
  // pause panel has been opened. The rows below give 50, 200 and 350.
  EXPECT_FLOAT_EQ(Aim()->SpeedCamX, 320.0f);
  EXPECT_FLOAT_EQ(Aim()->SpeedCamY, 320.0f);
  Click("btnPause");
  ASSERT_TRUE(Pause()->IsShown());
  EXPECT_FLOAT_EQ(Pause()->sliderAim->Value(), 0.9f);
  struct Case {
    float v;
    float speed;
  };
  for (const Case& c : {Case{0, 50}, Case{0.5f, 200}, Case{1, 350}}) {
    SCOPED_TRACE(c.v);
    Pause()->sliderAim->SetValue(c.v);
    EXPECT_FLOAT_EQ(Aim()->SpeedCamX, c.speed);
    EXPECT_FLOAT_EQ(Aim()->SpeedCamY, c.speed);
    // Moving the slider changes the camera at once but leaves the stored value alone until a
    // button leaves the panel.
    EXPECT_FLOAT_EQ(GlobalData::Sensitivity(), 0.9f);
  }
  Click("btnResume");
  EXPECT_FLOAT_EQ(GlobalData::Sensitivity(), 1.0f);
  Click("btnPause");
  Pause()->sliderAim->SetValue(0.25f);
  Click("btnCloseSetting");
  EXPECT_FLOAT_EQ(GlobalData::Sensitivity(), 0.25f);
}

TEST_F(MenusTest, TheTogglesFlipTheStoredSwitches) {
  LoadMeta();
  Click("btnPause");
  // Read first, so the test holds whichever way the switch starts.
  const bool music = GlobalData::Music();
  Click("btnMusic");
  EXPECT_EQ(GlobalData::Music(), !music);
  // The count is a running total, so it is compared with its value here. Switching on buzzes once;
  // switching off adds nothing.
  const int vibrations = engine::Device::VibrationCount();
  GlobalData::Vibra = false;
  Click("btnVibra");
  EXPECT_TRUE(GlobalData::Vibra);
  EXPECT_EQ(engine::Device::VibrationCount(), vibrations + 1);
  Click("btnVibra");
  EXPECT_FALSE(GlobalData::Vibra);
  EXPECT_EQ(engine::Device::VibrationCount(), vibrations + 1);
  auto* img = world->FindNode("btnVibra")->GetComponent<engine::Image>();
  EXPECT_EQ(img->sprite, Pause()->sprToggleOff);
  GlobalData::SetSound(true);
  Click("btnSound");
  EXPECT_FALSE(GlobalData::Sound());
  Click("btnSound");
  EXPECT_TRUE(GlobalData::Sound());
}

TEST_F(MenusTest, TheRatingPromptEndsAsTheStarsSay) {
  struct Case {
    const char* name;
    int star;
    services::ReviewOutcome outcome;
    bool thanks;
    bool closesAtOnce;
    int requests;
    int launches;
    bool store;
    bool isShowRate;
  };
  // Stars count from 0, so 2 is the third star. Three stars end with thanks and no review; with
  // four or five the prompt closes at once and a review is requested. When the request fails
  // nothing is launched, and a failure at either step opens the store page and leaves isShowRate
  // set.
  const Case cases[] = {
      {"three stars", 2, services::ReviewOutcome::Ok, true, false, 0, 0, false, false},
      {"four stars, review ok", 3, services::ReviewOutcome::Ok, false, true, 1, 1, false, false},
      {"five stars, request fails", 4, services::ReviewOutcome::RequestError, false, true, 1, 0, true, true},
      {"five stars, launch fails", 4, services::ReviewOutcome::LaunchError, false, true, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto review = std::make_shared<services::LocalReviewService>(c.outcome);
    Lumo::PopUpRateUs::review = review;
    // Forgets the rating stored by the previous row, so each prompt starts unrated.
    engine::StoredSettings::Global().Delete(Lumo::Config::kRateKey);
    // Raised here so that the false at the end can be put down to the prompt.
    Lumo::Config::showInterOnPause = true;
    LoadMeta();
    const int opened = engine::Device::OpenedUrlCount();
    Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_SHOW_RATE_US);
    ASSERT_TRUE(Rate()->IsShown());
    Click("btnStar" + std::to_string(c.star));
    EXPECT_EQ(Rate()->indexStat, c.star);
    Click("btnConfirm");
    // Marked as rated on confirming, before the review's answer is waited for, so the mark does
    // not depend on how the review ends.
    EXPECT_TRUE(GlobalData::IsRate());
    EXPECT_EQ(Shown("objThankYou"), c.thanks);
    EXPECT_EQ(!Rate()->IsShown(), c.closesAtOnce);
    // The thanks are still up right after the click; just over a second is enough for them to go
    // by themselves.
    Seconds(1.02);
    EXPECT_FALSE(Rate()->IsShown());
    // The review's answers come from its worker threads through the dispatcher.
    // A request's answer may launch the flow, whose answer comes the same way: a few rounds.
    for (int round = 0; round < 4; ++round) {
      // The workers must finish before the frame that delivers their answer. The longest path
      // needs two rounds, one for the request and one for the launch; the spare rounds find
      // nothing to do.
      review->WaitIdle();
      Frame();
    }
    Settle();
    EXPECT_EQ(review->Requests(), c.requests);
    EXPECT_EQ(review->Launches(), c.launches);
    EXPECT_EQ(engine::Device::OpenedUrlCount() - opened, c.store ? 1 : 0);
    if (c.store) {
      EXPECT_EQ(engine::Device::LastOpenedUrl(), Lumo::PopUpRateUs::StoreAddress());
    }
    EXPECT_EQ(Rate()->isShowRate, c.isShowRate);
    EXPECT_EQ(engine::StoredSettings::Global().GetInt(Lumo::Config::kRateKey), 1);
    EXPECT_FALSE(Lumo::Config::showInterOnPause);
  }
  EXPECT_EQ(Lumo::PopUpRateUs::StoreAddress().rfind("market://details?id=", 0), 0u);
}

TEST_F(MenusTest, InAWindowTheReviewSheetEndsWithSuccessWhicheverButtonIsPressed) {
  LoadMeta();
  for (const char* button : {"btnReviewSubmit", "btnReviewNotNow"}) {
    SCOPED_TRACE(button);
    services::LocalReviewService review(services::ReviewOutcome::Ok, &*world);
    std::atomic<int> answers{0};
    std::atomic<bool> ok{false};
    // The answer may arrive on another thread, hence the atomics. ok is written before the count
    // goes up, so a count of 1 means ok already holds the answer.
    review.LaunchReviewFlow({1}, [&](bool b) {
      ok = b;
      ++answers;
    });
    Frame();
    ASSERT_TRUE(Shown("ReviewCard"));
    EXPECT_NE(world->FindNode("txtReviewTitle")->GetComponent<engine::Text>()->GetText().find("Rate Vexa"), std::string::npos);
    Click(button);
    review.WaitIdle();
    Frames(2);
    EXPECT_EQ(answers.load(), 1);
    // Both buttons give true: the flow reports that it ended, not whether a rating was sent.
    EXPECT_TRUE(ok.load());
    EXPECT_EQ(world->FindNode("ReviewSheet"), nullptr);
  }
}

TEST_F(MenusTest, TheEndOfALifeOpensTheLosePanelOnceAndNothingWithoutOne) {
  LoadMeta();
  EXPECT_EQ(Ui()->LosePanel(), nullptr);
  // The small level has no lose panel, so this checks that the event passes without one.
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_END_GAME);
  Frame();

  // The shipped scene: the HUD controller is the one that opens the panel.
  LoadGameScene();
  Frame();
  auto* lose = dynamic_cast<Lumo::LosePanel*>(Ui()->LosePanel());
  ASSERT_NE(lose, nullptr);
  EXPECT_FALSE(lose->GetNode().ActiveInHierarchy());
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_END_GAME);
  Frame();
  EXPECT_TRUE(lose->GetNode().ActiveInHierarchy());
  lose->GetNode().SetActive(false);
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_END_GAME);
  Frame();
  EXPECT_TRUE(lose->GetNode().ActiveInHierarchy()) << "each end of a life opens it";
}

TEST_F(MenusTest, BadMenusAreRefusedNamingTheFileNodeAndField) {
  struct Case {
    const char* name;
    std::string json;
    std::string field;
  };
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += std::string(i ? ", " : "") + "\"M\"";
  // 'P' holds the faulty component in each row, and the other nodes are there so that its
  // references resolve; a list of the wrong length or a missing field is then what the loader has
  // to report.
  const Case cases[] = {
      {"a box preview of 15", R"({"name": "M"}, {"name": "P", "components": [{"type": "BlindBoxPreview", "listSkins": [)" + fifteen + "]}]}",
       "listSkins"},
      {"icons of 15",
       R"({"name": "M"}, {"name": "P", "components": [{"type": "SkinItem", "btnUse": "B", "btnPreview": "B", "nUsing": "M", "nLock": "M", "nPreview": "M", "imgSkin": "I", "listSkinSpr": ["a"]}]}, {"name": "B", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "EasyButton"}]}, {"name": "I", "components": [{"type": "UiRect"}, {"type": "Image"}]})",
       "listSkinSpr"},
      {"four stars",
       R"({"name": "M"}, {"name": "P", "components": [{"type": "PopUpRateUs", "starButton": ["B", "B", "B", "B"], "objThankYou": "M", "btnLater": "B", "btnConfirm": "B", "nVisual": "M"}]}, {"name": "B", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "EasyButton"}]})",
       "starButton"},
      {"a menu model without models", R"({"name": "P", "components": [{"type": "PlayerPreview", "listSkins": []}]})", "listSkins"},
      {"a panel without its bar", R"({"name": "P", "components": [{"type": "BlindBoxPanel"}]})", "btnContinueProgress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto scene = engine::LoadSceneText(*world, "{\"name\": \"Bad\", \"nodes\": [" + c.json + "]}", "bad.json", error);
    EXPECT_EQ(scene, nullptr);
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("'P'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST_F(MenusTest, TheShippedMenusReachTheirSceneComponentsAndACopyWithoutOneIsRefused) {
  LoadGameScene();
  EXPECT_EQ(Ui()->cvGroup.Get(), NodeNamed("Hud")->GetComponent<engine::AlphaGroup>());
  EXPECT_EQ(Ui()->map.Get(), NodeNamed("DevPanels/ChoseMapPanel")->GetComponent<Lumo::ChoseMapPanel>());
  EXPECT_EQ(Pause()->aim.Get(), player->GetComponent<Lumo::ControlAim>());
  EXPECT_EQ(Panel()->blindBox.Get(), NodeNamed("BlindBoxStage/Box")->GetComponent<Lumo::BlindBox>());

  std::string text, error;
  const std::filesystem::path path = engine::ResolveScenePath("SceneGameVexa");
  ASSERT_TRUE(engine::ReadTextFile(path, text, error)) << error;
  const nlohmann::json shipped = nlohmann::json::parse(text);
  struct Case {
    const char* node;  // inside the menus' copy; "" for its root
    const char* type;
    const char* field;
  };
  const Case cases[] = {{"", "LogicUI", "cvGroup"},
                        {"", "LogicUI", "map"},
                        {"PausePanel", "SettingPanel", "aim"},
                        {"BlindBoxPanel", "BlindBoxPanel", "blindBox"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh copy per row, so one cleared link does not carry over into the next.
    nlohmann::json doc = shipped;
    bool found = false;
    for (nlohmann::json& n : doc["nodes"]) {
      if (n.value("name", "") != "MetaUI") continue;
      // Null clears the field for this placed copy. Appended last, it comes after the overrides
      // the scene already has, and without a "node" key it applies to the copy's root.
      nlohmann::json entry = {{"type", c.type}, {c.field, nullptr}};
      if (*c.node != '\0') entry["node"] = c.node;
      n["overrides"].push_back(entry);
      found = true;
    }
    ASSERT_TRUE(found) << "the scene places the menus as \"MetaUI\"";
    error.clear();
    EXPECT_EQ(engine::LoadSceneText(*world, doc.dump(), "Copy.json", error), nullptr);
    const std::string where = *c.node != '\0' ? std::string("MetaUI/") + c.node : std::string("MetaUI");
    // The whole message is compared; for the third row it names MetaUI/PausePanel, SettingPanel
    // and aim.
    EXPECT_EQ(error, "Copy.json: node '" + where + "', component '" + c.type + "', field '" + c.field +
                         "': is required: name a node");
  }
}

TEST_F(MenusTest, OnlyThePreviewCamerasDrawThePreviewStages) {
  LoadGameScene();
  const int preview = engine::LayerMask::NameToLayer("Preview");
  ASSERT_GE(preview, 0);
  // A std::function, because the lambda has to call itself. onStage is passed by value, so once a
  // stage is entered its whole subtree counts as on it while its siblings do not.
  std::function<void(const engine::Node&, bool)> walk = [&](const engine::Node& n, bool onStage) {
    onStage = onStage || n.Name() == "BlindBoxStage" || n.Name() == "WardrobeStage";
    if (onStage) {
      EXPECT_EQ(n.Layer(), preview) << n.Path() << " is drawn by the main camera";
    } else {
      EXPECT_NE(n.Layer(), preview) << n.Path() << " is hidden from the main camera";
    }
    for (const auto& child : n.Children()) walk(*child, onStage);
  };
  for (const auto& root : world->ActiveScene().Roots()) walk(*root, false);

  engine::Camera* main = engine::Camera::Main(*world);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->cullingMask.Contains(preview));
  // Without this an empty mask would pass the check above.
  EXPECT_TRUE(main->cullingMask.Contains(engine::LayerMask::NameToLayer("Ground")));
  for (const char* path : {"BlindBoxStage/BoxCamera", "WardrobeStage/WardrobeCamera"}) {
    SCOPED_TRACE(path);
    engine::Camera* camera = NodeNamed(path)->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cullingMask, engine::LayerMask::Of(preview)) << "the stage alone, not the level";
  }
}

}  // namespace
}  // namespace testing_support
