// The stand-in's screens: the full-screen ad panel over everything and the banner strip, built
// from the engine's interface pieces on canvases of their own that outlive scene changes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Node;
class Text;
class UiRect;
class World;
}  // namespace engine

namespace services::detail {

/// The full-screen panel's colour (a deep violet that nothing in the game uses).
inline constexpr engine::Color kAdPanelColour{0.16f, 0.10f, 0.42f, 1.0f};
/// The close button's and the banners' colours.
inline constexpr engine::Color kAdCloseColour{0.05f, 0.05f, 0.12f, 0.9f};
inline constexpr engine::Color kBannerColour{0.93f, 0.93f, 0.95f, 1};
/// Draw order of the banner and the panel: above the game's every canvas.
inline constexpr int kBannerSortOrder = 900;
inline constexpr int kPanelSortOrder = 1000;

struct AdPanel {
  engine::Handle<engine::Node> root;
  engine::Handle<engine::Text> countdown;
  engine::Handle<engine::Button> close;
};

/// A canvas of its own, kept across scene changes, drawn in `sortOrder`.
engine::Node* CanvasRoot(engine::World& world, const char* name, int sortOrder);
/// A rectangle under `parent`, anchored and centred at `anchor`.
engine::UiRect* Rect(engine::World& world, const char* name, engine::Node* parent, engine::Vec2 anchor,
                     engine::Vec2 position, engine::Vec2 size);
/// A centred plain-text label on `node`.
engine::Text* Label(engine::Node& node, std::string text, float size, engine::Color colour);

/// "Advertisement", the placement, the countdown and a close button, on a panel that takes
/// every pointer.
AdPanel BuildAdPanel(engine::World& world, std::string_view formatName, const std::string& placement);
/// The same panel for the stand-in SDKs: the network's name beside format and placement, and the
/// countdown only when `countdown` (rewarded ads).
AdPanel BuildAdPanel(engine::World& world, std::string_view formatName, const std::string& network,
                     const std::string& placement, bool countdown);
/// A 320 x 50 strip reading "Banner" at `position` (0 to 8, as AdNetwork::ShowBanner numbers them).
engine::Node* BuildBanner(engine::World& world, int position);
/// A strip of `size` reading `label` at `position` (0 to 8) on a canvas of its own named `name`.
engine::Node* BuildStrip(engine::World& world, const char* name, int position, engine::Vec2 size, const std::string& label);

}  // namespace services::detail
