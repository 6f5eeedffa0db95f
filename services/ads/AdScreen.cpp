// AdScreen: the full-screen panel's life, the app's background hold and the banner strips.
#include "services/ads/AdScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/ScriptedUser.h"
#include "services/ads/detail/AdPanel.h"

namespace services {

AdScreen::AdScreen(engine::World& w) : world(w) {}

AdScreen::~AdScreen() {
  // The world is going: its time and input go with it, so only the holds' count is put back.
  if (current) world.ReleaseTime();
}

AdScreen& AdScreen::Of(engine::World& world) { return world.GetSystem<AdScreen>(); }

bool AdScreen::Open(const FullScreenShow& show, Closed closed) {
  if (current) return false;
  detail::AdPanel panel = detail::BuildAdPanel(world, show.format, show.network, show.placement, show.showsCountdown);
  if (engine::Button* close = panel.close.Get()) close->onClick.Add([this] { Close(); });
  Up opened;
  opened.show = show;
  opened.closed = std::move(closed);
  opened.root = panel.root;
  opened.countdown = panel.countdown;
  current = std::move(opened);
  this->up = true;
  // As on a phone: the ad's activity sends the game to the background.
  world.HoldTime();
  world.InjectPause(true);
  engine::Input::Of(world).TakeKeyboard();
  ShowCountdown();
  return true;
}

double AdScreen::SecondsLeft() const {
  return current ? std::max(0.0, current->show.closesAt - current->elapsed) : 0.0;
}

engine::Node* AdScreen::PanelRoot() const { return current ? current->root.Get() : nullptr; }

void AdScreen::ShowCountdown() {
  engine::Text* t = current ? current->countdown.Get() : nullptr;
  if (t == nullptr) return;
  const double left = std::max(0.0, current->show.seconds - current->elapsed);
  t->text = fmt::format("{}", static_cast<int>(std::ceil(left - 1e-9)));
}

void AdScreen::OnFrame(engine::World& w) {
  if (!current) return;
  // A panel taken down from outside (the world tearing down) ends the ad as a close.
  if (current->root.Get() == nullptr) {
    Finish(false);
    return;
  }
  if (engine::Input::Of(w).TypingKeyDown(engine::Key::Escape)) {
    Close();
    return;
  }
  current->elapsed += w.Time().unscaledDeltaTime;
  if (current->elapsed + 1e-9 >= current->show.closesAt) {
    Finish(current->elapsed + 1e-9 >= current->show.seconds);
    return;
  }
  ShowCountdown();
}

void AdScreen::Close() {
  if (current) Finish(current->elapsed + 1e-9 >= current->show.seconds);
}

void AdScreen::Finish(bool watchedToEnd) {
  Up done = std::move(*current);
  current.reset();
  up = false;
  if (engine::Node* root = done.root.Get()) world.Destroy(root);
  world.ReleaseTime();
  world.InjectPause(false);
  engine::Input::Of(world).ReleaseKeyboard();
  if (done.closed) done.closed(watchedToEnd);
}

engine::Node* AdScreen::ShowStrip(const std::string& key, int position, const std::string& label, Strip kind,
                                  std::function<void()> onCollapse) {
  HideStrip(key);
  const engine::Vec2 size = kind == Strip::Expanded ? engine::Vec2(360, 300)
                            : kind == Strip::MRec   ? engine::Vec2(300, 250)
                                                    : engine::Vec2(320, 50);
  engine::Node* root = detail::BuildStrip(world, key.c_str(), position, size, label);
  if (kind == Strip::Expanded) {
    engine::Node* strip = root->Children().empty() ? root : root->Children().front().get();
    engine::UiRect* button = detail::Rect(world, (key + "Collapse").c_str(), strip, {0.5f, 1}, {0, -30}, {120, 50});
    button->GetNode().AddComponent<engine::Image>()->color = detail::kAdCloseColour;
    auto* press = button->GetNode().AddComponent<engine::Button>();
    detail::Label(button->GetNode(), "v", 32, {1, 1, 1, 1});
    if (onCollapse) press->onClick.Add(std::move(onCollapse));
  }
  strips[key] = root;
  return root;
}

void AdScreen::HideStrip(const std::string& key) {
  auto it = strips.find(key);
  if (it == strips.end()) return;
  if (engine::Node* n = it->second.Get()) {
    // It goes at the end of the frame; a new strip of the key may come before that.
    n->SetName(n->Name() + "Gone");
    world.Destroy(n);
  }
  strips.erase(it);
}

bool AdScreen::StripShown(const std::string& key) const {
  auto it = strips.find(key);
  return it != strips.end() && it->second.Get() != nullptr;
}

}  // namespace services
